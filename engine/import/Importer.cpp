// Import of S-57 cells into a chart database.
#include "engine/import/Importer.h"
#include "engine/tide/TideLayer.h"

#include "engine/import/S57Dictionary.h"
#include "engine/import/S57FileScan.h"
#include "engine/import/S57Reader.h"
#include "engine/import/S58UpdateChecks.h"
#include "engine/import/UpdateAnnouncement.h"
#include "engine/store/CellFiles.h"
#include "engine/store/ObjectId.h"
#include "platform/win/PrivateFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

namespace ce {

namespace {

// Turns an S-57 base cell and its numbered updates into one dataset in the chart store plus a
// folder of the files it came from. A file or folder becomes a list of files to import; for each,
// the consecutive updates are gathered, scanned, copied to a staging folder and read, falling back
// to the last update the reader accepts. The dataset, its history and the states that updates
// replaced are then built in memory. Nothing stored changes until the optional review has agreed;
// then the database is written first and the staged folder renamed into place second. One
// process-wide lock covers each cell's import.
constexpr std::int32_t kCoverageClass = 302; // M_COVR
constexpr std::int32_t kScaminAttribute = 133;
// Update instructions (RUIN) of a feature record.
constexpr std::int32_t kInstructionDelete = 2;
constexpr std::int32_t kInstructionModify = 3;

// Imports change files of the database folder: one at a time in the process.
std::mutex& ImportMutex()
{
    // A function-local static is built on first use, and C++ makes that initialisation
    // thread-safe. The lock holds within this process only.
    static std::mutex m;
    return m;
}

// Extension number of a cell file ("000" -> 0), -1 when the extension is not three digits.
int ExtensionNumber(const QString& path)
{
    // The length test rejects "1" or "0001". The digit tests at the return are needed as well,
    // because toInt also accepts a sign: "+12" has three characters and converts to 12, yet must
    // give -1.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.size() != 3)
        return -1;
    bool ok = false;
    const int n = suffix.toInt(&ok);
    return ok && suffix[0].isDigit() && suffix[1].isDigit() && suffix[2].isDigit() ? n : -1;
}

QString CellFileName(const std::string& cell, int n)
{
    // The number is padded to three digits, so cell "AB5CDEFG" with n = 7 gives "AB5CDEFG.007".
    // Staging, lookup and the file names stored with the dataset all rely on this one form.
    return QString::fromStdString(cell) + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The file `name` in `dir`, found regardless of case; empty when absent.
QString FindBeside(const QDir& dir, const QString& name);

// The names of the picture and text files that the cell's objects name, each once.
std::vector<QString> NamedFilesOf(const S57Cell& cell)
{
    // Names are compared in upper case but returned as first written: "PIC.TIF" followed by
    // "pic.tif" yields just "PIC.TIF". The order is that of first appearance in the cell.
    std::vector<QString> names;
    std::set<QString> seen;
    for (const S57Feature& f : cell.features)
        for (const BlobAttribute& a : f.attributes)
            if (NamesFiles(a.code))
                for (const QString& name : NamedFiles(a.value))
                    if (seen.insert(name.toUpper()).second)
                        names.push_back(name);
    return names;
}

QString FindBeside(const QDir& dir, const QString& name)
{
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList matches = dir.entryList({name}, QDir::Files | QDir::CaseSensitive);
    if (!matches.isEmpty())
        return dir.filePath(matches.front());
    // The last resort compares each entry by hand, so a file stored as "ab5cdefg.001" is found for
    // "AB5CDEFG.001". The path returned carries the name as it is on disk, not as it was asked
    // for.
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

int ToInt(const std::string& s, int fallback = 0)
{
    // strtol leaves `end` at the start when it finds no number, and only then is the fallback
    // returned; text after the digits is ignored, so "3x" gives 3. Callers pass -1 where an empty
    // field must not pass for a real 0.
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return end != s.c_str() ? static_cast<int>(v) : fallback;
}

bool RemoveTree(const QString& path)
{
    // A folder that does not exist counts as removed. The Staging destructor depends on this,
    // since after a successful Publish its folder has already been renamed away.
    QDir d(path);
    return !d.exists() || d.removeRecursively();
}

std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += separator;
        out += p;
    }
    return out;
}

// One read of the staged cell with the base and the first `updates` update files.
struct Run {
    // While this is false, `cell` must not be used; `error` then says why the read failed.
    bool ok = false;
    std::string error;
    S57Cell cell;
};

// Owns one temporary folder holding the files of a cell under their canonical names. It lies
// beside the stored cells, so Publish can rename it into place rather than copy, and the unique id
// keeps two stagings of one cell apart. The destructor deletes the folder, so every early return
// in ImportCell cleans up after itself. Pass it by reference: a copy going out of scope would
// delete the folder under the original.
class Staging {
public:
    Staging(const QString& cellsFolder, const std::string& cell)
        : dir_(QDir(cellsFolder)
                   .filePath(QStringLiteral(".staging-%1-%2")
                                 .arg(QString::fromStdString(cell))
                                 .arg(QUuid::createUuid().toString(QUuid::Id128)))),
          cell_(cell)
    {
    }
    ~Staging() { RemoveTree(dir_); }

