// cRow cursor and cAssortment row order.
#include "common/cRow.h"

#include "common/cTable.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------- cAssortment

cAssortment::cAssortment() : order_(new cUintArray) {}

cAssortment::~cAssortment()
{
    delete order_;
}

int cAssortment::RowAt(int position) const
{
    // Positions past the end of the order map to themselves. This lets rows appended after Build,
    // which the order does not list, still be reached: with order [1, 0] and a third row, position
    // 2 shows row 2.
    if (position < 0 || position >= Count())
        return position;
    const std::uint32_t row = order_->GetValue(position);
    return row > static_cast<std::uint32_t>(INT32_MAX) ? position : static_cast<int>(row);
}

int cAssortment::PositionOf(int row) const
{
    if (row < 0 || Count() == 0)
        return row;
    const auto value = static_cast<std::uint32_t>(row);
    // The entries hold rows, so the index of the matching entry is the position, the inverse of
    // RowAt. For order [2, 0, 1], row 0 is at position 1.
    const int position = order_->Find(&value, 0);
    return position < 0 ? row : position;
}

bool cAssortment::Build(const cArray* cells)
{
    order_->Reset();
    if (!cells)
        return false;
    const std::uint32_t type = cells->TypeCode();
    if (type != cColText && type != cColWideText && type != cColUint)
        return false;
    // An insertion sort that carries row numbers along: scratch holds the cells sorted so far and
    // order_ gets row i at the same place. Cells "b", "a", "c" go in at 0, 0 and 2, so the order
    // becomes [1, 0, 2] and position 0 shows row 1.
    cArray* scratch = cells->NewOfSameKind();
    for (int i = 0; i < cells->Count(); ++i) {
        const int position = scratch->InsertSorted(cells->GetAt(i));
        const auto row = static_cast<std::uint32_t>(i);
        order_->InsertAt(&row, position);
    }
    delete scratch;
    return true;
}

void cAssortment::RemoveRow(int row)
{
    if (row < 0)
        return;
    const auto value = static_cast<std::uint32_t>(row);
    const int position = order_->Find(&value, 0);
    if (position >= 0)
        order_->RemoveAt(position);
    // The rows behind the removed one move up in the table, so their numbers must drop too.
    // Removing row 0 from [2, 0, 1] first gives [2, 1], then [1, 0].
    order_->DecrementAbove(value, 1);
}

// ---------------------------------------------------------------- cRow: state

cRow::cRow(cTable* table)
{
    // Attach leaves the cursor before the first position and First moves it to position 0, so a
    // Next() after construction goes to position 1; after a bare Attach it goes to position 0.
    Attach(table);
    First();
}

cRow::~cRow()
{
    delete order_;
}

void cRow::Attach(cTable* table)
{
    // The order holds row numbers of the former table, so it cannot be kept for another one.
    delete order_;
    order_ = nullptr;
    table_ = table;
    row_ = -1;
    position_ = -1;
    rowCount_ = table ? table->RowCount() : 0;
}

int cRow::RefreshCount()
{
    rowCount_ = table_ ? table_->RowCount() : 0;
    return rowCount_;
}

int cRow::MapPosition(int position) const
{
    return order_ ? order_->RowAt(position) : position;
}

bool cRow::Go(int position)
{
    if (!table_ || position < 0)
        return false;
    // The position is stored before the range check, so a failed move past the end changes
    // position_ but leaves row_ on the row it had. A negative position changes nothing.
    position_ = position;
    // Other cursors may have added or removed rows in the same table, so the cached count is
    // renewed before it is used as the limit.
    RefreshCount();
    if (position >= rowCount_)
        return false;
    int row = MapPosition(position);
    if (row < 0 || row >= rowCount_)
        row = position;
    row_ = row;
    return true;
}

// Searches that answer a row index (not a position) move through the order's position of that row.
bool cRow::GoToRow(int row)
{
    // Go maps the position back through the order, so the trip ends at the row asked for: with
    // order [2, 0, 1], row 0 becomes position 1, which shows row 0.
    return Go(order_ ? order_->PositionOf(row) : row);
}

