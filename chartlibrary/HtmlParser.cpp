// Reading the manual-update object catalogue and answering its lookups.
#include "chartlibrary/HtmlParser.h"

#include "engine/IGeoDatabaseDictionary.h"
#include "platform/com/SafeArray.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

// Longest piece read at once, as a line buffer of 1024 bytes holds.
constexpr std::size_t kPieceLength = 1023;
// Allowed values offered from a range at most; a damaged range must not stall the window.
constexpr std::int64_t kMostRangeValues = 1000;
// Lists nested deeper are dropped: the lookups walk the tree recursively.
constexpr int kMostDepth = 32;

// A start tag and its end tag have separate codes. kNone means the piece holds no further complete
// tag, kOther a complete tag that matches no keyword. ParseLine lets the end tags of items, rows
// and cells pass, because the next start tag or the list's end moves the cursor on.
enum Tag : int {
    kNone = 0,
    kListItem = 1,
    kList = 2,
    kTable = 4,
    kTableRow = 8,
    kCell = 16,
    kCellEnd = 32,
    kTableRowEnd = 64,
    kTableEnd = 128,
    kListEnd = 256,
    kListItemEnd = 512,
    kOther = 4096,
};

// Folds the ASCII letters only, whatever the locale; other bytes compare exactly.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes are compared first because std::equal takes no end for b and would read past a shorter
// one.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Strips spaces only, so tabs stay. The result is a view into the caller's text and lives no
// longer than it.
std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The next tag from `pos`; the position ends past it (or at the end of the piece).
int NextTag(std::string_view piece, std::size_t& pos)
{
    // In "<td>12</td>" from position 0 this returns kCell with pos at 4, just where ReadTextAt
    // then finds "12". Each path moves pos past a '>' or to the end of the piece, which is what
    // ends the loop in ParseLine.
    pos = piece.find('<', pos);
    if (pos == std::string_view::npos) {
        pos = piece.size();
        return kNone;
    }
    ++pos;
    const bool closing = pos < piece.size() && piece[pos] == '/';
    if (closing)
        ++pos;
    const std::size_t name = pos;
    // The name ends at a blank, '=' or '>', so attributes may follow it; they are skipped up to
    // the '>'.
    while (pos < piece.size() && piece[pos] != ' ' && piece[pos] != '=' && piece[pos] != '>')
        ++pos;
    if (pos >= piece.size())
        return kNone;
    pos = piece.find('>', pos);
    if (pos == std::string_view::npos) {
        pos = piece.size();
        return kNone;
    }
    ++pos;
    // Only the keyword's length is compared: a link tag counts as a list item, a thead as a cell.
    const auto starts = [&](std::string_view keyword) {
        return EqualNoCase(piece.substr(name, keyword.size()), keyword);
    };
    static constexpr std::pair<std::string_view, std::pair<int, int>> keywords[] = {
        {"li", {kListItem, kListItemEnd}}, {"ul", {kList, kListEnd}},          {"table", {kTable, kTableEnd}},
        {"tr", {kTableRow, kTableRowEnd}}, {"th", {kCell, kCellEnd}},         {"td", {kCell, kCellEnd}},
    };
    for (const auto& [keyword, codes] : keywords)
        if (starts(keyword))
            return closing ? codes.second : codes.first;
    return kOther;
}

// The text after a tag, up to the next tag or the end of the line.
std::string ReadTextAt(std::string_view piece, std::size_t pos)
{
    // The bytes are copied as they stand: blanks are kept and character entities are not decoded.
    // Text that goes on in the next line is not joined to it.
    std::size_t end = pos;
    while (end < piece.size() && piece[end] != '<' && piece[end] != '\n' && piece[end] != '\r')
        ++end;
    return std::string(piece.substr(pos, end - pos));
}

// A non-empty text of digits and dots, read as a decimal integer from its leading digits (2.5 gives 2).
bool NumberOf(std::string_view text, std::int32_t* value)
{
    // Signs and blanks are refused too, so GetValueList has to take a minus off first. *value is
    // left alone on failure.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return false;
    std::int64_t v = 0;
    for (char c : text) {
        if (c == '.')
            break;
        // Clamping after each digit keeps the 64-bit product small however long the text is;
        // 99999999999 gives 2147483647.
        v = std::min<std::int64_t>(v * 10 + (c - '0'), 0x7FFFFFFF);
    }
    *value = static_cast<std::int32_t>(v);
    return true;
}

