// ce-s52convert <reference folder> <output folder>
// Writes the engine's presentation-library files (lookups.txt, colours.txt, symbols.txt) from the reference
// tables (lookups.csv, colours.csv, symbols.csv). Run it again when the reference tables change and commit
// what it writes to engine/present/data/.
#include "engine/present/CsvRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <map>
#include <string>

namespace {

using present::CsvRow;

// Column positions of a CSV file by header name.
class Columns {
public:
    // Maps each header name to its position. If a name occurs twice, the later column wins,
    // because the assignment overwrites the earlier position.
    explicit Columns(const CsvRow& header)
    {
        for (std::size_t i = 0; i < header.size(); ++i)
            index_[header[i]] = i;
    }
    bool Has(const std::string& name) const { return index_.count(name) != 0; }
    // An unknown column and a row too short to reach the column both give an empty string, so the
    // caller can't tell them apart. That is why the converters check their column names with Has
    // before they read a row. The result refers into the row and lasts no longer than the row
    // does.
    const std::string& Get(const CsvRow& row, const std::string& name) const
    {
        // Static, because the function returns a reference and a local string would be gone by
        // then.
        static const std::string empty;
        const auto it = index_.find(name);
        return it != index_.end() && it->second < row.size() ? row[it->second] : empty;
    }

private:
    std::map<std::string, std::size_t> index_;
};

// Succeeds only with at least one row, which the converters rely on when they take rows.front() as
// the header. A file holding just its header passes and gives an output without reference rows.
bool Load(const QString& folder, const char* name, std::vector<CsvRow>& rows, std::string& error)
{
    rows = present::ReadCsvFile(QDir(folder).filePath(QString::fromLatin1(name)), &error);
    if (rows.empty()) {
        // Keeps the reader's own message if there is one; otherwise the file was read but held no
        // rows.
        if (error.empty())
            error = std::string(name) + " is empty";
        return false;
    }
    return true;
}

// QSaveFile writes to a temporary file and puts it in place of the old one at commit, so a failed
// write leaves the previous file as it was. The file is opened without the Text flag, so line ends
// stay a plain '\n' on every platform.
bool Save(const QString& folder, const char* name, const std::string& text, std::string& error)
{
    QSaveFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = "cannot write " + std::string(name);
        return false;
    }
    return true;
}

// "CATACH8;ORIENT ;DRVAL1?" -> "CATACH=8;ORIENT=*;DRVAL1=?": a blank or missing value is "any value".
std::string Conditions(const std::string& reference)
{
    std::string out;
    std::size_t start = 0;
    while (start < reference.size()) {
        std::size_t end = reference.find(';', start);
        if (end == std::string::npos)
            end = reference.size();
        const std::string part = reference.substr(start, end - start);
        // Moves past the ';' before the empty check, so that continue can't loop on the same part.
        // After the last part it lies beyond the end and stops the loop.
        start = end + 1;
        if (part.empty())
            continue;
        // The acronym is the first six characters and the rest is the value: "CATACH8" splits into
        // "CATACH" and "8", "ORIENT " into "ORIENT" and one blank.
        const std::string acronym = part.substr(0, 6);
        std::string value = part.size() > 6 ? part.substr(6) : std::string();
        if (value.empty() || value == " ")
            value = "*";
        // Tests the output rather than the position in the input, so skipped empty parts leave no
        // stray ';': "CATACH8;;DRVAL1?" gives "CATACH=8;DRVAL1=?".
        if (!out.empty())
            out += ';';
        out += acronym + '=' + value;
    }
    return out;
}

// Joins the fields with tabs and ends the line. An empty field still gets its tab, so later
// columns keep their position. A field may itself be several columns already joined by tabs, as
// ConvertSymbols does with the box and the fill.
std::string Tabbed(std::initializer_list<std::string> fields)
{
    std::string line;
    bool first = true;
    for (const std::string& f : fields) {
        if (!first)
            line += '\t';
        line += f;
        first = false;
    }
    return line + '\n';
}

