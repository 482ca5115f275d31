// Fuzz target: the program's ini files on arbitrary text. The same bytes are read as every ini file the
// program reads at start: the document itself (which must write back to text that reads the same), typed
// values of every key, registry.ini through the registry calls, MapConfig.ini with the viewing-group file,
// a palette file and the monitor calibration file. Nothing may crash, hang or read out of bounds.
#include "chartengine/PaletteFile.h"
#include "fuzz/FuzzProgramFolder.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/Registry.h"
#include "presentation/DisplayPresets.h"
#include "sensors/MonitorCalibration.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void WriteFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

void CheckDocument(std::string_view bytes)
{
    const IniDocument doc = IniDocument::Parse(bytes);
    const std::string text = doc.Serialize();
    const IniDocument again = IniDocument::Parse(text);
    if (again.Serialize() != text)
        std::abort();
    for (const std::string& name : doc.SectionNames())
        for (const IniDocument::Line* line : doc.Entries(name))
            if (!doc.FindValue(name, line->key))
                std::abort();
}

void ReadTypedValues(const QString& path)
{
    const IniFile ini(path);
    int sections = 0;
    for (const std::string& section : ini.ReadSections()) {
        if (++sections > 8)
            break;
        int keys = 0;
        for (const std::string& key : ini.ReadSection(section)) {
            if (++keys > 8)
                break;
            (void)ini.ReadString(section, key, "");
            (void)ini.ReadInteger(section, key, 7);
            (void)ini.ReadBool(section, key, true);
            (void)ini.ReadFloat(section, key, 0.5);
        }
        (void)ini.ReadSectionValues(section);
    }
}

// Every key and value below `key`, a bounded number of levels deep.
void WalkRegistry(HKEY key, int depth)
{
    for (DWORD i = 0; i < 64; ++i) {
        char name[256];
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        BYTE data[512];
        DWORD size = sizeof data;
        const LONG rc = RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &size);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        if (rc == ERROR_SUCCESS) {
            if (size > sizeof data)
                std::abort();
            DWORD querySize = 0;
            RegQueryValueExA(key, name, nullptr, &type, nullptr, &querySize);
        }
    }
    if (depth >= 6)
        return;
    for (DWORD i = 0; i < 64; ++i) {
        char name[256];
        DWORD nameSize = sizeof name;
        const LONG rc = RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS)
            break;
        if (nameSize >= sizeof name)
            std::abort();
        HKEY sub = nullptr;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            WalkRegistry(sub, depth + 1);
            RegCloseKey(sub);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The registry and the program's files live in the program folder.
    UseFuzzProgramFolder();
    QDir(FuzzProgramFolder()->path()).mkpath(QStringLiteral("Color"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckDocument(bytes);

    const QString registry = RegistryFilePath();
    const QString mapConfig = ProgramPath("MapConfig.ini");
    const QString viewGroups = ProgramPath("ViewGroups.ini");
    const QString palette = ProgramPath("Color/Standard.pal");
    const QString monitor = ProgramPath("Color/Monitor.cfg");
    for (const QString& path : {registry, mapConfig, viewGroups, palette, monitor})
        WriteFile(path, data, size);

    ReadTypedValues(mapConfig);
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
        WalkRegistry(root, 0);
    LoadDisplayPresets(viewGroups, mapConfig);

    const IniFile paletteIni(palette);
    int paletteSections = 0;
    for (const std::string& section : paletteIni.ReadSections()) {
        if (++paletteSections > 4)
            break;
        for (int scheme = 0; scheme < 5; ++scheme) {
            std::vector<tagCMColorEntry> colors;
            int start = 0;
            const int count = ReadIniPaletteColors(scheme, section, colors, &start, palette);
            if (count != static_cast<int>(colors.size()))
                std::abort();
        }
    }
    ReadMonitorCalibration(monitor, 1920, 1080);
    ReadMonitorCalibration(monitor, 1080, 1920);
    return 0;
}