// Empty parts are left out: "1,,3" gives "1" and "3", and "-1" split at '-' gives just "1". The
// parts are views into the given text.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator, npos is cut to the text's size, so the last part ends there
        // and the next start lies past the end, which stops the loop.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The value field holds the allowed values, then '#' and the default: "1-5#2" gives "1-5" here.
// Without a '#' the whole field is returned. The view points into the row's own string.
std::string_view AllowedPart(const CatalogueRow* row)
{
    const std::string_view valueField = row->Value(3);
    return valueField.substr(0, valueField.find('#'));
}

// The class acronym of a code from the dictionary; empty when it cannot be read.
std::string ClassAcronym(IGeoDatabaseDictionary* dictionary, std::int32_t code)
{
    // The length comes from the dictionary, so it is bounded before it sizes the buffer. A null
    // dictionary also ends here with an empty text, which the callers treat as an unknown class.
    std::int32_t length = 0;
    if (!dictionary || dictionary->GetClassAcronymLength(code, &length) != S_OK || length < 0 || length > 255)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    if (dictionary->GetClassAcronym(code, length + 1, text.data()) != S_OK)
        return {};
    // The buffer has one byte more for the terminator; cutting at the first zero byte drops it and
    // any unused rest.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// What makes an entry an object type is its table's first row being named "acronim", in that
// spelling; the class acronym is then that row's Value(1). Groups and items with other tables fail
// the test.
bool IsObjectType(const CatalogueRow& row)
{
    return row.table && !row.table->rows.empty() && EqualNoCase(row.table->rows.front().name, "acronim");
}

// An object type entry of the class with this acronym.
bool IsEntryOfClass(const CatalogueRow& row, std::string_view acronym)
{
    return IsObjectType(row) && EqualNoCase(row.table->rows.front().Value(1), acronym);
}

// Depth first from `table`: the table holding the first row `match` takes, and that row's index in *row.
template <typename Match>
const CatalogueTable* FindRow(const CatalogueTable* table, int* row, const Match& match)
{
    if (!table)
        return nullptr;
    // A row is tested before its nested list, and that list is searched whole before the next
    // sibling, so the first match in document order wins. *row is written on a match only, and it
    // indexes the returned table, not the one passed in.
    for (std::size_t i = 0; i < table->rows.size(); ++i) {
        const CatalogueRow& r = table->rows[i];
        if (match(r)) {
            if (row)
                *row = static_cast<int>(i);
            return table;
        }
        if (r.child)
            if (const CatalogueTable* found = FindRow(r.child.get(), row, match))
                return found;
    }
    return nullptr;
}

// `each` with every attribute row of an entry's table (the rows after its acronym) when the dictionary
// knows the entry's class; false when there is no table.
template <typename Each> bool EachAttributeRow(const CatalogueTable* table, bool known, const Each& each)
{
    if (!table)
        return false;
    // An unknown class still counts as success, but no row is visited: true tells the caller that
    // the entry has a table, not that attributes were added.
    if (!known)
        return true;
    for (std::size_t i = 1; i < table->rows.size(); ++i)
        each(table->rows[i]);
    return true;
}

// A one-element array: one byte for VT_UI1, otherwise the low 16 bits of the value. The word goes
// in by memcpy because the array's storage is plain bytes.
Variant ArrayOfOne(VARTYPE element, std::int32_t value)
{
    SAFEARRAY* a = SafeArrayCreateVector(element, 0, 1);
    if (!a)
        return Variant();
    if (element == VT_UI1) {
        a->data[0] = static_cast<std::uint8_t>(value);
    } else {
        const auto word = static_cast<std::uint16_t>(value);
        std::memcpy(a->data.data(), &word, sizeof word);
    }
    return Variant::Array(a);
}

// The default value d (or an empty one) in the attribute's own type.
Variant DefaultOfType(VARTYPE type, std::int32_t d, bool empty)
{
    // A list type stays an array even when empty, with the single element 0, which ValueMatches
    // reads back as empty. Other types become a default-constructed Variant instead.
    if (type == (VT_ARRAY | VT_UI1) || type == (VT_ARRAY | VT_UI2) || type == (VT_ARRAY | VT_I2))
        return ArrayOfOne(static_cast<VARTYPE>(type & ~VT_ARRAY), empty ? 0 : d);
    if (empty)
        return Variant();
    switch (type) {
    case VT_I2:
        return Variant::I2(static_cast<std::int16_t>(d));
    case VT_I4:
        return Variant::I4(d);
    case VT_I1:
        return Variant::I1(static_cast<std::int8_t>(d));
    case VT_UI1:
        return Variant::UI1(static_cast<std::uint8_t>(d));
    case VT_UI2:
        return Variant::UI2(static_cast<std::uint16_t>(d));
    case VT_UI4:
        return Variant::UI4(static_cast<std::uint32_t>(d));
    case VT_R4:
        return Variant::R4(static_cast<float>(d));
    // Types without a case of their own, VT_R8 among them, get the default as a double.
    default:
        return Variant::R8(d);
    }
}

} // namespace

