// cTable and cTableColumn: columns, schema parsing, locked cell changes and column searches.
#include "common/cTable.h"

#include "common/cRow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Type code of a schema's type field; -1 for letters outside the table.
int SchemaType(const char* field)
{
    // Letters pass through the folding table, so "text" and "TEXT" give the same code. The cast to
    // unsigned char keeps bytes from 0x80 up from becoming a negative index.
    const auto upper = [](char c) { return static_cast<char>(cCaseFold[static_cast<unsigned char>(c)]); };
    const char first = upper(field[0]);
    // The second letter is read only when there is a first one, so an empty field is not read past
    // its terminator.
    const char second = field[0] ? upper(field[1]) : '\0';
    switch (first) {
    case 'T':
        // The second letter separates types that share their first: "T" and "TEXT" are text,
        // "TABLE" is a child table. In the same way "W" is a word and "WT" wide text, "U" an
        // unsigned integer and "UN" an interface.
        return second == '\0' || second == 'E' ? cColText : cColTable;
    case 'B':
        return cColByte;
    case 'W':
        return second == 'T' ? cColWideText : cColWord;
    case 'U':
        return second == 'N' ? cColInterface : cColUint;
    case 'M':
        return cColMultitude;
    case 'P':
        return cColPoint;
    case 'G':
        return cColGuid;
    case 'D':
        return cColDouble;
    case 'A':
        return cColArray;
    default:
        // An empty field also ends here, since its first character is the terminator; ParseSchema
        // skips such a column.
        return -1;
    }
}

const cArray* OrderArray(const cAssortment* order)
{
    return order ? order->Order() : nullptr;
}
} // namespace

// ---------------------------------------------------------------- cTable

cTable::cTable() : columns_(new cTableArray) {}

// A column inherits this destructor, so it frees both the column list and the cells. In a plain
// table cells_ is null, which delete accepts.
cTable::~cTable()
{
    delete columns_;
    delete cells_;
}

// The new index is the count before the append. Until columns_ has taken the pointer, the column
// belongs to this method, so a failure after its creation deletes it before answering -1.
int cTable::AddColumn(std::uint32_t type, const char* name, const char* caption, std::uint32_t tag)
{
    ScopedLock lock(cs_);
    if (!columns_)
        return -1;
    cTableColumn* column = new (std::nothrow) cTableColumn(type, name, caption, tag);
    if (!column)
        return -1;
    // The constructor cannot report that the cell array was not allocated, so that is checked here
    // and a column without cells is not let into the table.
    if (!column->Cells()) {
        delete column;
        return -1;
    }
    const int before = columns_->Count();
    columns_->Add(&column);
    // An unchanged count is the sign that Add did not store the pointer.
    if (columns_->Count() == before) {
        delete column;
        return -1;
    }
    return before;
}

// Splits the text at semicolons, then each definition at commas. GetToken(1) moves the scan
// position on, so repeated calls return successive fields. For "T,Name;U,Id,Number,7" the first
// column gets type 0, name and caption "Name" and tag 0; the second gets type 3, name "Id",
// caption "Number" and tag 7.
int cTable::ParseSchema(const char* schema)
{
    if (!schema)
        return 0;
    cText specs(schema);
    specs.SetDelimiters(";");
    const int count = specs.CountTokens();
    for (int i = 0; i < count; ++i) {
        cText columnDef = specs.GetToken(1);
        columnDef.SetDelimiters(",");
        const cText typeField = columnDef.GetToken(1);
        const int type = SchemaType(typeField.Text());
        // An unknown type or a missing name drops this column alone. Later definitions are still
        // read and then get lower indexes than their place in the schema.
        if (type < 0)
            continue;
        const cText name = columnDef.GetToken(1);
        if (name.IsEmpty())
            continue;
        const cText caption = columnDef.GetToken(1);
        const cText tagField = columnDef.GetToken(1);
        // IsNumber lets digits and dots through, so "2.5" gives tag 2, while a missing or signed
        // field gives 0.
        const std::uint32_t tag = tagField.IsNumber() ? static_cast<std::uint32_t>(tagField.ToInt()) : 0;
        AddColumn(static_cast<std::uint32_t>(type), name.Text(),
                  caption.IsEmpty() ? name.Text() : caption.Text(), tag);
    }
    return 1;
}

int cTable::ColumnCount() const
{
    return columns_ ? columns_->Count() : 0;
}

