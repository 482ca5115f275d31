// Writing the palette files.
#include "presentation/CalibratedPalettes.h"

#include "chartengine/MapManager.h"
#include "presentation/ColorCalibrationFiles.h"
#include "presentation/PaletteBrightening.h"

#include "platform/chartengine/IGeoColorTable.h"
#include "platform/chartengine/IGeoPresentationLibraryInfo.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// Collects the colours of all given libraries in one ini document in memory and writes it in a
// single step. WriteCalibratedPalettes first checks its arguments and the files of the colour
// folder, then takes the back light factors from the monitor file. In a calibrated run, S52 and
// C-Map get their colours from the palette tables on disk. Other libraries except GeoImage, and
// those two in an uncalibrated run, are asked for their own colours, which the factors brighten
// only when calibrated.
constexpr const char* kPaletteTables[] = {"S52-DAY.PAL",  "S52-DUSK.PAL",  "S52-NIGHT.PAL",
                                          "INT1-DAY.PAL", "INT1-DUSK.PAL", "INT1-NIGHT.PAL"};
// The position in this list is also the index into kSchemesOfTable, so both must keep the same
// order. The names are part of the palette file names as well.
constexpr const char* kTableNames[] = {"DAY", "DUSK", "NIGHT"};
// The schemes each table fills: day; dusk and day whiteback; night and day blackback.
constexpr std::array<std::array<int, 2>, 3> kSchemesOfTable = {{{0, -1}, {3, 2}, {4, 1}}};
// The back light of each scheme: day, dusk, night, dusk, night.
constexpr int kBacklightOfScheme[kColorSchemeCount] = {0, 1, 2, 1, 2};