const std::string& CatalogueRow::Value(std::size_t n) const
{
    // The result is a reference, so a missing cell needs a string that outlives the call. Value(0)
    // is empty as well; the first cell is in name.
    static const std::string none;
    return n >= 1 && n <= values.size() ? values[n - 1] : none;
}

const CatalogueFeature::Attribute* CatalogueFeature::Find(std::int32_t code) const
{
    // With a repeated code the first one counts. The pointer is good only until the attribute list
    // changes.
    for (const Attribute& a : attributes)
        if (a.code == code)
            return &a;
    return nullptr;
}

// ---- reading ----

void cHtmlParser::Clear()
{
    // The cursors and the stack point into the tree that root_ owns, so they are dropped with it.
    // Tables returned by earlier lookups and the table pointers in a built type tree dangle from
    // here on.
    stack_.clear();
    root_.reset();
    depth_ = 0;
    list_ = nullptr;
    listRow_ = -1;
    table_ = nullptr;
    tableRow_ = -1;
    cell_ = 0;
}

bool cHtmlParser::ReadFile(const QString& path)
{
    // Clearing before the file is opened is what leaves the catalogue empty, rather than stale,
    // when opening fails.
    Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    ReadText(file.readAll().toStdString());
    return true;
}

void cHtmlParser::ReadText(std::string_view text)
{
    Clear();
    // Line by line; a longer line arrives in pieces, each parsed on its own.
    while (!text.empty()) {
        // The newline belongs to its line: found at index 5, it gives a length of 6. Without one,
        // npos is cut to size() - 1 and the whole rest is taken.
        std::size_t length = std::min(text.find('\n'), text.size() - 1) + 1;
        // Pieces share nothing but the member cursors, so a long line goes on in the same list,
        // row and cell, but a text or tag is read within one piece.
        length = std::min(length, kPieceLength);
        ParseLine(text.substr(0, length));
        text.remove_prefix(length);
    }
}

// The cursor is a table and an index, not a row pointer, because adding rows may move them in
// memory. The tables themselves are held by unique_ptr and stay put. Use the result before the
// next row is added to the list.
CatalogueRow* cHtmlParser::ListRow() const
{
    return list_ && listRow_ >= 0 && listRow_ < static_cast<int>(list_->rows.size())
               ? &list_->rows[static_cast<std::size_t>(listRow_)]
               : nullptr;
}

// Still gives the last row after the table's end tag, so a caller that must not write to a
// finished table has to check tableOpen_ as well.
CatalogueRow* cHtmlParser::TableRow() const
{
    return table_ && tableRow_ >= 0 && tableRow_ < static_cast<int>(table_->rows.size())
               ? &table_->rows[static_cast<std::size_t>(tableRow_)]
               : nullptr;
}