// The cast relies on columns_ holding cTableColumn objects, which is what AddColumn stores.
// AppendValue, SetValue and CellAddress lean on the null answer instead of checking the column
// index themselves.
cTableColumn* cTable::Column(int column) const
{
    return columns_ ? static_cast<cTableColumn*>(columns_->GetValue(column)) : nullptr;
}

int cTable::FindValueFirst(const void*)
{
    return -1;
}

int cTable::FindUint(std::uint32_t, const cAssortment*)
{
    return -1;
}

int cTable::FindTable(const cTable*)
{
    return -1;
}

int cTable::FindWord(const char*, char, const cAssortment*)
{
    return -1;
}

int cTable::FindFirst(const void*)
{
    return -1;
}

int cTable::FindNext(const void*)
{
    return -1;
}

int cTable::FindTextFirst(const char*, const cAssortment*)
{
    return -1;
}

int cTable::FindTextNext(const char*, const cAssortment*)
{
    return -1;
}

int cTable::SearchColumn(int column, const void* value)
{
    const cTableColumn* c = Column(column);
    if (!c || !c->Cells())
        return -1;
    return c->Cells()->SearchSorted(value);
}

int cTable::FindObject(const void*)
{
    return -1;
}

int cTable::FindInterface(IUnknown*)
{
    return -1;
}

int cTable::FindGuid(const GUID*)
{
    return -1;
}

cText cTable::ColumnName(int column) const
{
    const cTableColumn* c = Column(column);
    return c ? c->GetName() : cText();
}

cText cTable::ColumnCaption(int column) const
{
    const cTableColumn* c = Column(column);
    return c ? c->GetCaption() : cText();
}

cText cTable::GetName() const
{
    return name_;
}

cText cTable::GetCaption() const
{
    return caption_;
}

void cTable::SetName(const char* name, const char* caption)
{
    name_.Assign(name);
    // Only a null caption takes the name; an empty string is kept as an empty caption.
    if (caption)
        caption_.Assign(caption);
    else
        caption_ = name_;
}

std::uint32_t cTable::ColumnType(int column) const
{
    const cTableColumn* c = Column(column);
    return c ? c->TypeCode() : cColUint;
}

// Columns can differ in length because AppendValue fills one at a time, so the longest decides: 3,
// 5 and 0 cells give 5 rows. RemoveColumn and RemoveRow call this while holding cs_, so the lock
// has to be re-enterable by its own thread.
int cTable::RecountRows()
{
    ScopedLock lock(cs_);
    int rows = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (const cTableColumn* c = Column(i); c && c->Cells())
            rows = std::max(rows, c->Cells()->Count());
    rowCount_ = rows;
    return rowCount_;
}

void cTable::RemoveAllColumns()
{
    ScopedLock lock(cs_);
    if (columns_)
        columns_->RemoveAt(-1);
    rowCount_ = 0;
}

// A failure at one column also removes those copied before it, so no partial copy is left. The
// table's own name, caption and tag stay as they were.
bool cTable::CopyFrom(const cTable* source)
{
    // This must come before RemoveAllColumns, which would empty the source when a table is copied
    // to itself.
    if (source == this)
        return true;
    ScopedLock lock(cs_);
    RemoveAllColumns();
    if (!source)
        return false;
    for (int i = 0; i < source->ColumnCount(); ++i) {
        const cTableColumn* from = source->Column(i);
        if (!from || !from->Cells()) {
            RemoveAllColumns();
            return false;
        }
        const int index =
            AddColumn(from->TypeCode(), from->GetName().Text(), from->GetCaption().Text(), from->Tag());
        cTableColumn* to = Column(index);
        // When AddColumn fails it gives -1 and Column answers null, so this test covers a column
        // that could not be made as well as cells that could not be copied.
        if (!to || !to->Cells()->CopyFrom(*from->Cells())) {
            RemoveAllColumns();
            return false;
        }
    }
    rowCount_ = source->rowCount_;
    return true;
}

cTable& cTable::Assign(const cTable* source)
{
    CopyFrom(source);
    return *this;
}

// The columns themselves stay. The call is virtual, and the column's override resets the cells
// under the column's own lock.
void cTable::ClearRows()
{
    ScopedLock lock(cs_);
    for (int i = 0; i < ColumnCount(); ++i)
        if (cTableColumn* c = Column(i))
            c->ClearRows();
    rowCount_ = 0;
}