// An empty path from PathUnder counts as absent, and so does a folder of that name.
bool FileIn(const QString& folder, const char* name)
{
    const QString path = PathUnder(folder, name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Red is the lowest byte and the top byte is ignored: 0x00FF8040 gives "RGB(64,128,255);". An
// empty list gives an empty string.
std::string RgbList(const std::vector<std::uint32_t>& colours)
{
    std::string list;
    for (const std::uint32_t c : colours)
        list += "RGB(" + std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
                std::to_string((c >> 16) & 0xFF) + ");";
    return list;
}

// The three back light factors from the monitor file's "BackDay", "BackDusk", "BackNight" (255 when a key
// is absent or no integer).
std::array<double, 3> BacklightFactors(const QString& monitorFile)
{
    std::string bytes;
    ReadFileBytes(monitorFile, bytes);
    const IniDocument ini = IniDocument::Parse(bytes);
    std::array<double, 3> factors{};
    const char* keys[] = {"BackDay", "BackDusk", "BackNight"};
    for (std::size_t i = 0; i < factors.size(); ++i) {
        int level = 255;
        if (const std::string* value = ini.FindValue("Monitor", keys[i])) {
            bool ok = false;
            const int v = QString::fromStdString(*value).trimmed().toInt(&ok);
            // The whole trimmed text must be a number: " 180 " gives 180, while "180%" leaves 255.
            if (ok)
                level = v;
        }
        factors[i] = BacklightFactor(level);
    }
    return factors;
}

// The calibrated tables of one library into `section`; false when a palette table cannot be read.
bool WriteCalibratedSection(IniDocument& doc, const QString& folder, const std::string& section, bool s52)
{
    for (std::size_t t = 0; t < 3; ++t) {
        const std::string name = (s52 ? "S52-" : "INT1-") + std::string(kTableNames[t]) + ".PAL";
        const std::string automatic = "Auto_" + name;
        // Only the S-52 tables have an automatic variant that takes precedence when it is there;
        // the INT1 tables are read under their plain names.
        const QString file =
            PathUnder(folder, s52 && FileIn(folder, automatic.c_str()) ? automatic.c_str() : name.c_str());
        const std::optional<ColourTable> table = ReadPalFile(file, kTableNames[t]);
        if (!table)
            return false;
        std::vector<tagCALCOLOR> colours;
        TableToCalColors(&*table, &colours);
        // The written list carries no indices, so a colour is known only by its position and the
        // order must follow the index. The stable sort keeps entries with equal indices in table
        // order.
        std::stable_sort(colours.begin(), colours.end(),
                         [](const tagCALCOLOR& a, const tagCALCOLOR& b) { return a.index < b.index; });
        std::vector<std::uint32_t> list;
        for (const tagCALCOLOR& c : colours)
            list.push_back(c.color);
        // The section has a single count, taken from the day table.
        if (t == 0)
            doc.SetValue(section, "Colors", std::to_string(list.size()));
        // One table can fill two schemes: the dusk list goes to schemes 3 and 2, the day list only
        // to scheme 0, with -1 marking the unused place.
        for (const int scheme : kSchemesOfTable[t])
            if (scheme >= 0)
                doc.SetValue(section, kColorSchemeNames[scheme], RgbList(list));
    }
    return true;
}

// The library's own colours, brightened for the back light of each scheme when calibrated.
void WriteVendorSection(IniDocument& doc, const TMapSymbolization& entry, bool calibrated,
                        const std::array<double, 3>& factors)
{
    // The library must offer both interfaces, one for its name and one for its colours; without
    // either it gets no section.
    const RefPtr<IGeoPresentationLibraryInfo> info = entry.library.As<IGeoPresentationLibraryInfo>();
    const RefPtr<IGeoColorTable> table = entry.library.As<IGeoColorTable>();
    std::u16string name;
    std::int32_t count = 0;
    if (!info || !table || FAILED(info->GetName(&name)) || FAILED(table->GetColorCount(&count)) || count <= 0)
        return;
    const std::string section = ToCp1252(QString::fromStdU16String(name));
    // The first library with a given name keeps the section; a later one with the same name is
    // skipped.
    if (doc.FindSection(section))
        return;
    doc.SetValue(section, "Colors", std::to_string(count));
    for (int scheme = 0; scheme < kColorSchemeCount; ++scheme) {
        std::vector<tagCMColorEntry> colours(static_cast<std::size_t>(count));
        // A scheme the library cannot deliver is left out, and the remaining ones are still
        // written.
        if (FAILED(table->GetColors(scheme, count, colours.data())))
            continue;
        // Scheme 4, for example, maps to back light 2 and so takes the "BackNight" factor.
        const double factor = factors[static_cast<std::size_t>(kBacklightOfScheme[scheme])];
        std::vector<std::uint32_t> list;
        for (const tagCMColorEntry& c : colours)
            list.push_back(calibrated && factor != 1.0 ? BrightenColour(c.color, factor) : c.color);
        doc.SetValue(section, kColorSchemeNames[scheme], RgbList(list));
    }
}

} // namespace

HRESULT WriteCalibratedPalettes(const QString& file, const QString& colorFolder,
                                const std::vector<TMapSymbolization>& libraries, bool calibrated)
{
    if (file.isEmpty() || colorFolder.isEmpty() || libraries.empty())
        return E_INVALIDARG;
    // All six tables are required even for an uncalibrated run. These checks come before the old
    // file is removed, so a refusal here leaves it in place.
    for (const char* name : kPaletteTables)
        if (!FileIn(colorFolder, name))
            return E_ABORT;
    const char* monitorName = FileIn(colorFolder, "Auto_Monitor.cfg") ? "Auto_Monitor.cfg" : "monitor.cfg";
    if (!FileIn(colorFolder, monitorName))
        return E_ABORT;
    const std::array<double, 3> factors = BacklightFactors(PathUnder(colorFolder, monitorName));

    // From here on the old file is gone; if the write at the end fails, no palette file remains.
    QFile::remove(file);
    IniDocument doc;
    HRESULT result = S_OK;
    for (const TMapSymbolization& entry : libraries) {
        if (calibrated && (entry.name == "S52" || entry.name == "C-Map")) {
            const bool s52 = entry.name == "S52";
            if (!WriteCalibratedSection(doc, colorFolder, s52 ? "S52" : "CMap", s52)) {
                // An unreadable table ends the loop, but what has been collected so far is still
                // written below, and E_FAIL tells the caller that it is incomplete.
                result = E_FAIL;
                break;
            }
        } else if (entry.name != "GeoImage") {
            WriteVendorSection(doc, entry, calibrated, factors);
        }
    }
    if (!WriteFileAtomically(file, doc.Serialize()))
        return E_ABORT;
    return result;
}
