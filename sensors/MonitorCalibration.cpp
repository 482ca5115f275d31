// The monitor calibration file read at start.
#include "sensors/MonitorCalibration.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "state/SetupParameters.h"

#include <QFileInfo>

#include <cmath>
#include <cstdint>

// Picks the calibration file for the bridge monitor and loads its figures into the shared
// SetupParameters and MonitorCommands.BackMin, from which MonitorCommands.cpp later builds its
// frames. The path found here is handed to ReadMonitorCalibration by the caller. The read relies
// on order, since some keys default to values that SetupParameters already holds or that were read
// a few lines earlier.
QString MonitorCalibrationFile()
{
    const QString automatic = ProgramPath("Color/Auto_Monitor.cfg");
    if (!automatic.isEmpty() && QFileInfo::exists(automatic))
        return automatic;
    return ProgramPath("Color/Monitor.cfg");
}

int BackMinOfMonitorType(const std::string& type)
{
    // Names must be in capitals here, because the search compares whole strings against the
    // upper-cased input: "26t21" finds 10, while a longer name such as "26T21X" gives 0.
    static const struct {
        const char* type;
        int backMin;
    } kTypes[] = {{"26T21", 10}, {"24T21", 15}, {"19T21", 16}, {"23T14", 17}, {"19T14", 27}, {"20T17", 52}};
    std::string upper = type;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const auto& t : kTypes)
        if (upper == t.type)
            return t.backMin;
    return 0;
}

void ReadMonitorCalibration(const QString& file, int screenWidth, int screenHeight)
{
    const IniFile ini(file);
    TSetupParameters& s = SetupParameters;
    // Byte targets keep the low eight bits of what was read.
    auto byte = [&](const char* section, const char* key, int def) {
        // Masking wraps instead of clamping: 256 becomes 0 and -1 becomes 255.
        return static_cast<std::uint8_t>(ini.ReadInteger(section, key, def) & 0xFF);
    };
    s.Screentype = byte("Monitor", "Screentype", 0);
    s.BackDay = byte("Monitor", "BackDay", 255);
    s.BackDusk = byte("Monitor", "BackDusk", 240);
    s.BackNight = byte("Monitor", "BackNight", 85);
    s.Brightness = byte("Monitor", "Brightness", 128);
    s.Contrast = byte("Monitor", "Contrast", 82);
    s.Coltemp = byte("Monitor", "Coltemp", 1);
    s.ResFact = byte("Monitor", "ResFact", 100);
    s.RedLevel = byte("Monitor", "RedLevel", 128);
    s.GreenLevel = byte("Monitor", "GreenLevel", 128);
    s.BlueLevel = byte("Monitor", "BlueLevel", 128);
    s.MinValue = ini.ReadInteger("Sound", "MinValue", 10000);
    s.MaxValue = ini.ReadInteger("Sound", "MaxValue", 50000);
    // The default is the whole-number size held before the read. The exact figure is then rounded
    // back into it, so 23.8 gives a screen_size of 24.
    s.ScreenSize = static_cast<float>(ini.ReadFloat("Monitor", "ScreenSize", s.screen_size));
    s.screen_size = static_cast<std::int16_t>(std::lround(s.ScreenSize));
    // Read after ResFact, whose fresh value is the default here.
    s.ResFactMap = byte("Monitor", "ResFactMap", s.ResFact);
    const bool portrait = screenWidth < screenHeight;
    // The defaults swap with the keys, so an empty file gives 3:4 on a portrait screen.
    if (portrait) {
        s.screen_aspect_x = static_cast<float>(ini.ReadFloat("Monitor", "AspectY", 3.0));
        s.screen_aspect_y = static_cast<float>(ini.ReadFloat("Monitor", "AspectX", 4.0));
    } else {
        s.screen_aspect_x = static_cast<float>(ini.ReadFloat("Monitor", "AspectX", 4.0));
        s.screen_aspect_y = static_cast<float>(ini.ReadFloat("Monitor", "AspectY", 3.0));
    }
    MonitorCommands.BackMin = ini.ReadInteger("Monitor", "BackMin", 0);
    // A BackMin of 0 in the file counts as missing and also leads to the type lookup.
    if (MonitorCommands.BackMin == 0) {
        const std::string type = ini.ReadString("Monitor", "Type", "");
        if (!type.empty())
            MonitorCommands.BackMin = BackMinOfMonitorType(type);
    }
}
