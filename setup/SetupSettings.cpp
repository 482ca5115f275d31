// Loading and saving of the set-up program's settings: dta4.res and Corvana.ini.
#include "setup/SetupSettings.h"

#include "common/IniSections.h"
#include "net450/SensorIecSlots.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/NmeaPortSection.h"
#include "setup/SensorKinds.h"
#include "state/SetupIniKeys.h"
#include "state/SetupParametersFile.h"

#include <QFileInfo>

#include <cstddef>
#include <cstring>
#include <exception>
#include <vector>

namespace {

// Loads the set-up values from the binary record and the ini file, repairs them, and writes both
// back. LoadSetupRecord has to run before ReadSetupIni, because many ini reads use the value
// already in the global SetupParameters as their default. The ini-only values travel in
// SetupIniValues, and the network slots live in the global SensorIecSlots. Before a save
// PrepareSetupSave derives the dependent fields; WriteSetupSettings then writes the record and the
// ini. Given the state as loaded, it limits both files to what changed or was converted, so that
// values merely read from one file do not spread to the other.
constexpr unsigned kWarningBox = MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL;

void Warn(const char* text, const char* caption)
{
    ShowMessageBox(nullptr, QString::fromLatin1(text), QString::fromLatin1(caption), kWarningBox);
}

using inisection::CopyText;
using inisection::FieldText;
using inisection::Numbered;
using inisection::Section;
using inisection::Writer;

// tc_ap_type indexes a table of four, so it must be 0..3 here; ReadSetup resets larger values
// before it calls this.
void SetSlotSentenceForAutopilot(TSetupParameters& s)
{
    static const int kIds[4] = {kId2025, kIdEmri, kId5500, kIdAp80};
    s.sensor_id[kSlotTrackControl] = static_cast<std::uint8_t>(kIds[s.tc_ap_type]);
}

void ReadNmeaPort(const IniFile& ini, TSetupParameters& s, SetupIniValues& v)
{
    const Section sec(ini, "NmeaPort");
    for (int n = 1; n <= kSensorSlots; ++n) {
        // Keys count from 1 and the arrays from 0: sensor_port_1 is sensor_port[0]. A missing key
        // keeps the record's value.
        const int i = n - 1;
        s.sensor_port[i] = sec.Get(Numbered("sensor_port_", n), s.sensor_port[i]);
    }
    ReadNmeaPortSlotsAndPorts(sec, s, kSfPort);
    v.exportId = sec.Text("export_id", "Skarvon 2");
    v.exportId2 = sec.Text("export_id2", "Skarvon 3");
}

void ReadShipData(const IniFile& ini, TSetupParameters& s, SetupIniValues& v)
{
    const Section sec(ini, "ShipData");
    // Metres come only from the ini of an older version; the record holds tenths already. Either way the
    // value written back is in tenths and is marked so.
    if (ReadShipDimensions(sec, s))
        v.transducerConverted = true;
    v.anchor_bow = sec.Get("anchor_bow", v.anchor_bow);
    v.anchor_stbd = sec.Get("anchor_stbd", v.anchor_stbd);
    s.screen_size = sec.Get("screen_size", s.screen_size);
    s.menu_toolbar = static_cast<std::int16_t>(sec.Int("menu_toolbar", 2));
    s.alarm_com_type = static_cast<std::int16_t>(sec.Int("alarm_com_type", -1));
    // -1 stands for a missing key. The type and the sentence of the alarm slot are then both
    // derived from alr_ack_alarm, so that the two agree.
    if (s.alarm_com_type == -1) {
        s.alarm_com_type = s.alr_ack_alarm ? 1 : 0;
        s.sensor_id[kSlotAlarmControl] = s.alr_ack_alarm ? kIdAlr : kIdDigi;
    }
    CopyText(s.name, sec.Text("name", FieldText(s.name)), 20);
    s.mmsi = sec.Get("mmsi", s.mmsi);
}

void ReadSetup(const IniFile& ini, TSetupParameters& s, SetupIniValues& v)
{
    const Section sec(ini, "Setup");
    // As for the transducer: only draughts the ini gives in metres are converted; those of the record
    // (written by the display program, e.g. on a station this program never saved) are tenths already.
    const DraughtsRead draughts = ReadDraughts(sec, s);
    if (draughts.inMetres) {
        // The draught is in tenths by now and the safe depth in whole metres, so it is rounded up:
        // a draught of 57 gives (57 + 9) / 10 = 6. With neither draught in the file the record's
        // safe depth stays.
        if (draughts.minInFile || draughts.maxInFile)
            s.safe_depth = static_cast<std::int16_t>((s.draught_min + 9) / 10);
        v.draughtsConverted = true;
    }
    ReadSetupSwitches(sec, s);
    s.show_navtex = sec.Int("show_navtex", s.show_navtex) != 0;
    s.tc_ap_type = sec.Get("tc_ap_type", s.tc_ap_type);
    if (s.tc_ap_type > 3)
        s.tc_ap_type = 0;
    // Comes after ReadNmeaPort in the loading order, so the autopilot type decides the sentence of
    // this slot whatever was read for it before.
    SetSlotSentenceForAutopilot(s);
    ReadTrackControlLimits(sec, s);
    v.tc_np5000_update_state = sec.Get("tc_np5000_update_state", v.tc_np5000_update_state);
    s.tc_class_AW = sec.Bool("tc_class_AW", true);
    s.select_wp_access = sec.Bool("select_wp_access", false);
    v.unit3 = sec.Bool("unit_3", false);
    v.localAddress = sec.Text("furuno_net_own_ip", "0.0.0.0");
    // The file holds ten times the value used in memory: 900 becomes 90, and WriteIni multiplies
    // by 10 again. A stored 905 also becomes 90 and is written back as 900.
    v.off_course_alarm_limit = sec.Int("off_course_alarm_limit", 900) / 10;
    v.off_course_alarm_enabled = sec.Bool("off_course_alarm_enabled", false);
    v.track_course_as_cts = sec.Bool("track_course_as_cts", true);
    v.releaseVer = sec.Int("release_ver", -1);
    v.vdr_port = sec.Int("vdr_port", 0);
    v.ins_port = sec.Int("ins_port", 0);
    s.fitness_alarm_port = sec.Int("fitness_alarm_port", 0);
    v.fitness_alarm_mode = sec.Int("fitness_alarm_mode", 0);
    v.monitor_forward_port = sec.Int("monitor_forward_port", 0);
}

void ReadOptions(const IniFile& ini, SetupIniValues& v)
{
    const Section sec(ini, "Options");
    v.inhibitMCaT = sec.Bool("InhibitMCaT", false);
    v.otherVideoSource = sec.Int("other_video_source", -1);
    // -1 is no source; a value outside -1..8, such as 9, falls back to it.
    if (v.otherVideoSource < -1 || v.otherVideoSource > 8)
        v.otherVideoSource = -1;
    v.videoAltProtocol = sec.Bool("video_source_alt_protocol", false);
}

// Settings written by a version without release_ver: sentence ids and option ports as this version has them.
void ConvertOlderSettings(TSetupParameters& s)
{
    // Only tells the operator which input ports had the top bit set in their output mask; the mask
    // itself is not changed here.
    for (int n = 1; n <= kLastComPort; ++n) {
        if (s.port_xmit[n - 1] & 0x80) {
            const std::string text = "Select OPTION using data from input port " + std::to_string(n) + "!";
            Warn(text.c_str(), "New Setup modification!");
        }
    }
    // These indexes count from 0, so sensor_id[7] is the slot the ini calls sensor_id_8.
    s.sensor_id[7] = s.sensor_id[8] = kIdTtm;
    s.sensor_id[9] = s.sensor_id[10] = kIdRsd;
    s.sensor_id[11] = kIdAixxx;
    s.sensor_id[13] = kIdMwv;
    s.sensor_id[14] = kIdWpl;
    for (int slot = 16; slot <= 29; ++slot)
        s.sensor_id[slot] = kIdNone;
    s.sensor_id[kSlotAlarmControl] = kIdDigi;
    s.sensor_id[kSlotNavtex] = kIdNrx;
    s.sensor_id[kSlotCamera] = kIdFlir;
    s.sensor_id[kSlotControlUnit] = kIdRcu18;
    s.sensor_id[kSlotTrackControl] = kId2025;
    s.sensor_id[kSlotMonitorControl] = kIdHatte;

    // Marks the COM ports that slots already hold, so that the loop below does not give one port
    // to two slots.
    bool used[kLastComPort + 1] = {};
    for (int slot = 0; slot < kSensorSlots; ++slot)
        if (IsComPort(s.sensor_port[slot]))
            used[s.sensor_port[slot]] = true;
    // Each of these slots takes the lowest active COM port still free and marks it as used; when
    // none is left the slot stays at 0, no port. With ports 2 and 5 active and free, slot 21 gets
    // 2, slot 22 gets 5, and slots 23 and 24 get 0.
    for (int slot = 21; slot <= 24; ++slot) {
        s.sensor_port[slot] = 0;
        for (int p = 1; p <= kLastComPort; ++p) {
            if (s.port_active[p - 1] && !used[p]) {
                s.sensor_port[slot] = static_cast<std::uint8_t>(p);
                used[p] = true;
                break;
            }
        }
    }
    // port_alarm counts from 0 and the slot's port from 1, so a stored 3 becomes port 4. Values
    // from 25 up, among them the 255 that CollectPortTables stores for no port, leave the slot
    // without one.
    if (s.port_alarm >= 25) {
        s.sensor_port[kSlotAlarmControl] = 0;
        s.sensor_id[kSlotAlarmControl] = kIdDigi;
    } else {
        s.sensor_port[kSlotAlarmControl] = static_cast<std::uint8_t>(s.port_alarm + 1);
    }
    s.sensor_port[kSlotNavtex] = 0;
}

// The port tables as the sensor slots and outputs leave them.
void CollectPortTables(TSetupParameters& s)
{
    // The active flags are rebuilt from nothing on each save, so a port that lost its last user is
    // switched off.
    std::memset(s.port_active, 0, sizeof s.port_active);
    for (int slot = 0; slot < kSensorSlots; ++slot) {
        const int p = s.sensor_port[slot];
        if (p >= 1 && p <= kLastIpPort)
            s.port_active[p - 1] = 1;
    }
    // Only the low four bits of the mask count as outputs: a port with 0x80 alone is not made
    // active by it.
    for (int p = 1; p <= kLastComPort; ++p)
        if (s.port_xmit[p - 1] & 0x0F)
            s.port_active[p - 1] = 1;
    // Has to follow the slot loop: a network port without a port number is switched off even
    // though a slot uses it.
    for (int p = kFirstIpPort; p <= kLastIpPort; ++p)
        if (s.tcp_port[p - kFirstIpPort] == 0)
            s.port_active[p - 1] = 0;
    auto clearMask = [&](int p) {
        if (IsComPort(p))
            s.port_xmit[p - 1] = 0;
    };
    // A slot on kSfPort has a source but no port of its own whose speed or mask could be set, so
    // it counts as having none.
    auto hasPort = [&](int slot) {
        const int p = s.sensor_port[slot];
        return p != 0 && p != kSfPort;
    };
    if (s.sensor_port[kSlotMonitorControl] != 0) {
        const int p = s.sensor_port[kSlotMonitorControl];
        // The speed code may be 2 or 4 and the operator's choice between them is kept; another
        // code becomes 2.
        std::uint8_t& baud = PortBaud(s, p);
        if (baud != 2 && baud != 4)
            baud = 2;
        clearMask(p);
    }
    // Type 3 needs speed code 3 and types 0 and 1 need code 1; type 2 keeps the speed chosen on
    // the form.
    if (hasPort(kSlotTrackControl)) {
        const int p = s.sensor_port[kSlotTrackControl];
        if (s.tc_ap_type == 3)
            PortBaud(s, p) = 3;
        else if (s.tc_ap_type != 2)
            PortBaud(s, p) = 1;
        s.port_active[p - 1] = 1;
    }
    // These slots have one fixed speed code each. They run after the monitor and track control
    // slots, so on a shared port the code set here is the one that stays.
    const std::pair<int, std::uint8_t> fixed[] = {{kSlotControlUnit, 4}, {kSlotCamera, 1}, {kSlotNavtex, 1}};
    for (const auto& [slot, code] : fixed) {
        if (hasPort(slot)) {
            PortBaud(s, s.sensor_port[slot]) = code;
            clearMask(s.sensor_port[slot]);
        }
    }
    if (hasPort(kSlotAlarmControl)) {
        // Stored counting from 0, the reverse of the conversion in ConvertOlderSettings: port 4 is
        // stored as 3.
        s.port_alarm = static_cast<std::uint8_t>(s.sensor_port[kSlotAlarmControl] - 1);
        clearMask(s.sensor_port[kSlotAlarmControl]);
    } else {
        s.port_alarm = 255;
    }
}

// Puts the complete set of keys into `doc`. WriteSetupSettings also runs it on scratch documents
// to compare two states, so the result must depend only on the arguments and on SensorIecSlots,
// and a new key is taken into that comparison simply by being written here.
void WriteIni(IniDocument& doc, const TSetupParameters& s, const SetupIniValues& v,
              const std::string& caption, bool replicationActive)
{
    Writer nmea(doc, "NmeaPort");
    for (int n = 1; n <= kSensorSlots; ++n) {
        const int i = n - 1;
        nmea.Int(Numbered("sensor_port_", n), s.sensor_port[i]);
        nmea.Int(Numbered("sensor_id_", n), s.sensor_id[i]);
        nmea.Text(Numbered("sensor_txt_", n), FieldText(s.sensor_txt[i]));
        nmea.Int(Numbered("sensor_iec_port_", n), SensorIecSlots.SensorIecPort[i]);
        nmea.Text(Numbered("sensor_iec_sfi_", n), FieldText(SensorIecSlots.SensorIecSfi[i]));
    }
    for (int n = 1; n <= 16; ++n)
        nmea.Bool(Numbered("port_active_", n), s.port_active[n - 1] != 0);
    for (int n = 1; n <= kLastComPort; ++n) {
        nmea.Int(Numbered("port_baud_", n), s.port_baud[n - 1]);
        nmea.Int(Numbered("port_xmit_", n), s.port_xmit[n - 1]);
    }
    for (int n = 1; n <= 6; ++n) {
        nmea.Text(Numbered("tcp_adr_", n), FieldText(s.tcp_adr[n - 1]));
        nmea.Int(Numbered("tcp_port_", n), s.tcp_port[n - 1]);
    }
    nmea.Text("export_id", v.exportId);
    nmea.Text("export_id2", v.exportId2);
    nmea.Bool("conning_ip", s.conning_ip);
    nmea.Int("port_alarm", s.port_alarm);

    Writer ship(doc, "ShipData");
    ship.Int("boat_length", s.boat_length);
    ship.Int("boat_width", s.boat_width);
    ship.Int("boat_transducer", s.boat_transducer);
    const std::pair<const char*, int> metres[] = {
        {"boat_height", s.boat_height}, {"conn_bow", s.conn_bow},       {"conn_stbd", s.conn_stbd},
        {"conn_height", s.conn_height}, {"gps_bow1", s.gps_bow1},       {"gps_stbd1", s.gps_stbd1},
        {"gps_bow2", s.gps_bow2},       {"gps_stbd2", s.gps_stbd2},     {"dpt_bow", s.dpt_bow},
        {"radar_bow1", s.radar_bow1},   {"radar_stbd1", s.radar_stbd1}, {"radar_bow2", s.radar_bow2},
        {"radar_stbd2", s.radar_stbd2}, {"anchor_bow", v.anchor_bow},   {"anchor_stbd", v.anchor_stbd}};
    for (const auto& [key, value] : metres)
        ship.Int(key, value);
    ship.Int("screen_size", s.screen_size);
    ship.Int("menu_toolbar", s.menu_toolbar);
    ship.Int("alarm_com_type", s.alarm_com_type);
    ship.Text("name", FieldText(s.name));
    ship.Int("mmsi", s.mmsi);
    // The mark tells the next reading that the value is in tenths already. It is written only when
    // this program converted the value; without it the value would be converted a second time.
    if (v.transducerConverted)
        ship.Bool("sounder_set_to_desi", true);

    Writer(doc, "MenuSetup").Bool("alarm_lane", s.alarm_lane);
    Writer(doc, "Dialogs").Bool("true_radar", s.true_radar);

    Writer setup(doc, "Setup");
    setup.Int("draught_min", s.draught_min);
    setup.Int("draught_max", s.draught_max);
    setup.Int("safe_depth", s.safe_depth);
    setup.Bool("conning_radar", s.conning_radar);
    setup.Bool("backward", s.backward);
    setup.Bool("HDTalarm", s.HDTalarm);
    setup.Bool("remote_silence", s.remote_silence);
    setup.Bool("alr_ack_alarm", s.alr_ack_alarm);
    setup.Int("vdr_port", v.vdr_port);
    setup.Int("ins_port", v.ins_port);
    setup.Int("fitness_alarm_port", s.fitness_alarm_port);
    setup.Int("fitness_alarm_mode", v.fitness_alarm_mode);
    setup.Int("monitor_forward_port", v.monitor_forward_port);
    setup.Int("show_navtex", s.show_navtex ? 1 : 0);
    setup.Int("tc_ap_type", s.tc_ap_type);
    const std::pair<const char*, int> limits[] = {
        {"tc_crs_delta", s.tc_crs_delta},       {"tc_lane_delta", s.tc_lane_delta},
        {"tc_speed_min", s.tc_speed_min},       {"tc_spd_std", s.tc_spd_std},
        {"tc_index_std", s.tc_index_std},       {"tc_turn_std", s.tc_turn_std},
        {"tc_radius_min", s.tc_radius_min},     {"tc_max_wol", s.tc_max_wol},
        {"tc_rot_max", s.tc_rot_max},           {"tc_warning", s.tc_warning},
        {"tc_heading_diff", s.tc_heading_diff}, {"tc_position_diff", s.tc_position_diff}};
    for (const auto& [key, value] : limits)
        setup.Int(key, value);
    setup.Int("tc_np5000_update_state", v.tc_np5000_update_state);
    setup.Bool("tc_class_AW", s.tc_class_AW);
    setup.Bool("select_wp_access", s.select_wp_access);
    setup.Bool("unit_3", v.unit3);
    if (v.draughtsConverted)
        setup.Bool("draught_set_to_desi", true);
    setup.Int("off_course_alarm_limit", v.off_course_alarm_limit * 10);
    setup.Bool("track_course_as_cts", v.track_course_as_cts);
    const std::string version = kSetupVersionText;
    // The last two characters of the version text are the release number: a text ending in "07"
    // gives 7. The text must have at least two characters, and they should be digits, since atoi
    // gives 0 for other text.
    setup.Int("release_ver", std::atoi(version.substr(version.size() - 2).c_str()));

    Writer info(doc, "Info");
    info.Text("Setup", version);
    std::string shown = caption;
    // Square brackets mark section headers in an ini file, so a caption "Setup [A]" is stored as
    // "Setup (A)".
    for (char& c : shown) {
        if (c == '[')
            c = '(';
        else if (c == ']')
            c = ')';
    }
    info.Text("Caption", shown);
    info.Bool("replication_active", replicationActive);

    Writer options(doc, "Options");
    options.Int("other_video_source", v.otherVideoSource);
    options.Bool("video_source_alt_protocol", v.videoAltProtocol);
    setup.Bool("use_ostrel_sdk", v.ostrelCharts);
}

// The record a save writes: the one in memory, or, when the file read is whole, the file with only what
// changed since it was read. What the reading made of the files (values the ini holds, derived fields) is in
// force all the same and stays out of the file; settings converted from an older version go in whole.
TSetupParameters RecordToWrite(const QString& path, const SetupSettingsState* loaded)
{
    TSetupParameters record = SetupParameters;
    TSetupParameters onDisk{};
    // Without a loaded state, after a conversion from older settings, or when the file on disk is
    // not whole, there is nothing sound to merge with, and the record in memory goes out complete.
    if (!loaded || loaded->values.releaseVer == -1 || ReadSettingsFile(path, onDisk) != SettingsFileState::Valid)
        return record;
    // Three versions are compared byte by byte: the record now, as it was loaded, and as the file
    // holds it at this moment.
    const auto* now = reinterpret_cast<const unsigned char*>(&SetupParameters);
    const auto* was = reinterpret_cast<const unsigned char*>(&loaded->record);
    auto* out = reinterpret_cast<unsigned char*>(&record);
    const auto* file = reinterpret_cast<const unsigned char*>(&onDisk);
    constexpr std::ptrdiff_t size = sizeof record;
    // A changed field goes in whole: around each changed byte every byte that differs from the file's, across
    // gaps shorter than the widest field, so that no value is put together from the two.
    constexpr std::ptrdiff_t kGap = 8;
    std::vector<bool> take(sizeof record, false);
    for (std::ptrdiff_t i = 0; i < size; ++i) {
        // Only a difference from the loaded state counts as a change; a byte that merely differs
        // from the file came from reading the ini and is left out unless it lies beside a change.
        if (now[i] == was[i])
            continue;
        // Take a two-byte field that is 200 in the file (C8 00), was loaded as 300 (2C 01) and is
        // now 301 (2D 01). Only the low byte changed, but the high byte differs from the file's
        // and is taken too. Without this walk the result would be 2D 00, that is 45.
        for (int dir : {-1, 1}) {
            std::ptrdiff_t same = 0;
            for (std::ptrdiff_t j = i; j >= 0 && j < size && same < kGap; j += dir) {
                same = now[j] == file[j] ? same + 1 : 0;
                take[static_cast<std::size_t>(j)] = true;
            }
        }
    }
    // `record` started as the copy in memory, so the bytes not taken are set back to the file's.
    for (std::ptrdiff_t i = 0; i < size; ++i)
        if (!take[static_cast<std::size_t>(i)])
            out[i] = file[i];
    return record;
}

} // namespace

