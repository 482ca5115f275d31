// A working folder for the display program with the demo chart database and default settings.
#include "devtools/demohome/DemoHome.h"
#include "devtools/demohome/DemoMainIni.h"

#include "common/SystemUtils.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Registry.h"
#include "sensors/SensorSlot.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace demohome {

namespace {

// A mono 16-bit wave file of `beeps` tone bursts of `hz`, for the alert sounds the program plays from its
// folder; an existing file is kept.
bool WriteToneFile(const QString& path, double hz, int beeps)
{
    if (QFileInfo::exists(path))
        return true;
    constexpr int kRate = 8000;
    constexpr int kBeepSamples = kRate / 4;
    std::vector<std::int16_t> samples;
    for (int b = 0; b < beeps; ++b) {
        for (int i = 0; i < kBeepSamples; ++i)
            samples.push_back(static_cast<std::int16_t>(
                12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / kRate)));
        samples.insert(samples.end(), kBeepSamples, 0);
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    QByteArray bytes;
    const auto put32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&bytes](std::uint16_t v) {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>(v >> 8));
    };
    bytes.append("RIFF");
    put32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    bytes.append("data");
    put32(dataBytes);
    for (const std::int16_t v : samples)
        put16(static_cast<std::uint16_t>(v));
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The program's language files, as the program folder holds them; a changed file is replaced.
bool CopyLanguageFiles(const QDir& home, std::string* error)
{
    const QDir languages(QStringLiteral(CORVI_LANGUAGE_DIR));
    for (const QString& name : languages.entryList({QStringLiteral("*.lng")}, QDir::Files)) {
        QFile source(languages.filePath(name));
        if (!source.open(QIODevice::ReadOnly)) {
            *error = "cannot read " + source.fileName().toStdString();
            return false;
        }
        const QByteArray bytes = source.readAll();
        QFile existing(home.filePath(name));
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
            continue;
        QSaveFile copy(home.filePath(name));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
            *error = "cannot write " + copy.fileName().toStdString();
            return false;
        }
    }
    return true;
}

// The colour calibrator's default files; files already there (an installed calibration) are kept.
bool CopyColourFiles(const QDir& home, std::string* error)
{
    const QDir colours(QStringLiteral(CORVI_COLOUR_DIR));
    for (const QString& name : colours.entryList(QDir::Files)) {
        const QString target = home.filePath(QStringLiteral("Color/") + name);
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(colours.filePath(name), target)) {
            *error = "cannot write " + target.toStdString();
            return false;
        }
    }
    return true;
}

// The weather window's legend pictures.
bool CopyWeatherLegendFiles(const QDir& home, std::string* error)
{
    const QDir legends(QStringLiteral(CORVI_WEATHERLEGEND_DIR));
    if (!home.mkpath(QStringLiteral("Weatherlegend"))) {
        *error = "cannot create " + home.filePath(QStringLiteral("Weatherlegend")).toStdString();
        return false;
    }
    for (const QString& name : legends.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QString target = home.filePath(QStringLiteral("Weatherlegend/") + name);
        QFile::remove(target);
        if (!QFile::copy(legends.filePath(name), target)) {
            *error = "cannot write " + target.toStdString();
            return false;
        }
    }
    return true;
}

// The panels' skin archive and the empty anchor plot; a changed file is replaced.
bool CopySkinFiles(const QDir& home, std::string* error)
{
    const QDir skins(QStringLiteral(CORVI_SKIN_DIR));
    for (const char* name : {"qiv2.dat", "Anchor.bmp"}) {
        QFile source(skins.filePath(QString::fromLatin1(name)));
        if (!source.open(QIODevice::ReadOnly)) {
            *error = "cannot read " + source.fileName().toStdString();
            return false;
        }
        const QByteArray bytes = source.readAll();
        QSaveFile copy(home.filePath(QString::fromLatin1(name)));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
            *error = "cannot write " + copy.fileName().toStdString();
            return false;
        }
    }
    return true;
}

// The viewing groups of the "accuracy" setting: quality and accuracy of data, the low-accuracy symbol.
constexpr const char* kQualityGroup = "31010";
constexpr const char* kLowAccuracyGroup = "31011";


} // namespace

