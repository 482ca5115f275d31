// The dispatch table and the dispatcher's own handlers: AIS messages and alarms, alert sentences,
// INS status, NAVTEX masks and received object sentences.
#include "sensors/DispatcherHandlers.h"
#include "sensors/AutopilotStatus.h"

#include "alerts/AlarmManager.h"
#include "routes/ObjectSentences.h"
#include "sensors/FieldScan.h"
#include "sensors/MotionSentences.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/PositionSentences.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "sensors/SerialPortTable.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "targets/AisMessage.h"
#include "targets/TargetTable.h"

#include <cstdio>
#include <cstring>

int AisTransponderSource = -1;
int NavtexMaskQueryCountdown = 0;
AisSentenceAssembly AisSentences;

namespace {

constexpr int kFieldSize = 164;

bool FromInsSource(const SentenceContext& c)
{
    return InsSourceSetting() == c.source + 1;
}

bool FromAlarmPort(const SentenceContext& c)
{
    return IsComSource(c.source) && SetupParameters.port_alarm == c.source;
}

// Radar index and target-number base of a radar sentence, or false when no radar input takes it.
bool RadarOf(const SentenceContext& c, int& radar, int& base, int idRequired = -1)
{
    auto slotTakes = [&](int slot) {
        return idRequired < 0 ? SlotTakes(slot, c.source, c.queueIndex)
                              : SlotTakes(slot, c.source, c.queueIndex, idRequired);
    };
    if (slotTakes(kSlotRadarTargets1)) {
        radar = 0;
        base = 1000;
    } else if (c.source == kSourceLan5) {
        radar = 0;
        base = 2000;
    } else if (slotTakes(kSlotRadarTargets2)) {
        radar = 1;
        base = 3000;
    } else if (c.source == kSourceLan6) {
        radar = 1;
        base = 4000;
    } else {
        return false;
    }
    return true;
}

int HandleTtm(const SentenceContext& c)
{
    int radar = 0, base = 0;
    if (!RadarOf(c, radar, base))
        return 0;
    TargetClock.inputArrived = true;
    const int flags = ParseTtm(radar, base, c.raw);
    const int slot = radar == 0 ? kSlotRadarTargets1 : kSlotRadarTargets2;
    if (SlotSentenceId(slot) == kIdTtm)
        MarkSensorData(radar == 0 ? kAgeRadarTargets1 : kAgeRadarTargets2, 10);
    return flags;
}

int HandleTtdTlb(const SentenceContext& c)
{
    int radar = 0, base = 0;
    if (!RadarOf(c, radar, base, kIdTtdTlb))
        return 0;
    if (c.code == 37)
        return ParseTlb(radar, base, c.raw);
    int flags = 0;
    if (LivePositionReceived)
        flags = ParseTtd(radar, base, c.raw);
    MarkSensorData(radar == 0 ? kAgeRadarTargets1 : kAgeRadarTargets2, 10);
    return flags;
}

int HandleOsd(const SentenceContext& c)
{
    int radar = 0, base = 0;
    if (RadarOf(c, radar, base))
        ParseOsd(radar, c.raw);
    return HandleOsdOwnShip(c);
}

int HandleRsd(const SentenceContext& c)
{
    const bool accepted = SlotTakes(kSlotRadarCursor1, c.source, c.queueIndex) ||
                          SlotTakes(kSlotRadarCursor2, c.source, c.queueIndex) || c.source == kSourceLan5 ||
                          c.source == kSourceLan6;
    return accepted ? HandleRadarCursorSentence(c) : 0;
}

int HandleAlr(const SentenceContext& c)
{
    if (!SensorInputSettings.ais_alarm_watch || !SlotTakes(kSlotAis, c.source, c.queueIndex))
        return 0;
    MarkSensorData(kAgeAis, 180);
    if (!IsComSource(c.source))
        return 0;
    int hour = 0, minute = 0, number = 0;
    float second = 0.0f;
    char condition[2] = {};
    char acknowledged[2] = {};
    char text[kFieldSize] = {};
    ScanFields(c.line, "%*6s%2d%2d%f %d %1s%1s%160s", &hour, &minute, &second, &number, condition,
               acknowledged, text);
    if (condition[0] != 'A' || acknowledged[0] != 'V' || AisAlarm.shown)
        return 0;
    if (InputHooks.beep)
        InputHooks.beep(880, 50);
    const std::size_t length = std::strlen(text);
    text[length > 3 ? length - 3 : 0] = '\0';
    ShowAisAlarm(number, text);
    return 0;
}

int HandleAbk(const SentenceContext& c)
{
    if (!SlotTakes(kSlotAis, c.source, c.queueIndex))
        return 0;
    MarkSensorData(kAgeAis, 180);
    int mmsi = 0, type = 0;
    ScanFields(c.line, "%*6s%d%*s%*s%*s%d", &mmsi, &type);
    if ((type == 1 || type == 2) && InputHooks.warningBox) {
        char text[64];
        std::snprintf(text, sizeof text, "to MMSI %d unsuccessful", mmsi);
        InputHooks.warningBox("Send AIS message", text);
    }
    return 0;
}

// A field of decimal digits at p: its value, `empty` when it has none; false for anything else. p moves to
// the field's end.
inline bool ReadCount(const char*& p, int& value, int empty)
{
    const char* q = p;
    value = empty;
    if (*q == ',' || *q == '\0')
        return true;
    int v = 0;
    for (int digits = 0; *q >= '0' && *q <= '9'; ++q) {
        if (++digits > 6) {
            value = v;
            p = q;
            return false;
        }
        v = v * 10 + (*q - '0');
    }
    value = v;
    p = q;
    return *q == ',' || *q == '\0';
}

// Reads "!xxVDx,total,number,sequence,channel,payload,fill"; false when a field is malformed.
bool ReadVdmFields(const char* raw, AisFragment& f)
{
    const char* p = std::strchr(raw, ',');
    if (p == nullptr)
        return false;
    auto next = [&p]() {
        if (*p == ',')
            ++p;
    };
    next();
    if (!ReadCount(p, f.total, 0))
        return false;
    next();
    if (!ReadCount(p, f.number, 0))
        return false;
    next();
    if (!ReadCount(p, f.sequence, 0))
        return false;
    next();
    if (*p != ',' && *p != '\0')
        f.channel = *p++;
    if (*p != ',' && *p != '\0')
        return false; // a channel is one character
    next();
    f.payload = p;
    const char* comma = std::strchr(p, ',');
    p = comma ? comma : p + std::strlen(p);
    f.length = static_cast<int>(p - f.payload);
    if (f.length >= kFieldSize)
        return false;
    next();
    return ReadCount(p, f.fillBits, -1);
}

int HandleVdmVdo(const SentenceContext& c)
{
    const bool vdo = c.code == 23;
    const bool fromAisSlot = SlotTakes(kSlotAis, c.source, c.queueIndex);
    if (vdo) {
        if (c.talkerIndex != 10)
            return 0;
        const bool accepted = fromAisSlot ||
                              SlotTakes(kSlotPosition1, c.source, c.queueIndex, kIdPositionVdo) ||
                              SlotTakes(kSlotPosition2, c.source, c.queueIndex, kIdPositionVdo) ||
                              SlotTakes(kSlotCogSog1, c.source, c.queueIndex, kIdCogVdo) ||
                              SlotTakes(kSlotCogSog2, c.source, c.queueIndex, kIdCogVdo) ||
                              SlotTakes(kSlotHeading1, c.source, c.queueIndex, kIdHeadingVdo) ||
                              SlotTakes(kSlotHeading2, c.source, c.queueIndex, kIdHeadingVdo);
        if (!accepted)
            return 0;
        if (fromAisSlot) {
            MarkSensorData(kAgeAis, 180);
            if (AisTransponderSource < 0)
                AisTransponderSource = c.source;
        }
    } else {
        if (!fromAisSlot && !SensorInputSettings.ais_multiport_input)
            return 0;
        MarkSensorData(kAgeAis, 180);
    }

    AisFragment f;
    if (!ReadVdmFields(c.raw, f)) {
        AisSentences.Refuse(c, f);
        return 0;
    }
    const AisArmouredPayload* payload = AisSentences.Take(c, f);
    if (!payload)
        return 0;
    TargetClock.inputArrived = true; // the minute's target track step has something to record
    if (!vdo)
        return DecodeAisMessage(*payload, 1, f.channel, AisMessage);
    if (!fromAisSlot)
        return 0;
    const int flags = DecodeAisMessage(*payload, 2, f.channel, AisMessage);
    if (flags > 0) {
        if (SlotTakes(kSlotPosition1, c.source, c.queueIndex, kIdPositionVdo))
            MarkSensorData(kAgePosition1, 10);
        else if (SlotTakes(kSlotPosition2, c.source, c.queueIndex, kIdPositionVdo))
            MarkSensorData(kAgePosition2, 10);
        auto courseValid = [](const PositionSensorRecord& r) {
            return r.cog < 360.0f && r.sog < kSpeedNotAvailable;
        };
        if (SlotTakes(kSlotCogSog1, c.source, c.queueIndex, kIdCogVdo) &&
            courseValid(PositionSensorRecords[0]))
            MarkSensorData(kAgeCogSog1, 10);
        else if (SlotTakes(kSlotCogSog2, c.source, c.queueIndex, kIdCogVdo) &&
                 courseValid(PositionSensorRecords[1]))
            MarkSensorData(kAgeCogSog2, 10);
    }
    return flags;
}

int HandleAck(const SentenceContext& c)
{
    if (!FromAlarmPort(c) || SetupParameters.alarm_com_type == 0)
        return 0;
    int number = -1;
    ScanFields(c.line, "%*s%d", &number);
    if (number == -1 && !SensorInputSettings.alarm_receive_ack_silence)
        MarkSensorData(kAgeAlarmKeepAlive, 59);
    else if (AlarmMgr && !AlarmMgr->OnAck(number))
        NoteRefused(kRefusedField);
    return 0;
}

int HandleHbt(const SentenceContext& c)
{
    if (FromInsSource(c)) {
        char status = 0;
        int interval = 0;
        if (ParseHbt(c.raw, status, interval)) {
            NavigationStatusRecord& n = NavigationStatus;
            if (n.heartbeatCountdown < 1 && n.integrityCountdown >= 1 && AlarmMgr)
                AlarmMgr->Clear(2038, 1038);
            n.heartbeatCountdown = interval + 10;
        }
    }
    if (FromAlarmPort(c)) {
        float interval = 0.0f;
        char status[2] = {};
        int sequence = 0;
        ScanFields(c.line, "%*6s%f%1s%d", &interval, status, &sequence);
        if (AlarmMgr && !AlarmMgr->OnHbt(interval, status[0], sequence))
            NoteRefused(kRefusedField);
    }
    return 0;
}

int HandleNsr(const SentenceContext& c)
{
    if (!FromInsSource(c))
        return 0;
    const bool integrityRanOut = NavigationStatus.integrityCountdown <= 0;
    if (ParseNsr(c.raw, NavigationStatus) && integrityRanOut && AlarmMgr)
        AlarmMgr->Clear(2038, 1038);
    return 0;
}

int HandleNrm(const SentenceContext& c)
{
    if (!SlotTakes(kSlotNavtex, c.source, c.queueIndex) || !ParseNrm(c.raw))
        return 0;
    if (IsComSource(c.source))
        NavtexReceiverPortIndex = c.source;
    NavtexMaskQueryCountdown = 3600;
    if (InputHooks.refreshNavtexWindow)
        InputHooks.refreshNavtexWindow();
    return 0;
}

int HandleAutopilotAlert(const SentenceContext& c)
{
    if (!SlotTakes(kSlotAutopilot, c.source, c.queueIndex))
        return 0;
    if (c.code == 31 || c.code == 34)
        MarkSensorData(kAgeAutopilotAlerts, 35);
    if (!AlarmMgr)
        return 0;
    bool taken = true;
    if (c.code == 31)
        taken = AlarmMgr->OnAlf(c.raw);
    else if (c.code == 34)
        taken = AlarmMgr->OnAlc(c.raw);
    else if (c.code == 35)
        taken = AlarmMgr->OnArc(c.raw);
    if (!taken)
        NoteRefused(kRefusedField);
    return 0;
}

int HandleObjectSentence(const SentenceContext& c)
{
    std::snprintf(ObjectSentenceBuffer, sizeof ObjectSentenceBuffer, "%s", c.raw);
    ReceiveObjectSentence();
    ObjectRedrawCountdown = 2;
    return 0;
}

} // namespace