bool cRow::First()
{
    return Go(0);
}

bool cRow::Next()
{
    return Go(position_ + 1);
}

bool cRow::Last()
{
    if (rowCount_ == 0)
        return false;
    return Go(rowCount_ - 1);
}

int cRow::CurrentRow()
{
    return row_;
}

int cRow::RowCount()
{
    return rowCount_;
}

int cRow::ColumnCount()
{
    return table_ ? table_->ColumnCount() : 0;
}

cTable* cRow::Table()
{
    return table_;
}

// ---------------------------------------------------------------- cRow: values in

bool cRow::PrepareTyped(int column, Kind kind, const void* value, std::size_t size, CellValue& out)
{
    if (!table_)
        return false;
    const cTableColumn* c = table_->Column(column);
    if (!c || !c->Cells())
        return false;
    const std::uint32_t type = c->TypeCode();
    // Owned pointers are stored in the cell as pointer values, so the table gets the address of a
    // copy of the pointer. Texts differ: there the table gets the text pointer itself.
    const auto pointerInto = [&](std::uint32_t wanted) {
        if (type != wanted)
            return false;
        std::memcpy(out.bytes, value, sizeof(void*));
        // out.ptr now points into out.bytes, so a CellValue has to be passed by reference; the ptr
        // of a copy would still point into the original.
        out.ptr = out.bytes;
        return true;
    };
    switch (kind) {
    case Kind::Text:
        if (type != cColText)
            return false;
        out.ptr = *static_cast<const char* const*>(value);
        return true;
    case Kind::WideText:
        if (type != cColWideText)
            return false;
        out.ptr = *static_cast<const char16_t* const*>(value);
        return true;
    case Kind::Table:
        return pointerInto(cColTable);
    case Kind::Multitude:
        return pointerInto(cColMultitude);
    case Kind::Interface:
        return pointerInto(cColInterface);
    case Kind::Array:
        return pointerInto(cColArray);
    default:
        break;
    }
    // Plain values go into value cells only, narrowed or widened to the cell's width.
    switch (type) {
    case cColText:
    case cColTable:
    case cColMultitude:
    case cColWideText:
    case cColInterface:
    case cColArray:
        return false;
    default:
        break;
    }
    const auto cell = static_cast<std::size_t>(c->Cells()->ElementSize());
    // The conversion buffer holds 16 bytes, just enough for a GUID; for a wider cell the table
    // would read past its end.
    if (cell > sizeof out.bytes)
        return false;
    // Bytes are copied up to the smaller width, and the rest of out.bytes is zero. In the
    // little-endian layout of Windows a uint 300 goes into a byte cell as 44, and a byte 200 into
    // a uint cell as 200.
    std::memcpy(out.bytes, value, std::min(size, cell));
    out.ptr = out.bytes;
    return true;
}

bool cRow::PrepareText(int column, const char* text, CellValue& out)
{
    if (!table_)
        return false;
    const cTableColumn* c = table_->Column(column);
    if (!c || !c->Cells())
        return false;
    // A null text counts as "0": a text column gets that string and numeric columns get zero.
    if (!text)
        text = "0";
    const auto cell = static_cast<std::size_t>(c->Cells()->ElementSize());
    switch (c->TypeCode()) {
    case cColText:
        out.ptr = text;
        return true;
    case cColGuid: {
        const GUID g = GUID::Parse(text).value_or(GUID{});
        std::memcpy(out.bytes, &g, sizeof g);
        out.ptr = out.bytes;
        return true;
    }
    case cColDouble: {
        const double d = std::strtod(text, nullptr);
        std::memcpy(out.bytes, &d, std::min(sizeof d, cell));
        out.ptr = out.bytes;
        return true;
    }
    case cColByte:
    case cColWord:
    case cColUint: {
        // Parsing stops at the first character that does not belong to the number, so "12abc"
        // gives 12 and "abc" gives 0, both with a true result. "-1" becomes 0xFFFFFFFF, which
        // CellText prints as -1 again from a uint cell.
        const auto v = static_cast<std::uint32_t>(std::strtol(text, nullptr, 10));
        std::memcpy(out.bytes, &v, std::min(sizeof v, cell));
        out.ptr = out.bytes;
        return true;
    }
    // Points, wide texts and the pointer kinds are not converted from text here, so the FromText
    // methods fail for them.
    default:
        return false;
    }
}