bool ImportCells(const QString& folder, const QString& chartsDir, std::string* error)
{
    std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, true, error);
    if (!store)
        return false;
    ce::Importer importer(*store);
    const std::vector<ce::ImportResult> results = importer.Import(chartsDir);
    if (results.empty()) {
        *error = "no cells in " + chartsDir.toStdString();
        return false;
    }
    for (const ce::ImportResult& r : results)
        if (r.Refused()) {
            *error = r.Summary();
            return false;
        }
    return true;
}

bool WriteSystemId(const std::string& id)
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3\\Enum", 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG set = RegSetValueEx(key, "SystemID", 0, REG_SZ, reinterpret_cast<const BYTE*>(id.c_str()),
                                   static_cast<DWORD>(id.size() + 1));
    RegCloseKey(key);
    return set == ERROR_SUCCESS;
}

bool Prepare(const QString& home, const QString& chartsDir, std::string* error)
{
    QDir dir(home);
    if (!dir.mkpath(QStringLiteral("Charts")) || !dir.mkpath(QStringLiteral("Color"))) {
        *error = "cannot create folders in " + home.toStdString();
        return false;
    }
    if (!WriteToneFile(dir.filePath(QStringLiteral("new_alarm.wav")), 880.0, 3) ||
        !WriteToneFile(dir.filePath(QStringLiteral("new_warning.wav")), 660.0, 1)) {
        *error = "cannot write the alert sounds in " + home.toStdString();
        return false;
    }
    if (!CopyLanguageFiles(dir, error) || !CopyColourFiles(dir, error) || !CopySkinFiles(dir, error) ||
        !CopyWeatherLegendFiles(dir, error))
        return false;
    const QString database = dir.filePath(QStringLiteral("Charts/") + QString::fromLatin1(kDemoDatabase));
    if (!QFileInfo::exists(database) && !ImportCells(database, chartsDir, error))
        return false;
    const QString libraries = dir.filePath(QStringLiteral("Color"));
    if (!ce::DatabaseRegistry::Install(kDemoDatabase, database, 1) ||
        !ce::DatabaseRegistry::RegisterPresentationLibrary(ce::DatabaseRegistry::kChartTopic, "S52",
                                                           libraries) ||
        !ce::DatabaseRegistry::RegisterPresentationLibrary(ce::DatabaseRegistry::kChartTopic, "C-Map",
                                                           libraries, "CMap")) {
        *error = "cannot register the demo database";
        return false;
    }
    // A folder that names its own system keeps it.
    std::string systemId;
    ReadRegistryString(systemId, "SOFTWARE\\C-Map\\CM93v3\\Enum", "SystemID");
    if (systemId.empty() && !WriteSystemId(kDemoSystemId)) {
        *error = "cannot record the demo system identifier";
        return false;
    }
    try {
        IniFile corvana(dir.filePath(QStringLiteral("Corvana.ini")));
        corvana.WriteBool("SelectedChartDBs", kDemoDatabase, true);
        // The route sentences for the radar stay on this computer.
        if (!corvana.ValueExists("Setup", "route_to_radar_address"))
            corvana.WriteString("Setup", "route_to_radar_address", "127.0.0.1");
        // A station the set-up program of this version has configured: its settings are not those of an
        // older version for the set-up program to convert, and depths are in tenths of a metre.
        if (!corvana.ValueExists("Setup", "release_ver")) {
            corvana.WriteInteger("Setup", "release_ver", 0);
            corvana.WriteBool("Setup", "draught_set_to_desi", true);
            corvana.WriteBool("ShipData", "sounder_set_to_desi", true);
        }
        // The depth shades of that preset around the safety contour: shallow, medium, deep.
        IniFile config(dir.filePath(QStringLiteral("MapConfig.ini")));
        const std::string preset = std::to_string(kUserPresetSection);
        if (!config.ValueExists(preset, "shallow_contour")) {
            config.WriteString(preset, "shallow_contour", std::to_string(kShallowContour));
            config.WriteString(preset, "deep_contour", std::to_string(kDeepContour));
            config.WriteString(preset, "four_shades", "1");
        }
        // Data quality off in that preset, so that a new user first sees the chart, not the
        // zone-of-confidence pattern over all of it; the operator's "accuracy" switches it on.
        IniFile groups(dir.filePath(QStringLiteral("ViewGroups.ini")));
        if (!config.ValueExists(preset, "accuracy_symbols") && !groups.ValueExists(preset, kQualityGroup)) {
            config.WriteString(preset, "accuracy_symbols", "0");
            groups.WriteString(preset, kQualityGroup, "0");
            groups.WriteString(preset, kLowAccuracyGroup, "0");
        }
        IniFile monitor(dir.filePath(QStringLiteral("Color/Monitor.cfg")));
        if (!monitor.ValueExists("Monitor", "ScreenSize")) {
            monitor.WriteFloat("Monitor", "ScreenSize", 24.0);
            monitor.WriteFloat("Monitor", "AspectX", 16.0);
            monitor.WriteFloat("Monitor", "AspectY", 9.0);
        }
    } catch (const IniFileError& e) {
        *error = e.what();
        return false;
    }
    const QString record = dir.filePath(QStringLiteral("dta4.res"));
    if (!QFileInfo::exists(record)) {
        LoadSetupParameters(); // the defaults of a new record
        TSetupParameters& s = SetupParameters;
        s.mmsi = kDemoShipMmsi;
        s.secondary_track[0].lon = deg2nrm(kShipLon);
        s.secondary_track[0].lat = deg2nrm(kShipLat);
        s.secondary_track_count = 1;
        // A ship of the demo harbour's size: the depth shades, the safety contour and the look-ahead ahead
        // of the bow all fall inside the demo charts' depths (0 to 48 m).
        s.draught_max = kDraughtDecimetres;
        s.draught = kDraughtDecimetres;
        s.safe_depth = kDraughtDecimetres / 10;
        s.safety = kSafetyContour;
        s.safety_depth = kSafetyContour;
        s.safe_fwd = kLookAheadChoice;
        s.safe_sector = kSectorChoice;
        // The first user preset: every chart object, soundings and contours too.
        s.user_chart = kUserPresetAll;
        // The help hints on, as the operator of a demonstration wants them.
        s.hints = true;
        SetupParameters.validity_marker = kRecordValidityMarker;
        if (!WriteSettingsFile(record, SetupParameters)) {
            *error = "cannot write " + record.toStdString();
            return false;
        }
    }
    return true;
}