// Rows of the engine's own classes, which the reference tables do not hold: the stations of the tide layer
// (names beside them, stream stations as arrows along their flood direction) and the piracy incidents.
constexpr const char* kEngineRows[][8] = {
    {"SIMPLIFIED", "tidsta", "", "SY(TIDEHT01);TE('%s','OBJNAM',3,1,2,'15110',1,0,CHBLK,29)", "4", "O",
     "STANDARD", "33050"},
    {"PAPER_CHART", "tidsta", "", "SY(TIDEHT01);TE('%s','OBJNAM',3,1,2,'15110',1,0,CHBLK,29)", "4", "O",
     "STANDARD", "33050"},
    {"SIMPLIFIED", "tssta3", "ORIENT=*", "SY(FLDSTR01,ORIENT)", "4", "O", "STANDARD", "33060"},
    {"PAPER_CHART", "tssta3", "ORIENT=*", "SY(FLDSTR01,ORIENT)", "4", "O", "STANDARD", "33060"},
    {"SIMPLIFIED", "tssta3", "", "SY(TIDSTR01)", "4", "O", "STANDARD", "33060"},
    {"PAPER_CHART", "tssta3", "", "SY(TIDSTR01)", "4", "O", "STANDARD", "33060"},
    {"SIMPLIFIED", "tssta1", "", "SY(TIDSTR01)", "4", "O", "STANDARD", "33060"},
    {"PAPER_CHART", "tssta1", "", "SY(TIDSTR01)", "4", "O", "STANDARD", "33060"},
    {"SIMPLIFIED", "tssta2", "", "SY(TIDSTR01)", "4", "O", "STANDARD", "33060"},
    {"PAPER_CHART", "tssta2", "", "SY(TIDSTR01)", "4", "O", "STANDARD", "33060"},
    {"SIMPLIFIED", "piracy", "", "SY(DANGER51)", "8", "O", "STANDARD", "26220"},
    {"PAPER_CHART", "piracy", "", "SY(DANGER51)", "8", "O", "STANDARD", "26220"},
};

bool ConvertLookups(const std::vector<CsvRow>& rows, std::string& out, std::string& error)
{
    const Columns c(rows.front());
    // Checked up front because Get returns an empty string for a missing column, which would
    // otherwise write a file with blank fields and no error.
    for (const char* name : {"table", "object_class", "attribute_conditions", "instruction",
                             "display_priority", "radar", "display_category", "viewing_group"})
        if (!c.Has(name)) {
            error = std::string("lookups.csv has no column ") + name;
            return false;
        }
    out =
        "# Look-up tables, one row per line in the tables' order, fields separated by tabs:\n"
        "# table, object class, attribute conditions (ACRONM=value joined by ';'; * any value, ? unknown),\n"
        "# instructions, display priority, radar (O over, S under), display category, viewing group.\n";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const CsvRow& r = rows[i];
        std::string group = c.Get(r, "viewing_group");
        // A row without a viewing group is written with group 0, so the last column is never
        // blank.
        if (group.empty())
            group = "0";
        out += Tabbed({c.Get(r, "table"), c.Get(r, "object_class"),
                       Conditions(c.Get(r, "attribute_conditions")), c.Get(r, "instruction"),
                       c.Get(r, "display_priority"), c.Get(r, "radar"), c.Get(r, "display_category"), group});
    }
    // These rows follow the reference rows in the array's order. They don't pass through
    // Conditions, so the array must hold conditions in output form, such as "ORIENT=*".
    for (const auto& row : kEngineRows)
        out += Tabbed({row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7]});
    return true;
}

// Same pattern as ConvertLookups. The scheme moves in front of the token, and the numbers are
// copied as text without conversion.
bool ConvertColours(const std::vector<CsvRow>& rows, std::string& out, std::string& error)
{
    const Columns c(rows.front());
    for (const char* name : {"token", "scheme", "R", "G", "B", "cie_x", "cie_y", "cie_L"})
        if (!c.Has(name)) {
            error = std::string("colours.csv has no column ") + name;
            return false;
        }
    out = "# Colour tables, fields separated by tabs: table, token, red, green, blue (0-255), CIE x, y, L.\n";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const CsvRow& r = rows[i];
        out += Tabbed({c.Get(r, "scheme"), c.Get(r, "token"), c.Get(r, "R"), c.Get(r, "G"), c.Get(r, "B"),
                       c.Get(r, "cie_x"), c.Get(r, "cie_y"), c.Get(r, "cie_L")});
    }
    return true;
}

// Drops the padding of a fixed-width number, so "00750" becomes "750". Text that is not a whole
// number gives an empty string, which Definition uses to detect a bad box value.
std::string Number(const std::string& digits)
{
    bool ok = false;
    const int v = QString::fromStdString(digits).toInt(&ok);
    return ok ? std::to_string(v) : std::string();
}