int cRow::AppendPrepared(int column, const CellValue& value)
{
    if (!table_)
        return -1;
    // The table reports its new row count through rowCount_. The index it returns is a row, not a
    // position, hence GoToRow; a row added after sorting is not in the order and keeps its own
    // number as position.
    const int index = table_->AppendValue(column, value.ptr, &rowCount_);
    if (index >= 0)
        GoToRow(index);
    return index;
}

bool cRow::SetPrepared(int column, int position, const CellValue& value)
{
    // This goes through the virtual SetValue, so a class overriding it also sees typed and text
    // writes. InsertPrepared works the same way, while AppendPrepared calls the table directly and
    // does not pass through AppendRow.
    return SetValue(column, position, value.ptr);
}

bool cRow::InsertPrepared(int column, const CellValue& value)
{
    return InsertValue(column, value.ptr);
}

template <class T> int cRow::AppendTyped(int column, Kind kind, const T& value)
{
    CellValue v;
    if (!PrepareTyped(column, kind, &value, sizeof(T), v))
        return -1;
    return AppendPrepared(column, v);
}

template <class T> bool cRow::SetTyped(int column, int position, Kind kind, const T& value)
{
    CellValue v;
    if (!PrepareTyped(column, kind, &value, sizeof(T), v))
        return false;
    return SetPrepared(column, position, v);
}

template <class T> bool cRow::InsertTyped(int column, Kind kind, const T& value)
{
    CellValue v;
    if (!PrepareTyped(column, kind, &value, sizeof(T), v))
        return false;
    return InsertPrepared(column, v);
}

int cRow::AppendRow(int column, const void* value)
{
    if (!table_)
        return -1;
    CellValue v;
    // No check or conversion happens here: the caller passes what PrepareTyped would put into ptr,
    // the text pointer for text columns and the address of the cell's bytes for others.
    v.ptr = value;
    return AppendPrepared(column, v);
}

int cRow::AppendRowFromText(int column, const char* text)
{
    CellValue v;
    if (!PrepareText(column, text, v))
        return -1;
    return AppendPrepared(column, v);
}

// clang-format off
int cRow::AppendRowTyped(int column, std::uint8_t value) { return AppendTyped(column, Kind::Byte, value); }
int cRow::AppendRowTyped(int column, std::uint16_t value) { return AppendTyped(column, Kind::Word, value); }
int cRow::AppendRowTyped(int column, std::uint32_t value) { return AppendTyped(column, Kind::Uint, value); }
int cRow::AppendRowTyped(int column, cPoint value) { return AppendTyped(column, Kind::Point, value); }
int cRow::AppendRowTyped(int column, cTable* value) { return AppendTyped(column, Kind::Table, value); }
int cRow::AppendRowTyped(int column, const char16_t* value) { return AppendTyped(column, Kind::WideText, value); }
int cRow::AppendRowTyped(int column, double value) { return AppendTyped(column, Kind::Double, value); }
int cRow::AppendRowTyped(int column, const char* value) { return AppendTyped(column, Kind::Text, value); }
int cRow::AppendRowTyped(int column, GUID value) { return AppendTyped(column, Kind::Guid, value); }
int cRow::AppendRowTyped(int column, cMultitude* value) { return AppendTyped(column, Kind::Multitude, value); }
int cRow::AppendRowTyped(int column, IUnknown* value) { return AppendTyped(column, Kind::Interface, value); }
int cRow::AppendRowTyped(int column, cArray* value) { return AppendTyped(column, Kind::Array, value); }

