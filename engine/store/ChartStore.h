// A chart database: one folder holding one SQLite file ("chart.sqlite", WAL) with the datasets, their
// features (attribute lists and metrics blobs), an R*Tree over feature and dataset bounds, relations,
// dataset versions, the object states the updates replaced and supplementary layers.
//
// A ChartStore is shared by all threads: every call takes a connection from a pool (one per concurrent
// caller), so readers never wait for each other nor for a writer, and each read sees the database as it
// was before or after a whole import, never half of one. Writers are serialised.
#pragma once

#include "engine/store/DatasetRecord.h"
#include "engine/store/MetricsBlob.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace ce {

// Dataset property numbers.
enum DatasetProperty : std::int32_t {
    kDatasetPropUpdateNumber = 2,    // VT_UI4
    kDatasetPropKind = 4,            // VT_UI1 ranking kind
    kDatasetPropCoverage = 13,       // VT_ARRAY | VT_I4 coverage polygons
    kDatasetPropStatus = 257,        // VT_I4: bit 0 withdrawn, bit 1 newer edition available
    kDatasetPropState = 258,         // VT_I4 state code
    kDatasetPropLatestUpdate = 260,  // VT_DATE of the latest update
    kDatasetPropMissingUpdate = 261, // VT_I4: -1 up to date, else the first update that is missing
};

// Status word bits (property 257).
enum : std::int32_t {
    kDatasetWithdrawn = 0x1,
    kDatasetNewerEdition = 0x2,
};

struct DatasetRow {
    std::int64_t id = 0;
    GUID key;
    std::string cell;
    DatasetRecordBytes record{};
    std::uint32_t compilationScale = 0;
    std::int32_t usageBand = 0;
    std::int32_t layer = 0;
    std::int32_t edition = 0;
    std::int32_t updateNumber = 0;
    std::string issueDate;       // S-57 text CCYYMMDD
    std::string applicationDate; // S-57 text CCYYMMDD
    std::int32_t agency = 0;
    std::int32_t intendedUsage = 0;
    std::int32_t status = 0;
    std::int32_t state = 0;
    double latestUpdate = 0.0; // OLE date, 0 when unknown
    std::int32_t missingUpdate = -1;
    std::int32_t kind = 0;
    // Coverage polygons as 32-bit words: unused word, polygon count, per polygon the inner ring count,
    // outer point count, points (lon, lat), then per inner ring its point count and points.
    std::vector<std::int32_t> coverage;
    GeoRect bounds;
    std::vector<std::string> files; // stored cell files, base first
};

struct FeatureRow {
    std::int64_t fid = 0;
    GUID guid;
    std::int32_t objl = 0;
    std::int32_t geomKind = 0; // 0 none, 1 point, 2 line, 3 area, 6 point set
    std::int32_t prim = 0;     // S-57 primitive: 1 point, 2 line, 3 area, 255 none
    std::int32_t grup = 0;
    std::int32_t scamin = 0;          // 0 when absent
    std::uint32_t flags = 0;          // object property 0
    std::uint32_t previousUpdate = 0; // object property 5
    std::int32_t recordVersion = 0;
    Bytes attributes; // attribute list
    Bytes metrics;    // metrics blob, empty without geometry
    bool hasBounds = false;
    GeoRect bounds;
};

struct RelationRow {
    GUID parent;
    GUID child;
    std::int32_t kind = 0; // 1 master, 2 slave (parent is the master), 3 peer
};

struct DatasetVersionRow {
    std::string cell;
    std::int32_t updateNumber = 0; // 0 = base edition
    GUID key;
    std::string file;
    std::int32_t edition = 0;
    std::string issueDate;
    double issueOleDate = 0.0;
};

// What an update did to an object: the update instruction of its feature record.
inline constexpr std::int32_t kFeatureInserted = 1;
inline constexpr std::int32_t kFeatureDeleted = 2;
inline constexpr std::int32_t kFeatureModified = 3;

