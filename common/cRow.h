// cRow: cursor over a cTable (current row, finds, text conversion); cAssortment: a row order by one column.
#pragma once

#include "common/cArray.h"
#include "common/cObject.h"
#include "common/cText.h"

#include <cstdint>
#include <string>

class cTable;
struct IUnknown;

// The rows of a table in the order of one column's cells: position p shows row Order()[p].
class cAssortment {
public:
    cAssortment();
    virtual ~cAssortment();
    cAssortment(const cAssortment&) = delete;
    cAssortment& operator=(const cAssortment&) = delete;

    // The row shown at a position; the position itself when out of range or without an order.
    virtual int RowAt(int position) const;
    // The position of a row; the row itself when it is not in the order.
    virtual int PositionOf(int row) const;
    // Orders text, wide-text and uint cells ascending; false (no order) for other kinds.
    bool Build(const cArray* cells);
    // Removes the row's entry and lowers every later row number by one.
    void RemoveRow(int row);

    const cUintArray* Order() const { return order_; }
    int Count() const { return order_ ? order_->Count() : 0; }

private:
    cUintArray* order_;
};

// A cursor through which a table is read and written. Positions are rows in the cursor's order; without
// a sort order positions and rows are the same. The cursor does not own its table.
class cRow : public cObject {
public:
    explicit cRow(cTable* table = nullptr);
    ~cRow() override;
    cRow(const cRow&) = delete;
    cRow& operator=(const cRow&) = delete;

    // Deletes the sort order, leaves every row and caches the table's row count.
    void Attach(cTable* table);

    // Appends to the column and moves to the new row; returns its index (-1 on failure).
    virtual int AppendRow(int column, const void* value);
    virtual int AppendRowFromText(int column, const char* text);
    // Typed forms: the value must suit the column (texts into text columns, owned pointers into their own
    // kind of column, numbers into value columns, narrowed or widened to the cell); else -1 or false.
    virtual int AppendRowTyped(int column, std::uint8_t value);
    virtual int AppendRowTyped(int column, std::uint16_t value);
    virtual int AppendRowTyped(int column, std::uint32_t value);
    virtual int AppendRowTyped(int column, cPoint value);
    virtual int AppendRowTyped(int column, cTable* value);
    virtual int AppendRowTyped(int column, const char16_t* value);
    virtual int AppendRowTyped(int column, double value);
    virtual int AppendRowTyped(int column, const char* value);
    virtual int AppendRowTyped(int column, GUID value);
    virtual int AppendRowTyped(int column, cMultitude* value);
    virtual int AppendRowTyped(int column, IUnknown* value);
    virtual int AppendRowTyped(int column, cArray* value);

    // Sets the cell at a position (mapped through the sort order).
    virtual bool SetValue(int column, int position, const void* value);
    virtual bool SetValueFromText(int column, int position, const char* text);
    virtual bool SetValueTyped(int column, int position, std::uint8_t value);
    virtual bool SetValueTyped(int column, int position, std::uint16_t value);
    virtual bool SetValueTyped(int column, int position, std::uint32_t value);
    virtual bool SetValueTyped(int column, int position, cPoint value);
    virtual bool SetValueTyped(int column, int position, cTable* value);
    virtual bool SetValueTyped(int column, int position, const char16_t* value);
    virtual bool SetValueTyped(int column, int position, double value);
    virtual bool SetValueTyped(int column, int position, const char* value);
    virtual bool SetValueTyped(int column, int position, GUID value);
    virtual bool SetValueTyped(int column, int position, cMultitude* value);
    virtual bool SetValueTyped(int column, int position, IUnknown* value);
    virtual bool SetValueTyped(int column, int position, cArray* value);

    // Inserts into the column at the current row; the column's later cells move down one row.
    virtual bool InsertValue(int column, const void* value);
    virtual bool InsertValueFromText(int column, const char* text);
    virtual bool InsertValueTyped(int column, std::uint8_t value);
    virtual bool InsertValueTyped(int column, std::uint16_t value);
    virtual bool InsertValueTyped(int column, std::uint32_t value);
    virtual bool InsertValueTyped(int column, cPoint value);
    virtual bool InsertValueTyped(int column, cTable* value);
    virtual bool InsertValueTyped(int column, const char16_t* value);
    virtual bool InsertValueTyped(int column, double value);
    virtual bool InsertValueTyped(int column, const char* value);
    virtual bool InsertValueTyped(int column, GUID value);
    virtual bool InsertValueTyped(int column, cMultitude* value);
    virtual bool InsertValueTyped(int column, IUnknown* value);
    virtual bool InsertValueTyped(int column, cArray* value);