bool cTable::RemoveColumn(int column)
{
    ScopedLock lock(cs_);
    bool removed = false;
    if (column == -1) {
        // With -1 the result tells whether there were columns; the name and caption are cleared in
        // either case.
        removed = ColumnCount() > 0;
        RemoveAllColumns();
        name_.Assign("");
        caption_.Assign("");
    } else if (column >= 0 && column < ColumnCount()) {
        columns_->RemoveAt(column);
        removed = true;
    }
    // The removed column may have been the longest: of two columns with 5 and 3 cells, dropping
    // the first leaves 3 rows.
    RecountRows();
    return removed;
}

int cTable::RemoveRow(int row)
{
    ScopedLock lock(cs_);
    // Besides rows past the end this keeps out -1, which RemoveAt takes as every element (as in
    // RemoveAllColumns) and which would empty the columns.
    if (row < 0 || row >= rowCount_)
        return rowCount_;
    try {
        for (int i = 0; i < ColumnCount(); ++i)
            if (cTableColumn* c = Column(i); c && c->Cells())
                c->Cells()->RemoveAt(row);
    } catch (...) {
        return rowCount_;
    }
    return RecountRows();
}

// Extends this column alone. The row count rises only when the column becomes the longest:
// appending to 2 cells in a table of 5 rows returns index 2 and leaves 5 rows. rowCount is written
// on success only.
int cTable::AppendValue(int column, const void* value, int* rowCount)
{
    ScopedLock lock(cs_);
    cTableColumn* c = Column(column);
    if (!c || !c->Cells())
        return -1;
    try {
        cArray* cells = c->Cells();
        const int before = cells->Count();
        const int index = cells->Add(value);
        if (cells->Count() == before)
            return -1;
        rowCount_ = std::max(rowCount_, index + 1);
        if (rowCount)
            *rowCount = rowCount_;
        return index;
    } catch (...) {
        return -1;
    }
}

bool cTable::SetValue(int column, int row, const void* value, int* rowCount)
{
    ScopedLock lock(cs_);
    cTableColumn* c = Column(column);
    if (!c || !c->Cells() || row < 0)
        return false;
    try {
        c->Cells()->SetAt(value, row);
        // The length is read back from the cells, so a SetAt that lengthened the column raises the
        // row count and one inside the existing rows leaves it.
        rowCount_ = std::max(rowCount_, c->Cells()->Count());
        if (rowCount)
            *rowCount = rowCount_;
        return true;
    } catch (...) {
        return false;
    }
}

// The other columns keep their cells where they are. To insert a whole row, the caller has to
// insert at the same row in each column.
bool cTable::InsertValue(int column, int row, const void* value, int* rowCount)
{
    ScopedLock lock(cs_);
    cTableColumn* c = Column(column);
    if (!c || !c->Cells())
        return false;
    try {
        c->Cells()->InsertAt(value, row);
        rowCount_ = std::max(rowCount_, c->Cells()->Count());
    } catch (...) {
    }
    if (rowCount)
        *rowCount = rowCount_;
    return true;
}

// The lock is released on return and does not cover the use of the pointer. A caller sharing the
// table between threads has to hold Lock() around both the call and the access.
void* cTable::CellAddress(int column, int row)
{
    ScopedLock lock(cs_);
    const cTableColumn* c = Column(column);
    if (!c || !c->Cells() || row < 0 || row >= rowCount_)
        return nullptr;
    return c->Cells()->GetAt(row);
}

// ---------------------------------------------------------------- cTableColumn

cTableColumn::cTableColumn(std::uint32_t type, const char* name, const char* caption, std::uint32_t tag)
    : type_(type)
{
    SetName(name, caption);
    tag_ = tag;
    lastFoundRow_ = -1;
    searchPosition_ = -1;
    // This may stay null when memory runs out, so the searches below test cells_ before using it.
    cells_ = NewCells(type);
}

cArray* cTableColumn::NewCells(std::uint32_t type)
{
    switch (type) {
    case cColText:
        return new (std::nothrow) cTextArray;
    case cColByte:
        return new (std::nothrow) cByteArray;
    case cColWord:
        return new (std::nothrow) cWordArray;
    case cColUint:
        return new (std::nothrow) cUintArray;
    case cColTable:
        return new (std::nothrow) cTableArray;
    case cColMultitude:
        return new (std::nothrow) cMultitudeArray;
    case cColPoint:
        return new (std::nothrow) cPointArray;
    case cColWideText:
        return new (std::nothrow) cWTextArray;
    case cColGuid:
        return new (std::nothrow) cGUIDArray;
    case cColDouble:
        return new (std::nothrow) cDoubleArray;
    case cColInterface:
        return new (std::nothrow) cIUnknownArray;
    case cColArray:
        return new (std::nothrow) cArrayArray;
    default:
        return new (std::nothrow) cArray;
    }
}