// Takes a snapshot of everything a save depends on: the global record, the ini values and the
// network slots. The record is copied with memcpy so that padding and spare bytes come along,
// since operator== and RecordToWrite compare raw bytes.
SetupSettingsState SetupSettingsState::Current(const SetupIniValues& values)
{
    SetupSettingsState state;
    std::memcpy(&state.record, &SetupParameters, sizeof state.record);
    state.values = values;
    std::memcpy(state.iecPort, SensorIecSlots.SensorIecPort, sizeof state.iecPort);
    std::memcpy(state.iecSfi, SensorIecSlots.SensorIecSfi, sizeof state.iecSfi);
    return state;
}

// Overwrites the global record and network slots as well as the argument, so a caller that needs
// the present state must take Current first.
void SetupSettingsState::Restore(SetupIniValues& values) const
{
    std::memcpy(&SetupParameters, &record, sizeof record);
    values = this->values;
    std::memcpy(SensorIecSlots.SensorIecPort, iecPort, sizeof iecPort);
    std::memcpy(SensorIecSlots.SensorIecSfi, iecSfi, sizeof iecSfi);
}

bool SetupSettingsState::operator==(const SetupSettingsState& other) const
{
    return std::memcmp(&record, &other.record, sizeof record) == 0 && values == other.values &&
           std::memcmp(iecPort, other.iecPort, sizeof iecPort) == 0 &&
           std::memcmp(iecSfi, other.iecSfi, sizeof iecSfi) == 0;
}

