// CMDispParams: a keyed store of engine display parameters (ids with VARIANT values), in the shape the engine
// takes them. Each view keeps a base set and a per-picture draw set; one process-wide store holds the
// highlight parameters.
#pragma once

#include "engine/GeoDispParams.h"
#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

#include <cstdint>

// Owns its two arrays; ids[i] belongs to values[i], in the order of insertion, ids unique when filled by
// DispParamsPut. An empty store has null arrays and zero counts. The store frees its content when destroyed;
// it is not copied implicitly (DispParamsAssign makes a deep copy).
struct CMDispParams : GeoDispParams {
    CMDispParams() = default;
    CMDispParams(const CMDispParams&) = delete;
    CMDispParams& operator=(const CMDispParams&) = delete;
    ~CMDispParams();
};

// Zeroes the four fields without freeing (for a store that owns nothing, or whose arrays were handed on).
void DispParamsClear(CMDispParams* store);
// S_FALSE for a null store or one without values; otherwise clears every value, frees both arrays, zeroes the
// counts and returns the failure of the last VariantClear that failed, or S_OK.
HRESULT DispParamsFree(CMDispParams* store);
// The value with that id, or null (also for a null store).
Variant* DispParamsFind(CMDispParams* store, std::int32_t id);
const Variant* DispParamsFind(const CMDispParams* store, std::int32_t id);
// E_INVALIDARG for a null out; S_FALSE (out unchanged) when absent; else a copy in *out and S_OK or the
// failure of the copy.
HRESULT DispParamsGet(const CMDispParams* store, std::int32_t id, Variant* out);
// Adds the id when absent (an empty value when `value` is null) and copies the value in; S_OK or the failure
// of the copy. E_INVALIDARG for a null store.
HRESULT DispParamsPut(CMDispParams* store, std::int32_t id, const Variant* value);
// Replaces the value of an id already present: E_INVALIDARG for a null value, S_FALSE for a null store or an
// absent id, else S_OK or the failure of the copy.
HRESULT DispParamsSetExisting(CMDispParams* store, std::int32_t id, const Variant* value);
// The destination becomes a deep copy of the source; E_INVALIDARG when either is null.
HRESULT DispParamsAssign(CMDispParams* destination, const CMDispParams* source);
// The destination becomes the first's entries followed by the second's (either may be null or empty);
// E_INVALIDARG for a null destination. On a failed copy the destination stays as it was.
HRESULT DispParamsMerge(CMDispParams* destination, const CMDispParams* first, const CMDispParams* second);
