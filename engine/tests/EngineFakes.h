// Small stand-ins for engine objects in tests: a chart object with a class code and an empty database.
#pragma once

#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"
#include "platform/com/ComObject.h"

#include <cstdint>
#include <string>

// Gives tests the least that the engine interfaces need: an object that knows its class code, and
// a database that opens but finds nothing. Calls that return an interface or an array set it to
// null first, so a caller doesn't read a stale pointer after a refusal. The two classes don't
// depend on each other. Each takes its one variable behaviour from its constructor: the result of
// asking for the class code, or a counter of deletions.
class StubGeoObject : public ComObject<StubGeoObject, IGeoObject> {
public:
    explicit StubGeoObject(std::int32_t classCode, HRESULT classResult = S_OK)
        : classCode_(classCode), classResult_(classResult)
    {
    }
    HRESULT GetGuid(GUID* guid) override
    {
        *guid = GUID{};
        // Every stub reports the same zero identifier, so two stubs can't be told apart by it.
        return S_OK;
    }
    HRESULT GetMaster(IGeoObject** master) override
    {
        *master = nullptr;
        // S_FALSE is a success code, so a caller that tests only for failure still has to check
        // the pointer.
        return S_FALSE;
    }
    HRESULT GetClassCode(std::int32_t* code) override
    {
        // Only failure codes take effect, and then the caller's variable stays untouched. A stub
        // built with S_FALSE still delivers its code and returns S_OK.
        if (FAILED(classResult_))
            return classResult_;
        *code = classCode_;
        return S_OK;
    }
    HRESULT GetGeometryType(std::int32_t* type) override
    {
        *type = 1;
        return S_OK;
    }
    HRESULT GetAttribute(std::int32_t, IGeoAttribute** attribute) override
    {
        *attribute = nullptr;
        return E_FAIL;
    }
    HRESULT EnumAttributes(IEnumGeoAttributes** enumerator) override
    {
        *enumerator = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT EnumRelations(IEnumGeoObjectRelations** relations) override
    {
        *relations = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetProperty(std::int32_t, Variant*) override { return E_INVALIDARG; }
    HRESULT GetDataSet(IGeoDataSet** dataset) override
    {
        *dataset = nullptr;
        return S_FALSE;
    }
    HRESULT GetMetricsBlob(SAFEARRAY** blob) override
    {
        *blob = nullptr;
        return S_FALSE;
    }
    HRESULT GetGeometryDescription(SAFEARRAY** description) override
    {
        *description = nullptr;
        return S_FALSE;
    }
    HRESULT GetScreenMetrics(IGeoProjection*, const GeoRect*, TMapMetrics*) override { return E_NOTIMPL; }

private:
    std::int32_t classCode_;
    HRESULT classResult_;
};

// A database that holds nothing; counts its deletion.
class StubGeoDatabase : public ComObject<StubGeoDatabase, IGeoDatabase> {
public:
    // The counter belongs to the test and must outlive the database, because the destructor writes
    // to it. Null means that nothing is counted.
    explicit StubGeoDatabase(int* deletions = nullptr) : deletions_(deletions) {}
    ~StubGeoDatabase() override
    {
        if (deletions_)
            ++*deletions_;
    }
    // Accepts whatever path it is given and does not look at it.
    HRESULT Open(const char16_t*) override { return S_OK; }
    HRESULT GetTopic(GUID* topic) override
    {
        *topic = GUID{};
        return S_OK;
    }
    HRESULT OpenDataSet(const GUID&, IGeoDataSet** dataset) override
    {
        *dataset = nullptr;
        return E_INVALIDARG;
    }
    HRESULT GetDataSetInfo(const GUID&, SAFEARRAY** info) override
    {
        *info = nullptr;
        return E_INVALIDARG;
    }
    HRESULT GetObject(const GUID&, IGeoObject** object) override
    {
        *object = nullptr;
        return E_INVALIDARG;
    }
    HRESULT SelectDataSets(const GeoCover*, std::uint32_t, std::uint32_t, IGeoDataSetIterator** it) override
    {
        *it = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateQuery(IGeoDatabaseQuery** query) override
    {
        *query = nullptr;
        return E_NOTIMPL;
    }
    HRESULT EnumDataSets(IGeoDataSetIterator** it) override
    {
        *it = nullptr;
        return E_NOTIMPL;
    }
    HRESULT EnumDataSetVersions(IGeoDataSetIterator** it) override
    {
        *it = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetName(std::u16string* name) override
    {
        *name = u"Stub";
        return S_OK;
    }

private:
    int* deletions_;
};
