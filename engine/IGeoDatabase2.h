// The database's second interface: dataset properties by key without opening the dataset, and a refresh.
#pragma once

#include "engine/ChartEngineIds.h"
#include "engine/IGeoDatabase.h"
#include "platform/com/Variant.h"

#include <cstdint>

struct IGeoDatabase2 : IGeoDatabase {
    static constexpr const IID& iid = IID_IGeoDatabase2;

    // Told whenever some database of the program closes; the database drops what it caches about others.
    // S_OK.
    virtual HRESULT Refresh() = 0;
    // Property n of the dataset with that key (numbers and types in IGeoDataSet.h), as
    // IGeoDataSet::GetProperty gives it. E_INVALIDARG for an unknown key or number (*value empty).
    virtual HRESULT GetDataSetProperty(const GUID& key, std::int32_t n, Variant* value) = 0;
};