    QString Dir() const { return dir_; }
    bool Create() { return QDir().mkpath(dir_); }
    bool Add(const QString& source, int n)
    {
        // QFile::copy does not overwrite, so adding the same number twice fails unless Drop has
        // removed the first copy.
        return QFile::copy(source, QDir(dir_).filePath(CellFileName(cell_, n)));
    }
    bool Drop(int n) { return QFile::remove(QDir(dir_).filePath(CellFileName(cell_, n))); }
    // A picture or text file that the cell's objects name, kept under the name they give it.
    bool AddNamed(const QString& source, const QString& name)
    {
        // A target that already exists counts as success, because QFile::copy would fail on it;
        // the file staged first is kept.
        const QString target = QDir(dir_).filePath(name);
        return QFileInfo::exists(target) || QFile::copy(source, target);
    }

    // Reads the base with the first `updates` updates through a folder of links to the staged files.
    Run Read(int updates, int staged)
    {
        Run run;
        QString base = QDir(dir_).filePath(CellFileName(cell_, 0));
        QString runDir;
        // The reader is given only the path of the base, so the files lying beside it decide which
        // updates take part. When all staged updates are wanted the staging folder serves as it
        // is. Otherwise a subfolder is set up for the shorter series: 2 updates of 4 staged use
        // "run-2" with .000, .001 and .002. `staged` must therefore be the highest number in the
        // folder, a cancellation file included.
        if (updates < staged) {
            runDir = QDir(dir_).filePath(QStringLiteral("run-%1").arg(updates));
            QDir().mkpath(runDir);
            for (int n = 0; n <= updates; ++n)
                QFile::link(QDir(dir_).filePath(CellFileName(cell_, n)),
                            QDir(runDir).filePath(CellFileName(cell_, n)));
            base = QDir(runDir).filePath(CellFileName(cell_, 0));
        }
        run.ok = S57Reader::Read(base, &run.cell, &run.error);
        // The subfolder goes as soon as the read is done; left in place, Publish would carry it
        // into the stored cell.
        if (!runDir.isEmpty())
            RemoveTree(runDir);
        return run;
    }