// The fixed-width definition field: the box (pivot, size, top left in 0.01 mm) and a pattern's filling.
bool Definition(const std::string& kind, const std::string& d, std::string& box, std::string& fill,
                std::string& error)
{
    // Offset of the next unread character, moved forward as each part is taken. The box starts at
    // 8 for a line, 9 for a symbol and 9 + 16 = 25 for a pattern.
    std::size_t at = 8; // the name
    if (kind != "line")
        ++at; // representation letter
    // Placeholder for kinds without a filling; it keeps the same four columns that a pattern
    // fills.
    fill = "-\t-\t0\t0";
    if (kind == "pattern") {
        // The filling takes 16 characters: two three-letter codes and two five-digit distances (3
        // + 3 + 5 + 5). The length check must come first, as substr throws when its start lies
        // beyond the end.
        if (d.size() < at + 16) {
            error = "short pattern definition " + d;
            return false;
        }
        fill = d.substr(at, 3) + '\t' + d.substr(at + 3, 3) + '\t' + Number(d.substr(at + 6, 5)) + '\t' +
               Number(d.substr(at + 11, 5));
        at += 16;
    }
    // Six numbers of five digits make 30 characters. The shortest accepted definition is therefore
    // 38 characters for a line, 39 for a symbol and 55 for a pattern; anything after the box is
    // ignored.
    if (d.size() < at + 30) {
        error = "short definition " + d;
        return false;
    }
    box.clear();
    for (int i = 0; i < 6; ++i) {
        const std::string n = Number(d.substr(at + 5 * i, 5));
        if (n.empty()) {
            error = "bad number in definition " + d;
            return false;
        }
        // The numbers keep their input order, with a tab before each one but the first.
        box += (i ? "\t" : "") + n;
    }
    return true;
}

// Stops at the first row whose definition can't be read. The text may then be half built, but main
// writes nothing once a conversion has failed.
bool ConvertSymbols(const std::vector<CsvRow>& rows, std::string& out, std::string& error)
{
    const Columns c(rows.front());
    for (const char* name : {"kind", "name", "representation", "definition", "description", "colour_refs",
                             "vector", "bitmap_rows"})
        if (!c.Has(name)) {
            error = std::string("symbols.csv has no column ") + name;
            return false;
        }
    out =
        "# Symbol library, one symbol, line style or pattern per line, fields separated by tabs:\n"
        "# kind, name, representation (V vector, R raster), pivot column, pivot row, width, height,\n"
        "# left, top (0.01 mm), pattern fill (STG staggered, LIN linear), spacing (CON constant, SCL "
        "scaled),\n"
        "# least and most distance (0.01 mm), pens (letter then colour token), vector drawing, bitmap rows\n"
        "# (joined by '/'), description.\n";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const CsvRow& r = rows[i];
        const std::string& kind = c.Get(r, "kind");
        std::string box, fill;
        if (!Definition(kind, c.Get(r, "definition"), box, fill, error))
            return false;
        // Nine strings make 17 columns, since box holds six and fill holds four.
        out += Tabbed({kind, c.Get(r, "name"), c.Get(r, "representation"), box, fill, c.Get(r, "colour_refs"),
                       c.Get(r, "vector"), c.Get(r, "bitmap_rows"), c.Get(r, "description")});
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program name counts as the first argument. Wrong usage exits with 2, a failed conversion
    // with 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ce-s52convert <reference folder> <output folder>\n");
        return 2;
    }
    std::string error;
    std::vector<CsvRow> lookups, colours, symbols;
    std::string lookupText, colourText, symbolText;
    // The chain stops at the first failure. Every table is loaded and converted before the output
    // folder is created or a file is written, so a fault in the reference tables leaves the
    // existing output alone.
    const bool ok =
        Load(args[1], "lookups.csv", lookups, error) && Load(args[1], "colours.csv", colours, error) &&
        Load(args[1], "symbols.csv", symbols, error) && ConvertLookups(lookups, lookupText, error) &&
        ConvertColours(colours, colourText, error) && ConvertSymbols(symbols, symbolText, error) &&
        QDir().mkpath(args[2]) && Save(args[2], "lookups.txt", lookupText, error) &&
        Save(args[2], "colours.txt", colourText, error) && Save(args[2], "symbols.txt", symbolText, error);
    if (!ok) {
        // Each other step leaves a message when it fails, so an empty one means that mkpath
        // failed.
        std::fprintf(stderr, "ce-s52convert: %s\n",
                     error.empty() ? "cannot write the output folder" : error.c_str());
        return 1;
    }
    // One is taken off for the header row; Load guarantees that it exists. The engine's own
    // look-up rows are not counted.
    std::printf("%zu look-up rows, %zu colours, %zu symbols, line styles and patterns\n", lookups.size() - 1,
                colours.size() - 1, symbols.size() - 1);
    return 0;
}
