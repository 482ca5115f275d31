// Building the combined palette of a colour scheme from the colours of the presentation libraries.
#include "chartengine/MapManager.h"
#include "chartengine/PaletteFile.h"

#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>

namespace {

// Merges the colours of several presentation libraries into one palette for a colour scheme.
// BuildLibraryPalette runs for one library after another on the same symb_palette_t: it gets the
// library's colours from LoadLibraryColors, appends the new ones to the work entries, rebuilds the
// QRgb table and tells the library at which index its colours ended up. Entries are appended and
// not moved, so index maps handed to earlier libraries stay valid while later libraries add
// colours.
constexpr char kNullTopicText[] = "{00000000-0000-0000-0000-000000000000}";

std::string NarrowMapManagerPalettes(const std::u16string& text)
{
    return ToCp1252(QString::fromStdU16String(text));
}

std::uint8_t Red(std::uint32_t c)
{
    // Colours are packed with red in the lowest byte: 0x0080FF gives red 255, green 128 and blue
    // 0.
    return static_cast<std::uint8_t>(c & 0xFF);
}
std::uint8_t Green(std::uint32_t c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
std::uint8_t Blue(std::uint32_t c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

bool SameColor(const symb_palette_t::Entry& e, std::uint32_t color)
{
    return e.red == Red(color) && e.green == Green(color) && e.blue == Blue(color);
}

// A library name fit to name a file in its palette folder.
bool PlainFileName(const std::string& name)
{
    // Rejecting separators, colons and dot names keeps the file built from the name inside the
    // library's own folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

} // namespace

QString MapManager::StandardPaletteFile()
{
    return ProgramPath("\\Color\\Standard.pal");
}

QString MapManager::CalibratedPaletteFile()
{
    return ProgramPath("\\Color\\Skarvon.pal");
}

bool MapManager::PaletteHasColor(const symb_palette_t& work, std::uint32_t color)
{
    return PaletteIndexOf(work, color) >= 0;
}

int MapManager::PaletteIndexOf(const symb_palette_t& work, std::uint32_t color)
{
    // Returns the first match. Entries flagged kExplicit are passed over, since their red, green
    // and blue are not compared as a colour.
    for (int i = 0; i < work.used; ++i) {
        const symb_palette_t::Entry& e = work.entries[static_cast<std::size_t>(i)];
        if ((e.flags & symb_palette_t::kExplicit) == 0 && SameColor(e, color))
            return i;
    }
    return -1;
}

// Tries three sources in order and stops at the first that yields colours: the program's palette
// file, the file registered for the library, then the library's own table.
HRESULT MapManager::LoadLibraryColors(symb_palette_t& work, IGeoPresentationLibrary* library,
                                      std::vector<tagCMColorEntry>& colors)
{
    const RefPtr<IGeoColorTable> table = RefPtr<IGeoPresentationLibrary>(library).As<IGeoColorTable>();
    if (!table)
        return E_NOINTERFACE;
    std::int32_t count = 0;
    // The count is not used yet; a library that cannot report it is given up before its palette
    // files are tried.
    HRESULT hr = table->GetColorCount(&count);
    if (FAILED(hr))
        return hr;

    // The program's own palette file.
    const std::string libraryName = NarrowMapManagerPalettes(work.libraryName);
    if (ReadIniPaletteColors(work.scheme, libraryName, colors, nullptr, work.paletteFile) > 0)
        return S_OK;

    // The palette file registered with the library.
    const RefPtr<IGeoPresentationLibraryInfo> info =
        RefPtr<IGeoPresentationLibrary>(library).As<IGeoPresentationLibraryInfo>();
    std::u16string topicText;
    if (info && SUCCEEDED(info->GetTopicId(&topicText))) {
        std::string text = NarrowMapManagerPalettes(topicText);
        // A library without a topic of its own reports the null GUID and is looked up among the
        // chart topic's registrations.
        if (text == kNullTopicText)
            text = ce::DatabaseRegistry::kChartTopic.ToString();
        if (const std::optional<GUID> topic = GUID::Parse(text)) {
            for (const ce::PresentationLibraryEntry& entry :
                 ce::DatabaseRegistry::PresentationLibraries(*topic)) {
                if (entry.name != libraryName)
                    continue;
                // The failed attempt before may have left entries in the vector.
                colors.clear();
                if (!entry.path.isEmpty() && PlainFileName(libraryName)) {
                    const QString file = QDir(entry.path).filePath(FromCp1252(libraryName) + ".pal");
                    if (ReadIniPaletteColors(work.scheme, libraryName, colors, nullptr, file) > 0)
                        return S_OK;
                }
                // The first registration with this name decides; if its file gives no colours, the
                // search ends and the library's own table is used.
                break;
            }
        }
    }

    // The library's own colours.
    colors.clear();
    hr = table->GetColorCount(&count);
    if (SUCCEEDED(hr) && count > 0) {
        std::vector<tagCMColorEntry> own(static_cast<std::size_t>(count));
        hr = table->GetColors(work.scheme, count, own.data());
        if (SUCCEEDED(hr))
            colors.insert(colors.end(), own.begin(), own.end());
    }
    // Compares with S_OK and not FAILED, so other success codes also reach the caller as they are.
    if (hr != S_OK)
        return hr;
    return colors.empty() ? E_FAIL : S_OK;
}

HRESULT MapManager::BuildLibraryPalette(symb_palette_t& work, IGeoPresentationLibrary* library)
{
    if (!library)
        return E_INVALIDARG;
    HRESULT result = E_FAIL;

    const RefPtr<IGeoPresentationLibraryInfo> info =
        RefPtr<IGeoPresentationLibrary>(library).As<IGeoPresentationLibraryInfo>();
    if (info) {
        std::u16string name;
        if (SUCCEEDED(info->GetName(&name)))
            work.libraryName = name;
    }
    const std::u16string& name = work.libraryName;
    // These libraries add colours in scheme 0 alone. Leaving here keeps the palette built so far
    // from the other libraries.
    if (work.scheme != 0 && (name == u"CSI" || name == u"SeaRoutes"))
        return result;
    if (work.scheme == 4 && name == u"TestS52")
        return result;

    std::vector<tagCMColorEntry> colors;
    if (FAILED(LoadLibraryColors(work, library, colors)))
        return result;

    // White and black are replaced in the colour list itself, so the index lookup below searches
    // for the same value that was stored. A library with both 0xFFFFFF and 0xE0E0E0 therefore gets
    // one shared entry.
    for (tagCMColorEntry& c : colors) {
        if (c.color == 0xFFFFFF)
            c.color = 0xE0E0E0;
        else if (c.color == 0x000000)
            c.color = 0x010101;
        // The combined palette holds at most 1024 colours; further colours share index 0.
        if (!PaletteHasColor(work, c.color) && work.used < symb_palette_t::kMaxEntries)
            work.entries[static_cast<std::size_t>(work.used++)] = {Red(c.color), Green(c.color),
                                                                   Blue(c.color), symb_palette_t::kReserved};
    }

    // The palette always has all entries: the used ones first, zero entries after them.
    auto combined = std::make_shared<std::vector<QRgb>>(symb_palette_t::kMaxEntries, 0u);
    for (int i = 0; i < work.used; ++i) {
        const symb_palette_t::Entry& e = work.entries[static_cast<std::size_t>(i)];
        (*combined)[static_cast<std::size_t>(i)] = qRgb(e.red, e.green, e.blue);
    }
    // A new table replaces the previous one, so after the last library the work palette holds the
    // colours of those that succeeded.
    work.palette = std::move(combined);

    // One index per library colour, in the order of the colour list. If the second colour sits at
    // entry 7, map[1] is 7; a colour that found no room gets 0.
    std::vector<std::uint16_t> map(colors.size(), 0);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const int index = PaletteIndexOf(work, colors[i].color);
        map[i] = static_cast<std::uint16_t>(index < 0 ? 0 : index);
    }
    if (const RefPtr<IGeoColorTable> table = RefPtr<IGeoPresentationLibrary>(library).As<IGeoColorTable>())
        result = table->SetPaletteIndexMap(static_cast<std::int32_t>(map.size()), map.data());
    return result;
}
