// SAFEARRAY creation, copying, locking and element access.
#include "platform/com/SafeArray.h"

#include "platform/com/Variant.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

// Implements arrays whose elements live in one of four vectors, chosen by element type. StorageOf
// makes that choice, and creation, data access and the element calls all switch on it, so a new
// kind of element has to be handled in each of them. Creation fixes the bounds and sizes the
// vector; the element calls then turn indices into a flat cell through CellOf and copy a value in
// or out. A lock count, raised while a caller holds the raw storage, makes SafeArrayDestroy refuse
// the array.
enum class Storage { Bytes, Variants, Strings, Unknowns, Unsupported };

Storage StorageOf(VARTYPE vt)
{
    switch (vt) {
    case VT_VARIANT:
        return Storage::Variants;
    case VT_BSTR:
        return Storage::Strings;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return Storage::Unknowns;
    default:
        // Plain bytes need a known size and no flag bits outside the type mask, so a flagged type
        // is refused even when its base type is supported.
        return VarTypeSize(vt) != 0 && (vt & ~VT_TYPEMASK) == 0 ? Storage::Bytes : Storage::Unsupported;
    }
}

// For variants, strings and interfaces this is the size of the C++ object held in the vector,
// which is the stride a caller needs when walking the pointer from SafeArrayAccessData.
std::uint32_t ElementSize(VARTYPE vt)
{
    switch (StorageOf(vt)) {
    case Storage::Bytes:
        return VarTypeSize(vt);
    case Storage::Variants:
        return sizeof(Variant);
    case Storage::Strings:
        return sizeof(std::u16string);
    case Storage::Unknowns:
        return sizeof(RefPtr<IUnknown>);
    default:
        return 0;
    }
}

// Element count of the bounds, or false when it does not fit 32 bits.
bool CountElements(const SAFEARRAYBOUND* bounds, std::uint32_t dims, std::uint32_t& count)
{
    std::uint64_t n = 1;
    for (std::uint32_t i = 0; i < dims; ++i) {
        n *= bounds[i].cElements;
        // Checked after every factor: both operands then fit 32 bits, so the 64-bit product cannot
        // wrap. Bounds of 65536 by 65536 give 4294967296 and are refused.
        if (n > std::numeric_limits<std::uint32_t>::max())
            return false;
    }
    count = static_cast<std::uint32_t>(n);
    return true;
}

// Flat element position of the indices (first dimension varying fastest), or false when out of bounds.
bool CellOf(const SAFEARRAY* a, const std::int32_t* indices, std::uint32_t& cell)
{
    std::uint64_t pos = 0;
    std::uint64_t stride = 1;
    for (std::uint32_t d = 0; d < a->cDims(); ++d) {
        const SAFEARRAYBOUND& b = a->bounds[d];
        // Widened to 64 bits because the difference can leave the 32-bit range, as with index
        // 2147483647 and lower bound -1.
        const std::int64_t offset = static_cast<std::int64_t>(indices[d]) - b.lLbound;
        if (offset < 0 || offset >= static_cast<std::int64_t>(b.cElements))
            return false;
        // With 3 elements from 1 and 4 elements from 0, indices {2, 3} give offsets 1 and 3, so
        // the cell is 1 + 3 * 3 = 10.
        pos += static_cast<std::uint64_t>(offset) * stride;
        stride *= b.cElements;
    }
    cell = static_cast<std::uint32_t>(pos);
    return true;
}

} // namespace