// Turns the tags of one piece into moves of the list and table cursors. List items and cells take
// their text from pos, which NextTag has left just behind the tag.
void cHtmlParser::ParseLine(std::string_view piece)
{
    std::size_t pos = 0;
    while (pos < piece.size()) {
        switch (NextTag(piece, pos)) {
        case kListItem:
            // Items outside a list, or in one that was dropped, have nowhere to go. OnListOpen has
            // already counted the list, so items of the outermost one get layer 1.
            if (list_) {
                CatalogueRow row;
                row.layer = static_cast<std::uint8_t>(depth_);
                row.name = ReadTextAt(piece, pos);
                list_->rows.push_back(std::move(row));
                // The new item becomes the current one; a nested list or table that follows
                // attaches to it.
                listRow_ = static_cast<int>(list_->rows.size()) - 1;
            }
            break;
        case kList:
            OnListOpen();
            break;
        case kListEnd:
            OnListClose();
            break;
        case kTable:
            OnTableOpen();
            break;
        case kTableEnd:
            // Rows after the table go nowhere; the cursor keeps its row.
            tableOpen_ = false;
            break;
        case kTableRow:
            // A row counts only while the current item's table is open; table_ is null when the
            // table stood under no item.
            if (table_ && tableOpen_) {
                CatalogueRow row;
                row.layer = 255;
                table_->rows.push_back(std::move(row));
                tableRow_ = static_cast<int>(table_->rows.size()) - 1;
                cell_ = 0;
            }
            break;
        case kCell: {
            const std::string text = ReadTextAt(piece, pos);
            if (CatalogueRow* row = TableRow()) {
                // The first cell names the row and the later ones become its values. A row with
                // the cells "Colour", "COLOUR", "+" and "1-5#2" gets the name "Colour", Value(1)
                // "COLOUR", Value(2) "+" and Value(3) "1-5#2", the places the attribute tests
                // read.
                if (cell_ == 0) {
                    row->name = text;
                } else if (tableOpen_) {
                    if (row->values.size() < static_cast<std::size_t>(cell_))
                        row->values.resize(static_cast<std::size_t>(cell_));
                    row->values[static_cast<std::size_t>(cell_) - 1] = text;
                }
            }
            // Empty cells are counted too, otherwise the later values would slip into the wrong
            // places.
            ++cell_;
            break;
        }
        default:
            break;
        }
    }
}

void cHtmlParser::OnListOpen()
{
    ++depth_;
    if (!root_) {
        root_ = std::make_unique<CatalogueTable>();
        list_ = root_.get();
    } else if (depth_ > kMostDepth) {
        // The position is pushed although the list is dropped, so that its end tag has an entry to
        // take back and the outer list carries on. At the limit of 32, a list at depth 33 is the
        // first to go, and lists inside it take this path too.
        stack_.emplace_back(list_, listRow_);
        list_ = nullptr;
    } else if (CatalogueRow* row = ListRow()) {
        // A second list under the same item adds its rows to the first one's.
        if (!row->child)
            row->child = std::make_unique<CatalogueTable>();
        // The parent's row is saved with its list, so after the inner list ends a table still
        // attaches to the item that held it.
        stack_.emplace_back(list_, listRow_);
        list_ = row->child.get();
    } else {
        // A list under no item: its items are dropped.
        list_ = nullptr;
    }
    // No item is current yet, so a table or list before the first item finds no row to attach to.
    listRow_ = -1;
}

void cHtmlParser::OnListClose()
{
    // The end of a list also ends a table left open in it; later rows cannot reach it.
    table_ = nullptr;
    tableOpen_ = false;
    tableRow_ = -1;
    // The outermost list was not pushed, so its end tag leaves the list cursor at the root.
    if (stack_.empty())
        return;
    std::tie(list_, listRow_) = stack_.back();
    stack_.pop_back();
    --depth_;
}

void cHtmlParser::OnTableOpen()
{
    // The old cursor is dropped first, so the rows of a table that belongs to no item do not land
    // in the table before it.
    table_ = nullptr;
    tableOpen_ = false;
    tableRow_ = -1;
    cell_ = 0;
    if (CatalogueRow* row = ListRow()) {
        // A second table after the same item replaces the first.
        row->table = std::make_unique<CatalogueTable>();
        table_ = row->table.get();
        tableOpen_ = true;
    }
}

// ---- lookups ----

const CatalogueTable* cHtmlParser::FindByAcronym(std::string_view acronym, int* row,
                                                 const CatalogueTable* table) const
{
    // Without a table the whole catalogue is searched. Read the match as rows[*row] of the
    // returned table, which may be a nested list.
    if (!table)
        table = root_.get();
    return FindRow(table, row, [&](const CatalogueRow& r) { return IsEntryOfClass(r, acronym); });
}

