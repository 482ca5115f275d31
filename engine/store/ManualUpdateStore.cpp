// The manual-update file: a magic word, a format number, the serial counter and the records; from format 2
// on, the relations between updates follow.
#include "engine/store/ManualUpdateStore.h"

#include "engine/IManualUpdate.h"
#include "engine/core/CellData.h"
#include "engine/store/ObjectId.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace ce {

namespace {

constexpr quint32 kMagic = 0x43564D55; // "CVMU"
// ReplaceLocked writes this number every time, so a file read as format 1 becomes format 2 at its
// next successful write.
constexpr quint32 kFormat = 2;
constexpr quint32 kFormatWithoutRelations = 1;
// A file claiming more records than this is damaged, not large.
constexpr quint32 kMaxRecords = 1000000;

// Writes the identifier's 16 bytes as they lie in memory, with no length before them, so ReadGuid
// must take back the same fixed size.
void WriteGuid(QDataStream& out, const GUID& id)
{
    out.writeRawData(reinterpret_cast<const char*>(&id), sizeof(GUID));
}

// A short read gives fewer bytes than asked for, or -1, so the comparison turns a cut-off file
// into false.
bool ReadGuid(QDataStream& in, GUID* id)
{
    return in.readRawData(reinterpret_cast<char*>(id), sizeof(GUID)) == sizeof(GUID);
}

// The QByteArray carries its own length, which lets the attributes and metrics of a record follow
// each other without a separator.
void WriteBytes(QDataStream& out, const Bytes& b)
{
    out << QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Reports no failure itself. A broken length or missing data shows in the stream's status, which
// LoadLocked checks after both blobs of a record.
Bytes ReadBytes(QDataStream& in)
{
    QByteArray a;
    in >> a;
    return Bytes(a.begin(), a.end());
}

std::mutex& RegistryLock()
{
    static std::mutex m;
    return m;
}

// Holds weak pointers so that the registry does not keep a store alive. Every access needs
// RegistryLock held.
std::map<QString, std::weak_ptr<ManualUpdateStore>>& Registry()
{
    static std::map<QString, std::weak_ptr<ManualUpdateStore>> r;
    return r;
}

} // namespace

// The registry lock stays held while a new store loads its file, so two callers cannot each build
// a store for one folder and then overwrite each other's updates.
std::shared_ptr<ManualUpdateStore> ManualUpdateStore::ForFolder(const QString& folder)
{
    // A relative and an absolute spelling of the same folder give one key, and the store also uses
    // that key as its folder.
    const QString key = QFileInfo(folder).absoluteFilePath();
    std::lock_guard lock(RegistryLock());
    // A folder asked for the first time gets an empty weak pointer here. Its lock() gives null,
    // just as for a store that has since been released, so both cases go on to create one.
    if (auto existing = Registry()[key].lock())
        return existing;
    auto store = std::make_shared<ManualUpdateStore>(key);
    Registry()[key] = store;
    return store;
}

ManualUpdateStore::ManualUpdateStore(QString folder) : folder_(std::move(folder))
{
    std::lock_guard lock(mutex_);
    LoadLocked();
}

// Expects mutex_ held. Everything is read into locals and reaches the members only at the end, so
// a file that fails halfway leaves no partial list behind.
void ManualUpdateStore::LoadLocked()
{
    const QString path = QDir(folder_).filePath(QString::fromLatin1(kFileName));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDataStream in(&file);
    // The stream version is pinned so the encoding does not change with the Qt release. It must
    // equal the one set in ReplaceLocked.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, format = 0, serial = 0, count = 0;
    in >> magic >> format >> serial >> count;
    std::vector<ManualUpdateRecord> records;
    bool ok = in.status() == QDataStream::Ok && magic == kMagic &&
              (format == kFormat || format == kFormatWithoutRelations) && count <= kMaxRecords;
    for (quint32 i = 0; ok && i < count; ++i) {
        ManualUpdateRecord r;
        qint32 operation = 0, objl = 0, edition = 0, cellUpdate = 0;
        ok = ReadGuid(in, &r.updateId) && ReadGuid(in, &r.objectId);
        in >> operation >> objl >> edition >> cellUpdate;
        r.operation = operation;
        r.objl = objl;
        r.edition = edition;
        r.cellUpdate = cellUpdate;
        r.attributes = ReadBytes(in);
        r.metrics = ReadBytes(in);
        // The stream status covers the numbers and both blobs, and the leading ok keeps a failed
        // identifier from being forgotten. One operation out of range rejects the whole file, not
        // just that record.
        ok = ok && in.status() == QDataStream::Ok && operation >= kUpdateAdd && operation <= kUpdateShow;
        if (ok)
            records.push_back(std::move(r));
    }
    std::vector<ManualUpdateRelation> relations;
    // A format 1 file ends after its records, so trying to read a relation count there would make
    // a good file look damaged.
    if (ok && format == kFormat) {
        quint32 relationCount = 0;
        in >> relationCount;
        ok = in.status() == QDataStream::Ok && relationCount <= kMaxRecords;
        for (quint32 i = 0; ok && i < relationCount; ++i) {
            ManualUpdateRelation rel;
            ok = ReadGuid(in, &rel.parentUpdate) && ReadGuid(in, &rel.childUpdate);
            if (ok)
                relations.push_back(rel);
        }
    }
    // Closed before the rename below, because Windows does not rename a file that is still open.
    file.close();
    if (!ok) {
        // Kept for inspection under a name of its own; the chart shows no updates rather than half of them.
        QString aside = path + QStringLiteral(".bad");
        // Tries .bad, then .bad1, .bad2 and so on until a name is free, so an earlier damaged file
        // is not replaced.
        for (int n = 1; QFile::exists(aside); ++n)
            aside = path + QStringLiteral(".bad") + QString::number(n);
        if (QFile::rename(path, aside)) {
            setAside_ = aside;
        } else {
            // Writing now would overwrite the operator's updates.
            setAside_ = path;
            // Nothing sets this back to true, so Append, Remove and RemoveCell cannot write for
            // the rest of this store's life.
            writable_ = false;
        }
        return;
    }
    records_ = std::move(records);
    relations_ = std::move(relations);
    serial_ = serial;
}

// Expects mutex_ held. The file is written first and the members change only after the commit, so
// on failure memory and disk both keep the previous updates.
bool ManualUpdateStore::ReplaceLocked(std::vector<ManualUpdateRecord> records,
                                      std::vector<ManualUpdateRelation> relations)
{
    if (!writable_)
        return false;
    QDir().mkpath(folder_);
    // QSaveFile writes to a temporary file and replaces the real one at commit(). Leaving without
    // a commit keeps the old file whole.
    QSaveFile file(QDir(folder_).filePath(QString::fromLatin1(kFileName)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    // The serial counter reaches the disk only here, so numbers handed out by NextSerial are saved
    // with the next change to the updates.
    out << kMagic << kFormat << quint32(serial_) << quint32(records.size());
    for (const ManualUpdateRecord& r : records) {
        WriteGuid(out, r.updateId);
        WriteGuid(out, r.objectId);
        out << qint32(r.operation) << qint32(r.objl) << qint32(r.edition) << qint32(r.cellUpdate);
        WriteBytes(out, r.attributes);
        WriteBytes(out, r.metrics);
    }
    out << quint32(relations.size());
    for (const ManualUpdateRelation& rel : relations) {
        WriteGuid(out, rel.parentUpdate);
        WriteGuid(out, rel.childUpdate);
    }
    if (out.status() != QDataStream::Ok || !file.commit())
        return false;
    records_ = std::move(records);
    relations_ = std::move(relations);
    return true;
}

// Returns copies made under the lock, so the caller can walk them while other threads change the
// store.
std::vector<ManualUpdateRecord> ManualUpdateStore::Records(const std::string& cell) const
{
    std::lock_guard lock(mutex_);
    if (cell.empty())
        return records_;
    std::vector<ManualUpdateRecord> out;
    // An update belongs to the cell named in the identifier of the object it changes, not in its
    // own.
    for (const ManualUpdateRecord& r : records_)
        if (CellNameOf(r.objectId) == cell)
            out.push_back(r);
    return out;
}

std::vector<ManualUpdateRelation> ManualUpdateStore::Relations(const std::string& cell) const
{
    std::lock_guard lock(mutex_);
    std::vector<ManualUpdateRelation> out;
    for (const ManualUpdateRelation& rel : relations_)
        if (cell.empty() || CellNameOf(rel.childUpdate) == cell)
            out.push_back(rel);
    return out;
}

QString ManualUpdateStore::TakeSetAside()
{
    std::lock_guard lock(mutex_);
    // The path is handed over and cleared in one step, so a second call returns an empty string.
    return std::exchange(setAside_, QString());
}

bool ManualUpdateStore::HasUpdate(const GUID& updateId) const
{
    std::lock_guard lock(mutex_);
    return std::any_of(records_.begin(), records_.end(),
                       [&](const ManualUpdateRecord& r) { return r.updateId == updateId; });
}

std::optional<Bytes> ManualUpdateStore::LatestMetrics(const GUID& objectId) const
{
    std::lock_guard lock(mutex_);
    // Walks from the newest record back and passes over those without geometry. After an add, a
    // move and an attribute change, the move's metrics are returned.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (it->objectId == objectId && !it->metrics.empty())
            return it->metrics;
    return std::nullopt;
}

std::vector<std::string> ManualUpdateStore::Cells() const
{
    std::lock_guard lock(mutex_);
    std::set<std::string> cells;
    for (const ManualUpdateRecord& r : records_)
        cells.insert(CellNameOf(r.objectId));
    return {cells.begin(), cells.end()};
}

// Works on copies of both lists, so a failed write leaves the current ones untouched.
bool ManualUpdateStore::Append(const std::vector<ManualUpdateRecord>& records,
                               const std::vector<ManualUpdateRelation>& relations)
{
    {
        std::lock_guard lock(mutex_);
        std::vector<ManualUpdateRecord> next = records_;
        next.insert(next.end(), records.begin(), records.end());
        std::vector<ManualUpdateRelation> nextRelations = relations_;
        nextRelations.insert(nextRelations.end(), relations.begin(), relations.end());
        if (!ReplaceLocked(std::move(next), std::move(nextRelations)))
            return false;
    }
    // Called after the block above has released mutex_. DropCachedCells locks it again, and a
    // std::mutex locked twice by one thread deadlocks.
    DropCachedCells();
    return true;
}

bool ManualUpdateStore::Remove(const GUID& updateId)
{
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(records_.begin(), records_.end(),
                                     [&](const ManualUpdateRecord& r) { return r.updateId == updateId; });
        if (it == records_.end())
            return false;
        // Taking back an added object takes back what was later done to it; taking back an update takes
        // back the updates of the parts related to it.
        std::set<GUID> gone{updateId};
        // Repeats until a pass adds nothing, since a newly found update can draw in a record
        // already passed. If B is a part related to A, and C later changes the object B added,
        // removing A takes B through the relation and C through its object.
        for (bool grew = true; grew;) {
            grew = false;
            for (const ManualUpdateRecord& r : records_) {
                if (gone.count(r.updateId))
                    continue;
                // An added object has the same identifier as its update, so a record naming a
                // removed update as its object is a later change to that added object.
                const bool laterOfAdded = r.objectId != r.updateId && gone.count(r.objectId);
                const bool partOfGone =
                    std::any_of(relations_.begin(), relations_.end(), [&](const ManualUpdateRelation& rel) {
                        return rel.childUpdate == r.updateId && gone.count(rel.parentUpdate);
                    });
                if (laterOfAdded || partOfGone) {
                    gone.insert(r.updateId);
                    grew = true;
                }
            }
        }
        std::vector<ManualUpdateRecord> next;
        for (const ManualUpdateRecord& r : records_)
            if (!gone.count(r.updateId))
                next.push_back(r);
        std::vector<ManualUpdateRelation> nextRelations;
        // A relation goes when either end goes, so none is left pointing at a removed update.
        for (const ManualUpdateRelation& rel : relations_)
            if (!gone.count(rel.parentUpdate) && !gone.count(rel.childUpdate))
                nextRelations.push_back(rel);
        if (!ReplaceLocked(std::move(next), std::move(nextRelations)))
            return false;
    }
    DropCachedCells();
    return true;
}

int ManualUpdateStore::RemoveCell(const std::string& cell)
{
    int removed = 0;
    {
        std::lock_guard lock(mutex_);
        std::vector<ManualUpdateRecord> next;
        for (const ManualUpdateRecord& r : records_) {
            if (CellNameOf(r.objectId) == cell)
                ++removed;
            else
                next.push_back(r);
        }
        // Nothing matched, so the file is not rewritten and the cached cells stay.
        if (removed == 0)
            return 0;
        std::vector<ManualUpdateRelation> nextRelations;
        for (const ManualUpdateRelation& rel : relations_)
            if (CellNameOf(rel.childUpdate) != cell)
                nextRelations.push_back(rel);
        if (!ReplaceLocked(std::move(next), std::move(nextRelations)))
            return -1;
    }
    DropCachedCells();
    return removed;
}

std::uint32_t ManualUpdateStore::NextSerial()
{
    std::lock_guard lock(mutex_);
    // Increments before returning, so a store without a file hands out 1 first.
    return ++serial_;
}

// Only a weak pointer is kept, so watching does not prolong the cache's life.
void ManualUpdateStore::Watch(const std::shared_ptr<CellCache>& cache)
{
    std::lock_guard lock(mutex_);
    caches_.push_back(cache);
}

// Must be called without mutex_ held. The strong pointers are gathered under the lock and cleared
// after it is released, so Clear() does not run while the store is locked.
void ManualUpdateStore::DropCachedCells()
{
    std::vector<std::shared_ptr<CellCache>> caches;
    {
        std::lock_guard lock(mutex_);
        for (const auto& weak : caches_)
            if (auto c = weak.lock())
                caches.push_back(std::move(c));
        // Entries whose cache has gone are dropped here, which keeps the list from growing as
        // caches come and go.
        caches_.erase(
            std::remove_if(caches_.begin(), caches_.end(), [](const auto& w) { return w.expired(); }),
            caches_.end());
    }
    for (const auto& c : caches)
        c->Clear();
}

} // namespace ce