bool cRow::SetValueTyped(int column, int position, std::uint8_t value) { return SetTyped(column, position, Kind::Byte, value); }
bool cRow::SetValueTyped(int column, int position, std::uint16_t value) { return SetTyped(column, position, Kind::Word, value); }
bool cRow::SetValueTyped(int column, int position, std::uint32_t value) { return SetTyped(column, position, Kind::Uint, value); }
bool cRow::SetValueTyped(int column, int position, cPoint value) { return SetTyped(column, position, Kind::Point, value); }
bool cRow::SetValueTyped(int column, int position, cTable* value) { return SetTyped(column, position, Kind::Table, value); }
bool cRow::SetValueTyped(int column, int position, const char16_t* value) { return SetTyped(column, position, Kind::WideText, value); }
bool cRow::SetValueTyped(int column, int position, double value) { return SetTyped(column, position, Kind::Double, value); }
bool cRow::SetValueTyped(int column, int position, const char* value) { return SetTyped(column, position, Kind::Text, value); }
bool cRow::SetValueTyped(int column, int position, GUID value) { return SetTyped(column, position, Kind::Guid, value); }
bool cRow::SetValueTyped(int column, int position, cMultitude* value) { return SetTyped(column, position, Kind::Multitude, value); }
bool cRow::SetValueTyped(int column, int position, IUnknown* value) { return SetTyped(column, position, Kind::Interface, value); }
bool cRow::SetValueTyped(int column, int position, cArray* value) { return SetTyped(column, position, Kind::Array, value); }

bool cRow::InsertValueTyped(int column, std::uint8_t value) { return InsertTyped(column, Kind::Byte, value); }
bool cRow::InsertValueTyped(int column, std::uint16_t value) { return InsertTyped(column, Kind::Word, value); }
bool cRow::InsertValueTyped(int column, std::uint32_t value) { return InsertTyped(column, Kind::Uint, value); }
bool cRow::InsertValueTyped(int column, cPoint value) { return InsertTyped(column, Kind::Point, value); }
bool cRow::InsertValueTyped(int column, cTable* value) { return InsertTyped(column, Kind::Table, value); }
bool cRow::InsertValueTyped(int column, const char16_t* value) { return InsertTyped(column, Kind::WideText, value); }
bool cRow::InsertValueTyped(int column, double value) { return InsertTyped(column, Kind::Double, value); }
bool cRow::InsertValueTyped(int column, const char* value) { return InsertTyped(column, Kind::Text, value); }
bool cRow::InsertValueTyped(int column, GUID value) { return InsertTyped(column, Kind::Guid, value); }
bool cRow::InsertValueTyped(int column, cMultitude* value) { return InsertTyped(column, Kind::Multitude, value); }
bool cRow::InsertValueTyped(int column, IUnknown* value) { return InsertTyped(column, Kind::Interface, value); }
bool cRow::InsertValueTyped(int column, cArray* value) { return InsertTyped(column, Kind::Array, value); }
// clang-format on

bool cRow::SetValue(int column, int position, const void* value)
{
    if (!table_)
        return false;
    return table_->SetValue(column, MapPosition(position), value, &rowCount_);
}

bool cRow::SetValueFromText(int column, int position, const char* text)
{
    CellValue v;
    if (!PrepareText(column, text, v))
        return false;
    return SetPrepared(column, position, v);
}

bool cRow::InsertValue(int column, const void* value)
{
    if (!table_)
        return false;
    // The cell goes in at row_, which is already a table row, so no mapping through the order is
    // done.
    return table_->InsertValue(column, row_, value, &rowCount_);
}

bool cRow::InsertValueFromText(int column, const char* text)
{
    CellValue v;
    if (!PrepareText(column, text, v))
        return false;
    return InsertPrepared(column, v);
}

bool cRow::RemoveCurrentRow()
{
    if (!table_ || row_ < 0 || row_ >= table_->RowCount())
        return false;
    // The table and the order must drop the same row, so row_ is cleared only after both have used
    // it.
    rowCount_ = table_->RemoveRow(row_);
    if (order_)
        order_->RemoveRow(row_);
    // With position_ at -1, a following Next() starts again from position 0 rather than at the row
    // after the removed one.
    row_ = -1;
    position_ = -1;
    return true;
}

bool cRow::RemoveColumn(int column)
{
    if (!table_)
        return false;
    const bool removed = table_->RemoveColumn(column);
    RefreshCount();
    return removed;
}