const CatalogueTable* cHtmlParser::FindByName(std::string_view name, int* row, const CatalogueTable* table) const
{
    // Only a search of the whole catalogue resets *row; a search below a given table leaves it as
    // it was when nothing matches.
    if (row && !table)
        *row = -1;
    if (!table)
        table = root_.get();
    // The blanks are taken off the row's name, not off the name asked for, so callers must pass
    // that one trimmed. FindBestEntry returns its text in this form.
    return FindRow(table, row, [&](const CatalogueRow& r) { return EqualNoCase(Trimmed(r.name), name); });
}

const CatalogueTable* cHtmlParser::EntryTable(std::string_view name, std::string_view childName) const
{
    int row = -1;
    const CatalogueTable* list = FindByName(name, &row);
    if (!list)
        return nullptr;
    const CatalogueRow* r = &list->rows[static_cast<std::size_t>(row)];
    if (!childName.empty()) {
        if (!r->child)
            return nullptr;
        // The child may lie at any depth below the first entry of that name, not just directly
        // under it. The search reuses row, which then indexes the new list.
        list = FindByName(childName, &row, r->child.get());
        if (!list)
            return nullptr;
        r = &list->rows[static_cast<std::size_t>(row)];
    }
    // Null for a group, which has no attribute table of its own.
    return r->table.get();
}

namespace {

void BuildItems(const CatalogueTable& table, std::vector<std::unique_ptr<TMUTreeItem>>& out)
{
    for (const CatalogueRow& row : table.rows) {
        auto item = std::make_unique<TMUTreeItem>();
        item->text = row.name;
        // The item only borrows the table, so the built tree must be given up before the catalogue
        // is read again or cleared.
        item->table = row.table.get();
        item->kind = row.table ? 2 : 0;
        // Entries with an attribute table are leaves.
        if (row.child && !row.table)
            BuildItems(*row.child, item->children);
        out.push_back(std::move(item));
    }
}

} // namespace

std::vector<std::unique_ptr<TMUTreeItem>> cHtmlParser::BuildTypeTree() const
{
    std::vector<std::unique_ptr<TMUTreeItem>> items;
    if (root_)
        BuildItems(*root_, items);
    return items;
}

// Walks all entries of the class and keeps the one with the most key attributes, provided each of
// them matches. Text, score and best entry are handed through the recursion together, so a nested
// list competes with the entries before it. The table and the dictionary must not be null.
const CatalogueTable* cHtmlParser::MatchEntries(std::string* text, const CatalogueTable* table,
                                                std::string_view acronym, const CatalogueFeature& feature,
                                                IGeoDatabaseDictionary* dictionary, int* bestScore,
                                                const CatalogueTable* best) const
{
    for (const CatalogueRow& r : table->rows) {
        if (IsEntryOfClass(r, acronym)) {
            int keys = 0, matched = 0;
            for (std::size_t k = 1; k < r.table->rows.size(); ++k) {
                const CatalogueRow* attribute = &r.table->rows[k];
                if (!IsKeyAttribute(attribute))
                    continue;
                // A key is counted before it is looked up, so one that the dictionary does not
                // know or the feature lacks makes the entry fail.
                ++keys;
                std::int32_t code = 0;
                if (dictionary->FindAttributeByAcronym(attribute->Value(1).c_str(), &code) != S_OK)
                    continue;
                const CatalogueFeature::Attribute* a = feature.Find(code);
                if (a && ValueMatches(attribute, a->value))
                    ++matched;
            }
            // With entries of no keys, of two matched keys, and of three keys with two matched,
            // the scores are 0 and 2 and the last is refused; the second wins. The score starts at
            // -1 so that an entry without keys can win too, and on a tie the earlier one stays.
            if (matched == keys && matched > *bestScore) {
                *bestScore = matched;
                *text = r.name;
                best = r.table.get();
            }
            // The first entry of the class stands in until one matches all its key attributes.
            if (text->empty() && !best) {
                *text = r.name;
                best = r.table.get();
            }
        }
        if (r.child)
            best = MatchEntries(text, r.child.get(), acronym, feature, dictionary, bestScore, best);
    }
    return best;
}

