// The operator's manual updates of one chart database, kept in a file of their own beside the chart data
// ("manual-updates.dat" in the database folder), so that the imported cells stay as they came and a
// re-import of a cell leaves the updates in place. One store per folder serves every open database object.
#pragma once

#include "engine/store/MetricsBlob.h"
#include "platform/com/Guid.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ce {

class CellCache;

struct ManualUpdateRecord {
    GUID updateId;              // the update's own identifier (an added object is known by it)
    GUID objectId;              // the object updated; for an added object the update's identifier
    std::int32_t operation = 0; // kUpdateAdd .. kUpdateShow
    std::int32_t objl = 0;      // class of the object
    Bytes attributes;           // attribute list: the object's values and the update's 45001-45004
    Bytes metrics;              // geometry of an added or moved object, else empty
    std::int32_t edition = 0;   // edition and update of the cell the update was made on
    std::int32_t cellUpdate = 0;
};

// A part of a complex object made or changed by manual updates: the update of the part (child) relates to
// the update of the object it belongs to (parent). Taken back with either update.
struct ManualUpdateRelation {
    GUID parentUpdate;
    GUID childUpdate;
};

class ManualUpdateStore {
public:
    static constexpr const char* kFileName = "manual-updates.dat";

    // The store of a database folder, shared while anyone holds it. A missing or damaged file gives an empty
    // store (a damaged one is kept aside as "manual-updates.dat.bad", or ".bad1" and on when that is taken).
    static std::shared_ptr<ManualUpdateStore> ForFolder(const QString& folder);

    // Updates of a cell in the order they were made; all cells when `cell` is empty.
    std::vector<ManualUpdateRecord> Records(const std::string& cell = std::string()) const;
    // The geometry the latest update of an object gave it (an added or moved object), else nothing.
    std::optional<Bytes> LatestMetrics(const GUID& objectId) const;
    // Cells holding updates, sorted.
    std::vector<std::string> Cells() const;
    // Relations of the updates of a cell; all cells when `cell` is empty.
    std::vector<ManualUpdateRelation> Relations(const std::string& cell = std::string()) const;
    // Where a damaged file was set aside at loading, once; empty when none. When it could not be moved it
    // is named itself and the store writes nothing, so it is not overwritten.
    QString TakeSetAside();
    // Whether an update of that identifier is kept.
    bool HasUpdate(const GUID& updateId) const;
    // Appends records (and relations between updates) and writes the file; false (nothing kept) when the
    // file cannot be written.
    bool Append(const std::vector<ManualUpdateRecord>& records,
                const std::vector<ManualUpdateRelation>& relations = {});
    // Removes one update with its relations, the updates of the parts related to it and, for an added object,
    // the later updates of that object; false when unknown or the file cannot be written.
    bool Remove(const GUID& updateId);
    // Removes every update of a cell; the number removed, -1 when the file cannot be written.
    int RemoveCell(const std::string& cell);
    // The next serial number for update identifiers.
    std::uint32_t NextSerial();
    // Decoded cells of this cache are dropped whenever the updates change.
    void Watch(const std::shared_ptr<CellCache>& cache);

    explicit ManualUpdateStore(QString folder);

private:
    // Writes the file with these updates and, when it is written, takes them as the store's.
    bool ReplaceLocked(std::vector<ManualUpdateRecord> records, std::vector<ManualUpdateRelation> relations);
    void LoadLocked();
    void DropCachedCells();

    const QString folder_;
    mutable std::mutex mutex_;
    std::vector<ManualUpdateRecord> records_;
    std::vector<ManualUpdateRelation> relations_;
    std::uint32_t serial_ = 0;
    QString setAside_;
    bool writable_ = true;
    std::vector<std::weak_ptr<CellCache>> caches_;
};

} // namespace ce