void cRow::ClearTable()
{
    if (!table_)
        return;
    table_->ClearRows();
    rowCount_ = 0;
}

// ---------------------------------------------------------------- cRow: searches

int cRow::FindTextFirst(int column, const char* text)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    // The cursor is not moved by this method, by FindTextNext or by the IndexOf methods; they only
    // hand back the column's answer.
    return c ? c->FindTextFirst(text, order_) : -1;
}

int cRow::FindTextNext(int column, const char* text)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    return c ? c->FindTextNext(text, order_) : -1;
}

int cRow::IndexOfText(int column, const void* value)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    // No order is passed, so the answer is a table row; IndexOfValue and IndexOfWord pass the
    // order, and their answers are used as positions.
    return c ? c->FindValueFirst(value) : -1;
}

int cRow::IndexOfValue(int column, std::uint32_t value)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    return c ? c->FindUint(value, order_) : -1;
}

int cRow::IndexOfTable(int column, const cTable* table)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    return c ? c->FindTable(table) : -1;
}

int cRow::IndexOfObject(int column, const void* value)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    return c ? c->FindObject(value) : -1;
}

int cRow::IndexOfWord(int column, const char* text, char term)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    return c ? c->FindWord(text, term, order_) : -1;
}

bool cRow::FindText(int column, const void* value)
{
    if (!table_)
        return false;
    RefreshCount();
    const int row = IndexOfText(column, value);
    // The row found must be turned into a position first. FindValue and the word search in
    // FindWordOrText get a position already and call Go directly; GoToRow there would map it
    // twice.
    return row >= 0 && GoToRow(row);
}

bool cRow::FindValue(int column, std::uint32_t value)
{
    if (!table_)
        return false;
    RefreshCount();
    const int position = IndexOfValue(column, value);
    return position >= 0 && Go(position);
}

bool cRow::FindWordOrText(int column, const char* text, char term)
{
    if (!table_)
        return false;
    if (term == '\0')
        return FindText(column, text);
    RefreshCount();
    const int position = IndexOfWord(column, text, term);
    return position >= 0 && Go(position);
}

int cRow::FindWhere(int column, const void* value, int secondColumn, const char* text)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    if (!c)
        return -1;
    // The column remembers where its search stands, so FindNext continues from the last hit, and
    // another search in the same column would disturb the loop. The second column is compared as
    // text, ignoring case; -1 or a null text accepts the first hit.
    for (int row = c->FindFirst(value); row >= 0; row = c->FindNext(value)) {
        if (secondColumn == -1 || !text || CompareNoCase(CellText(secondColumn, row).Text(), text) == 0) {
            GoToRow(row);
            return row;
        }
    }
    return -1;
}

int cRow::FindByKey(const char* key)
{
    if (!key || !table_)
        return -1;
    cText keys(key);
    keys.SetDelimiters(";");
    const int n = keys.CountTokens();
    // A key needs a column for each of its values; "5;abc" needs two. As n is at least 1 after
    // this test, column 0 exists when it is used below.
    if (n == 0 || table_->ColumnCount() < n)
        return -1;
    std::vector<cText> values;
    for (int i = 0; i < n; ++i)
        values.push_back(keys.GetToken(1));

    // The first key value is looked up in column 0 as that column's kind of value.
    cTableColumn* first = table_->Column(0);
    CellValue lookup;
    // This string must outlive the search loop because lookup.ptr points into its storage.
    std::u16string wide;
    if (first->TypeCode() == cColWideText) {
        wide = values[0].ToWide();
        lookup.ptr = wide.c_str();
    } else if (!PrepareText(0, values[0].Text(), lookup)) {
        return -1;
    }
    for (int row = first->FindFirst(lookup.ptr); row >= 0; row = first->FindNext(lookup.ptr)) {
        bool all = true;
        // Column 0 has already matched, so the text comparison starts at column 1. It uses the
        // form CellText gives a cell, so a byte cell 5 matches "5" but not "05".
        for (int i = 1; i < n && all; ++i)
            all = CompareNoCase(CellText(i, row).Text(), values[static_cast<size_t>(i)].Text()) == 0;
        if (all) {
            GoToRow(row);
            return row;
        }
    }
    return -1;
}