const CatalogueTable* cHtmlParser::FindBestEntry(std::string* text, const CatalogueFeature& feature,
                                                 IGeoDatabaseDictionary* dictionary) const
{
    text->clear();
    const std::string acronym = ClassAcronym(dictionary, feature.classCode);
    // A null dictionary gives an empty acronym, so this test also keeps MatchEntries from using
    // one.
    if (!root_ || acronym.empty())
        return nullptr;
    int score = -1;
    const CatalogueTable* best = MatchEntries(text, root_.get(), acronym, feature, dictionary, &score, nullptr);
    *text = std::string(Trimmed(*text));
    return best;
}

const CatalogueTable* cHtmlParser::FindBestEntryUnder(std::string* text, std::string_view entryName,
                                                      const CatalogueFeature& feature,
                                                      IGeoDatabaseDictionary* dictionary) const
{
    text->clear();
    int row = -1;
    const CatalogueTable* list = FindByName(entryName, &row);
    const std::string acronym = ClassAcronym(dictionary, feature.classCode);
    // The list is tested first because row is a valid index only when the name was found. The
    // named entry itself does not compete, only what lies below it.
    if (!list || acronym.empty() || !list->rows[static_cast<std::size_t>(row)].child)
        return nullptr;
    int score = -1;
    const CatalogueTable* best = MatchEntries(text, list->rows[static_cast<std::size_t>(row)].child.get(),
                                              acronym, feature, dictionary, &score, nullptr);
    *text = std::string(Trimmed(*text));
    return best;
}

// The entry's attribute table with the feature's class code set from it; null when the entry has none.
// *known is false when the dictionary does not know the class.
const CatalogueTable* cHtmlParser::EntryWithClass(std::string_view entryName, std::string_view childName,
                                                  CatalogueFeature* feature, IGeoDatabaseDictionary* dictionary,
                                                  bool* known) const
{
    *known = false;
    if (entryName.empty() || !feature || !dictionary)
        return nullptr;
    const CatalogueTable* table = EntryTable(entryName, childName);
    // The class acronym is read from the first row, so a table without rows is of no use here.
    if (!table || table->rows.empty())
        return nullptr;
    *known = dictionary->FindClassByAcronym(table->rows.front().Value(1).c_str(), &feature->classCode) == S_OK;
    return table;
}

bool cHtmlParser::LoadClassAttributes(std::string_view entryName, std::string_view childName,
                                      CatalogueFeature* feature, IGeoDatabaseDictionary* dictionary) const
{
    // The same conditions as in EntryWithClass: with unusable arguments the feature stays
    // untouched, but once they hold, an entry that is not found leaves an empty attribute list.
    if (!entryName.empty() && feature && dictionary)
        feature->attributes.clear();
    bool known = false;
    const CatalogueTable* table = EntryWithClass(entryName, childName, feature, dictionary, &known);
    return EachAttributeRow(table, known, [&](const CatalogueRow& row) {
        std::int32_t code = 0;
        // Attributes that the dictionary does not know are skipped, and the rest still load.
        if (dictionary->FindAttributeByAcronym(row.Value(1).c_str(), &code) == S_OK)
            feature->attributes.push_back({code, Variant()});
    });
}

bool cHtmlParser::SetDefaultAttributes(std::string_view entryName, std::string_view childName,
                                       CatalogueFeature* feature, IGeoDatabaseDictionary* dictionary) const
{
    bool known = false;
    const CatalogueTable* table = EntryWithClass(entryName, childName, feature, dictionary, &known);
    return EachAttributeRow(table, known, [&](const CatalogueRow& attribute) {
        const CatalogueRow* row = &attribute;
        std::int32_t d = 0;
        const bool hasDefault = GetDefaultValue(row, &d);
        // An attribute without a default is added, empty, only if it is a key or may be undefined.
        // "1-5#2" gives 2; "1-5" has no default, so it is added for a key and left out otherwise.
        if (!hasDefault && !AllowsNotDefined(row) && !IsKeyAttribute(row))
            return;
        std::int32_t code = 0;
        VARTYPE type = VT_EMPTY;
        // The order matters: the lookup sets the code that the next two tests use. Find keeps
        // values already present and also stops an attribute listed twice from being added twice.
        if (dictionary->FindAttributeByAcronym(row->Value(1).c_str(), &code) != S_OK || feature->Find(code) ||
            dictionary->GetAttributeType(code, &type) != S_OK)
            return;
        feature->attributes.push_back({code, DefaultOfType(type, d, !hasDefault)});
    });
}

