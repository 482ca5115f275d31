// Readers and the report writer of the colour calibrator's files.
#include "chartengine/ColorCalibrationFiles.h"

#include "chartengine/ReportFormat.h"
#include "engine/present/S52Colours.h"
#include "platform/win/AtomicFile.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <charconv>

namespace {

// Ends the fields of a colour definition line; palette table lines use ';' instead.
constexpr char kUnitSeparator = 31;
// Longest field taken from a table line. ReadField stops there without looking for the separator,
// so the rest of a longer field becomes the start of the next one.
constexpr std::size_t kNumberField = 128;
constexpr std::size_t kTextField = 32;
// The monitor sizes go to ReadConfigValue, which keeps one character less: 50 leaves 49.
constexpr std::size_t kMonitorNumberField = 50;
constexpr std::size_t kMonitorTextField = 256;
// Candela per square metre in one foot-lambert: 10 in the monitor file become 34.2.
constexpr double kFootLambert = 3.42;

// The lines of a text file without their line ends; nothing when it cannot be opened.
std::optional<std::vector<std::string>> ReadLines(const QString& file)
{
    std::string bytes;
    if (ReadFileBytes(file, bytes) != FileReadStatus::Ok)
        return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A last line without a line end still counts, and a final line end adds no empty line:
    // "a\r\nb" and "a\nb\n" both give "a" and "b". Empty lines in between are kept, so indexes
    // match the file's lines.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The table name of a header line begins at `column` (0-based) with the wanted name.
bool HeaderNames(std::string_view line, std::size_t column, std::string_view name)
{
    // The size test must come first, as substr throws when the column lies past the end. Only the
    // beginning is compared, so a longer name that starts with the wanted one matches too.
    return line.size() >= column && StartsWith(line.substr(column), name);
}

void Message(const char* reader, std::string_view text)
{
    CalibratorMessage(std::string("<ColorCalibrator ") + reader + "> " + std::string(text));
}

// The header line of a palette file's table: it starts with `prefix`, names the table at `column` and has
// at least `following` lines after it.
struct TableHeader {
    std::string_view prefix;
    std::size_t column;
    // Lines that must exist after the header; 1 lets the caller skip one line without a test of
    // its own.
    std::size_t following;
};

struct TableLines {
    std::vector<std::string> lines;
    std::size_t header;
};

// The file's lines and the index of the table's header; nothing, with the reader's message, when the file
// cannot be opened or holds no such table.
std::optional<TableLines> FindPaletteTable(const char* reader, const QString& file, const TableHeader& header,
                                           std::string_view tableName)
{
    std::optional<std::vector<std::string>> lines = ReadLines(file);
    if (!lines) {
        Message(reader, "failed to open file");
        return std::nullopt;
    }
    std::size_t i = 0;
    while (i < lines->size() &&
           !(StartsWith((*lines)[i], header.prefix) && HeaderNames((*lines)[i], header.column, tableName)))
        ++i;
    // Covers both failures: without a match i equals the line count, and a header too near the end
    // lacks its following lines. With `following` 1, a header on the last line is refused; with 0
    // it is accepted, and the caller then runs into the end of the file.
    if (i + header.following >= lines->size()) {
        Message(reader, "can't find table");
        return std::nullopt;
    }
    return TableLines{std::move(*lines), i};
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

} // namespace

std::int32_t ColourTokenIndex(std::string_view token)
{
    // Not in the engine's own token list, so it gets the index just past that list's last one.
    if (token == "LAND2")
        return present::kColourTokenCount;
    return present::ColourTokenFromName(token);
}

std::string ReadField(std::string_view source, std::size_t& pos, std::size_t maximum, char separator)
{
    std::string field;
    // The length is tested before the next character is read, so a field that reaches the maximum
    // returns without consuming a separator. With a maximum of 5, "NODTA0.28" gives "NODTA" and
    // leaves `pos` on the "0"; a separator standing there would make the next field empty.
    while (pos < source.size() && field.size() < maximum) {
        const char c = source[pos++];
        if (c == separator)
            return field;
        field += c;
    }
    return field;
}

double FieldToDouble(std::string_view text)
{
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    text = SkipBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Trailing text is no error: "12.5 cd" gives 12.5. No number, or one out of double's range,
    // gives 0.
    return ec == std::errc() ? value : 0.0;
}

std::int32_t FieldToInt(std::string_view text)
{
    text = SkipBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Read in 64 bits so that values just past the 32-bit range are clamped: "3000000000" gives
    // 2147483647. A number too long even for 64 bits gives 0, and "7.9" gives 7.
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (ec != std::errc())
        return 0;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

void CalibratorMessage(std::string_view text)
{
    qDebug().noquote() << QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Reads the whole file again at each call, so callers see its present state but pay for every key.
// An empty result means no file, section or key; a key with nothing after '=' gives an empty
// string instead.
std::optional<std::string> ReadConfigValue(const char* section, const char* key, std::size_t size,
                                           const QString& file)
{
    const std::optional<std::vector<std::string>> lines = ReadLines(file);
    if (!lines)
        return std::nullopt;
    const std::string header = std::string("[") + section + "]";
    std::size_t i = 0;
    // Only the start of the line must match, so text after the closing bracket is allowed. The
    // search stops at the first such section; a later one of the same name is not looked at.
    while (i < lines->size() && !StartsWith((*lines)[i], header))
        ++i;
    if (i == lines->size())
        return std::nullopt;
    for (++i; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        if (!line.empty() && line.front() == '[')
            break;
        // The key is everything before the first '=', blanks included: "xr =0.6" does not answer
        // to "xr". The value may itself contain '='.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || line.compare(0, equals, key) != 0 ||
            std::string_view(key).size() != equals)
            continue;
        std::string value = line.substr(equals + 1);
        if (size > 0 && value.size() > size - 1)
            value.resize(size - 1);
        return value;
    }
    return std::nullopt;
}

std::optional<Primaries> ReadChromaticities(const QString& monitorFile)
{
    const std::optional<std::string> coord =
        ReadConfigValue("general", "coord", kMonitorNumberField, monitorFile);
    // Only "coord" and "xr" are required. Another missing coordinate reads as 0, and a y of 0 is
    // refused later by PrimariesMatrix.
    if (!coord)
        return std::nullopt;
    const std::optional<std::string> xr = ReadConfigValue("gamma", "xr", kMonitorNumberField, monitorFile);
    if (!xr)
        return std::nullopt;
    const auto read = [&](const char* key) {
        return FieldToDouble(ReadConfigValue("gamma", key, kMonitorNumberField, monitorFile).value_or(""));
    };
    Primaries p = {{{FieldToDouble(*xr), read("yr")}, {read("xg"), read("yg")}, {read("xb"), read("yb")}}};
    // Converts CIE 1976 u', v' to x, y; any other "coord" value leaves the numbers as x, y. For u'
    // 0.1978 and v' 0.4684, d is 5.6924, which gives x 0.3127 and y 0.3291.
    if (*coord == "uv") {
        for (auto& pair : p) {
            const double u = pair[0];
            const double v = pair[1];
            const double d = 6.0 * u - 16.0 * v + 12.0;
            pair = {9.0 * u / d, 4.0 * v / d};
        }
    }
    return p;
}

std::optional<LuminanceTable> ReadLuminanceTable(int entries, const QString& monitorFile)
{
    const std::optional<std::string> unit =
        ReadConfigValue("general", "luminance", kMonitorNumberField, monitorFile);
    // Without a unit, or with any other than "fl", the figures are taken as cd/m2 already.
    const double factor = unit && *unit == "fl" ? kFootLambert : 1.0;
    // More levels than the file says it has are left out: the table never grows past count + 1.
    const std::size_t limit = static_cast<std::size_t>(std::clamp(entries, 0, 256));
    LuminanceTable table;
    // Asking for the levels in rising order keeps the table sorted whatever the file's order,
    // which the interpolation between neighbours relies on. A level without a red value counts as
    // not listed and is skipped, so the table may have gaps.
    for (int level = 0; level <= 255 && table.size() < limit; ++level) {
        const std::string key = std::to_string(level);
        const std::optional<std::string> red =
            ReadConfigValue("red luminance", key.c_str(), kMonitorNumberField, monitorFile);
        if (!red)
            continue;
        const std::optional<std::string> green =
            ReadConfigValue("green luminance", key.c_str(), kMonitorNumberField, monitorFile);
        const std::optional<std::string> blue =
            ReadConfigValue("blue luminance", key.c_str(), kMonitorNumberField, monitorFile);
        // A level with red but without green or blue makes the whole table unusable instead of
        // being skipped.
        if (!green || !blue)
            return std::nullopt;
        table.push_back(
            {level,
             {FieldToDouble(*red) * factor, FieldToDouble(*green) * factor, FieldToDouble(*blue) * factor}});
    }
    if (table.empty())
        return std::nullopt;
    return table;
}

// Collects the lines between the table's header and the closing "****". Without that closing line
// the entries read so far are dropped and nothing is returned.
std::optional<ColourDefinitions> read_color_table(const QString& file, std::string_view tableName)
{
    static constexpr char kReader[] = "read_color_table";
    const std::optional<TableLines> found = FindPaletteTable(kReader, file, {"COLS", 19, 0}, tableName);
    if (!found)
        return std::nullopt;
    const std::vector<std::string>& lines = found->lines;
    std::size_t i = found->header;
    ColourDefinitions result;
    for (++i; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (StartsWith(line, "****"))
            return result;
        tagCOLOURTABLE e;
        // The first nine characters are no part of the colour. A line no longer than that still
        // adds an entry, but with an empty token, which ends the table for its consumers.
        std::size_t pos = 9;
        if (pos < line.size()) {
            // The token has a fixed width of five characters and x follows it directly, so the
            // maximum ends this field, not a separator.
            e.token = ReadField(line, pos, 5, kUnitSeparator);
            e.x = FieldToDouble(ReadField(line, pos, kNumberField, kUnitSeparator));
            e.y = FieldToDouble(ReadField(line, pos, kNumberField, kUnitSeparator));
            e.L = FieldToDouble(ReadField(line, pos, kNumberField, kUnitSeparator));
            e.name = ReadField(line, pos, kTextField, kUnitSeparator);
        }
        // The largest L serves as the white that ChromaticityDifference measures lightness
        // against.
        result.whiteLuminance = std::max(result.whiteLuminance, e.L);
        result.table.push_back(std::move(e));
    }
    Message(kReader, "premature end of file.");
    return std::nullopt;
}

std::optional<ColourTable> ReadPalFile(const QString& file, std::string_view tableName)
{
    static constexpr char kReader[] = "ReadPalFile";
    // The line after the header is never a colour.
    const std::optional<TableLines> found = FindPaletteTable(kReader, file, {"Table:", 7, 1}, tableName);
    if (!found)
        return std::nullopt;
    const std::vector<std::string>& lines = found->lines;
    std::size_t i = found->header;
    ColourTable table;
    // Skips the header and the line below it, which FindPaletteTable has made sure exists.
    for (i += 2; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        std::size_t pos = 0;
        tagCOLOURTABLE e;
        e.token = ReadField(line, pos, kTextField, ';');
        e.name = ReadField(line, pos, kTextField, ';');
        e.x = FieldToDouble(ReadField(line, pos, kNumberField, ';'));
        e.y = FieldToDouble(ReadField(line, pos, kNumberField, ';'));
        e.L = FieldToDouble(ReadField(line, pos, kNumberField, ';'));
        e.R = FieldToInt(ReadField(line, pos, kNumberField, ';'));
        e.G = FieldToInt(ReadField(line, pos, kNumberField, ';'));
        e.B = FieldToInt(ReadField(line, pos, kNumberField, ';'));
        table.push_back(std::move(e));
        // These tokens mark the last colour, which is stored before the test. A file that ends
        // before either of them gives no table at all.
        if (StartsWith(line, "RES05") || StartsWith(line, "BKAJ2"))
            return table;
    }
    Message(kReader, "premature end of file.");
    return std::nullopt;
}

int WriteCalibrationReport(const QString& reportFile, const ColourTable& table, std::string_view tableName,
                           const QString& monitorFile)
{
    // An existing report is never refreshed, even after the monitor file changes; it must be
    // removed to get a new one. The caller sees the same 0 as for a written report.
    if (QFileInfo::exists(reportFile))
        return 0;
    // A missing threshold reads as 0, so every colour with a difference above 0 gets the marker.
    const double threshold =
        FieldToDouble(ReadConfigValue("general", "threshold", kMonitorTextField, monitorFile).value_or(""));
    const std::string marker =
        ReadConfigValue("general", "error_marker", kMonitorTextField, monitorFile).value_or("");
    const ReportFormat format(
        ReadConfigValue("general", "output_format", kMonitorTextField, monitorFile).value_or(""));
    std::string text = "\n\n\nTable: " + std::string(tableName) + "\n\n";
    for (const tagCOLOURTABLE& e : table) {
        if (e.token.empty())
            break;
        text += format.Line(e, e.difference > threshold ? marker : std::string()) + "\n";
    }
    text += "\n\n\n";
    return WriteFileAtomically(reportFile, text) ? 0 : -1;
}

void TableToCalColors(const ColourTable* table, std::vector<tagCALCOLOR>* list)
{
    // A null table leaves the list as it was, while an empty one clears it.
    if (!table || !list)
        return;
    list->clear();
    for (const tagCOLOURTABLE& e : *table) {
        if (e.token.empty())
            break;
        // Red is in the lowest byte: R 255, G 128, B 0 give 255 + 32768 = 33023, or 0x000080FF.
        const std::uint32_t colour = static_cast<std::uint32_t>(e.R) +
                                     256u * static_cast<std::uint32_t>(e.G) +
                                     65536u * static_cast<std::uint32_t>(e.B);
        // Unknown tokens stay in the list with index -1, so positions still match the table's
        // rows.
        list->push_back({ColourTokenIndex(e.token), colour});
    }
}