int cRow::FindNextValue(int column, const void* value)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    if (!c)
        return -1;
    // Carries on the search that FindWhere or FindByKey left in the column, but tests this column
    // alone. When nothing more is found the cursor keeps its row.
    const int row = c->FindNext(value);
    if (row >= 0)
        GoToRow(row);
    return row;
}

void cRow::SetSortColumn(int column)
{
    // The old order goes first, so a column that cannot be ordered leaves the table in plain row
    // order. The new order is a snapshot: of the row and cell edits made through this cursor, only
    // RemoveCurrentRow updates it.
    delete order_;
    order_ = nullptr;
    const cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    if (!c || !c->Cells())
        return;
    auto* order = new cAssortment;
    if (order->Build(c->Cells()))
        order_ = order;
    else
        delete order;
}

// ---------------------------------------------------------------- cRow: values out

cText cRow::CellText(int column, int row)
{
    cText out;
    const cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    if (!c || row < 0)
        return out;
    const void* cell = table_->CellAddress(column, row);
    if (!cell)
        return out;
    const int size = c->Cells()->ElementSize();
    // Copies no more than the cell holds, so a cell narrower than the variable fills only its
    // first bytes and the variable's initial value supplies the rest.
    const auto read = [&](void* to, std::size_t n) {
        std::memcpy(to, cell, std::min(n, static_cast<std::size_t>(size)));
    };
    switch (c->TypeCode()) {
    case cColText:
        out.Assign(static_cast<const char*>(cell));
        break;
    case cColByte: {
        std::uint8_t v = 0;
        read(&v, sizeof v);
        out.Format("%d", v);
        break;
    }
    case cColWord: {
        std::uint16_t v = 0;
        read(&v, sizeof v);
        out.Format("%d", v);
        break;
    }
    case cColUint: {
        std::uint32_t v = 0;
        read(&v, sizeof v);
        // The cast prints values above 2147483647 as negative numbers: 4294967295 reads "-1",
        // which PrepareText turns back into the same bits.
        out.Format("%d", static_cast<int>(v));
        break;
    }
    case cColTable:
    case cColMultitude:
    case cColInterface:
    case cColArray: {
        void* p = nullptr;
        read(&p, sizeof p);
        out.Format("%" PRIdPTR, reinterpret_cast<std::intptr_t>(p));
        break;
    }
    case cColWideText:
        out = cText(static_cast<const char16_t*>(cell));
        break;
    case cColGuid: {
        GUID g;
        read(&g, sizeof g);
        out.Assign(g.ToString().c_str());
        break;
    }
    case cColDouble: {
        double d = 0;
        read(&d, sizeof d);
        // "%g" keeps six significant digits, so 1234567 reads "1.23457e+06", and the text of a
        // double cell does not always restore its exact value.
        out.Format("%g", d);
        break;
    }
    default:
        break;
    }
    return out;
}

cText cRow::GetAsText(int column)
{
    return CellText(column, row_);
}

bool cRow::ReadCell(int column, std::int64_t requiredType, void* out, std::size_t size)
{
    const cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    if (!c || row_ < 0)
        return false;
    const std::uint32_t type = c->TypeCode();
    // requiredType is 64 bits wide so that -1 stays distinct from each 32-bit type code. With -1,
    // text columns are still refused, as their cells are read as characters and not as fixed-size
    // values.
    if (requiredType >= 0 ? type != requiredType : (type == cColText || type == cColWideText))
        return false;
    const void* cell = table_->CellAddress(column, row_);
    if (!cell)
        return false;
    // On failure out is left untouched, and a short cell fills only its first bytes, so the
    // getters set up their variable before the call. GetUint on a byte cell 200 gives 200; GetByte
    // on a uint cell 300 gives 44.
    std::memcpy(out, cell, std::min(size, static_cast<std::size_t>(c->Cells()->ElementSize())));
    return true;
}