void ResetDispatcherState()
{
    AisSentences.Reset();
    AisTransponderSource = -1;
    NavtexMaskQueryCountdown = 0;
    ResetNavtexCollection();
}

int DispatchSentence(const SentenceContext& c)
{
    switch (c.code) {
    case 1:
        return HandleGga(c);
    case 2:
        return HandleGll(c);
    case 3:
        return HandleVtg(c);
    case 4:
        return HandleRmc(c);
    case 5:
        return HandleTtm(c);
    case 6:
    case 27:
        return HandleHdt(c);
    case 7:
        return HandleGns(c);
    case 8:
        return HandleDpt(c);
    case 9:
        return HandleDbt(c);
    case 10:
        return HandleMtw(c);
    case 11:
        return HandleRsd(c);
    case 12:
        return HandleOsd(c);
    case 13:
        return HandleVhw(c);
    case 14:
        return HandleZda(c);
    case 15:
        return HandleMwv(c);
    case 16:
        return HandleRot(c);
    case 17:
    case 18:
        return SlotTakes(kSlotRoute, c.source, c.queueIndex) ? HandleReceivedRouteSentence(c) : 0;
    case 19:
        return HandleVbw(c);
    case 20:
        return HandleAlr(c);
    case 21:
        return HandleAbk(c);
    case 22:
    case 23:
        return HandleVdmVdo(c);
    case 24:
        return HandleDtm(c);
    case 25:
        return HandleRsa(c);
    case 26:
    case 87:
    case 92:
    case 93:
        return HandleBearingSentence(c);
    case 28:
        return SlotTakes(kSlotNavtex, c.source, c.queueIndex) && SetupParameters.show_navtex
                   ? HandleNavtexSentence(c)
                   : 0;
    case 29:
        return HandleAck(c);
    case 30:
        return HandleVdr(c);
    case 31:
    case 34:
    case 35:
        return HandleAutopilotAlert(c);
    case 32:
        if (FromAlarmPort(c) && AlarmMgr && !AlarmMgr->OnAcn(c.raw))
            NoteRefused(kRefusedField);
        return 0;
    case 33:
        return HandleHbt(c);
    case 36:
    case 37:
        return HandleTtdTlb(c);
    case 38:
        return HandleNsr(c);
    case 39:
        return HandleNrm(c);
    case 88:
    case 96:
    case 97:
    case 98:
    case 99:
        // Identification gives these codes only on the autopilot port for the configured autopilot type.
        return HandleAutopilotSentence(c);
    case 90:
        return HandleObjectSentence(c);
    case 91:
        return HandlePvrkc(c);
    case 94:
    case 95:
        return HandleExternalObjectSentence(c);
    default:
        return 0;
    }
}
