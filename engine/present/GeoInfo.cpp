// The picture record, filled by the drawer and the presentation library, read by the views.
#include "engine/present/GeoInfo.h"

#include <algorithm>
#include <cfloat>

namespace present {

// Keeps, under one lock, which datasets of which databases a picture drew. The Record calls go
// through ChangeEntry and Entry, which make missing entries, while the getters use the Find
// helpers, which make none. The helpers do not lock: their callers hold lock_, and the pointers
// they return hold good only until it is released or the vectors grow. Clear empties the record
// and the overlap flag together.
GeoInfo::Database* GeoInfo::FindDatabase(IUnknown* database)
{
    for (Database& db : databases_)
        if (db.key == database)
            return &db;
    return nullptr;
}

GeoInfo::Dataset* GeoInfo::FindDataset(IUnknown* database, const GUID& id)
{
    Database* db = FindDatabase(database);
    if (!db)
        return nullptr;
    for (Dataset& ds : db->datasets)
        if (ds.id == id)
            return &ds;
    return nullptr;
}

// A null database gets an entry too: its datasets can be found through a null key, but the
// database count and list leave it out.
GeoInfo::Dataset& GeoInfo::Entry(IUnknown* database, const GUID& id)
{
    Database* db = FindDatabase(database);
    if (!db) {
        // The reference keeps the database alive while it is recorded, so its address, which is
        // the search key, cannot come to mean another object.
        databases_.push_back({database, RefPtr<IUnknown>(database), {}});
        db = &databases_.back();
    }
    for (Dataset& ds : db->datasets)
        if (ds.id == id)
            return ds;
    db->datasets.push_back({});
    db->datasets.back().id = id;
    return db->datasets.back();
}

HRESULT GeoInfo::Clear()
{
    // Declared outside the locked block so that the old entries die after the unlock: a last
    // release may run foreign code, which could call back into this record, and lock_ is not
    // recursive.
    std::vector<Database> old;
    {
        std::lock_guard lock(lock_);
        old.swap(databases_);
        overlapRecorded_ = false;
    }
    return S_OK; // references go outside the lock
}

HRESULT GeoInfo::GetDatabaseCount(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    std::lock_guard lock(lock_);
    *count = static_cast<std::int32_t>(std::count_if(databases_.begin(), databases_.end(),
                                                     [](const Database& db) { return db.key != nullptr; }));
    return S_OK;
}

HRESULT GeoInfo::GetDatabases(IUnknown** databases, std::int32_t capacity, std::int32_t* count)
{
    if (!count || (!databases && capacity > 0))
        return E_POINTER;
    std::lock_guard lock(lock_);
    std::int32_t written = 0;
    for (const Database& db : databases_) {
        if (!db.key)
            continue;
        if (written >= capacity)
            break;
        // The caller owns one reference for each pointer written. The count returned is the number
        // written, not the number recorded.
        db.key->AddRef();
        databases[written++] = db.key;
    }
    *count = written;
    return S_OK;
}

HRESULT GeoInfo::GetDataSetCount(IUnknown* database, std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    std::lock_guard lock(lock_);
    const Database* db = FindDatabase(database);
    *count = 0;
    if (db)
        *count = static_cast<std::int32_t>(std::count_if(db->datasets.begin(), db->datasets.end(),
                                                         [](const Dataset& ds) { return ds.drawnAtAll; }));
    return S_OK;
}

HRESULT GeoInfo::GetDataSetIds(IUnknown* database, GUID* ids, std::int32_t capacity, std::int32_t* count)
{
    if (!count || (!ids && capacity > 0))
        return E_POINTER;
    std::lock_guard lock(lock_);
    std::int32_t written = 0;
    // Datasets that only had a safety contour recorded are not listed, though GetValue answers for
    // them.
    if (const Database* db = FindDatabase(database))
        for (const Dataset& ds : db->datasets)
            if (ds.drawnAtAll && written < capacity)
                ids[written++] = ds.id;
    *count = written;
    return S_OK;
}

HRESULT GeoInfo::GetDataSetAt(IUnknown* database, std::int32_t x, std::int32_t y, GUID* id)
{
    if (!id)
        return E_POINTER;
    std::lock_guard lock(lock_);
    *id = GUID{};
    const Database* db = FindDatabase(database);
    if (!db)
        return S_FALSE;
    // Searches backwards, so the dataset entered last wins where outlines overlap. With A entered
    // before B, a shared point gives B, even if A is recorded again later, because Entry reuses
    // A's old position.
    for (auto it = db->datasets.rbegin(); it != db->datasets.rend(); ++it) {
        if (it->drawnAtAll && it->Outline().contains(QPoint(x, y))) {
            *id = it->id;
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT GeoInfo::GetShownOutline(IUnknown* database, const GUID& id, QRegion* region)
{
    if (!region)
        return E_POINTER;
    std::lock_guard lock(lock_);
    const Dataset* ds = FindDataset(database, id);
    if (!ds || !ds->drawnAtAll) {
        *region = QRegion();
        return S_FALSE;
    }
    *region = ds->Outline();
    return S_OK;
}

HRESULT GeoInfo::GetValue(IUnknown* database, const GUID& id, std::int32_t n, Variant* value)
{
    if (!value)
        return E_POINTER;
    if (n != kGeoInfoSafetyContour)
        return E_INVALIDARG;
    std::lock_guard lock(lock_);
    const Dataset* ds = FindDataset(database, id);
    *value = Variant::R8(ds && ds->hasSafetyContour ? ds->safetyContour : DBL_MAX);
    // DBL_MAX stands for no contour; the result tells the cases apart: S_OK when the dataset is
    // recorded without one, S_FALSE when it is not recorded at all.
    return ds ? S_OK : S_FALSE;
}

HRESULT GeoInfo::GetOverlap(std::int32_t* overlapping)
{
    if (!overlapping)
        return E_POINTER;
    std::lock_guard lock(lock_);
    // An overlap reported through RecordOverlap settles the answer, and both inner loops are then
    // skipped.
    bool overlap = overlapRecorded_;
    for (const Database& db : databases_) {
        for (std::size_t i = 0; i < db.datasets.size() && !overlap; ++i) {
            if (!db.datasets[i].hasCoverage)
                continue;
            // Each pair is tested once, and only within one database: three datasets give 0-1, 0-2
            // and 1-2. Datasets without recorded coverage take no part, whatever they drew.
            for (std::size_t j = i + 1; j < db.datasets.size() && !overlap; ++j)
                overlap =
                    db.datasets[j].hasCoverage && db.datasets[i].coverage.intersects(db.datasets[j].coverage);
        }
    }
    *overlapping = overlap ? 1 : 0;
    return S_OK;
}

template <class Change> HRESULT GeoInfo::ChangeEntry(IUnknown* database, const GUID& dataset, Change change)
{
    // Making an entry can throw, for example when memory runs out; the exception becomes a result
    // code here instead of leaving the interface call.
    try {
        std::lock_guard lock(lock_);
        change(Entry(database, dataset));
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoInfo::RecordDrawn(IUnknown* database, const GUID& dataset, const QRegion& area)
{
    return ChangeEntry(database, dataset, [&](Dataset& ds) {
        // Set even when the area is empty, so the dataset is still listed.
        ds.drawnAtAll = true;
        ds.drawn = ds.drawn.united(area);
    });
}

HRESULT GeoInfo::RecordCoverage(IUnknown* database, const GUID& dataset, const QRegion& coverage)
{
    return ChangeEntry(database, dataset, [&](Dataset& ds) {
        ds.drawnAtAll = true;
        ds.hasCoverage = true;
        ds.coverage = ds.coverage.united(coverage);
    });
}

HRESULT GeoInfo::RecordSafetyContour(IUnknown* database, const GUID& dataset, double depth)
{
    return ChangeEntry(database, dataset, [&](Dataset& ds) {
        ds.safetyContour = depth;
        ds.hasSafetyContour = true;
    });
}

HRESULT GeoInfo::RecordOverlap()
{
    std::lock_guard lock(lock_);
    overlapRecorded_ = true;
    return S_OK;
}

} // namespace present