void* cRow::ReadPointer(int column, std::uint32_t type)
{
    void* p = nullptr;
    if (!ReadCell(column, type, &p, sizeof p))
        return nullptr;
    // A cell with all bits set counts as no pointer, so callers need to test only for null. The
    // pointer is the stored one, not a copy of the object.
    return reinterpret_cast<std::uintptr_t>(p) == UINTPTR_MAX ? nullptr : p;
}

std::uint8_t cRow::GetByte(int column)
{
    std::uint8_t v = 0;
    ReadCell(column, -1, &v, sizeof v);
    return v;
}

std::uint16_t cRow::GetWord(int column)
{
    std::uint16_t v = 0;
    ReadCell(column, -1, &v, sizeof v);
    return v;
}

std::uint32_t cRow::GetUint(int column)
{
    std::uint32_t v = 0;
    ReadCell(column, -1, &v, sizeof v);
    return v;
}

cText cRow::GetText(int column)
{
    const cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    if (!c || row_ < 0 || (c->TypeCode() != cColText && c->TypeCode() != cColWideText))
        return cText();
    const void* cell = table_->CellAddress(column, row_);
    if (!cell)
        return cText();
    if (c->TypeCode() == cColWideText)
        return cText(static_cast<const char16_t*>(cell));
    return cText(static_cast<const char*>(cell));
}

std::u16string cRow::GetWideText(int column)
{
    const cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    if (!c || row_ < 0 || c->TypeCode() != cColWideText)
        return {};
    const auto* cell = static_cast<const char16_t*>(table_->CellAddress(column, row_));
    return cell ? std::u16string(cell) : std::u16string();
}

cTable* cRow::GetTable(int column)
{
    return static_cast<cTable*>(ReadPointer(column, cColTable));
}

IUnknown* cRow::GetInterface(int column)
{
    return static_cast<IUnknown*>(ReadPointer(column, cColInterface));
}

cMultitude* cRow::GetMultitude(int column)
{
    return static_cast<cMultitude*>(ReadPointer(column, cColMultitude));
}

cArray* cRow::GetArray(int column)
{
    return static_cast<cArray*>(ReadPointer(column, cColArray));
}

cPoint cRow::GetPoint(int column)
{
    cPoint p;
    ReadCell(column, cColPoint, &p, sizeof p);
    return p;
}

GUID cRow::GetGuid(int column)
{
    GUID g;
    ReadCell(column, cColGuid, &g, sizeof g);
    return g;
}

double cRow::GetDouble(int column)
{
    double d = 0.0;
    ReadCell(column, cColDouble, &d, sizeof d);
    return d;
}

// ---------------------------------------------------------------- cRow: columns

int cRow::ColumnIndex(const char* name)
{
    if (!table_ || !name)
        return -1;
    // The comparison is case-sensitive, and the lowest index wins when names repeat.
    for (int i = 0; i < table_->ColumnCount(); ++i)
        if (std::strcmp(table_->ColumnName(i).Text(), name) == 0)
            return i;
    return -1;
}

int cRow::ColumnIndexByCaption(const char* caption)
{
    if (!table_ || !caption)
        return -1;
    for (int i = 0; i < table_->ColumnCount(); ++i)
        if (std::strcmp(table_->ColumnCaption(i).Text(), caption) == 0)
            return i;
    return -1;
}

cText cRow::ColumnName(int column)
{
    return table_ ? table_->ColumnName(column) : cText();
}

cText cRow::ColumnCaption(int column)
{
    return table_ ? table_->ColumnCaption(column) : cText();
}

std::uint32_t cRow::ColumnType(int column)
{
    return table_ ? table_->ColumnType(column) : cColUint;
}

std::uint32_t cRow::ColumnTag(int column)
{
    const cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    return c ? c->Tag() : 0;
}

bool cRow::SetColumnTag(int column, std::uint32_t tag)
{
    cTableColumn* c = table_ ? table_->Column(column) : nullptr;
    if (!c)
        return false;
    // The tag is kept in the table's column, so other cursors over the same table see it too.
    c->SetTag(tag);
    return true;
}