    // Moves the staged files to `target`, replacing what was there.
    bool Publish(const QString& target, std::string* error)
    {
        // The stored folder is set aside rather than deleted, so that it can be renamed back if
        // the second rename fails. Its name begins like the staging folder's, so RemoveLeftovers
        // matches it too.
        const QString old = dir_ + QStringLiteral(".old");
        if (QFileInfo::exists(target) && !QDir().rename(target, old)) {
            *error = "cannot replace the stored files of the cell";
            return false;
        }
        if (!QDir().rename(dir_, target)) {
            QDir().rename(old, target);
            *error = "cannot store the files of the cell";
            return false;
        }
        RemoveTree(old);
        return true;
    }

private:
    QString dir_;
    std::string cell_;
};

// What speaks against the updates of a read: its failure, or the driver's messages about an update.
std::vector<std::string> UpdateProblems(const Run& run)
{
    // A failed read gives one entry even if its error text is empty, so callers can treat a
    // non-empty result as "something is wrong".
    if (!run.ok)
        return {run.error};
    std::vector<std::string> out;
    // Messages that do not mention an update are no reason to fall back; ImportCell passes them on
    // as warnings. Repeated texts are listed once.
    for (const auto& m : run.cell.messages)
        if (QString::fromStdString(m.text).contains(QStringLiteral("update"), Qt::CaseInsensitive) &&
            std::find(out.begin(), out.end(), m.text) == out.end())
            out.push_back(m.text);
    return out;
}

// A read feature as the database stores it (without the update that last changed it).
FeatureWrite FeatureToWrite(const S57Feature& f)
{
    FeatureWrite fw;
    fw.guid = f.guid;
    fw.objl = f.objl;
    fw.geomKind = f.geometry.type;
    fw.prim = f.prim;
    fw.grup = f.grup;
    fw.recordVersion = f.recordVersion;
    // The value goes into a field of its own and also stays in the encoded attribute list below.
    for (const auto& a : f.attributes)
        if (a.code == kScaminAttribute)
            fw.scamin = static_cast<std::int32_t>(a.value.ToInt64(0));
    fw.attributes = EncodeAttributeList(f.attributes);
    // Objects without geometry keep empty metrics.
    if (f.geometry.type != kGeoMetricsNone)
        fw.metrics = EncodeMetrics(f.geometry, 0);
    fw.hasBounds = f.hasBounds;
    fw.bounds = f.bounds;
    return fw;
}

// Whether the geometry is built from one of the primitives.
bool UsesAny(const MetricsGeometry& g, const std::set<GUID>& primitives)
{
    const auto edgeUses = [&](const MetricsEdge& e) {
        // An edge counts as used when either of its end nodes is in the set, because moving a node
        // changes the line even if the edge record itself is untouched.
        return primitives.count(e.id) || primitives.count(e.startNodeId) || primitives.count(e.endNodeId);
    };
    if (primitives.count(g.node.id) || primitives.count(g.pointSet.id))
        return true;
    for (const MetricsEdge& e : g.edges)
        if (edgeUses(e))
            return true;
    for (const MetricsFace& f : g.faces)
        for (const MetricsRing& r : f.rings)
            for (const MetricsEdge& e : r.edges)
                if (edgeUses(e))
                    return true;
    return false;
}

// What each applied update replaced: the objects it modified or deleted, and those built from the nodes and
// edges it modified or deleted (moved by it), as the cell stood before it. The states an earlier import of
// the same edition kept are taken again; the others are read from the files before the update (an update
// whose cell cannot be read so keeps none).
std::vector<std::pair<std::int32_t, FeatureWrite>>
ReplacedStates(const ChartStore& store, Staging& staging, int staged, int applied,
               const std::vector<S57FileSummary>& summaries, const S57Cell& last, const DatasetRow& d)
{
    std::vector<std::pair<std::int32_t, FeatureWrite>> out;
    int known = 0;
    if (const auto before = store.DatasetByCell(d.cell); before && before->edition == d.edition) {
        // States up to this number are reused, later ones are worked out from the files. With
        // update 2 stored and 4 applied, known is 2 and only updates 3 and 4 need reading. The
        // minimum matters when this import applies fewer updates than the stored cell had, as the
        // states beyond them no longer belong.
        known = std::min(before->updateNumber, applied);
        for (const ReplacedFeatureRow& r : store.ReplacedFeaturesOfCell(d.cell))
            if (r.updateNumber <= known)
                out.emplace_back(r.updateNumber, WriteOfRow(r.feature)); // in update order
    }
    // The cell after the first `k` updates, read once for the update after them and the one before.
    Run read;
    // No read has been made yet. Just one read is held at a time, so a reference returned by
    // cellAfter is good only until it is called with another number.
    int readUpTo = -1;
    const auto cellAfter = [&](int k) -> const Run& {
        if (readUpTo != k) {
            read = staging.Read(k, staged);
            readUpTo = k;
        }
        return read;
    };
    // Objects the update at hand moved; those it left in the cell count (a sounding whose every point it
    // deleted is gone).
    std::vector<std::pair<std::int32_t, FeatureWrite>> moved;
    // Moved objects wait in `moved` until the cell after their update is known. Those absent from
    // it are dropped, and the rest join `out` before any state of the next update, which keeps
    // `out` sorted by update number.
    const auto keepMoved = [&](const std::vector<S57Feature>& after) {
        std::set<GUID> there;
        for (const S57Feature& f : after)
            there.insert(f.guid);
        for (auto& m : moved)
            if (there.count(m.second.guid))
                out.push_back(std::move(m));
        moved.clear();
    };
    // The update that last changed each object before the one at hand.
    std::map<GUID, std::int32_t> lastChange;
    // As `out` is sorted, this index marks where the reused states of update n begin when its turn
    // comes. The loop near the end of each pass moves it beyond them.
    std::size_t kept = 0; // the reused states of the updates before the one at hand
    for (int n = 1; n <= applied; ++n) {
        const S57FileSummary& s = summaries[static_cast<std::size_t>(n)];
        std::set<GUID> replaced, primitives;
        // Only deletions and modifications matter here: an inserted object has no earlier state to
        // keep.
        for (const S57FeatureRecordId& f : s.features)
            if (f.hasObjectId && (f.instruction == kInstructionDelete || f.instruction == kInstructionModify))
                replaced.insert(MakeObjectGuid(f.agency, f.featureNumber, f.subdivision, d.cell));
        for (const S57VectorRecordId& v : s.vectors)
            if (v.instruction == kInstructionDelete || v.instruction == kInstructionModify)
                primitives.insert(
                    MakePrimitiveGuid(static_cast<std::uint16_t>(v.recordName), v.recordId, d.cell));
        if (!moved.empty()) {
            // The cell after update n - 1 is also the cell before update n, so this read serves
            // the step below as well. If it fails, the empty list drops all the waiting objects.
            const Run& after = cellAfter(n - 1);
            keepMoved(after.ok ? after.cell.features : std::vector<S57Feature>{});
        }
        // Marks where the states of update n start in `out`: at the end for an update worked out
        // now, at `kept` for a reused one. It must be taken after keepMoved, which may have just
        // added states of update n - 1.
        const std::size_t first = n > known ? out.size() : kept;
        if (n > known && (!replaced.empty() || !primitives.empty())) {
            const Run& before = cellAfter(n - 1);
            if (before.ok)
                for (const S57Feature& f : before.cell.features) {
                    // An object named by the update itself goes straight to `out`. One touched
                    // only through its nodes or edges goes to `moved`, as it is not yet known
                    // whether it survives the update.
                    const bool changed = replaced.count(f.guid) != 0;
                    if (!changed && (primitives.empty() || !UsesAny(f.geometry, primitives)))
                        continue;
                    FeatureWrite fw = FeatureToWrite(f);
                    // lastChange still describes the time before update n here, so an object
                    // changed by updates 1 and 3 has its state for 3 marked with previous update
                    // 1. The loops that enter n must stay after this one.
                    if (const auto it = lastChange.find(f.guid); it != lastChange.end())
                        fw.previousUpdate = static_cast<std::uint32_t>(it->second);
                    (changed ? out : moved).emplace_back(n, std::move(fw));
                }
        }
        while (kept < out.size() && out[kept].first <= n)
            ++kept;
        for (const S57FeatureRecordId& f : s.features)
            if (f.hasObjectId)
                lastChange[MakeObjectGuid(f.agency, f.featureNumber, f.subdivision, d.cell)] = n;
        // Objects that were replaced without being listed in the update also count as changed by
        // it; for reused updates these states are the only trace of such objects.
        for (std::size_t i = first; i < out.size() && out[i].first == n; ++i)
            lastChange[out[i].second.guid] = n;
        for (const auto& m : moved)
            lastChange[m.second.guid] = n;
    }
    // Objects moved by the final update have no later pass to settle them, so the finished cell
    // decides.
    keepMoved(last.features);
    return out;
}

// Points of a ring in the order of travel (reversed edges turned round).
std::vector<GeoPoint> RingPath(const MetricsRing& ring)
{
    std::vector<GeoPoint> out;
    for (const MetricsEdge& e : ring.edges) {
        // Neighbouring edges share a node, so every edge after the first skips its first point in
        // the direction of travel. Two edges of 3 points each give 3 + 2 = 5 points, and the
        // closing node stays as the last point. The min keeps the iterators in range for an edge
        // without points.
        const std::size_t skip = out.empty() ? 0 : 1; // shared node between edges
        if (e.word & kEdgeWordReversed)
            out.insert(out.end(),
                       e.points.rbegin() + static_cast<std::ptrdiff_t>(std::min(skip, e.points.size())),
                       e.points.rend());
        else
            out.insert(out.end(),
                       e.points.begin() + static_cast<std::ptrdiff_t>(std::min(skip, e.points.size())),
                       e.points.end());
    }
    return out;
}

// Coverage polygons of the cell (M_COVR with CATCOV 1) in the 32-bit word form of dataset property 13.
std::vector<std::int32_t> CoverageWords(const S57Cell& cell, std::vector<GeoPoint>& outline)
{
    const S57AttributeInfo* catcov = S57Dictionary::Instance().AttributeByAcronym("CATCOV");
    // The first word stays 0 and the second counts the polygons. Each polygon adds its number of
    // inner rings, then for every ring the point count and the lon, lat pairs. One polygon with a
    // single ring of 5 points gives 0, 1, 0, 5 and ten coordinates, 14 words in all.
    std::vector<std::int32_t> words = {0, 0};
    for (const S57Feature& f : cell.features) {
        if (f.objl != kCoverageClass || f.geometry.type != kGeoMetricsArea)
            continue;
        // A coverage object without the attribute counts as covered; any value other than 1
        // excludes it.
        bool covered = true;
        for (const auto& a : f.attributes)
            if (catcov && a.code == catcov->code)
                covered = a.value.ToInt64(0) == 1;
        if (!covered)
            continue;
        for (const MetricsFace& face : f.geometry.faces) {
            if (face.rings.empty())
                continue;
            ++words[1];
            words.push_back(static_cast<std::int32_t>(face.rings.size() - 1));
            for (std::size_t r = 0; r < face.rings.size(); ++r) {
                const std::vector<GeoPoint> path = RingPath(face.rings[r]);
                words.push_back(static_cast<std::int32_t>(path.size()));
                for (const GeoPoint& p : path) {
                    words.push_back(p.lon);
                    words.push_back(p.lat);
                }
                // Only outer rings go into the outline, which ImportCell uses for the bounds;
                // holes cannot extend them.
                if (r == 0)
                    outline.insert(outline.end(), path.begin(), path.end());
            }
        }
    }
    return words;
}

} // namespace

std::string ImportResult::Summary() const
{
    // A refusal shows only its reason. A cell stored without some of its updates shows the normal
    // line followed by the reasons, since the import itself did succeed.
    const std::string name = QFileInfo(file).fileName().toStdString();
    if (status == Status::Refused)
        return name + ": refused: " + error;
    std::string line = name + ": imported edition " + std::to_string(edition) + " update " +
                       std::to_string(update) + ", " + std::to_string(featureCount) + " features";
    if (status == Status::ImportedWithoutUpdates)
        line += "; " + error;
    return line;
}

bool ImportResult::FileRefused() const
{
    // Tells about the given file rather than the cell. When the import of a .003 keeps the cell at
    // update 2, the cell is stored but this returns true, because 3 is among the refused updates.
    // A base file is refused only when the whole import is.
    const int number = ExtensionNumber(file);
    return status == Status::Refused || (number > 0 && std::find(refusedUpdates.begin(), refusedUpdates.end(),
                                                                 number) != refusedUpdates.end());
}

Importer::Importer(ChartStore& store) : store_(store) {}

QString Importer::CellFolder(const std::string& cell) const
{
    return StoredCellFolder(store_.Folder(), cell);
}

void Importer::RemoveLeftovers(const QString& folder)
{
    // Taken like an import, so that a staging of this process is never caught half-way.
    std::lock_guard lock(ImportMutex());
    const QDir cells(QDir(folder).filePath(QStringLiteral("cells")));
    // Names that begin with a dot are hidden on some systems, so the listing has to ask for hidden
    // entries explicitly.
    for (const QString& name :
         cells.entryList({QStringLiteral(".staging-*")},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        RemoveTreeNoFollow(cells.filePath(name));
}

ImportResult Importer::ImportCell(const QString& file, const Review& review)
{
    // Held until the function returns, the review callback included. std::mutex is not recursive,
    // so the callback must not start another import or call RemoveLeftovers.
    std::lock_guard lock(ImportMutex());
    ImportResult result;
    result.file = file;
    const QFileInfo info(file);
    result.cell = info.completeBaseName().toUpper().toStdString();
    // Returns a copy of the result as it stands, so updates and errors already noted are still
    // reported with the refusal.
    auto refuse = [&](const std::string& why) {
        result.status = ImportResult::Status::Refused;
        result.error = why;
        return result;
    };
    if (!info.isFile())
        return refuse("no such file");
    const int number = ExtensionNumber(file);
    if (number < 0)
        return refuse("not an S-57 cell file (the extension must be three digits)");
    if (result.cell.empty() || result.cell.size() > 8)
        return refuse("not an S-57 cell name");

    // The files of the cell: base first, then the updates in order.
    std::vector<QString> files;
    const QDir beside = info.absoluteDir();
    if (number == 0) {
        files.push_back(info.absoluteFilePath());
    } else {
        // An update needs both the stored base file and the dataset row. From here on the index in
        // `files` equals the update number: importing .003 gives the stored .000, .001 and .002,
        // then the file itself.
        const QString storedBase = FindBeside(QDir(CellFolder(result.cell)), CellFileName(result.cell, 0));
        if (storedBase.isEmpty() || !store_.DatasetByCell(result.cell))
            return refuse("update " + std::to_string(number) + " for a cell the database does not hold");
        files.push_back(storedBase);
        for (int n = 1; n < number; ++n) {
            const QString stored = FindBeside(QDir(CellFolder(result.cell)), CellFileName(result.cell, n));
            if (stored.isEmpty())
                return refuse("update " + std::to_string(number) + " does not follow the stored update " +
                              std::to_string(n - 1));
            files.push_back(stored);
        }
        files.push_back(info.absoluteFilePath());
    }
    // Counting on from the next free number, updates beside the imported file are added until one
    // is missing. With .001, .002 and .004 beside a base, .004 is left out.
    for (int n = static_cast<int>(files.size());; ++n) {
        const QString next = FindBeside(beside, CellFileName(result.cell, n));
        if (next.isEmpty())
            break;
        files.push_back(next);
    }

    // Structure and identity of each file before the reader sees it.
    std::vector<S57FileSummary> summaries(files.size());
    std::string scanError;
    if (!ScanS57File(files[0], &summaries[0], &scanError))
        return refuse(scanError);
    std::vector<std::string> refusals;
    // Objects naming an attribute twice, in the files this call brings (stored files were told before).
    std::vector<std::string> repeatedAttributes;
    // Files below this index come from the store; for a base import it is 0 and all files count as
    // new.
    const std::size_t firstNew = static_cast<std::size_t>(std::max(0, number));
    const auto noteRepeatedAttributes = [&](std::size_t n) {
        if (n < firstNew)
            return;
        const std::string name = QFileInfo(files[n]).fileName().toStdString();
        for (const S57FeatureRecordId& f : summaries[n].features)
            for (const std::uint16_t code : f.repeatedAttributes) {
                const S57AttributeInfo* a = S57Dictionary::Instance().AttributeByCode(code);
                repeatedAttributes.push_back("[S58-8] " + name + ": attribute " +
                                             (a ? a->acronym : std::to_string(code)) +
                                             " is given more than once in feature record " +
                                             std::to_string(f.recordId) + " (the last value is kept)");
            }
    };
    noteRepeatedAttributes(0);
    int candidates = 0; // updates that may be applied
    bool cancelled = false;
    int failedChecks = -1; // the update the S-58 checks refused
    S58UpdateChecks s58(summaries[0]);
    // Accepts updates in order and stops at the first that fails or cancels the cell, since each
    // update builds on the one before. The edition 0 test must come before the comparison with the
    // base, or a cancellation would be refused as belonging to another edition.
    for (std::size_t n = 1; n < files.size(); ++n) {
        std::vector<std::string> why;
        const S57FileSummary& base = summaries[0];
        S57FileSummary& s = summaries[n];
        std::string scanError;
        if (!ScanS57File(files[n], &s, &scanError))
            why.push_back(scanError);
        else if (ToInt(s.update, -1) != static_cast<int>(n))
            why.push_back("it holds update " + s.update);
        else if (ToInt(s.edition, -1) == 0)
            cancelled = true;
        else if (s.edition != base.edition)
            why.push_back("it is for edition " + s.edition + ", not " + base.edition);
        else {
            why = s58.Check(s);
            if (!why.empty())
                failedChecks = static_cast<int>(n);
        }
        if (cancelled)
            break;
        noteRepeatedAttributes(n);
        if (!why.empty()) {
            for (const std::string& w : why)
                refusals.push_back("update " + std::to_string(n) + " refused: " + w);
            // A refused update takes all later ones with it: with files up to 5 and update 3
            // refused, 3, 4 and 5 are listed and `candidates` stays at 2.
            for (std::size_t k = n; k < files.size(); ++k)
                result.refusedUpdates.push_back(static_cast<std::int32_t>(k));
            break;
        }
        candidates = static_cast<int>(n);
    }

    // Stage the files beside the stored cells and read them.
    const QString cellsFolder = QDir(store_.Folder()).filePath(QStringLiteral("cells"));
    if (!QDir().mkpath(cellsFolder))
        return refuse("cannot write to the database folder");
    Staging staging(cellsFolder, result.cell);
    if (!staging.Create())
        return refuse("cannot write to the database folder");
    for (int n = 0; n <= candidates; ++n)
        if (!staging.Add(files[static_cast<std::size_t>(n)], n))
            return refuse("cannot copy " +
                          QFileInfo(files[static_cast<std::size_t>(n)]).fileName().toStdString());
    // The cancellation follows the last accepted update. It is staged so that it is stored with
    // the cell, but it is not applied: `staged` is then one more than `candidates`, which makes
    // Read leave it out.
    const int cancelFile = cancelled ? candidates + 1 : -1;
    if (cancelled && !staging.Add(files[static_cast<std::size_t>(cancelFile)], cancelFile))
        return refuse("cannot copy the cancellation file");

    const int staged = cancelled ? cancelFile : candidates;
    // An update that the driver cannot apply shows as a failure or as a message about the update; the
    // cell is then kept at the last update before it.
    Run run = staging.Read(candidates, staged);
    int applied = candidates;
    if (!UpdateProblems(run).empty()) {
        // With the base alone there is no earlier state to fall back on.
        if (candidates == 0)
            return refuse(run.error.empty() ? Joined(UpdateProblems(run), "; ") : run.error);
        Run best = staging.Read(0, staged);
        if (!best.ok)
            return refuse(best.error);
        // Searches upwards for the first update that causes trouble, keeping the last good read in
        // `best`. The full series is already known to fail, so the loop stops short of it and
        // `firstBad` starts there. With 3 candidates and clean reads of 1 and 2, firstBad stays 3
        // and the cell is kept at update 2.
        int firstBad = candidates;
        std::vector<std::string> reasons = UpdateProblems(run);
        for (int k = 1; k < candidates; ++k) {
            Run r = staging.Read(k, staged);
            const auto problems = UpdateProblems(r);
            if (!problems.empty()) {
                firstBad = k;
                reasons = problems;
                break;
            }
            best = std::move(r);
        }
        run = std::move(best);
        applied = firstBad - 1;
        for (int k = firstBad; k <= candidates; ++k) {
            result.refusedUpdates.push_back(k);
            staging.Drop(k);
        }
        // The scan may already have listed higher numbers. Sorting puts the lowest refused update
        // first, which is what the dataset's missing update is taken from.
        std::sort(result.refusedUpdates.begin(), result.refusedUpdates.end());
        refusals.insert(refusals.begin(),
                        "update " + std::to_string(firstBad) + " refused: " + Joined(reasons, "; "));
        // A cancellation comes after updates that have now been refused, so it no longer follows
        // on and the cell is not marked withdrawn.
        if (cancelled) {
            cancelled = false;
            staging.Drop(cancelFile);
        }
    } else if (failedChecks == candidates + 1) {
        // The reader's own word on the update the checks refused goes with the checks' texts.
        const std::size_t refused = static_cast<std::size_t>(failedChecks);
        // Staged just for this trial read and dropped again, so the refused file is not published.
        // As it is the highest number in the folder, the read runs in the staging folder itself.
        // The test above cannot match the initial -1, because candidates + 1 is at least 1.
        if (staging.Add(files[refused], failedChecks)) {
            const std::string prefix = "update " + std::to_string(failedChecks) + " refused: ";
            for (const std::string& problem : UpdateProblems(staging.Read(failedChecks, failedChecks)))
                refusals.push_back(prefix + problem);
            staging.Drop(failedChecks);
        }
    }
    // Bound only now, when `run` has its final content; the fallback above may have replaced it.
    const S57Cell& cell = run.cell;
    for (const auto& m : cell.messages)
        result.warnings.push_back(m.text);
    result.errors.insert(result.errors.end(), repeatedAttributes.begin(), repeatedAttributes.end());
    if (cell.missingPrimitives > 0)
        result.warnings.push_back(std::to_string(cell.missingPrimitives) +
                                  " references to nodes or edges that the cell does not hold");

    // The dataset as the database stores it.
    DatasetWrite w;
    DatasetRow& d = w.dataset;
    d.cell = result.cell;
    d.key = MakeDatasetKey(d.cell);
    d.compilationScale = static_cast<std::uint32_t>(std::max(0, cell.info.compilationScale));
    d.intendedUsage = cell.info.intendedUsage;
    d.usageBand = UsageBandForIntendedUsage(d.intendedUsage, d.compilationScale);
    d.edition = ToInt(cell.info.edition);
    // The number that was really applied, which can be lower than that of the files supplied.
    d.updateNumber = applied;
    d.issueDate = cell.info.issueDate;
    d.applicationDate = cell.info.applicationDate;
    d.agency = cell.info.agency;
    DatasetParameters& parameters = w.parameters.emplace();
    parameters.horizontalDatum = cell.info.horizontalDatum;
    parameters.verticalDatum = cell.info.verticalDatum;
    parameters.soundingDatum = cell.info.soundingDatum;
    parameters.depthUnits = cell.info.depthUnits;
    parameters.heightUnits = cell.info.heightUnits;
    parameters.positionUnits = cell.info.positionUnits;
    parameters.comment = cell.info.comment;
    d.status = cancelled ? kDatasetWithdrawn : 0;
    // The first refused update, or -1 when none was refused.
    d.missingUpdate = result.refusedUpdates.empty() ? -1 : result.refusedUpdates.front();
    const S57FileSummary& last = summaries[static_cast<std::size_t>(applied)];
    // With updates applied, the date of the last one counts; otherwise the application date of the
    // base. If that does not convert, the issue date is used, and 0.0 if that fails too.
    d.latestUpdate = OleDateFromS57Date(applied > 0 ? last.issueDate : cell.info.applicationDate)
                         .value_or(OleDateFromS57Date(cell.info.issueDate).value_or(0.0));
    std::vector<GeoPoint> outline;
    d.coverage = CoverageWords(cell, outline);
    // Without usable coverage polygons, the bounds come from the objects. Two opposite corners of
    // each box are enough for that.
    if (outline.empty())
        for (const S57Feature& f : cell.features)
            if (f.hasBounds) {
                outline.push_back({f.bounds.west, f.bounds.south});
                outline.push_back({f.bounds.east, f.bounds.north});
            }
    bool whole = false;
    d.bounds = PointRunBounds(outline.data(), outline.size(), &whole);
    // When the points span the whole circle, longitude is set to the full 32-bit range; the
    // latitudes computed above stay.
    if (whole) {
        d.bounds.west = std::numeric_limits<std::int32_t>::min();
        d.bounds.east = std::numeric_limits<std::int32_t>::max();
    }
    for (int n = 0; n <= applied; ++n)
        d.files.push_back(CellFileName(d.cell, n).toStdString());
    if (cancelled)
        d.files.push_back(CellFileName(d.cell, cancelFile).toStdString());

    DatasetRecord record;
    record.bounds = d.bounds;
    record.compilationScale = d.compilationScale;
    record.usageBand = d.usageBand;
    record.edition = static_cast<std::uint16_t>(d.edition);
    record.updateNumber = static_cast<std::uint16_t>(d.updateNumber);
    record.updateApplicationDate = FileTimeFromS57Date(cell.info.applicationDate);
    record.issueDate = FileTimeFromS57Date(cell.info.issueDate);
    record.producingAgency = d.agency;
    record.sourceAgency = d.agency;
    record.sourceFileName = CellFileName(d.cell, 0).toStdString();
    // Names the last applied file, while the source name above stays the base: with 2 updates
    // applied they end in .002 and .000.
    record.datasetFileName = CellFileName(d.cell, applied).toStdString();
    record.intendedUsage = d.intendedUsage;
    d.record = record.Encode();

    // Must run before ReplaceDataset, because it takes the states kept by the previous import from
    // the store, and before Publish, because it reads the staged files.
    w.replaced = ReplacedStates(store_, staging, staged, applied, summaries, cell, d);
    // What each applied update changed, and the update that last touched each object.
    std::unordered_map<std::string, std::int32_t> lastChange;
    // Every applied file gets a version row, the base included, but only updates get rows per
    // object. Going upwards, a later update overwrites an earlier one in lastChange, so the
    // highest number remains.
    for (int n = 0; n <= applied; ++n) {
        const S57FileSummary& s = summaries[static_cast<std::size_t>(n)];
        DatasetVersionRow v;
        v.cell = d.cell;
        v.updateNumber = n;
        v.key = MakeVersionKey(d.cell, n);
        v.file = CellFileName(d.cell, n).toStdString();
        v.edition = ToInt(s.edition);
        v.issueDate = s.issueDate;
        v.issueOleDate = OleDateFromS57Date(s.issueDate).value_or(0.0);
        w.versions.push_back(v);
        if (n == 0)
            continue;
        std::set<GUID> listed;
        for (const S57FeatureRecordId& f : s.features) {
            if (!f.hasObjectId)
                continue;
            FeatureVersionRow fv;
            fv.updateNumber = n;
            fv.guid = MakeObjectGuid(f.agency, f.featureNumber, f.subdivision, d.cell);
            fv.operation = f.instruction;
            fv.objl = f.objl;
            w.featureVersions.push_back(fv);
            listed.insert(fv.guid);
            const auto b = fv.guid.Bytes();
            lastChange[std::string(b.begin(), b.end())] = n;
        }
        // Objects the update moved through their nodes and edges alone.
        for (const auto& [update, state] : w.replaced)
            if (update == n && listed.insert(state.guid).second) {
                w.featureVersions.push_back({n, state.guid, kFeatureModified, state.objl});
                const auto b = state.guid.Bytes();
                lastChange[std::string(b.begin(), b.end())] = n;
            }
    }

    const S57Dictionary& dictionary = S57Dictionary::Instance();
    w.features.reserve(cell.features.size());
    for (const S57Feature& f : cell.features) {
        FeatureWrite fw = FeatureToWrite(f);
        const auto b = f.guid.Bytes();
        // Objects that no update touched are not in the map and keep the default value.
        if (auto it = lastChange.find(std::string(b.begin(), b.end())); it != lastChange.end())
            fw.previousUpdate = static_cast<std::uint32_t>(it->second);
        w.features.push_back(std::move(fw));
        for (const S57Relation& r : f.relations) {
            // Indicator 1 names the target as master. The pair is then turned round and stored
            // with 2: A to B with 1 becomes B to A with 2, so such relations run from master to
            // slave. Others are stored as read.
            if (r.indicator == 1)
                w.relations.push_back({r.target, f.guid, 2});
            else
                w.relations.push_back({f.guid, r.target, r.indicator});
        }
        const S57ClassInfo* c = dictionary.ClassByCode(f.objl);
        ++result.classCounts[c ? c->acronym : std::to_string(f.objl)];
    }

    // Asked once everything is known but before the first lasting change. The callback sees a copy
    // filled with the expected outcome; if it declines, the staging folder is deleted and the
    // stored cell stays as it was.
    if (review) {
        ImportResult pending = result;
        pending.edition = d.edition;
        pending.update = applied;
        pending.featureCount = static_cast<std::int64_t>(cell.features.size());
        pending.status =
            refusals.empty() ? ImportResult::Status::Imported : ImportResult::Status::ImportedWithoutUpdates;
        pending.error = Joined(refusals, "; ");
        pending.refusals = refusals;
        if (!review(pending))
            return refuse("skipped");
    }
    // The pictures and texts the objects name go with the cell: from beside the imported file, else the copy
    // kept with the cell before; one that is nowhere stays missing, as it was in the exchange set.
    for (const QString& name : NamedFilesOf(cell)) {
        // Has to happen before Publish, which replaces the whole stored folder and with it the
        // older copies that may be the source here.
        QString source = FindBeside(beside, name);
        if (source.isEmpty())
            source = FindBeside(QDir(CellFolder(d.cell)), name);
        if (!source.isEmpty() && !staging.AddNamed(source, name))
            result.warnings.push_back("cannot copy " + name.toStdString());
    }

    std::string error;
    // The database goes first: if it refuses, the stored files are untouched and the staging
    // folder is discarded. If publishing then fails, the dataset is already in place, so that is
    // reported as a warning and not as a refusal.
    if (!store_.ReplaceDataset(w, &error))
        return refuse("the database refused the cell: " + error);
    if (!staging.Publish(CellFolder(d.cell), &error))
        result.warnings.push_back(error);
    // Those that cache the database's updates read them afresh.
    AnnounceDatabaseUpdate(store_.Folder());

    result.edition = d.edition;
    result.update = applied;
    result.featureCount = static_cast<std::int64_t>(cell.features.size());
    if (!refusals.empty()) {
        result.status = ImportResult::Status::ImportedWithoutUpdates;
        result.error = Joined(refusals, "; ");
        result.refusals = refusals;
    } else {
        result.status = ImportResult::Status::Imported;
    }
    // The cancellation is reported as a warning while the status still says imported, because the
    // cell is kept in the database, marked as withdrawn.
    if (cancelled)
        result.warnings.push_back("the cell was cancelled by update " + std::to_string(cancelFile));
    return result;
}

std::vector<QString> Importer::CellFiles(const QString& folder)
{
    std::vector<QString> files;
    std::vector<QString> bases;
    std::map<QString, std::map<int, QString>> updates; // folder|cell -> number -> file
    QDirIterator it(QFileInfo(folder).absoluteFilePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A catalogue such as CATALOG.031 has a three-digit extension and would otherwise be taken
        // for update 31.
        if (QFileInfo(path).completeBaseName().compare(QStringLiteral("CATALOG"), Qt::CaseInsensitive) == 0)
            continue; // exchange-set catalogues are not cells
        const int n = ExtensionNumber(path);
        if (n == 0)
            bases.push_back(path);
        else if (n > 0)
            updates[QFileInfo(path).absolutePath() + "|" + QFileInfo(path).completeBaseName().toUpper()][n] =
                path;
    }
    // The directory iterator promises no order; sorting makes the order of import repeatable.
    std::sort(bases.begin(), bases.end());
    for (const QString& base : bases) {
        files.push_back(base);
        // ImportCell finds the updates beside a base by itself, so listing them too would import
        // the cell again for each one.
        updates.erase(QFileInfo(base).absolutePath() + "|" + QFileInfo(base).completeBaseName().toUpper());
    }
    // Update files without their base: the first of each cell brings the ones after it.
    for (const auto& [key, numbered] : updates)
        files.push_back(numbered.begin()->second);
    return files;
}

std::vector<ImportResult> Importer::Import(const QString& fileOrFolder, const Review& review,
                                           const Next& next)
{
    std::vector<ImportResult> results;
    const std::vector<QString> files =
        QFileInfo(fileOrFolder).isDir() ? CellFiles(fileOrFolder) : std::vector<QString>{fileOrFolder};
    for (const QString& file : files) {
        results.push_back(ImportCell(file, review));
        // Asked after each file with its result, which stays in the list even when the answer ends
        // the run. A refused file does not stop the others.
        if (next && !next(results.back()))
            break;
    }
    // The charts' area may have grown: the tide stations follow it. Without a harmonics set, or when
    // it cannot be read, the charts stay usable without tides.
    if (std::any_of(results.begin(), results.end(), [](const ImportResult& r) { return !r.Refused(); }))
        WriteTideLayerFromInstalledSet(store_);
    return results;
}

} // namespace ce