bool cHtmlParser::FillValueList(std::string_view entryName, std::string_view childName, std::string_view acronym,
                                bool combo, std::int32_t selectedValue, IGeoDatabaseDictionary* dictionary,
                                std::vector<CatalogueValueItem>* items, int* selected) const
{
    items->clear();
    *selected = -1;
    if (entryName.empty() || !dictionary)
        return false;
    const CatalogueTable* table = EntryTable(entryName, childName);
    std::int32_t code = 0;
    if (!table || table->rows.empty() ||
        dictionary->FindAttributeByAcronym(std::string(acronym).c_str(), &code) != S_OK)
        return false;
    // This comparison minds case, unlike the search for a class by its acronym.
    const auto it = std::find_if(table->rows.begin(), table->rows.end(),
                                 [&](const CatalogueRow& r) { return r.Value(1) == acronym; });
    if (it == table->rows.end())
        return false;
    const CatalogueRow* row = &*it;
    // -1 asks for the entry's default; when there is none, 0 is looked for.
    if (selectedValue == -1 && !GetDefaultValue(row, &selectedValue))
        selectedValue = 0;
    const auto add = [&](std::int32_t value) {
        if (value == -1 || value == 0)
            items->push_back({QStringLiteral("not defined"), value});
        std::int32_t length = 0;
        // The length is bounded before it sizes the buffer; a value whose text cannot be read gets
        // no dictionary line.
        if (dictionary->GetValueTextLength(code, value, &length) == S_OK && length >= 0 && length < 4096) {
            std::string text(static_cast<std::size_t>(length) + 1, '\0');
            if (dictionary->GetValueText(code, value, length + 1, text.data()) == S_OK)
                items->push_back({QString::fromLatin1(text.c_str()), value});
        }
        if (value == selectedValue && !items->empty())
            *selected = static_cast<int>(items->size()) - 1;
    };
    if (AllowsNotDefined(row)) {
        // This line is selected at first; a value added later that equals selectedValue takes the
        // selection over.
        items->push_back({QStringLiteral("not defined"), combo ? -1 : 0});
        *selected = static_cast<int>(items->size()) - 1;
    }
    std::vector<std::int32_t> list;
    std::int32_t min = 0, max = 0;
    // The list is tried first, and a range falls through: in "1-5" the single part is no number,
    // so the list stays empty. A lone "3" is a list of one.
    if (GetValueList(row, &list)) {
        for (std::int32_t v : list)
            add(v);
    } else if (GetValueRange(row, &min, &max)) {
        // The 64-bit counter can step past a maximum of 2147483647 without overflow. "0-5000"
        // offers 0 to 999.
        for (std::int64_t v = min; v <= max && v - min < kMostRangeValues; ++v)
            add(static_cast<std::int32_t>(v));
    }
    return true;
}

// ---- attribute rows ----

bool cHtmlParser::IsKeyAttribute(const CatalogueRow* row)
{
    if (!row)
        return false;
    // Only the first character that is not a space counts; text after the '+' is ignored.
    const std::string_view marker = row->Value(2);
    const std::size_t first = marker.find_first_not_of(' ');
    return first != std::string_view::npos && marker[first] == '+';
}

bool cHtmlParser::AllowsNotDefined(const CatalogueRow* row)
{
    if (!row)
        return false;
    const std::string_view valueField = row->Value(3);
    const std::size_t hash = valueField.find('#');
    // Only the character right after '#' is looked at: "1-5#0" allows it, "1-5#2" does not.
    return hash != std::string_view::npos && hash + 1 < valueField.size() && valueField[hash + 1] == '0';
}

bool cHtmlParser::GetDefaultValue(const CatalogueRow* row, std::int32_t* value)
{
    if (!row)
        return false;
    const std::string_view valueField = row->Value(3);
    const std::size_t hash = valueField.find('#');
    // Without a '#' the whole field must be a number, so a single allowed value such as "7" is its
    // own default, while "1-5" has none. A '#' with nothing behind it gives none either.
    return NumberOf(hash == std::string_view::npos ? valueField : valueField.substr(hash + 1), value);
}