    // Removes the current row; afterwards the cursor stands on no row. False when there was none.
    virtual bool RemoveCurrentRow();
    virtual int FindTextFirst(int column, const char* text);
    virtual int FindTextNext(int column, const char* text);
    // The current row's cell as text by the column's kind.
    virtual cText GetAsText(int column);
    virtual int ColumnCount();
    virtual int RowCount();
    // Moves to a position; true when the cursor now stands on a row.
    virtual bool Go(int position);
    virtual bool FindText(int column, const void* value);
    virtual bool FindValue(int column, std::uint32_t value);
    virtual bool FindWordOrText(int column, const char* text, char term);
    virtual bool First();
    virtual bool Next();
    virtual bool Last();
    virtual int IndexOfText(int column, const void* value);
    virtual int IndexOfValue(int column, std::uint32_t value);
    virtual int IndexOfTable(int column, const cTable* table);
    virtual int IndexOfObject(int column, const void* value);
    virtual int IndexOfWord(int column, const char* text, char term);
    virtual int FindWhere(int column, const void* value, int secondColumn, const char* text);
    // Key "v0;v1;...": first row whose column i reads v_i (case-insensitively); -1 when none.
    virtual int FindByKey(const char* key);
    virtual int FindNextValue(int column, const void* value);
    virtual bool RemoveColumn(int column);
    virtual std::uint8_t GetByte(int column);
    virtual std::uint16_t GetWord(int column);
    virtual std::uint32_t GetUint(int column);
    virtual cText GetText(int column);
    // Copy of the wide text cell; empty when missing.
    virtual std::u16string GetWideText(int column);
    virtual cTable* GetTable(int column);
    virtual IUnknown* GetInterface(int column);
    virtual cMultitude* GetMultitude(int column);
    virtual cPoint GetPoint(int column);
    virtual GUID GetGuid(int column);
    virtual double GetDouble(int column);
    virtual cArray* GetArray(int column);
    virtual int CurrentRow();
    // Deletes the sort order; for a text, wide-text or uint column orders the rows by its cells.
    virtual void SetSortColumn(int column);
    virtual int ColumnIndex(const char* name);
    virtual int ColumnIndexByCaption(const char* caption);
    virtual cText ColumnName(int column);
    virtual cText ColumnCaption(int column);
    virtual void ClearTable();
    virtual std::uint32_t ColumnType(int column);
    virtual std::uint32_t ColumnTag(int column);
    virtual bool SetColumnTag(int column, std::uint32_t tag);
    virtual cTable* Table();

    int CurrentPosition() const { return position_; }
    const cAssortment* SortOrder() const { return order_; }

private:
    // A value ready for the table: its address (or the text pointer) and storage for converted values.
    struct CellValue {
        alignas(8) std::uint8_t bytes[16] = {};
        const void* ptr = nullptr;
    };
    enum class Kind {
        Byte,
        Word,
        Uint,
        Point,
        Table,
        WideText,
        Double,
        Text,
        Guid,
        Multitude,
        Interface,
        Array
    };

    bool PrepareTyped(int column, Kind kind, const void* value, std::size_t size, CellValue& out);
    bool PrepareText(int column, const char* text, CellValue& out);
    int AppendPrepared(int column, const CellValue& value);
    bool SetPrepared(int column, int position, const CellValue& value);
    bool InsertPrepared(int column, const CellValue& value);
    template <class T> int AppendTyped(int column, Kind kind, const T& value);
    template <class T> bool SetTyped(int column, int position, Kind kind, const T& value);
    template <class T> bool InsertTyped(int column, Kind kind, const T& value);

    int RefreshCount();
    bool GoToRow(int row);
    int MapPosition(int position) const;
    // The cell at a row as text; empty for points and missing cells.
    cText CellText(int column, int row);
    // Copies up to size bytes of the current cell of a column with the given type (any type with -1).
    bool ReadCell(int column, std::int64_t requiredType, void* out, std::size_t size);
    void* ReadPointer(int column, std::uint32_t type);

    cAssortment* order_ = nullptr;
    std::int32_t row_ = -1;
    std::int32_t position_ = -1;
    std::int32_t rowCount_ = 0;
    cTable* table_ = nullptr;
};