// One change an update made to an object.
struct FeatureVersionRow {
    std::int32_t updateNumber = 0;
    GUID guid;
    std::int32_t operation = 0; // kFeatureInserted, kFeatureDeleted or kFeatureModified
    std::int32_t objl = 0;
};

// An object's state as it stood before an update modified or deleted it.
struct ReplacedFeatureRow {
    std::int32_t updateNumber = 0; // the update that replaced it
    FeatureRow feature;
};

struct FeatureWrite {
    GUID guid;
    std::int32_t objl = 0;
    std::int32_t geomKind = 0;
    std::int32_t prim = 0;
    std::int32_t grup = 0;
    std::int32_t scamin = 0;
    std::uint32_t flags = 0;
    std::uint32_t previousUpdate = 0;
    std::int32_t recordVersion = 0;
    Bytes attributes;
    Bytes metrics;
    bool hasBounds = false;
    GeoRect bounds;
};

// A stored feature as it would be written again.
FeatureWrite WriteOfRow(const FeatureRow& row);

// Everything one import writes for a cell.
// What a cell's parameter record (DSPM) and identification (DSID) say about its units and datums: S-57
// codes, 0 where the cell gives none.
struct DatasetParameters {
    std::int32_t horizontalDatum = 0; // HDAT, HORDAT values
    std::int32_t verticalDatum = 0;   // VDAT, VERDAT values
    std::int32_t soundingDatum = 0;   // SDAT, VERDAT values
    std::int32_t depthUnits = 0;      // DUNI, DUNITS values
    std::int32_t heightUnits = 0;     // HUNI, HUNITS values
    std::int32_t positionUnits = 0;   // PUNI, PUNITS values
    std::string comment;              // DSID COMT
};

struct DatasetWrite {
    DatasetRow dataset; // id ignored
    std::optional<DatasetParameters> parameters;
    std::vector<FeatureWrite> features;
    std::vector<RelationRow> relations;
    std::vector<DatasetVersionRow> versions;
    std::vector<FeatureVersionRow> featureVersions;
    // Replaced states: update number and the object as it stood before that update.
    std::vector<std::pair<std::int32_t, FeatureWrite>> replaced;
};

struct LayerRow {
    std::int32_t type = 0;
    std::string title;
    std::string description;
    std::int32_t state = 0;
};

class ChartStore {
public:
    static constexpr const char* kFileName = "chart.sqlite";
    static constexpr int kSchemaVersion = 3; // 2: dataset parameters kept; 3: replaced object states kept

    // Opens the database in `folder`; with `create` the folder and an empty database are made when
    // missing. Null with *error set when the folder holds no database (or a newer or damaged one).
    static std::unique_ptr<ChartStore> Open(const QString& folder, bool create, std::string* error = nullptr);
    ~ChartStore();
    ChartStore(const ChartStore&) = delete;
    ChartStore& operator=(const ChartStore&) = delete;

    QString Folder() const { return folder_; }
    QString DatabaseFile() const;

    // meta(key, value) texts: "name", "topic", "edition", "format", "queried_by_dataset".
    std::optional<std::string> Meta(const std::string& key) const;
    bool SetMeta(const std::string& key, const std::string& value, std::string* error = nullptr);
    // Refreshes the query planner's statistics after an import; `full` also compacts the file.
    bool Finalize(bool full, std::string* error = nullptr);