bool ConfigurePositionSensor(const QString& home, const std::string& device, std::string* error)
{
    // COM2 carries position (GGA), course and speed (VTG) and heading (HDT) for the first sensors; COM1
    // is the alert contact port of the default settings.
    return EditMainIni(home, error, [&](IniFile& ini) {
        ini.WriteString("Ports", "COM2", device);
        ini.WriteBool("NmeaPort", "port_active_2", true);
        PutSensor(ini, kSlotPosition1, 2, kIdGga);
        PutSensor(ini, kSlotCogSog1, 2, kIdVtg);
        PutSensor(ini, kSlotHeading1, 2, kIdHdt);
    });
}

bool ConfigureSurroundingSensors(const QString& home, const std::string& device, std::string* error)
{
    if (!ConfigurePositionSensor(home, device, error))
        return false;
    return EditMainIni(home, error, [](IniFile& ini) {
        PutSensor(ini, kSlotSpeedLog, 2, kIdLogVhw);
        PutSensor(ini, kSlotDepth, 2, kIdDpt);
        PutSensor(ini, kSlotWind, 2, 0);
    });
}

bool ConfigureAutopilot(const QString& home, const std::string& device, std::string* error)
{
    return EditMainIni(home, error, [&](IniFile& ini) {
        ini.WriteString("Ports", "COM4", device);
        ini.WriteBool("NmeaPort", "port_active_4", true);
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotAutopilot + 1), 4);
        PutSensor(ini, kSlotPosition2, 2, kIdRmc);
        ini.WriteInteger("Setup", "tc_ap_type", 0);
    });
}

} // namespace demohome

