// Test helper: a chart object with a fixed identifier, class, attributes and metrics blob.
#pragma once

#include "engine/IGeoObject.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// Provides reference-counted geo objects whose results a test sets through public fields.
// FakeUnknown holds the count, and the three classes built on it add QueryInterface and the
// methods of their interface. FakeGeoObject hands out an enumerator with its own copy of the
// attribute list, and the enumerator creates a new FakeAttribute for each item it returns. An
// object starts with one reference, which belongs to its creator, and deletes itself when the
// count reaches zero, so one that gets there must have been made with new.
template <class... Interfaces> class FakeUnknown : public Interfaces... {
public:
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override
    {
        // Kept in a local because refs is gone once the object has deleted itself.
        const ULONG n = --refs;
        if (n == 0)
            delete this;
        return n;
    }
    ULONG refs = 1;

protected:
    // Virtual so that the delete in Release also destroys the members of the derived class.
    virtual ~FakeUnknown() = default;
};

class FakeAttribute : public FakeUnknown<IGeoAttribute> {
public:
    FakeAttribute(std::int32_t code, Variant value, HRESULT valueResult)
        : code_(code), value_(std::move(value)), valueResult_(valueResult)
    {
    }
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IGeoAttribute) {
            *out = static_cast<IGeoAttribute*>(this);
            // The caller gets a reference of its own and must give it back with Release.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT GetCode(std::int32_t* code) override
    {
        *code = code_;
        return S_OK;
    }
    HRESULT GetValue(Variant* value) override
    {
        // On failure the caller's value stays as it was.
        if (FAILED(valueResult_))
            return valueResult_;
        return VariantCopy(value, &value_);
    }

private:
    std::int32_t code_;
    Variant value_;
    HRESULT valueResult_;
};

struct FakeAttributeSpec {
    std::int32_t code;
    Variant value;
    // A failure code here makes only GetValue fail; GetCode still succeeds.
    HRESULT valueResult = S_OK;
};

class FakeAttributeEnum : public FakeUnknown<IEnumGeoAttributes> {
public:
    explicit FakeAttributeEnum(std::vector<FakeAttributeSpec> items) : items_(std::move(items)) {}
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IEnumGeoAttributes) {
            *out = static_cast<IEnumGeoAttributes*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Each returned attribute carries one reference that the caller must release. With three
    // items, asking for two gives 2 and S_OK, then 1 and S_FALSE, then 0 and S_FALSE. fetched may
    // be null.
    HRESULT Next(ULONG count, IGeoAttribute** out, ULONG* fetched) override
    {
        ULONG n = 0;
        while (n < count && pos_ < items_.size()) {
            const FakeAttributeSpec& s = items_[pos_++];
            out[n++] = new FakeAttribute(s.code, s.value, s.valueResult);
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        pos_ = 0;
        return S_OK;
    }

private:
    std::vector<FakeAttributeSpec> items_;
    std::size_t pos_ = 0;
};

class FakeGeoObject : public FakeUnknown<IGeoObject> {
public:
    GUID id;
    std::int32_t classCode = 42;
    HRESULT guidResult = S_OK;
    HRESULT classResult = S_OK;
    HRESULT enumResult = S_OK; // E_NOINTERFACE: no attributes
    std::vector<FakeAttributeSpec> attributes;
    HRESULT blobResult = S_OK;
    // When false and blobResult is S_OK, GetMetricsBlob succeeds but yields a null array.
    bool hasBlob = true;
    std::vector<std::uint8_t> blob;

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IGeoObject) {
            *out = static_cast<IGeoObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT GetGuid(GUID* guid) override
    {
        if (FAILED(guidResult))
            return guidResult;
        *guid = id;
        return S_OK;
    }
    HRESULT GetClassCode(std::int32_t* code) override
    {
        if (FAILED(classResult))
            return classResult;
        *code = classCode;
        return S_OK;
    }
    HRESULT EnumAttributes(IEnumGeoAttributes** out) override
    {
        *out = nullptr;
        // Only failure codes stop here; a success code such as S_FALSE still gives an enumerator
        // and S_OK.
        if (FAILED(enumResult))
            return enumResult;
        *out = new FakeAttributeEnum(attributes);
        return S_OK;
    }
    HRESULT GetMaster(IGeoObject** master) override
    {
        *master = nullptr;
        // A success code with a null pointer, so callers must test the pointer and not just
        // FAILED.
        return S_FALSE;
    }
    HRESULT GetGeometryType(std::int32_t* type) override
    {
        *type = 0;
        return E_NOTIMPL;
    }
    HRESULT GetAttribute(std::int32_t, IGeoAttribute** attribute) override
    {
        *attribute = nullptr;
        return E_NOTIMPL;
    }
    HRESULT EnumRelations(IEnumGeoObjectRelations** relations) override
    {
        *relations = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetProperty(std::int32_t, Variant*) override { return E_NOTIMPL; }
    HRESULT GetDataSet(IGeoDataSet** dataset) override
    {
        *dataset = nullptr;
        return S_FALSE;
    }
    HRESULT GetGeometryDescription(SAFEARRAY** description) override
    {
        *description = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetScreenMetrics(IGeoProjection*, const GeoRect*, TMapMetrics*) override { return E_NOTIMPL; }
    HRESULT GetMetricsBlob(SAFEARRAY** out) override
    {
        *out = nullptr;
        // Unlike the other results, S_FALSE also ends the call here, with a null array.
        if (blobResult != S_OK || !hasBlob)
            return blobResult;
        SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(blob.size()));
        // An empty blob still gives an array, with no elements. The copy is skipped because data()
        // of an empty vector may be null.
        if (!blob.empty())
            std::memcpy(a->data.data(), blob.data(), blob.size());
        *out = a;
        return S_OK;
    }
};
