// The SDL symbol-set catalogue: symbol sets registered from their PSC files (each a set of presentation
// tables: look-ups, colours, symbols), SDL command texts parsed into command identifiers and parameters, and
// the palettes (DAY, DUSK, NIGHT) the sets' colours are taken from.
#pragma once

#include "engine/present/LibrarySymbolPainter.h"
#include "engine/present/PortrayalLibrary.h"
#include "engine/sdk/SdkTypes.h"

#include <QByteArray>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sdl {

class Symbolizer;

// The whole of a symbol-set file (a PCT, PSC or table file); false when it cannot be opened.
bool ReadSymbolSetFile(const QString& path, QByteArray* bytes);

// What a command identifier stands for: a drawing of a registered set.
struct SymbolReference {
    enum class Kind {
        AreaPattern, // "AP_<pattern>": the area filled with a pattern of the set
        ComplexLine, // "LC_<line style>": a line style of the set along the outline
        SimpleLine,  // "LS": a plain line along the outline (width, colour)
        PointSymbol, // "<symbol>": a symbol of the set at the middle of the geometry
    };
    Kind kind = Kind::PointSymbol;
    std::string setId;
    std::int32_t symbol = -1; // index into the set's library symbols; -1 for "LS"
};

// Colours of the catalogue's sets by palette name ("DAY", "DUSK", "NIGHT"), set identifier and colour token.
// Filled from each set's colour tables when the set is registered (DAY from its day-bright table); changes
// replace single colours. Safe to read and change from several threads.
class PaletteManager {
public:
    // Sets one colour (0xAARRGGBB); kWrongArgument for an unknown palette, set or token.
    SDKResult SetColor(const std::string& palette, const std::string& setId, const std::string& token,
                       std::uint32_t argb);
    // The colour of a token ("CHRED") of a set in a palette; false when any of them is unknown.
    bool Color(const std::string& palette, const std::string& setId, const std::string& token,
               QRgb* out) const;
    // Every colour token of a set in a palette (black where the set's tables have none); false when unknown.
    bool Colors(const std::string& palette, const std::string& setId, present::ColourTable* out) const;
    bool HasPalette(const std::string& palette) const;

private:
    friend class SymbolSetCatalog;
    void AddSet(const std::string& setId, const present::PortrayalLibrary& library);

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, present::ColourTable> tables_; // (palette, set) -> colours
};

class SymbolSetCatalog {
public:
    SymbolSetCatalog();
    ~SymbolSetCatalog();
    SymbolSetCatalog(const SymbolSetCatalog&) = delete;
    SymbolSetCatalog& operator=(const SymbolSetCatalog&) = delete;

    // Registers the set a PSC file describes: its identifier and the file names of its three tables, read
    // from `folder` (which ends with "/"). Table names must be plain file names. kWrongFormat for a damaged
    // PSC or table, kNotFound for a missing table file, kExistsAlready (a success) for a second set of an
    // identifier already registered.
    SDKResult RegisterSymbolSet(const QString& folder, const QByteArray& psc, std::string* setId);

    // Parses "SDL(<set>.<name>[,<parameter>...])" into a command identifier (0 when not parsed) and its
    // parameters; kWrongArgument when the text is malformed or names no drawing of a registered set.
    SDKResult ParseCommand(std::uint32_t flags, std::string_view command, std::uint16_t* id,
                           std::vector<std::string>* parameters) const;
    // The drawing a command identifier stands for; null for an identifier not handed out.
    const SymbolReference* Reference(std::uint16_t id) const;

    // The library of a registered set; null for an unknown set.
    const present::PortrayalLibrary* Library(const std::string& setId) const;
    std::vector<std::string> SetIds() const;

    PaletteManager& GetPaletteManager() { return palettes_; }
    const PaletteManager& GetPaletteManager() const { return palettes_; }

    // A new symbolizer drawing with this catalogue's sets (it holds a reference to the catalogue).
    SDKResult CreateSymbolizer(const std::shared_ptr<const SymbolSetCatalog>& self,
                               std::shared_ptr<Symbolizer>* out) const;

private:
    struct Set {
        std::string id;
        std::unique_ptr<present::PortrayalLibrary> library;
    };
    std::vector<Set> sets_;
    std::vector<SymbolReference> references_;                  // command identifier - 1 -> drawing
    std::map<std::string, std::uint16_t, std::less<>> byName_; // "<set>.<name>" -> command identifier
    PaletteManager palettes_;
};

// The palette names and the colour schemes whose tables fill them.
constexpr const char* kPaletteDay = "DAY";
constexpr const char* kPaletteDusk = "DUSK";
constexpr const char* kPaletteNight = "NIGHT";

} // namespace sdl