    // ---- datasets ----
    std::optional<DatasetRow> DatasetByKey(const GUID& key) const; // current keys only
    std::optional<DatasetRow> DatasetByCell(const std::string& cell) const;
    // Keys of all current datasets, ordered by cell name.
    std::vector<GUID> CurrentDatasetKeys() const;
    // Keys of the stored versions (base edition and each applied update), per cell in ascending update
    // order, cells ordered by name.
    std::vector<GUID> VersionKeys() const;
    std::optional<DatasetVersionRow> VersionByKey(const GUID& versionKey) const;
    std::vector<DatasetVersionRow> VersionsOfCell(const std::string& cell) const;
    // The applied chart updates (versions past the base edition) of every cell, ordered by cell and update.
    std::vector<DatasetVersionRow> AppliedUpdates() const;
    std::vector<FeatureVersionRow> FeatureVersionsOfCell(const std::string& cell) const;
    // The object states the cell's updates replaced, by update then storage order; none for a cell imported
    // before they were kept.
    std::vector<ReplacedFeatureRow> ReplacedFeaturesOfCell(const std::string& cell) const;
    // Current datasets whose bounds meet the rectangle (west may lie east of east: the rectangle crosses
    // 180 degrees) and whose compilation scale lies in [minScale, maxScale].
    std::vector<GUID> DatasetsInRect(const GeoRect& rect, std::uint32_t minScale = 0,
                                     std::uint32_t maxScale = 0xFFFFFFFFu) const;
    // A dataset property of a current or version key: S_OK and the value; E_INVALIDARG for a property
    // number without a value; E_FAIL when there is no such dataset.
    HRESULT DatasetProperty(const GUID& key, std::int32_t n, Variant* value) const;

    // ---- features ----
    std::vector<FeatureRow> FeaturesOfDataset(const GUID& key) const;
    // Calls `visit` for each feature of the dataset in storage order; stops when it returns false. The row
    // lives for the call only (its buffers serve the next row).
    bool ForEachFeatureOfDataset(const GUID& key, const std::function<bool(const FeatureRow&)>& visit) const;
    std::int64_t FeatureCount(const GUID& key) const;
    // Features whose bounds meet the rectangle, each once; optionally only those of one dataset.
    std::vector<FeatureRow> FeaturesInRect(const GeoRect& rect, const GUID* datasetKey = nullptr) const;
    std::optional<FeatureRow> FeatureByGuid(const GUID& guid) const;

    // ---- relations ----
    // Relations in which the object is parent or child.
    std::vector<RelationRow> RelationsOf(const GUID& object) const;
    std::vector<RelationRow> RelationsOfDataset(const GUID& key) const;

    // The stored parameters of a dataset (by its row id); none for a database written before they were kept.
    std::optional<DatasetParameters> ParametersOf(std::int64_t datasetId) const;

    // ---- layers ----
    std::vector<LayerRow> Layers() const;
    // Lists a supplementary layer (replacing the row of its type), or takes it off the list.
    bool PutLayer(const LayerRow& layer, std::string* error = nullptr);
    bool RemoveLayer(std::int32_t type, std::string* error = nullptr);

    // ---- writing ----
    // Replaces the dataset of the cell (features, relations, versions) by `data` in one transaction.
    bool ReplaceDataset(const DatasetWrite& data, std::string* error = nullptr);
    // Removes a cell with everything it owns; true also when it was not there.
    bool RemoveDataset(const std::string& cell, std::string* error = nullptr);

    struct Connection;

private:
    explicit ChartStore(QString folder);
    class Lease;
    std::unique_ptr<Connection> OpenConnection(std::string* error) const;
    // Why a failed read of the database comes from it being read-only; nothing when it is writable.
    std::optional<std::string> ReadOnlyReason(Connection& c) const;
    Lease Acquire() const;
    void Release(std::unique_ptr<Connection> c) const;
    // Steps a statement bound by `bind`, handing each row to `each` until it returns false; false when the
    // statement cannot run or fails on the way.
    template <class Bind, class Each> bool ForEachRow(std::string_view sql, Bind bind, Each each) const;
    // The first row of a statement bound by `bind`, read by `read`; nothing when there is none.
    template <class Bind, class Read> auto FirstRow(std::string_view sql, Bind bind, Read read) const;
    // Every row of a statement bound by `bind`, read by `read`, in order.
    template <class Bind, class Read> auto Rows(std::string_view sql, Bind bind, Read read) const;
    // Runs `write` on a connection under the write lock; false when none opens or `write` fails.
    template <class Write> bool WithWriter(std::string* error, Write write);

    QString folder_;
    mutable std::mutex poolMutex_;
    mutable std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex writeMutex_;
};

// Splits a rectangle that crosses 180 degrees (west > east) into its two parts.
std::vector<GeoRect> SplitAtAntimeridian(const GeoRect& rect);

} // namespace ce