// Returns a reference, so that callers both read and set the code through it. Ports count from 1
// up to kSfPort.
std::uint8_t& PortBaud(TSetupParameters& record, int port)
{
    // No port has no code: a scratch byte that reads 0 and takes writes harmlessly.
    static std::uint8_t none;
    if (port < 1 || port > kSfPort) {
        // The scratch byte is shared by all calls without a valid port, so it is cleared each
        // time; otherwise an earlier write would be read back.
        none = 0;
        return none;
    }
    // Codes of ports 13..17 follow the twelve stored ones in the record's spare bytes.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record) + offsetof(TSetupParameters, port_baud);
    return bytes[port - 1];
}

// Fills the global record. A damaged file is reported but does not stop the program, and the
// marker is checked whatever the state of the file, so both messages can follow each other.
void LoadSetupRecord(const QString& folder)
{
    SettingsFileProblem problem;
    if (LoadSettingsRecord(folder, SetupParameters, NewRecord::Zero, &problem) == SettingsFileState::Damaged)
        ShowMessageBox(
            nullptr,
            DamagedSettingsText(problem, QStringLiteral("Check the ship's settings on every page before "
                                                        "closing the set-up program.")),
            QStringLiteral("Damaged settings file"), kWarningBox);
    if (SetupParameters.validity_marker != kRecordValidityMarker)
        Warn("Start and stop Corvana / Skarvon.\r\nIf charts has not been installed proceed with chart "
             "installation before start/stop Corvana/ECDIS.\r\nIf this message still appears, update this "
             "Setup program",
             "Data file validation error!");
}

