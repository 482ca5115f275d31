// The picture record: databases and datasets a picture drew, where they show, their displayed safety contour.
#pragma once

#include "engine/IGeoInfo.h"
#include "engine/IGeoInfoOverlap.h"
#include "engine/IGeoInfoRecorder.h"
#include "platform/com/ComObject.h"

#include <QRegion>

#include <mutex>
#include <vector>

namespace present {

// Answers views' questions about a picture from what was recorded while it was drawn. Recorders
// and readers may call from different threads, since the calls share one mutex. Entries accumulate
// until Clear, which has to come between pictures if they are not to mix.
class GeoInfo final : public ComObject<GeoInfo, IGeoInfo, IGeoInfoOverlap, IGeoInfoRecorder> {
public:
    GeoInfo() = default;

    HRESULT Clear() override;
    HRESULT GetDatabaseCount(std::int32_t* count) override;
    HRESULT GetDatabases(IUnknown** databases, std::int32_t capacity, std::int32_t* count) override;
    HRESULT GetDataSetCount(IUnknown* database, std::int32_t* count) override;
    HRESULT GetDataSetIds(IUnknown* database, GUID* ids, std::int32_t capacity, std::int32_t* count) override;
    HRESULT GetDataSetAt(IUnknown* database, std::int32_t x, std::int32_t y, GUID* id) override;
    HRESULT GetShownOutline(IUnknown* database, const GUID& id, QRegion* region) override;
    HRESULT GetValue(IUnknown* database, const GUID& id, std::int32_t n, Variant* value) override;

    HRESULT GetOverlap(std::int32_t* overlapping) override;

    HRESULT RecordDrawn(IUnknown* database, const GUID& dataset, const QRegion& area) override;
    HRESULT RecordCoverage(IUnknown* database, const GUID& dataset, const QRegion& coverage) override;
    HRESULT RecordSafetyContour(IUnknown* database, const GUID& dataset, double depth) override;
    HRESULT RecordOverlap() override;

private:
    // One dataset's record; regions grow by union, while a later safety contour replaces the
    // earlier one.
    struct Dataset {
        GUID id;
        QRegion drawn;
        QRegion coverage;
        bool hasCoverage = false;
        // Set by RecordDrawn and RecordCoverage, but not by RecordSafetyContour.
        bool drawnAtAll = false;
        double safetyContour = 0.0;
        bool hasSafetyContour = false;
        // Recorded coverage replaces the drawn area entirely, even when that coverage is empty.
        const QRegion& Outline() const { return hasCoverage ? coverage : drawn; }
    };
    struct Database {
        // Compared as a plain address, so callers must pass the same interface pointer each time.
        IUnknown* key = nullptr;
        RefPtr<IUnknown> reference;
        std::vector<Dataset> datasets;
    };

    Database* FindDatabase(IUnknown* database);
    Dataset* FindDataset(IUnknown* database, const GUID& id);
    // The reference returned is valid only until the next entry is made, as the vectors may move.
    Dataset& Entry(IUnknown* database, const GUID& id);
    // Runs `change` on the dataset's entry (made when new) under the lock.
    template <class Change> HRESULT ChangeEntry(IUnknown* database, const GUID& dataset, Change change);

    std::mutex lock_;
    std::vector<Database> databases_;
    // Overlap reported directly, besides what GetOverlap works out from coverages.
    bool overlapRecorded_ = false;
};

} // namespace present
