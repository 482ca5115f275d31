// SAFEARRAY-like arrays: typed elements with bounds, lock count and owned storage.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/VarType.h"

#include <cstdint>
#include <string>
#include <vector>

class Variant;

struct SAFEARRAYBOUND {
    std::uint32_t cElements = 0;
    std::int32_t lLbound = 0;
};

// Fixed-size element types live in `data`; VT_VARIANT, VT_BSTR and VT_UNKNOWN elements live in
// their own vectors so they are copied and released properly.
struct SAFEARRAY {
    VARTYPE vt = VT_EMPTY;        // element type
    std::uint32_t cbElements = 0; // element size in bytes
    std::uint32_t cLocks = 0;
    std::vector<SAFEARRAYBOUND> bounds; // one per dimension, first dimension first
    std::vector<std::uint8_t> data;
    std::vector<Variant> variants;
    std::vector<std::u16string> strings;
    std::vector<RefPtr<IUnknown>> unknowns;

    std::uint32_t cDims() const { return static_cast<std::uint32_t>(bounds.size()); }
    std::uint32_t ElementCount() const;
};

// Creation and destruction. Creation returns null for an unsupported element type.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lowerBound, std::uint32_t count);
SAFEARRAY* SafeArrayCreate(VARTYPE vt, std::uint32_t dims, const SAFEARRAYBOUND* bounds);
HRESULT SafeArrayDestroy(SAFEARRAY* array); // DISP_E_ARRAYISLOCKED while locked
HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** out);

HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);
// Locks and gives the element storage: bytes, Variant*, std::u16string* or RefPtr<IUnknown>*.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, std::uint32_t dim, std::int32_t* lower); // dim is 1-based
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, std::uint32_t dim, std::int32_t* upper);
std::uint32_t SafeArrayGetDim(const SAFEARRAY* array);
std::uint32_t SafeArrayGetElemsize(const SAFEARRAY* array);
HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt);

// Element access by index (lower bound counted in); one index per dimension, indices[0] for the first
// dimension, which varies fastest in the storage. DISP_E_BADINDEX outside the bounds.
// The value forms follow the original platform: fixed-size types and VT_VARIANT by pointer to the value
// (Variant*); VT_BSTR by std::u16string*; VT_UNKNOWN/VT_DISPATCH put as the IUnknown* itself (the array
// takes a reference) and got into an IUnknown** holding a new reference the caller releases.
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const std::int32_t* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const std::int32_t* indices, const void* value);

// Owns a SAFEARRAY* and destroys it on scope exit.
class SafeArrayHolder {
public:
    explicit SafeArrayHolder(SAFEARRAY* a = nullptr) : a_(a) {}
    ~SafeArrayHolder() { Reset(); }
    SafeArrayHolder(const SafeArrayHolder&) = delete;
    SafeArrayHolder& operator=(const SafeArrayHolder&) = delete;
    SAFEARRAY* Get() const { return a_; }
    SAFEARRAY** Put()
    {
        Reset();
        return &a_;
    }
    SAFEARRAY* Release()
    {
        SAFEARRAY* a = a_;
        a_ = nullptr;
        return a;
    }
    void Reset()
    {
        if (a_) {
            while (a_->cLocks)
                SafeArrayUnlock(a_);
            SafeArrayDestroy(a_);
        }
        a_ = nullptr;
    }

private:
    SAFEARRAY* a_;
};
