// Writing the palette files.
#include "chartengine/CalibratedPalettes.h"

#include "chartengine/MapManager.h"
#include "chartengine/PaletteFile.h"
#include "chartengine/ColorCalibrationFiles.h"
#include "chartengine/PaletteBrightening.h"

#include "engine/IGeoColorTable.h"
#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

constexpr const char* kPaletteTables[] = {"S52-DAY.PAL",  "S52-DUSK.PAL",  "S52-NIGHT.PAL",
                                          "INT1-DAY.PAL", "INT1-DUSK.PAL", "INT1-NIGHT.PAL"};
// Indexed by table number; each name is both part of the file name and the table looked up inside
// that file.
constexpr const char* kTableNames[] = {"DAY", "DUSK", "NIGHT"};
// The schemes each table fills: day; dusk and day whiteback; night and day blackback.
constexpr std::array<std::array<int, 2>, 3> kSchemesOfTable = {{{0, -1}, {3, 2}, {4, 1}}};
// The back light of each scheme: day, dusk, night, dusk, night.
constexpr int kBacklightOfScheme[kColorSchemeCount] = {0, 1, 2, 1, 2};

// An empty path from PathUnder and a folder of that name both count as a missing file.
bool FileIn(const QString& folder, const char* name)
{
    const QString path = PathUnder(folder, name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Red sits in the lowest byte, then green, then blue: 0x00FF8040 becomes "RGB(64,128,255);". An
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
            // Spaces around the number are dropped, so " 90 " gives 90, while text such as "abc"
            // leaves the 255 in place.
            const int v = QString::fromStdString(*value).trimmed().toInt(&ok);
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
    // Runs day, dusk, night. A table that cannot be read ends the work, but the schemes set before
    // it stay in the document.
    for (std::size_t t = 0; t < 3; ++t) {
        const std::string name = (s52 ? "S52-" : "INT1-") + std::string(kTableNames[t]) + ".PAL";
        const std::string automatic = "Auto_" + name;
        // Only the S52 tables may come from an "Auto_" file, and only where that file exists; the
        // INT1 tables are read under their plain name.
        const QString file =
            PathUnder(folder, s52 && FileIn(folder, automatic.c_str()) ? automatic.c_str() : name.c_str());
        const std::optional<ColourTable> table = ReadPalFile(file, kTableNames[t]);
        if (!table)
            return false;
        std::vector<tagCALCOLOR> colours;
        TableToCalColors(&*table, &colours);
        // The written list carries no indexes, so a colour is known only by its place; sorting
        // makes that place follow the index. Entries with equal indexes keep the order of the
        // table.
        std::stable_sort(colours.begin(), colours.end(),
                         [](const tagCALCOLOR& a, const tagCALCOLOR& b) { return a.index < b.index; });
        std::vector<std::uint32_t> list;
        for (const tagCALCOLOR& c : colours)
            list.push_back(c.color);
        // The count comes from the day table alone and stands for the whole section.
        if (t == 0)
            doc.SetValue(section, "Colors", std::to_string(list.size()));
        // The dusk table (t = 1) fills schemes 3 and 2 with the same list; -1 marks an unused
        // slot. Over the three tables each of the five schemes is set once.
        for (const int scheme : kSchemesOfTable[t])
            if (scheme >= 0)
                doc.SetValue(section, kColorSchemeNames[scheme], RgbList(list));
    }
    return true;
}

// Returns the colours in the same order and number, changed only when calibrated and the factor is
// not exactly 1.0.
std::vector<std::uint32_t> Brightened(const std::vector<tagCMColorEntry>& colours, bool calibrated,
                                      double factor)
{
    std::vector<std::uint32_t> list;
    for (const tagCMColorEntry& c : colours)
        list.push_back(calibrated && factor != 1.0 ? BrightenColour(c.color, factor) : c.color);
    return list;
}

// A palette name that names a file in the registered folder and nothing beyond it.
bool PlainPaletteName(const std::string& name)
{
    // The name is joined to the folder path, so separators, a drive colon, ".", ".." and an
    // embedded null character are refused.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The vendor's colours of one library: first the palette file registered with it (section and file named by
// its registered palette name), then the library's own colours for the schemes that file left out; brightened
// for the back light of each scheme when calibrated.
void WriteVendorSection(IniDocument& doc, const TMapSymbolization& entry, bool calibrated,
                        const std::array<double, 3>& factors)
{
    std::array<bool, kColorSchemeCount> written{};
    std::string paletteName;
    for (const ce::PresentationLibraryEntry& registered :
         ce::DatabaseRegistry::PresentationLibraries(entry.topic)) {
        // Only the first registration whose key matches is used: each way on from here leaves the
        // loop.
        if (registered.key != entry.name)
            continue;
        // Kept even when the file turns out to be unusable, because it then names the section for
        // the library's own colours below.
        paletteName = registered.name;
        if (registered.path.isEmpty() || !PlainPaletteName(paletteName))
            break;
        const QString file = QDir(registered.path).filePath(FromCp1252(paletteName) + QStringLiteral(".pal"));
        if (!QFileInfo(file).isFile())
            break;
        for (int scheme = 0; scheme < kColorSchemeCount; ++scheme) {
            std::vector<tagCMColorEntry> colours;
            const int read = ReadIniPaletteColors(scheme, paletteName, colours, nullptr, file);
            // Written for scheme 0 even when nothing was read. A "0" here counts as no number
            // further down, where the library's own count replaces it.
            if (scheme == 0)
                doc.SetValue(paletteName, "Colors", std::to_string(read));
            if (read <= 0)
                continue;
            // Scheme 3 maps to back light 1, so it is brightened with the dusk factor, just like
            // scheme 2.
            const double factor = factors[static_cast<std::size_t>(kBacklightOfScheme[scheme])];
            doc.SetValue(paletteName, kColorSchemeNames[scheme],
                         RgbList(Brightened(colours, calibrated, factor)));
            written[static_cast<std::size_t>(scheme)] = true;
        }
        break;
    }
    // Nothing is left to do without a loaded library, or when the file supplied all the schemes.
    if (!entry.library || std::all_of(written.begin(), written.end(), [](bool w) { return w; }))
        return;

    std::string section = paletteName;
    // No registration matched or its name was empty, so the library's own name is used; without
    // that there is no section to write to.
    if (section.empty()) {
        const RefPtr<IGeoPresentationLibraryInfo> info = entry.library.As<IGeoPresentationLibraryInfo>();
        std::u16string name;
        if (!info || FAILED(info->GetName(&name)))
            return;
        section = ToCp1252(QString::fromStdU16String(name));
    }
    const RefPtr<IGeoColorTable> table = entry.library.As<IGeoColorTable>();
    std::int32_t count = 0;
    if (!table || FAILED(table->GetColorCount(&count)) || count <= 0)
        return;
    // Stays 0 when the section has no "Colors" key or its text is no integer.
    int already = 0;
    if (const std::string* colors = doc.FindValue(section, "Colors"))
        already = QString::fromStdString(*colors).trimmed().toInt();
    // A section written with another number of colours keeps what it has.
    if (already != 0 && already != count)
        return;
    if (already == 0)
        doc.SetValue(section, "Colors", std::to_string(count));
    for (int scheme = 0; scheme < kColorSchemeCount; ++scheme) {
        // Colours from the registered file take precedence; the library fills only the gaps.
        if (written[static_cast<std::size_t>(scheme)])
            continue;
        std::vector<tagCMColorEntry> colours(static_cast<std::size_t>(count));
        // A scheme the library cannot supply is left out without failing the others.
        if (FAILED(table->GetColors(scheme, count, colours.data())))
            continue;
        const double factor = factors[static_cast<std::size_t>(kBacklightOfScheme[scheme])];
        doc.SetValue(section, kColorSchemeNames[scheme], RgbList(Brightened(colours, calibrated, factor)));
        written[static_cast<std::size_t>(scheme)] = true;
    }
}

} // namespace

HRESULT WriteCalibratedPalettes(const QString& file, const QString& colorFolder,
                                const std::vector<TMapSymbolization>& libraries, bool calibrated)
{
    if (file.isEmpty() || colorFolder.isEmpty() || libraries.empty())
        return E_INVALIDARG;
    // All six tables must be there even when no calibration is asked for. This and the monitor
    // check come before the old file is removed, so an E_ABORT from them leaves it untouched.
    for (const char* name : kPaletteTables)
        if (!FileIn(colorFolder, name))
            return E_ABORT;
    // The automatic monitor file wins over the plain one when both exist.
    const char* monitorName = FileIn(colorFolder, "Auto_Monitor.cfg") ? "Auto_Monitor.cfg" : "monitor.cfg";
    if (!FileIn(colorFolder, monitorName))
        return E_ABORT;
    const std::array<double, 3> factors = BacklightFactors(PathUnder(colorFolder, monitorName));

    // Removed first, so that no older palettes remain if the write at the end fails. The document
    // starts empty and takes nothing over from the old file.
    QFile::remove(file);
    IniDocument doc;
    HRESULT result = S_OK;
    for (const TMapSymbolization& entry : libraries) {
        // Calibrated S52 and C-Map entries are built from the calibration tables, the latter under
        // the section name "CMap". Other entries, and these two when not calibrated, take the
        // vendor's colours; "GeoImage" gets no section.
        if (calibrated && (entry.name == "S52" || entry.name == "C-Map")) {
            const bool s52 = entry.name == "S52";
            if (!WriteCalibratedSection(doc, colorFolder, s52 ? "S52" : "CMap", s52)) {
                // Stops at the first library whose tables cannot be read. What has been gathered
                // so far is still written below, and the caller gets E_FAIL.
                result = E_FAIL;
                break;
            }
        } else if (entry.name != "GeoImage") {
            WriteVendorSection(doc, entry, calibrated, factors);
        }
    }
    // A failed write returns E_ABORT even if a library had already set E_FAIL.
    if (!WriteFileAtomically(file, doc.Serialize()))
        return E_ABORT;
    return result;
}