cText cTableColumn::ColumnName(int) const
{
    return cText("Column");
}

cText cTableColumn::ColumnCaption(int) const
{
    return cText("Column");
}

void cTableColumn::ClearRows()
{
    ScopedLock lock(cs_);
    if (cells_)
        cells_->Reset();
    rowCount_ = 0;
}

// Leaves searchPosition_ alone, so it can be called between FindFirst and FindNext without
// disturbing them.
int cTableColumn::FindValueFirst(const void* value)
{
    return cells_ ? cells_->Find(value, 0) : -1;
}

int cTableColumn::FindUint(std::uint32_t value, const cAssortment* order)
{
    // The type check keeps the four bytes at &value from being compared with cells of another
    // type.
    if (type_ != cColUint || !cells_)
        return -1;
    return cells_->FindInOrder(&value, 0, -1, OrderArray(order));
}

int cTableColumn::FindTable(const cTable* table)
{
    if (type_ != cColTable || !cells_)
        return -1;
    // The cells hold table pointers, so the address of the pointer is passed, not the table
    // itself.
    return cells_->Find(&table, 0);
}

int cTableColumn::FindWord(const char* text, char term, const cAssortment* order)
{
    if (!cells_ || !text)
        return -1;
    return cells_->FindWord(text, 0, -1, term, OrderArray(order));
}

int cTableColumn::FindFirst(const void* value)
{
    searchPosition_ = cells_ ? cells_->Find(value, 0) : -1;
    return searchPosition_;
}

// Resumes one row after the last hit. With matches in rows 2 and 5, FindFirst gives 2, FindNext 5
// and then -1; after that it stays at -1 until FindFirst starts a new search.
int cTableColumn::FindNext(const void* value)
{
    if (searchPosition_ < 0 || !cells_)
        return -1;
    searchPosition_ = cells_->Find(value, searchPosition_ + 1);
    return searchPosition_;
}

int cTableColumn::SearchText(const char* text, int start, const cAssortment* order) const
{
    if (!text || !*text || !cells_)
        return -1;
    const cArray* o = OrderArray(order);
    if (type_ == cColText)
        return cells_->FindInOrder(text, start, static_cast<int>(std::strlen(text)), o);
    if (type_ == cColWideText) {
        // The converted text needs a name of its own because the search reads it through a bare
        // pointer. Its length is counted in UTF-16 units, not bytes.
        const std::u16string wide = cText::WideOf(text);
        return cells_->FindInOrder(wide.c_str(), start, static_cast<int>(wide.size()), o);
    }
    // The remaining types are searched by number, so text with a sign, a dot or a letter finds
    // nothing.
    if (!IsDigits(text))
        return -1;
    // Reading through 64 bits lets the full unsigned range in: "4294967295" arrives intact even
    // where long has 32 bits.
    const auto value = static_cast<std::uint32_t>(std::strtoll(text, nullptr, 10));
    return cells_->FindInOrder(&value, start, -1, o);
}

int cTableColumn::FindTextFirst(const char* text, const cAssortment* order)
{
    lastFoundRow_ = SearchText(text, 0, order);
    lastSearchText_.Assign(text);
    return lastFoundRow_;
}

// Searches for the text passed in, not the remembered one, and wraps around: with matches in rows
// 2 and 5, the call after 5 starts over and gives 2. Without an earlier hit the search began at
// row 0, so a miss is final and is not repeated.
int cTableColumn::FindTextNext(const char* text, const cAssortment* order)
{
    const int found = SearchText(text, lastFoundRow_ + 1, order);
    if (found < 0 && lastFoundRow_ >= 0)
        return FindTextFirst(text, order);
    lastFoundRow_ = found;
    lastSearchText_.Assign(text);
    return found;
}

int cTableColumn::FindObject(const void* value)
{
    if (!cells_)
        return -1;
    // Interface cells hold the pointer, so its address is passed; for a GUID, value already is the
    // address of the data.
    if (type_ == cColInterface)
        return cells_->Find(&value, 0);
    if (type_ == cColGuid)
        return cells_->Find(value, 0);
    return -1;
}

int cTableColumn::FindInterface(IUnknown* value)
{
    if (type_ != cColInterface || !cells_)
        return -1;
    return cells_->Find(&value, 0);
}

int cTableColumn::FindGuid(const GUID* value)
{
    if (type_ != cColGuid || !cells_)
        return -1;
    return cells_->Find(value, 0);
}