// Lays the ini values over the record that LoadSetupRecord has filled. False means that reading
// broke off: what was read before then stays in place, and the range checks at the end have not
// run.
bool ReadSetupIni(const QString& folder, SetupIniValues& v)
{
    TSetupParameters& s = SetupParameters;
    try {
        const IniFile ini(PathUnder(folder, "Corvana.ini"));
        // A refused file is only reported; the reads below go on and yield their defaults.
        if (const std::string refusal = IniRefusal(ini.FileName()); !refusal.empty())
            Warn(("Corvana.ini is not read: " + refusal + ".\r\nIts settings take their default values.")
                     .c_str(),
                 ".ini file read Error !");
        ReadNmeaPort(ini, s, v);
        ReadShipData(ini, s, v);
        s.alarm_lane = Section(ini, "MenuSetup").Bool("alarm_lane", true);
        s.true_radar = Section(ini, "Dialogs").Get("true_radar", s.true_radar);
        ReadSetup(ini, s, v);
        // A missing release_ver reads as -1. The conversion must wait until ReadSetup has read it
        // and the port slots are filled, because it overwrites sentences and ports in them.
        if (v.releaseVer == -1)
            ConvertOlderSettings(s);
        ReadOptions(ini, v);
    } catch (const std::exception&) {
        Warn("Check Corvana.ini file !", ".ini file read Error !");
        return false;
    }
    // 0 is no port. A number outside the COM ports is turned into 0, so that later code can use
    // these values as COM port numbers without checking again.
    if (v.vdr_port < 0 || v.vdr_port > kLastComPort)
        v.vdr_port = 0;
    if (v.ins_port < 0 || v.ins_port > kLastComPort)
        v.ins_port = 0;
    if (v.monitor_forward_port < 0 || v.monitor_forward_port > kLastComPort)
        v.monitor_forward_port = 0;
    if (s.fitness_alarm_port < 0 || s.fitness_alarm_port > kLastComPort)
        s.fitness_alarm_port = 0;
    if (v.fitness_alarm_mode < 0 || v.fitness_alarm_mode > 1)
        v.fitness_alarm_mode = 0;
    return true;
}

