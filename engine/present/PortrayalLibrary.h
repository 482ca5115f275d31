// The presentation library as data: look-up tables, colour tables and the symbol library, read from the
// files in present/data (built into the program) or from a folder holding the same three files.
#pragma once

#include "engine/RenderFeature.h"
#include "engine/present/DisplaySettings.h"
#include "engine/present/S52Colours.h"
#include "engine/present/Symbolisation.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace present {

enum class LookupTable { PaperChart, Simplified, Lines, PlainBoundaries, SymbolizedBoundaries };
constexpr std::int32_t kLookupTableCount = 5;

// "PAPER_CHART", "SIMPLIFIED", "LINES", "PLAIN_BOUNDARIES", "SYMBOLIZED_BOUNDARIES".
std::string_view LookupTableName(LookupTable table);
// The table a feature of a geometry kind is looked up in: points (and sounding sets) in the simplified or
// paper-chart table, lines in the line table, areas in the plain or symbolized boundary table.
LookupTable TableFor(std::int32_t geometry, const DisplaySettings& settings);

struct LookupCondition {
    enum class Kind {
        Any,     // the attribute is given, whatever its value
        Unknown, // the attribute is not given (or empty)
        Value,   // the attribute holds this value
    };
    std::string acronym;
    std::int32_t attribute = -1; // S-57 code; -1 when the catalogue does not know the acronym
    Kind kind = Kind::Value;
    std::vector<double> numbers; // a number or a list of numbers ("3,4,3"); empty for a text value
    std::string text;            // the value as written
};

struct LookupRow {
    LookupTable table = LookupTable::PaperChart;
    std::string objectClass; // acronym; "######" is the row for classes the table does not hold
    std::int32_t objl = -1;  // S-57 code; -1 when the catalogue does not know the acronym
    std::vector<LookupCondition> conditions;
    std::string instruction; // the symbology instructions; empty for objects that are not drawn
    std::int32_t displayPriority = 0;
    bool overRadar = false;
    std::string categoryName; // DISPLAYBASE, STANDARD, OTHER, MARINERS or empty
    DisplayCategory category = DisplayCategory::Standard;
    std::int32_t viewingGroup = 0;
};

// One command of an instruction string: "SY(LIGHTS11,ORIENT)" -> code "SY", arguments "LIGHTS11", "ORIENT".
struct SymbologyCommand {
    std::string code;
    std::vector<std::string> arguments; // quotes removed
    std::vector<bool> quoted;           // per argument: it was written in quotes
};

struct LookupResult {
    const LookupRow* row = nullptr; // null when the table has no row for the class and no default row
    bool classFallback = false;     // the table holds no row for the class: its default row was taken
};

struct ColourEntry {
    std::string table; // DAY_BRIGHT, DAY_BLACKBACK, DAY_WHITEBACK, DUSK, NIGHT
    std::string token;
    QRgb rgb = 0;
    double cieX = 0.0;
    double cieY = 0.0;
    double cieL = 0.0;
};

struct LibrarySymbol {
    enum class Kind { Symbol, LineStyle, Pattern };
    Kind kind = Kind::Symbol;
    std::string name;
    char representation = 'V'; // V vector, R raster
    // Box of the drawing in 0.01 mm: pivot, size and top left, in the drawing's own coordinates.
    std::int32_t pivotX = 0, pivotY = 0, width = 0, height = 0, left = 0, top = 0;
    // Patterns: staggered rather than linear rows, spacing scaled with the view, least and most distance.
    bool staggered = false;
    bool scaledSpacing = false;
    std::int32_t minDistance = 0, maxDistance = 0;
    std::vector<std::pair<char, ColourToken>> pens; // pen letter -> colour token
    std::string vector;                             // drawing instructions in 0.01 mm
    std::vector<std::string> bitmap;                // raster rows, one character a pixel, '@' transparent
    std::string description;
};

class PortrayalLibrary {
public:
    // The library built into the program (loaded once, kept for the process).
    static const PortrayalLibrary& Builtin();
    // The library from lookups.txt, colours.txt and symbols.txt in a folder; null with *error when a file
    // is missing or malformed.
    static std::unique_ptr<PortrayalLibrary> Load(const QString& folder, std::string* error = nullptr);
    static std::unique_ptr<PortrayalLibrary> Parse(const QByteArray& lookups, const QByteArray& colours,
                                                   const QByteArray& symbols, std::string* error = nullptr);

    const std::vector<LookupRow>& Rows() const { return rows_; }
    const std::vector<ColourEntry>& Colours() const { return colours_; }
    const std::vector<LibrarySymbol>& Symbols() const { return symbols_; }

    // The row portraying the feature in the table its geometry and the settings choose.
    LookupResult LookUp(const RenderFeature& feature, const DisplaySettings& settings) const;
    // The row of a table for the feature's class (by code) and attributes: of the class's rows whose every
    // condition holds, the one with the most conditions, the first of equals; the class's row without
    // conditions when none holds (its first row when it has none); the table's default row ("######") for a
    // class it does not hold.
    LookupResult LookUp(LookupTable table, const RenderFeature& feature) const;
    // The same for a class known only by its acronym (mariners' objects such as "ownshp").
    LookupResult LookUp(LookupTable table, std::string_view objectClass, const RenderFeature& feature) const;

    // Colour of a token in a scheme 0..4; black when the library has none.
    QRgb Colour(std::int32_t scheme, ColourToken token) const;
    // Index into Symbols() of a symbol, line style or pattern (its vector drawing when it has both kinds);
    // -1 when the library lacks it.
    std::int32_t FindSymbol(LibrarySymbol::Kind kind, std::string_view name) const;
    // The commands of a row of this library's tables, read once when it loads; null for any other row.
    const std::vector<SymbologyCommand>* Commands(const LookupRow& row) const;

    // Images painted from the drawings (symbols at a size and turn, pattern tiles), by a drawer's key of the
    // look: the same look paints the same pixels, so every drawer of the process shares them and a new
    // chart view does not paint them again. Safe from any thread.
    struct PaintedImage {
        QImage image;  // null when the drawing paints nothing
        QPoint offset; // of the image's top left from the pixel of the pivot (symbols)
    };
    std::optional<PaintedImage> FindPainted(const std::string& key) const;
    void KeepPainted(const std::string& key, const PaintedImage& painted) const;

private:
    PortrayalLibrary() = default;
    LookupResult Pick(LookupTable table, const std::vector<std::int32_t>* rows, const RenderFeature& f) const;

    std::vector<LookupRow> rows_;
    std::vector<std::vector<SymbologyCommand>> commands_; // of rows_[i]
    std::vector<ColourEntry> colours_;
    std::vector<LibrarySymbol> symbols_;
    std::array<std::unordered_map<std::int32_t, std::vector<std::int32_t>>, kLookupTableCount> byCode_;
    std::array<std::unordered_map<std::string, std::vector<std::int32_t>>, kLookupTableCount> byAcronym_;
    std::array<std::int32_t, kLookupTableCount> defaultRow_{-1, -1, -1, -1, -1};
    std::array<std::array<QRgb, kColourTokenCount>, kSchemeCount> rgb_{};
    mutable std::mutex paintedMutex_;
    mutable std::unordered_map<std::string, PaintedImage> painted_;
    std::array<std::unordered_map<std::string, std::int32_t>, 3> symbolIndex_;
};

// Whether a condition holds for the feature's attributes.
bool ConditionHolds(const LookupCondition& condition, const RenderFeature& feature);

} // namespace present