std::uint32_t SAFEARRAY::ElementCount() const
{
    std::uint32_t n = 0;
    // Without the test for empty bounds, the empty product would report one element.
    if (bounds.empty() || !CountElements(bounds.data(), cDims(), n))
        return 0;
    return n;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, std::uint32_t dims, const SAFEARRAYBOUND* bounds)
{
    const Storage storage = StorageOf(vt);
    std::uint32_t count = 0;
    // A zero-sized dimension is accepted and yields an array without elements; having no
    // dimensions at all is not.
    if (storage == Storage::Unsupported || dims == 0 || !bounds || !CountElements(bounds, dims, count))
        return nullptr;
    auto* a = new (std::nothrow) SAFEARRAY;
    if (!a)
        return nullptr;
    try {
        a->vt = vt;
        a->cbElements = ElementSize(vt);
        a->bounds.assign(bounds, bounds + dims);
        switch (storage) {
        case Storage::Bytes:
            // Widened before multiplying, since the byte total can pass 32 bits even though the
            // element count fits.
            a->data.assign(static_cast<std::size_t>(count) * a->cbElements, 0);
            break;
        case Storage::Variants:
            a->variants.resize(count);
            break;
        case Storage::Strings:
            a->strings.resize(count);
            break;
        case Storage::Unknowns:
            a->unknowns.resize(count);
            break;
        case Storage::Unsupported:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Frees the half-built array together with whatever its vectors already hold.
        delete a;
        return nullptr;
    }
    return a;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lowerBound, std::uint32_t count)
{
    const SAFEARRAYBOUND bound{count, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    // The array stays intact and still belongs to the caller, who can unlock it and try again.
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    delete array;
    return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    // Copying no array succeeds and leaves the output null.
    if (!source)
        return S_OK;
    try {
        auto* copy = new SAFEARRAY(*source); // elements copy deeply; interfaces gain a reference
        // Locks belong to users of the source; an inherited count would keep SafeArrayDestroy from
        // freeing the copy.
        copy->cLocks = 0;
        *out = copy;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks >= 0xFFFF)
        return E_UNEXPECTED;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    // Refuses an unmatched unlock, which would wrap the unsigned count to 4294967295 and leave the
    // array locked.
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data)
{
    if (!array || !data)
        return E_INVALIDARG;
    // Each successful call adds one lock, to be given back through SafeArrayUnaccessData. When
    // locking fails, the output pointer is left untouched.
    const HRESULT hr = SafeArrayLock(array);
    if (FAILED(hr))
        return hr;
    switch (StorageOf(array->vt)) {
    case Storage::Variants:
        *data = array->variants.data();
        break;
    case Storage::Strings:
        *data = array->strings.data();
        break;
    case Storage::Unknowns:
        *data = array->unknowns.data();
        break;
    // Byte storage lands here. For an array without elements the pointer may be null despite S_OK.
    default:
        *data = array->data.data();
        break;
    }
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array)
{
    return SafeArrayUnlock(array);
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, std::uint32_t dim, std::int32_t* lower)
{
    if (!array || !lower)
        return E_INVALIDARG;
    // Dimensions count from 1, so 0 must be rejected before the subtraction below.
    if (dim == 0 || dim > array->cDims())
        return DISP_E_BADINDEX;
    *lower = array->bounds[dim - 1].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, std::uint32_t dim, std::int32_t* upper)
{
    if (!array || !upper)
        return E_INVALIDARG;
    if (dim == 0 || dim > array->cDims())
        return DISP_E_BADINDEX;
    // Lower bound 1 with 5 elements gives upper bound 5; lower bound 0 with none gives -1.
    const SAFEARRAYBOUND& b = array->bounds[dim - 1];
    // An empty dimension has an upper bound one below its lower bound.
    *upper = static_cast<std::int32_t>(static_cast<std::int64_t>(b.lLbound) + b.cElements - 1);
    return S_OK;
}

std::uint32_t SafeArrayGetDim(const SAFEARRAY* array)
{
    return array ? array->cDims() : 0;
}

std::uint32_t SafeArrayGetElemsize(const SAFEARRAY* array)
{
    return array ? array->cbElements : 0;
}

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt)
{
    if (!array || !vt)
        return E_INVALIDARG;
    *vt = array->vt;
    return S_OK;
}

HRESULT SafeArrayGetElement(const SAFEARRAY* array, const std::int32_t* indices, void* value)
{
    if (!array || !indices || !value)
        return E_INVALIDARG;
    std::uint32_t cell = 0;
    if (!CellOf(array, indices, cell))
        return DISP_E_BADINDEX;
    try {
        switch (StorageOf(array->vt)) {
        case Storage::Bytes:
            // The caller's buffer must hold at least cbElements bytes; its size is not known here.
            std::memcpy(value, array->data.data() + static_cast<std::size_t>(cell) * array->cbElements,
                        array->cbElements);
            break;
        case Storage::Variants:
            return VariantCopy(static_cast<Variant*>(value), &array->variants[cell]);
        // The target must be a constructed string, since it is assigned to and not created in
        // place.
        case Storage::Strings:
            *static_cast<std::u16string*>(value) = array->strings[cell];
            break;
        case Storage::Unknowns: {
            // The caller receives a reference of its own, as from any interface getter.
            IUnknown* p = array->unknowns[cell].Get();
            // An empty slot is handed out as a null pointer with S_OK.
            if (p)
                p->AddRef();
            *static_cast<IUnknown**>(value) = p;
            break;
        }
        case Storage::Unsupported:
            return DISP_E_BADVARTYPE;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const std::int32_t* indices, const void* value)
{
    if (!array || !indices)
        return E_INVALIDARG;
    const Storage storage = StorageOf(array->vt);
    // Strings and interfaces may be put as null (empty text, no object); values may not.
    if (!value && (storage == Storage::Bytes || storage == Storage::Variants))
        return E_INVALIDARG;
    std::uint32_t cell = 0;
    if (!CellOf(array, indices, cell))
        return DISP_E_BADINDEX;
    try {
        switch (storage) {
        case Storage::Bytes:
            std::memcpy(array->data.data() + static_cast<std::size_t>(cell) * array->cbElements, value,
                        array->cbElements);
            break;
        case Storage::Variants:
            return VariantCopy(&array->variants[cell], static_cast<const Variant*>(value));
        case Storage::Strings:
            if (value)
                array->strings[cell] = *static_cast<const std::u16string*>(value);
            else
                array->strings[cell].clear();
            break;
        case Storage::Unknowns:
            // The new reference is taken before the old element's is released, so putting back the
            // object already stored there is harmless. The caller keeps its own reference.
            array->unknowns[cell] = RefPtr<IUnknown>(static_cast<IUnknown*>(const_cast<void*>(value)));
            break;
        case Storage::Unsupported:
            return DISP_E_BADVARTYPE;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
