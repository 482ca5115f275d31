// The presentation library files and the look-up.
#include "engine/present/PortrayalLibrary.h"

#include "engine/IGeoMetrics.h"
#include "engine/import/S57Dictionary.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/TablePortrayal.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace present {

namespace {

// Turns three tab-separated texts into one library of look-up rows, colours and symbols, and
// answers queries from indexes built while loading. Load reads the files and hands them to Parse,
// which refuses the whole library at the first bad line. Indexes and parsed commands refer to rows
// and symbols by position, so those vectors must not change after Parse. A look-up chooses a
// table, finds the class's rows there and lets Pick weigh their conditions against the feature.
// After loading only the cache of painted images changes, under its own mutex.
constexpr std::array<std::string_view, kLookupTableCount> kTableNames = {
    "PAPER_CHART", "SIMPLIFIED", "LINES", "PLAIN_BOUNDARIES", "SYMBOLIZED_BOUNDARIES"};
// The position of a name here is the scheme number that indexes rgb_ and that callers pass to
// Colour, so the order must not change.
constexpr std::array<std::string_view, kSchemeCount> kColourTables = {"DAY_BRIGHT", "DAY_BLACKBACK",
                                                                      "DAY_WHITEBACK", "DUSK", "NIGHT"};
constexpr std::string_view kDefaultClass = "######";

// Empty pieces are kept, so "a;;b" gives three parts and an empty text gives one empty part; the
// field counts of the parsers rely on this. The parts are views into the text and are valid only
// as long as it lives.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The data lines of a file: comments (#) and blank lines left out; the line numbers kept for messages.
std::vector<std::pair<int, std::string_view>> DataLines(const QByteArray& bytes)
{
    std::vector<std::pair<int, std::string_view>> lines;
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    int number = 0;
    for (std::string_view line : Split(text, '\n')) {
        // Counted before any line is skipped, so the number matches what an editor shows, starting
        // at 1.
        ++number;
        // Files with CRLF line ends would otherwise carry the carriage return into their last
        // field, and a blank line would not look empty.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        lines.emplace_back(number, line);
    }
    return lines;
}

bool ToInt(std::string_view text, std::int32_t& out)
{
    if (text.empty())
        return false;
    // strtol needs a terminated string, which a view into the middle of a line is not.
    const std::string s(text);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be consumed: "12" passes, "12x" fails and leaves out untouched.
    if (end != s.c_str() + s.size())
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool ToDouble(std::string_view text, double& out)
{
    if (text.empty())
        return false;
    const std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The finite check turns away "inf", "nan" and numbers too large for a double. Unlike ToInt,
    // out may have been written even when this returns false.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool Fail(std::string* error, const char* file, int line, const std::string& what)
{
    if (error)
        *error = std::string(file) + ":" + std::to_string(line) + ": " + what;
    return false;
}

// Splits "ACRONYM=value" at the first equals sign. No value or "*" asks for any value, "?" for a
// missing one, and anything else is a value to match: "3,4,3" becomes the numbers 3, 4, 3, while
// "3,x" stays text.
LookupCondition ParseCondition(std::string_view text)
{
    LookupCondition c;
    const std::size_t eq = text.find('=');
    c.acronym = std::string(text.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : text.substr(eq + 1);
    // An acronym the dictionary does not know keeps code -1; ConditionHolds then treats the
    // attribute as not given.
    if (const ce::S57AttributeInfo* a = ce::S57Dictionary::Instance().AttributeByAcronym(c.acronym))
        c.attribute = a->code;
    c.text = std::string(value);
    if (value == "*" || value.empty()) {
        c.kind = LookupCondition::Kind::Any;
        return c;
    }
    if (value == "?") {
        c.kind = LookupCondition::Kind::Unknown;
        return c;
    }
    for (std::string_view part : Split(value, ',')) {
        double d = 0.0;
        if (!ToDouble(part, d)) {
            // One part that is no number makes the whole value text, so the numbers already read
            // must go: ConditionHolds takes an empty list as the sign to compare text.
            c.numbers.clear();
            break;
        }
        c.numbers.push_back(d);
    }
    return c;
}

bool ParseLookups(const QByteArray& bytes, std::vector<LookupRow>& rows, std::string* error)
{
    for (const auto& [number, line] : DataLines(bytes)) {
        const auto f = Split(line, '\t');
        if (f.size() != 8)
            return Fail(error, "lookups.txt", number, "expected 8 fields");
        LookupRow row;
        std::int32_t table = 0;
        // The position found is cast straight to LookupTable, so kTableNames has to stay in the
        // order of the enum.
        while (table < kLookupTableCount && kTableNames[table] != f[0])
            ++table;
        if (table == kLookupTableCount)
            return Fail(error, "lookups.txt", number, "unknown table " + std::string(f[0]));
        row.table = static_cast<LookupTable>(table);
        row.objectClass = std::string(f[1]);
        // An unknown class is not an error: the row keeps code -1 and can still be found by its
        // acronym.
        if (const ce::S57ClassInfo* c = ce::S57Dictionary::Instance().ClassByAcronym(row.objectClass))
            row.objl = c->code;
        // Splitting an empty field would give one empty part and so a condition without an
        // acronym, and the row would no longer count as unconditional.
        if (!f[2].empty())
            for (std::string_view c : Split(f[2], ';'))
                row.conditions.push_back(ParseCondition(c));
        row.instruction = std::string(f[3]);
        if (!ToInt(f[4], row.displayPriority) || row.displayPriority < 0 || row.displayPriority > 9)
            return Fail(error, "lookups.txt", number, "bad display priority");
        if (f[5] != "O" && f[5] != "S")
            return Fail(error, "lookups.txt", number, "bad radar flag");
        row.overRadar = f[5] == "O";
        // The name is kept beside the category because MARINERS and an empty name both fall under
        // Standard and could not be told apart afterwards.
        row.categoryName = std::string(f[6]);
        if (f[6] == "DISPLAYBASE")
            row.category = DisplayCategory::DisplayBase;
        else if (f[6] == "OTHER")
            row.category = DisplayCategory::Other;
        else if (f[6] == "STANDARD" || f[6] == "MARINERS" || f[6].empty())
            row.category = DisplayCategory::Standard;
        else
            return Fail(error, "lookups.txt", number, "bad display category");
        if (!ToInt(f[7], row.viewingGroup))
            return Fail(error, "lookups.txt", number, "bad viewing group");
        rows.push_back(std::move(row));
    }
    if (rows.empty())
        return Fail(error, "lookups.txt", 0, "no rows");
    return true;
}

bool ParseColours(const QByteArray& bytes, std::vector<ColourEntry>& colours, std::string* error)
{
    for (const auto& [number, line] : DataLines(bytes)) {
        const auto f = Split(line, '\t');
        if (f.size() != 8)
            return Fail(error, "colours.txt", number, "expected 8 fields");
        ColourEntry e;
        e.table = std::string(f[0]);
        e.token = std::string(f[1]);
        std::int32_t r = 0, g = 0, b = 0;
        // Channels are checked before packing, since qRgb keeps only the low eight bits of each:
        // 256 would turn into 0.
        if (!ToInt(f[2], r) || !ToInt(f[3], g) || !ToInt(f[4], b) || r < 0 || r > 255 || g < 0 || g > 255 ||
            b < 0 || b > 255)
            return Fail(error, "colours.txt", number, "bad colour");
        e.rgb = qRgb(r, g, b);
        if (!ToDouble(f[5], e.cieX) || !ToDouble(f[6], e.cieY) || !ToDouble(f[7], e.cieL))
            return Fail(error, "colours.txt", number, "bad CIE value");
        colours.push_back(std::move(e));
    }
    if (colours.empty())
        return Fail(error, "colours.txt", 0, "no colours");
    return true;
}

bool ParseSymbols(const QByteArray& bytes, std::vector<LibrarySymbol>& symbols, std::string* error)
{
    for (const auto& [number, line] : DataLines(bytes)) {
        const auto f = Split(line, '\t');
        if (f.size() != 17)
            return Fail(error, "symbols.txt", number, "expected 17 fields");
        LibrarySymbol s;
        if (f[0] == "symbol")
            s.kind = LibrarySymbol::Kind::Symbol;
        else if (f[0] == "line")
            s.kind = LibrarySymbol::Kind::LineStyle;
        else if (f[0] == "pattern")
            s.kind = LibrarySymbol::Kind::Pattern;
        else
            return Fail(error, "symbols.txt", number, "unknown kind");
        s.name = std::string(f[1]);
        if (f[2] != "V" && f[2] != "R")
            return Fail(error, "symbols.txt", number, "bad representation");
        s.representation = f[2].front();
        // Fields 3 to 8 are read in exactly this order: pivot, size, then top left.
        std::int32_t* box[] = {&s.pivotX, &s.pivotY, &s.width, &s.height, &s.left, &s.top};
        for (int i = 0; i < 6; ++i)
            if (!ToInt(f[3 + i], *box[i]))
                return Fail(error, "symbols.txt", number, "bad box");
        s.staggered = f[9] == "STG";
        s.scaledSpacing = f[10] == "SCL";
        if (!ToInt(f[11], s.minDistance) || !ToInt(f[12], s.maxDistance))
            return Fail(error, "symbols.txt", number, "bad pattern distance");
        const std::string_view pens = f[13];
        // Pens are written without separators, six characters each: the pen letter, then a colour
        // token name of five. Two pens make 12 characters, and a length of 13 is refused.
        if (pens.size() % 6 != 0)
            return Fail(error, "symbols.txt", number, "bad pens");
        for (std::size_t i = 0; i < pens.size(); i += 6) {
            const std::int32_t token = ColourTokenFromName(pens.substr(i + 1, 5));
            // An unknown token fails the load here, so each stored pen has a token that
            // ColourTokenFromName recognised.
            if (token < 0)
                return Fail(error, "symbols.txt", number,
                            "unknown colour " + std::string(pens.substr(i + 1, 5)));
            s.pens.emplace_back(pens[i], static_cast<ColourToken>(token));
        }
        s.vector = std::string(f[14]);
        // Rows of the raster are separated by slashes. The check keeps a drawing without a raster
        // at no rows, where Split would give one empty row.
        if (!f[15].empty())
            for (std::string_view row : Split(f[15], '/'))
                s.bitmap.emplace_back(row);
        s.description = std::string(f[16]);
        symbols.push_back(std::move(s));
    }
    if (symbols.empty())
        return Fail(error, "symbols.txt", 0, "no symbols");
    return true;
}

// The attribute is given with a value (an empty text is no value).
bool Given(const RenderFeature& f, std::int32_t code)
{
    const auto it = f.attributes.find(code);
    if (it == f.attributes.end() || it->second.IsEmpty())
        return false;
    if (it->second.vt == VT_BSTR)
        return !it->second.bstrVal.empty();
    return true;
}

std::string Utf8(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

QByteArray ReadAll(const QString& path, std::string* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "cannot read " + path.toStdString();
        return {};
    }
    return file.readAll();
}

} // namespace

std::string_view LookupTableName(LookupTable table)
{
    // The unsigned cast makes a negative value huge, so the one comparison covers both ends of the
    // range.
    const auto i = static_cast<std::size_t>(table);
    return i < kTableNames.size() ? kTableNames[i] : std::string_view();
}

LookupTable TableFor(std::int32_t geometry, const DisplaySettings& s)
{
    switch (geometry) {
    case kGeoMetricsLine:
        return LookupTable::Lines;
    case kGeoMetricsArea:
        return s.plainBoundaries ? LookupTable::PlainBoundaries : LookupTable::SymbolizedBoundaries;
    // Geometries other than lines and areas all end here, so an unexpected kind is looked up as a
    // point.
    default:
        return s.simplifiedSymbols ? LookupTable::Simplified : LookupTable::PaperChart;
    }
}

bool ConditionHolds(const LookupCondition& c, const RenderFeature& f)
{
    switch (c.kind) {
    case LookupCondition::Kind::Any:
        // With an attribute the dictionary does not know, "any value" can never hold, while "not
        // given" below holds always.
        return c.attribute >= 0 && Given(f, c.attribute);
    case LookupCondition::Kind::Unknown:
        return c.attribute < 0 || !Given(f, c.attribute);
    case LookupCondition::Kind::Value:
        break;
    }
    if (c.attribute < 0 || !Given(f, c.attribute))
        return false;
    // No numbers means the value was text; it is compared as UTF-8 with the spelling in the file,
    // case included.
    if (c.numbers.empty())
        return Utf8(AttrText(f, c.attribute)) == c.text;
    // The list size is checked first because a feature with "3,4" must not match a condition of 3.
    if (c.numbers.size() == 1) {
        // A single value: the attribute holds exactly one value, equal to it (reals within rounding).
        if (AttrList(f, c.attribute).size() > 1)
            return false;
        const auto value = AttrNumber(f, c.attribute);
        // The tolerance is relative above 1 and absolute below: 1e-9 for 0.5, but 1e-6 for 1000.
        // An attribute that gives no number does not match.
        return value && std::fabs(*value - c.numbers.front()) < 1e-9 * std::max(1.0, std::fabs(*value));
    }
    // A list: the same values in the same order.
    const std::vector<std::int32_t> values = AttrList(f, c.attribute);
    // Order and length both count: "3,4,3" matches neither "3,4" nor "4,3,3".
    if (values.size() != c.numbers.size())
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != c.numbers[i])
            return false;
    return true;
}

const std::vector<SymbologyCommand>* PortrayalLibrary::Commands(const LookupRow& row) const
{
    // Rows are compared by address: a procedure's answer is a changed copy of a row.
    const std::less<const LookupRow*> before;
    // std::less orders unrelated pointers reliably, which the plain operator does not promise. The
    // subtraction below is valid only for a row inside the vector, so this test must come first.
    if (rows_.empty() || before(&row, rows_.data()) || !before(&row, rows_.data() + rows_.size()))
        return nullptr;
    return &commands_[static_cast<std::size_t>(&row - rows_.data())];
}

std::optional<PortrayalLibrary::PaintedImage> PortrayalLibrary::FindPainted(const std::string& key) const
{
    // The image is returned as a copy, so it stays usable after the lock is released even if
    // another thread empties the cache. QImage shares its pixels, which keeps the copy cheap.
    std::lock_guard lock(paintedMutex_);
    const auto it = painted_.find(key);
    if (it == painted_.end())
        return std::nullopt;
    return it->second;
}

void PortrayalLibrary::KeepPainted(const std::string& key, const PaintedImage& painted) const
{
    std::lock_guard lock(paintedMutex_);
    // Views whose looks never repeat (every size and turn) start again rather than grow without end.
    if (painted_.size() >= 8192)
        painted_.clear();
    // When two threads paint the same look at once, the first image stays and emplace ignores the
    // second.
    painted_.emplace(key, painted);
}

const PortrayalLibrary& PortrayalLibrary::Builtin()
{
    // A local static is initialised once even when several threads arrive together. If loading
    // fails the reason is logged and an empty library takes its place, so callers always get a
    // reference, but their look-ups then return a null row.
    static const std::unique_ptr<PortrayalLibrary> library = [] {
        std::string error;
        auto l = Load(QStringLiteral(":/s52"), &error);
        if (!l)
            qWarning("presentation library: %s", error.c_str());
        return l ? std::move(l) : std::unique_ptr<PortrayalLibrary>(new PortrayalLibrary);
    }();
    return *library;
}

std::unique_ptr<PortrayalLibrary> PortrayalLibrary::Load(const QString& folder, std::string* error)
{
    const QDir dir(folder);
    const QByteArray lookups = ReadAll(dir.filePath("lookups.txt"), error);
    if (lookups.isEmpty())
        return nullptr;
    const QByteArray colours = ReadAll(dir.filePath("colours.txt"), error);
    if (colours.isEmpty())
        return nullptr;
    const QByteArray symbols = ReadAll(dir.filePath("symbols.txt"), error);
    if (symbols.isEmpty())
        return nullptr;
    return Parse(lookups, colours, symbols, error);
}

std::unique_ptr<PortrayalLibrary> PortrayalLibrary::Parse(const QByteArray& lookups,
                                                          const QByteArray& colours,
                                                          const QByteArray& symbols, std::string* error)
{
    // The constructor is private, so std::make_unique cannot reach it. On any failure the partly
    // filled library is dropped with this pointer.
    std::unique_ptr<PortrayalLibrary> l(new PortrayalLibrary);
    if (!ParseLookups(lookups, l->rows_, error) || !ParseColours(colours, l->colours_, error) ||
        !ParseSymbols(symbols, l->symbols_, error))
        return nullptr;
    l->commands_.reserve(l->rows_.size());
    for (std::size_t i = 0; i < l->rows_.size(); ++i) {
        const LookupRow& row = l->rows_[i];
        // One entry is added per row, before the default-row branch can skip ahead, so that
        // commands_[i] belongs to rows_[i] as Commands expects.
        l->commands_.push_back(ParseSymbology(row.instruction));
        const auto t = static_cast<std::size_t>(row.table);
        const auto index = static_cast<std::int32_t>(i);
        if (row.objectClass == kDefaultClass) {
            // The first default row of a table wins. Default rows stay out of both class indexes
            // and are reached only through defaultRow_.
            if (l->defaultRow_[t] < 0)
                l->defaultRow_[t] = index;
            continue;
        }
        // Indexes are appended in file order, which Pick relies on to prefer the earlier of equal
        // rows. Rows with an unknown class code are listed here only.
        l->byAcronym_[t][row.objectClass].push_back(index);
        if (row.objl >= 0)
            l->byCode_[t][row.objl].push_back(index);
    }
    // Tokens that the file leaves out of a scheme stay black.
    for (std::int32_t scheme = 0; scheme < kSchemeCount; ++scheme)
        l->rgb_[scheme].fill(qRgb(0, 0, 0));
    for (const ColourEntry& e : l->colours_) {
        std::int32_t scheme = 0;
        while (scheme < kSchemeCount && kColourTables[scheme] != e.table)
            ++scheme;
        const std::int32_t token = ColourTokenFromName(e.token);
        if (scheme == kSchemeCount || token < 0) {
            if (error)
                *error = "colours.txt: unknown table or token " + e.table + " " + e.token;
            return nullptr;
        }
        // When a token is listed twice for one table, the later line wins.
        l->rgb_[scheme][token] = e.rgb;
    }
    for (std::size_t i = 0; i < l->symbols_.size(); ++i) {
        // A name drawn both ways is drawn from its vectors.
        const LibrarySymbol& s = l->symbols_[i];
        // Kinds are indexed apart, so a symbol and a pattern may share a name. Within a kind the
        // first entry holds the name, and only a vector drawing replaces it, and only where a
        // raster one stood.
        auto [it, added] =
            l->symbolIndex_[static_cast<std::size_t>(s.kind)].emplace(s.name, static_cast<std::int32_t>(i));
        if (!added && s.representation == 'V' && l->symbols_[it->second].representation != 'V')
            it->second = static_cast<std::int32_t>(i);
    }
    return l;
}

// Chooses one row among a class's rows, given as indexes in file order; null or empty means the
// table lacks the class. With rows of 1, 2 and 2 conditions that all hold, the second row is
// taken.
LookupResult PortrayalLibrary::Pick(LookupTable table, const std::vector<std::int32_t>* rows,
                                    const RenderFeature& f) const
{
    LookupResult result;
    if (!rows || rows->empty()) {
        const std::int32_t d = defaultRow_[static_cast<std::size_t>(table)];
        // The fallback flag is set even when the table has no default row, so a caller must still
        // check the row for null.
        result.row = d >= 0 ? &rows_[d] : nullptr;
        result.classFallback = true;
        return result;
    }
    const LookupRow* plain = nullptr;
    std::size_t bestCount = 0;
    for (std::int32_t index : *rows) {
        const LookupRow& row = rows_[index];
        if (row.conditions.empty()) {
            if (!plain)
                plain = &row;
            continue;
        }
        // Skipping rows with no more conditions than the best so far keeps the first of equals and
        // saves testing conditions that could not change the outcome.
        if (row.conditions.size() <= bestCount)
            continue;
        bool all = true;
        for (const LookupCondition& c : row.conditions)
            if (!ConditionHolds(c, f)) {
                all = false;
                break;
            }
        if (all) {
            result.row = &row;
            bestCount = row.conditions.size();
        }
    }
    // A class the table holds always yields a row: failing a match and a row without conditions,
    // its first row is used although its conditions do not hold.
    if (!result.row)
        result.row = plain ? plain : &rows_[rows->front()];
    return result;
}

LookupResult PortrayalLibrary::LookUp(const RenderFeature& f, const DisplaySettings& s) const
{
    return LookUp(TableFor(f.geometry, s), f);
}

LookupResult PortrayalLibrary::LookUp(LookupTable table, const RenderFeature& f) const
{
    const auto& index = byCode_[static_cast<std::size_t>(table)];
    // Only codes of 0 and above are indexed, so a feature with a negative code gets the default
    // row.
    const auto it = index.find(f.objl);
    return Pick(table, it == index.end() ? nullptr : &it->second, f);
}

LookupResult PortrayalLibrary::LookUp(LookupTable table, std::string_view objectClass,
                                      const RenderFeature& f) const
{
    const auto& index = byAcronym_[static_cast<std::size_t>(table)];
    const auto it = index.find(std::string(objectClass));
    return Pick(table, it == index.end() ? nullptr : &it->second, f);
}

QRgb PortrayalLibrary::Colour(std::int32_t scheme, ColourToken token) const
{
    // Both indexes are checked because the array access below does no checking of its own.
    if (scheme < 0 || scheme >= kSchemeCount || token < 0 || token >= kColourTokenCount)
        return qRgb(0, 0, 0);
    return rgb_[scheme][token];
}

std::int32_t PortrayalLibrary::FindSymbol(LibrarySymbol::Kind kind, std::string_view name) const
{
    const auto& index = symbolIndex_[static_cast<std::size_t>(kind)];
    const auto it = index.find(std::string(name));
    // The result is a position in Symbols(), so callers must test for -1 before using it.
    return it == index.end() ? -1 : it->second;
}

} // namespace present
