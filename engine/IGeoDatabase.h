// A chart database: datasets (cells) with their information records, chart objects by identifier, and the
// queries that select objects for drawing and searching.
//
// Keys and identifiers are 16 bytes (layouts in store/ObjectId.h): a dataset key is 8 zero bytes followed by
// the cell name; a version key carries the update number in its first word; an object identifier holds the
// object's own 8 bytes followed by its cell name. A database is safe for concurrent readers on any thread.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Guid.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <string>

struct GeoCover;
struct IGeoDatabaseQuery;
struct IGeoDataSet;
struct IGeoDataSetIterator;
struct IGeoObject;

// Scale ranges of SelectDataSets: every compilation scale, and the range the views use for "charts here".
constexpr std::uint32_t kAnyScale = 0xFFFFFFFFu;
constexpr std::uint32_t kChartScaleLimit = 100000000u;

struct IGeoDatabase : IUnknown {
    static constexpr const IID& iid = IID_IGeoDatabase;

    // Opens the installed database of that name; null or empty opens the default installed database. S_OK
    // when it exists; a failure (E_INVALIDARG unknown name, E_FAIL unreadable) leaves the object closed.
    // Opening an open object again reloads it, so changes written meanwhile (imports, updates) become
    // visible.
    virtual HRESULT Open(const char16_t* name) = 0;
    // The topic of the database's data (the chart topic for chart databases). S_OK; E_UNEXPECTED when closed.
    virtual HRESULT GetTopic(GUID* topic) = 0;
    // The dataset of a current or version key, with one reference. E_INVALIDARG when the database has no such
    // dataset (*dataset null).
    virtual HRESULT OpenDataSet(const GUID& key, IGeoDataSet** dataset) = 0;
    // The dataset information record (layout in store/DatasetRecord.h) as a new VT_UI1 vector of at least 576
    // bytes, which the caller destroys. A failure (E_INVALIDARG) means no such dataset (*info null).
    virtual HRESULT GetDataSetInfo(const GUID& key, SAFEARRAY** info) = 0;
    // The object with that identifier, with one reference. S_OK only when the object exists in this database
    // (views ask each database in turn); E_INVALIDARG otherwise (*object null).
    virtual HRESULT GetObject(const GUID& id, IGeoObject** object) = 0;
    // An iterator over the current datasets whose coverage meets the cover and whose compilation scale lies
    // in minScale .. maxScale (kAnyScale = no upper limit). An empty selection is S_OK with an iterator that
    // gives nothing.
    virtual HRESULT SelectDataSets(const GeoCover* cover, std::uint32_t minScale, std::uint32_t maxScale,
                                   IGeoDataSetIterator** iterator) = 0;
    // A new query bound to this database (one reference); a query is used by one thread at a time.
    virtual HRESULT CreateQuery(IGeoDatabaseQuery** query) = 0;
    // An iterator over the keys of all current datasets, each cell once. It answers IGeoProperties
    // (kDataSetIteratorLayer selects one layer).
    virtual HRESULT EnumDataSets(IGeoDataSetIterator** iterator) = 0;
    // An iterator over the current key and the stored version keys of every updated cell: the keys of one
    // cell come together, versions in ascending update order.
    virtual HRESULT EnumDataSetVersions(IGeoDataSetIterator** iterator) = 0;
    // The database name as opened (the default database's own name when opened without one).
    virtual HRESULT GetName(std::u16string* name) = 0;
};
