// cTable: in-memory table with schema-declared, column-wise typed cells; cTableColumn: one column.
#pragma once

#include "common/cArray.h"
#include "common/cObject.h"
#include "common/cText.h"
#include "platform/sys/CriticalSection.h"

#include <cstdint>

class cAssortment;
class cTableColumn;
struct IUnknown;

// Column type codes.
enum : std::uint32_t {
    cColText = 0,
    cColByte = 1,
    cColWord = 2,
    cColUint = 3,
    cColTable = 4,
    cColMultitude = 5,
    cColPoint = 6,
    cColWideText = 7,
    cColGuid = 8,
    cColDouble = 9,
    cColInterface = 10,
    cColArray = 11,
};

// Values are passed by address, texts (narrow and wide) as the text pointer itself. Child tables, arrays,
// multitudes and interface pointers stored into a table are adopted by it.
class cTable : public cObject {
public:
    cTable();
    ~cTable() override;
    cTable(const cTable&) = delete;
    cTable& operator=(const cTable&) = delete;

    // Appends a column; returns its index (-1 when it cannot be made). A null caption takes the name.
    virtual int AddColumn(std::uint32_t type, const char* name, const char* caption = nullptr,
                          std::uint32_t tag = 0);
    // Adds the columns of a schema "type,name[,caption[,tag]];..."; 0 for a null text, else 1.
    virtual int ParseSchema(const char* schema);
    virtual int ColumnCount() const;

    // Searches of a column object; a table answers -1.
    virtual int FindValueFirst(const void* value);
    virtual int FindUint(std::uint32_t value, const cAssortment* order = nullptr);
    virtual int FindTable(const cTable* table);
    virtual int FindWord(const char* text, char term, const cAssortment* order = nullptr);
    virtual int FindFirst(const void* value);
    virtual int FindNext(const void* value);
    virtual int FindTextFirst(const char* text, const cAssortment* order = nullptr);
    virtual int FindTextNext(const char* text, const cAssortment* order = nullptr);
    // Bisection in the cells of an ascending column: the row, or -1.
    virtual int SearchColumn(int column, const void* value);
    // Column: type 10 by the pointer itself, type 8 by the GUID's address; else -1.
    virtual int FindObject(const void* value);

    virtual cText ColumnName(int column) const;
    virtual cText ColumnCaption(int column) const;
    virtual cText GetName() const;
    virtual cText GetCaption() const;
    virtual void SetName(const char* name, const char* caption = nullptr);
    // The column's type code; 3 when out of range.
    virtual std::uint32_t ColumnType(int column) const;
    virtual int RecountRows();
    // Columns (type, name, caption, tag), cells and row count of the source; children are copied deeply.
    virtual bool CopyFrom(const cTable* source);
    virtual cTable& Assign(const cTable* source);
    virtual void ClearRows();
    // Deletes the column, or every column and the name and caption with -1.
    virtual bool RemoveColumn(int column);
    // Removes the row from every column; returns the row count.
    virtual int RemoveRow(int row);
    // Appends to the column's cells; returns the new index (-1 for a bad column).
    virtual int AppendValue(int column, const void* value, int* rowCount = nullptr);
    virtual bool SetValue(int column, int row, const void* value, int* rowCount = nullptr);
    virtual bool InsertValue(int column, int row, const void* value, int* rowCount = nullptr);
    // The cell: the text pointer of text columns, the element's address otherwise; null out of range.
    virtual void* CellAddress(int column, int row);
    virtual int FindInterface(IUnknown* value);
    virtual int FindGuid(const GUID* value);

    int RowCount() const { return rowCount_; }
    // The column object; null out of range.
    cTableColumn* Column(int column) const;
    std::uint32_t Tag() const { return tag_; }
    void SetTag(std::uint32_t tag) { tag_ = tag; }
    CriticalSection& Lock() const { return cs_; }

protected:
    void RemoveAllColumns();

    cArray* cells_ = nullptr; // a column's cells
    cText name_;
    cText caption_;
    std::uint32_t tag_ = 0;
    std::int32_t rowCount_ = 0;
    cTableArray* columns_ = nullptr;
    std::int32_t lastFoundRow_ = -1;
    cText lastSearchText_;
    std::int32_t searchPosition_ = -1;
    mutable CriticalSection cs_; // guards the columns and the row count
};

// A column: a table without columns that keeps the cells of one type.
class cTableColumn : public cTable {
public:
    cTableColumn(std::uint32_t type, const char* name, const char* caption = nullptr, std::uint32_t tag = 0);

    int FindValueFirst(const void* value) override;
    int FindUint(std::uint32_t value, const cAssortment* order = nullptr) override;
    int FindTable(const cTable* table) override;
    int FindWord(const char* text, char term, const cAssortment* order = nullptr) override;
    int FindFirst(const void* value) override;
    int FindNext(const void* value) override;
    int FindTextFirst(const char* text, const cAssortment* order = nullptr) override;
    int FindTextNext(const char* text, const cAssortment* order = nullptr) override;
    int FindObject(const void* value) override;
    cText ColumnName(int column) const override;
    cText ColumnCaption(int column) const override;
    void ClearRows() override;
    int FindInterface(IUnknown* value) override;
    int FindGuid(const GUID* value) override;

    std::uint32_t TypeCode() const { return type_; }
    cArray* Cells() const { return cells_; }
    int LastFoundRow() const { return lastFoundRow_; }
    const cText& LastSearchText() const { return lastSearchText_; }

    // A new, empty cell array for a column type (a plain cArray for unknown codes).
    static cArray* NewCells(std::uint32_t type);

private:
    int SearchText(const char* text, int start, const cAssortment* order) const;

    std::uint32_t type_;
};
