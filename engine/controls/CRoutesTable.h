// The table cursor of the route-generation component: its port, passage and restriction tables are read and
// changed only through one of these, ordered, filtered and moved over, field by field.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <map>
#include <memory>

inline constexpr IID IID_CRoutesTable =
    MakeGuid(0x4C010DC1, 0xCC6E, 0x4722, {0x89, 0x4B, 0x3B, 0x99, 0x85, 0x63, 0x69, 0x8B});

// Move: the first row, the next row; n >= 0 is the row with that index in the cursor's order.
enum : std::int32_t { kCRoutesMoveFirst = -1, kCRoutesMoveNext = -2 };

// Columns.
enum : std::int32_t {
    kCRoutesPortName = 0,     // text
    kCRoutesPortCountry = 1,  // text
    kCRoutesPortLatitude = 2, // degrees
    kCRoutesPortLongitude = 3,
    kCRoutesPortMaxDepth = 4, // metres, 0 unknown
    kCRoutesPortSize = 5,     // 0 unknown, 1 very small, 2 small, 4 medium, 8 large
    kCRoutesPortFlags = 6,    // bit 0 routing may end there; bits 1 to 6 facilities
    kCRoutesPortWeb = 7,
    kCRoutesPortEmail = 8,
};
enum : std::int32_t {
    kCRoutesPassageName = 0,
    kCRoutesPassageClosed = 1,  // integer, 0 open
    kCRoutesPassageOutline = 2, // VT_I4 array: longitude, latitude pairs of the outer ring
};
enum : std::int32_t {
    kCRoutesRestrictionName = 0,
    kCRoutesRestrictionKind = 1, // carried as given
    kCRoutesRestrictionArea = 2, // VT_I4 array of ten: the closed ring's five longitude, latitude pairs
};

struct CRoutesTable : IUnknown {
    static constexpr const IID& iid = IID_CRoutesTable;

    // S_OK on a row, S_FALSE when moved past the last one.
    virtual HRESULT Move(std::int32_t n) = 0;
    // From the first row (start -1) or the row start: the first whose column equals value becomes current;
    // E_FAIL when none.
    virtual HRESULT Find(std::int32_t start, const Variant& column, const Variant& value) = 0;
    // Keeps the rows that pass (each column's filter in its own way; filters add up); back to the first row.
    virtual HRESULT SetFilter(const Variant& column, const Variant& value) = 0;
    // Orders the rows by a column, rows of equal value as they were; back to the first row.
    virtual HRESULT SetOrder(std::int32_t column, std::int32_t ascending) = 0;
    // Commits the fields set on the current row, or the row AddNew began.
    virtual HRESULT Update() = 0;
    virtual HRESULT AddNew() = 0;
    // Deletes the current row; the next one becomes current.
    virtual HRESULT Delete() = 0;
    virtual HRESULT GetField(const Variant& column, Variant* value) = 0;
    virtual HRESULT SetField(const Variant& column, const Variant& value) = 0;
    virtual HRESULT GetCount(std::int32_t* count) = 0;
    virtual HRESULT GetPosition(std::int32_t* row) = 0;
};

// The rows of one table as its owner keeps them; row numbers are the owner's.
class CRoutesTableRows {
public:
    virtual ~CRoutesTableRows() = default;
    virtual std::int32_t Count() const = 0;
    virtual HRESULT Read(std::int32_t row, std::int32_t column, Variant* value) const = 0;
    // Order and filter by the values Read gives (texts by their characters, numbers by value, the filter an
    // equal value); a table overrides them for columns it orders or filters otherwise.
    virtual bool Before(std::int32_t column, std::int32_t a, std::int32_t b) const;
    virtual bool Passes(std::int32_t column, std::int32_t row, const Variant& value) const;
    // Commits a row's changed fields; row Count() is a new row. A table that takes no changes refuses.
    virtual HRESULT Write(std::int32_t row, const std::map<std::int32_t, Variant>& fields);
    virtual HRESULT Remove(std::int32_t row);
};

// A new cursor over the rows, on the first row; *table gets one reference.
HRESULT NewCRoutesTable(std::shared_ptr<CRoutesTableRows> rows, CRoutesTable** table);
