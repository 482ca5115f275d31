// The cells of a database that received chart updates, for highlighting updated objects.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

struct IGeoDatabase;

// One entry of the list: bytes 8-15 of the cell's dataset key (its name), then 4 unused bytes.
constexpr std::uint32_t kUpdateListEntrySize = 12;

struct IGeoUpdateList : IUnknown {
    static constexpr const IID& iid = IID_IGeoUpdateList;

    // The database to list (one reference kept). E_INVALIDARG for null.
    virtual HRESULT SetDatabase(IGeoDatabase* database) = 0;
    // The list as a VT_ARRAY|VT_UI1 of kUpdateListEntrySize-byte entries (empty array when no cell was
    // updated). E_UNEXPECTED before SetDatabase.
    virtual HRESULT GetUpdateList(Variant* list) = 0;
};