// Brings the dependent fields of the global record in line with the slots. It has to run before
// WriteSetupSettings, which writes the record as it finds it.
void PrepareSetupSave()
{
    TSetupParameters& s = SetupParameters;
    const int alarmId = s.sensor_id[kSlotAlarmControl];
    // The sentence of the alarm slot is what counts: kIdAlf gives type 2, kIdAlr type 1 and other
    // sentences type 0, with alr_ack_alarm set for kIdAlr alone.
    s.alr_ack_alarm = alarmId == kIdAlr;
    s.alarm_com_type = static_cast<std::int16_t>(alarmId == kIdAlf ? 2 : alarmId == kIdAlr ? 1 : 0);
    for (int i = 0; i < 6; ++i)
        if (s.tcp_port[i] == 2222 && FieldText(s.tcp_adr[i]) == "0.0.0.0")
            s.tcp_port[i] = 0;
    CollectPortTables(s);
}

// Returns whether the ini file was written; the outcome of the record file is not part of the
// result. With `loaded` null both files get the full set of values.
bool WriteSetupSettings(const QString& folder, const std::string& caption, const SetupIniValues& values,
                        const SetupSettingsState* loaded)
{
    // An unwritable record file is passed over in silence; the ini file is written all the same.
    WriteSettingsFile(PathUnder(folder, "dta4.res"), RecordToWrite(PathUnder(folder, "dta4.res"), loaded));
    const bool replication = QFileInfo::exists(PathUnder(folder, "SetRtReplicateActive.txt"));
    bool ok = false;
    try {
        ok = EditIniFile(PathUnder(folder, "Corvana.ini"), [&](IniDocument& doc) {
            if (!loaded) {
                WriteIni(doc, SetupParameters, values, caption, replication);
                return true;
            }
            // The keys as the files gave them and as they stand now, each in the form a save writes it. A
            // key goes into the file when the operator changed it, or when what the file holds differs from
            // what was made of it on reading (a conversion, a repair). A key the file lacks and nobody
            // changed stays out: its value is the record's, or the same default at the next read. The
            // version mark goes in when missing, so settings converted here are not converted again.
            IniDocument now, before;
            // Both states pass through the same writer with the same caption and replication flag,
            // so a difference between the two documents comes from the settings alone.
            WriteIni(now, SetupParameters, values, caption, replication);
            // WriteIni reads the network slots from the global, so the loaded state is put in
            // force for a moment to render `before`. The present state is saved first and put back
            // afterwards; without that step the operator's changes would be lost from memory.
            const SetupSettingsState current = SetupSettingsState::Current(values);
            SetupIniValues loadedValues;
            loaded->Restore(loadedValues);
            WriteIni(before, SetupParameters, loadedValues, caption, replication);
            SetupIniValues restored;
            current.Restore(restored);
            for (const std::string& section : now.SectionNames())
                for (const IniDocument::Line* line : now.Entries(section)) {
                    const std::string* old = before.FindValue(section, line->key);
                    // `doc` is the file as it stands on disk, which may differ from `before` where
                    // a value was converted or repaired on reading.
                    const std::string* held = doc.FindValue(section, line->key);
                    const bool changed = !old || *old != line->value;
                    const bool mark = line->key == "release_ver" || line->key == "sounder_set_to_desi" ||
                                      line->key == "draught_set_to_desi";
                    // For example, vdr_port 40 in the file is read as 0. Nobody changed it, so
                    // `before` and `now` both say 0, but the file's 40 differs and is replaced. A
                    // key missing from the file is added only when it changed or is one of the
                    // three marks.
                    if (changed || (held ? *held != line->value : mark))
                        doc.SetValue(section, line->key, line->value);
                }
            return true;
        });
    } catch (const std::exception&) {
        ok = false;
    }
    // Reached both when EditIniFile reports failure and when something threw, so the operator gets
    // a single message for either.
    if (!ok)
        Warn("Restart Setup and reset values (change up/down) and try again!\r\nIf message persist call "
             "Support!",
             ".ini file write Error !");
    return ok;
}