bool cHtmlParser::GetValueRange(const CatalogueRow* row, std::int32_t* min, std::int32_t* max)
{
    if (!row)
        return false;
    // "1-5#2" gives 1 and 5. As '-' separates, bounds cannot be negative, and parts after the
    // second are ignored. *min may already be written when the result is false.
    const std::vector<std::string_view> parts = Split(AllowedPart(row), '-');
    return parts.size() >= 2 && NumberOf(parts[0], min) && NumberOf(parts[1], max);
}

bool cHtmlParser::GetValueList(const CatalogueRow* row, std::vector<std::int32_t>* values)
{
    values->clear();
    if (!row)
        return false;
    for (std::string_view part : Split(AllowedPart(row), ',')) {
        // A list may name -1 (an unsigned 16-bit value of 65535 reads as -1).
        const bool negative = part.size() > 1 && part.front() == '-';
        std::int32_t v = 0;
        // The first part that is no number ends the list but keeps what came before: "1,3,x,7"
        // gives 1 and 3.
        if (!NumberOf(negative ? part.substr(1) : part, &v))
            break;
        values->push_back(negative ? -v : v);
    }
    return !values->empty();
}

// Brings the value down to one integer, then tries the undefined mark, the default, the range and
// the list in that order.
bool cHtmlParser::ValueMatches(const CatalogueRow* row, const Variant& value)
{
    if (!row)
        return false;
    std::int32_t v = 0;
    bool empty = false;
    switch (value.vt) {
    // v stays 0, so an empty value also passes where 0 is the default or lies in the range.
    case VT_EMPTY:
        empty = true;
        break;
    case VT_I2:
    case VT_UI2:
        // Both 16-bit types are read as signed, so an unsigned 65535 becomes -1 and can match a -1
        // in the list.
        v = value.iVal;
        break;
    case VT_I4:
    case VT_UI4:
        v = value.lVal;
        break;
    case VT_R4:
        // Converting a float that does not fit the integer is undefined in C++, so such values,
        // infinities and NaN count as 0. Others lose their fraction: 2.7 is tested as 2.
        v = std::isfinite(value.fltVal) && std::fabs(value.fltVal) < 2e9f ? static_cast<std::int32_t>(value.fltVal)
                                                                          : 0;
        break;
    case VT_R8:
        v = std::isfinite(value.dblVal) && std::fabs(value.dblVal) < 2e9 ? static_cast<std::int32_t>(value.dblVal)
                                                                         : 0;
        break;
    case VT_I1:
    case VT_UI1:
        // Both 8-bit types are read as unsigned, so a signed -1 is tested as 255.
        v = value.bVal;
        break;
    case VT_ARRAY | VT_UI1:
    case VT_ARRAY | VT_UI2:
    case VT_ARRAY | VT_I2: // the engine's list values
        // Only the first element is tested. The word is read unsigned, so 65535 stays 65535 here,
        // unlike the single 16-bit value above.
        if (value.parray && !value.parray->data.empty()) {
            if (value.vt == (VT_ARRAY | VT_UI1)) {
                v = value.parray->data[0];
            } else if (value.parray->data.size() >= 2) {
                std::uint16_t word = 0;
                std::memcpy(&word, value.parray->data.data(), sizeof word);
                v = word;
            }
        }
        // An array with no elements or a leading 0 counts as undefined, the form DefaultOfType
        // gives an empty list value.
        empty = v == 0;
        break;
    default:
        // Types not handled above cannot be compared and do not rule an entry out.
        return true;
    }
    std::int32_t d = 0;
    if ((AllowsNotDefined(row) && empty) || (GetDefaultValue(row, &d) && d == v))
        return true;
    std::int32_t min = 0, max = 0;
    if (GetValueRange(row, &min, &max))
        return static_cast<std::uint32_t>(min) <= static_cast<std::uint32_t>(v) &&
               static_cast<std::uint32_t>(v) <= static_cast<std::uint32_t>(max);
    std::vector<std::int32_t> list;
    if (GetValueList(row, &list))
        return std::find(list.begin(), list.end(), v) != list.end();
    // A field with neither a readable range nor a list sets no limit, so any value passes.
    return true;
}
