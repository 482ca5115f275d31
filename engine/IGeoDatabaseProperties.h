// Numbered properties of a database as a whole.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

enum : std::int32_t {
    // VT_UI4, read only: non-zero when the database's queries already rank datasets against other databases
    // themselves, so views need not regroup the datasets of several databases (a missing interface means the
    // same).
    kDatabaseQueriedByDataset = 3,
};

struct IGeoDatabaseProperties : IUnknown {
    static constexpr const IID& iid = IID_IGeoDatabaseProperties;

    // Copies property n into *value (cleared first). E_INVALIDARG for an unknown number.
    virtual HRESULT GetProperty(std::int32_t n, Variant* value) = 0;
    // E_INVALIDARG for an unknown number, a read-only property or a value of the wrong type.
    virtual HRESULT PutProperty(std::int32_t n, const Variant& value) = 0;
};
