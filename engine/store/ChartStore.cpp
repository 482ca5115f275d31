// The SQLite storage of a chart database.
#include "engine/store/ChartStore.h"

#include "engine/store/ObjectId.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_map>

namespace ce {

namespace {

// Caps the connections that wait in the pool, not those in use. Release closes the ones that come
// back to a full pool.
constexpr std::size_t kMaxIdleConnections = 16;

// Open runs these in order inside one transaction, so an index has to follow its table. IF NOT
// EXISTS leaves a table that is already there as it is: a column added to the text below reaches
// new databases but not old ones. Rows of features, relations and dataset_params point to
// datasets.id through their dataset column, while the version tables and replaced_features go by
// the cell name.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS datasets("
    " id INTEGER PRIMARY KEY, key BLOB NOT NULL UNIQUE, cell TEXT NOT NULL UNIQUE, record BLOB NOT NULL,"
    " cscale INTEGER NOT NULL, band INTEGER NOT NULL, layer INTEGER NOT NULL DEFAULT 0,"
    " edition INTEGER NOT NULL, updn INTEGER NOT NULL, isdt TEXT, uadt TEXT, agency INTEGER, intu INTEGER,"
    " status INTEGER NOT NULL DEFAULT 0, state INTEGER NOT NULL DEFAULT 0, latest_update REAL,"
    " missing_update INTEGER NOT NULL DEFAULT -1, kind INTEGER NOT NULL DEFAULT 0, coverage BLOB,"
    " west INTEGER, south INTEGER, east INTEGER, north INTEGER, files TEXT)",
    "CREATE VIRTUAL TABLE IF NOT EXISTS datasets_rtree USING rtree_i32(id, minlon, maxlon, minlat, maxlat)",
    "CREATE TABLE IF NOT EXISTS dataset_versions("
    " cell TEXT NOT NULL, updn INTEGER NOT NULL, key BLOB NOT NULL UNIQUE, file TEXT, edition INTEGER,"
    " isdt TEXT, issue_date REAL, PRIMARY KEY(cell, updn)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS feature_versions("
    " cell TEXT NOT NULL, updn INTEGER NOT NULL, guid BLOB NOT NULL, op INTEGER NOT NULL, objl INTEGER,"
    " attrs BLOB, metrics BLOB)",
    "CREATE INDEX IF NOT EXISTS feature_versions_cell ON feature_versions(cell, updn)",
    "CREATE TABLE IF NOT EXISTS replaced_features("
    " fid INTEGER PRIMARY KEY, cell TEXT NOT NULL, updn INTEGER NOT NULL, guid BLOB NOT NULL,"
    " objl INTEGER NOT NULL, geomkind INTEGER NOT NULL, prim INTEGER NOT NULL, grup INTEGER NOT NULL DEFAULT "
    "0,"
    " scamin INTEGER NOT NULL DEFAULT 0, flags INTEGER NOT NULL DEFAULT 0,"
    " prev_updn INTEGER NOT NULL DEFAULT 0, rver INTEGER NOT NULL DEFAULT 0, attrs BLOB, metrics BLOB,"
    " west INTEGER, south INTEGER, east INTEGER, north INTEGER)",
    "CREATE INDEX IF NOT EXISTS replaced_features_cell ON replaced_features(cell, updn)",
    "CREATE TABLE IF NOT EXISTS features("
    " fid INTEGER PRIMARY KEY, dataset INTEGER NOT NULL, guid BLOB NOT NULL, objl INTEGER NOT NULL,"
    " geomkind INTEGER NOT NULL, prim INTEGER NOT NULL, grup INTEGER NOT NULL DEFAULT 0,"
    " scamin INTEGER NOT NULL DEFAULT 0, flags INTEGER NOT NULL DEFAULT 0,"
    " prev_updn INTEGER NOT NULL DEFAULT 0, rver INTEGER NOT NULL DEFAULT 0, attrs BLOB, metrics BLOB,"
    " west INTEGER, south INTEGER, east INTEGER, north INTEGER)",
    "CREATE INDEX IF NOT EXISTS features_dataset ON features(dataset)",
    "CREATE INDEX IF NOT EXISTS features_guid ON features(guid)",
    "CREATE VIRTUAL TABLE IF NOT EXISTS features_rtree USING rtree_i32(id, minlon, maxlon, minlat, maxlat)",
    "CREATE TABLE IF NOT EXISTS relations("
    " dataset INTEGER NOT NULL, parent BLOB NOT NULL, child BLOB NOT NULL, kind INTEGER NOT NULL,"
    " seq INTEGER NOT NULL, UNIQUE(parent, child, kind))",
    "CREATE INDEX IF NOT EXISTS relations_child ON relations(child)",
    "CREATE INDEX IF NOT EXISTS relations_dataset ON relations(dataset)",
    "CREATE TABLE IF NOT EXISTS dataset_params("
    " dataset INTEGER PRIMARY KEY, hdat INTEGER, vdat INTEGER, sdat INTEGER, duni INTEGER, huni INTEGER,"
    " puni INTEGER, comment TEXT)",
    "CREATE TABLE IF NOT EXISTS layers("
    " type INTEGER PRIMARY KEY, title TEXT, description TEXT, state INTEGER NOT NULL DEFAULT 0)",
};

// Column lists of the row readers below (macros so the statements stay literals).
// clang-format off
#define CE_DATASET_COLUMNS \
    "d.id, d.key, d.cell, d.record, d.cscale, d.band, d.layer, d.edition, d.updn, d.isdt, d.uadt, d.agency," \
    " d.intu, d.status, d.state, d.latest_update, d.missing_update, d.kind, d.coverage, d.west, d.south," \
    " d.east, d.north, d.files"
// The position of a column is its number in ReadFeatureInto, from f.fid at 0 to f.north at 15, so
// a change of order here needs the same change there. The alias f may stand for features or for
// replaced_features, which both have these columns.
#define CE_FEATURE_COLUMNS \
    "f.fid, f.guid, f.objl, f.geomkind, f.prim, f.grup, f.scamin, f.flags, f.prev_updn, f.rver, f.attrs," \
    " f.metrics, f.west, f.south, f.east, f.north"
// Two boxes meet when each begins before the other ends, on both axes, and touching edges count.
// The tree's id is twice the fid, plus one for the second half of a split box, so the shift turns
// both 14 and 15 into fid 7.
#define CE_FEATURES_IN_RECT \
    "SELECT " CE_FEATURE_COLUMNS " FROM features_rtree r JOIN features f ON f.fid = (r.id >> 1)" \
    " WHERE r.maxlon >= ?1 AND r.minlon <= ?2 AND r.maxlat >= ?3 AND r.minlat <= ?4"
// clang-format on

std::string Joined(const std::vector<std::string>& parts)
{
    // Writes a and b as "a;b". The parts must not hold a semicolon themselves, as Split cuts at
    // each one.
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += ';';
        out += p;
    }
    return out;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // No empty part is added at the end: "a;b" and "a;b;" both give a and b, while "a;;b" keeps
    // its empty middle part. Empty text gives an empty list.
    while (start < text.size()) {
        const std::size_t end = text.find(';', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

} // namespace

// ---- connections and statements ----

struct ChartStore::Connection {
    // Null until sqlite3_open_v2 fills it in. A failed open usually leaves a handle here too,
    // which holds the error text and still has to be closed.
    sqlite3* db = nullptr;
    // The keys are views, not copies, so the text of a statement must live as long as the
    // connection. Literals do; a string built for one call would not.
    std::unordered_map<std::string_view, sqlite3_stmt*> statements;

    ~Connection()
    {
        // Statements go first: sqlite3_close_v2 would otherwise keep the database open until the
        // last of them is finalized.
        for (auto& [sql, stmt] : statements)
            sqlite3_finalize(stmt);
        if (db)
            sqlite3_close_v2(db);
    }

    // Statements are cached by the address and length of their text, which are literals.
    sqlite3_stmt* Prepare(std::string_view sql)
    {
        // A hit hands out the same sqlite3_stmt again, so one connection cannot run the same text
        // twice at a time, for instance in nested loops.
        auto it = statements.find(sql);
        if (it != statements.end())
            return it->second;
        sqlite3_stmt* stmt = nullptr;
        // A failure is not cached, so a text that fails because its table does not exist yet is
        // tried again next time. The persistent flag tells SQLite that the statement will be kept
        // for long.
        if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            return nullptr;
        statements.emplace(sql, stmt);
        return stmt;
    }

    bool Exec(const char* sql, std::string* error = nullptr)
    {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        // The message can be null, and then the connection's own text serves. sqlite3_free accepts
        // null.
        SetError(error, message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        return false;
    }

    // The handle is null when SQLite could not even allocate one.
    std::string LastError() const { return db ? sqlite3_errmsg(db) : "no database"; }
};

// Lends a connection to one caller and gives it back to the pool at the end of the scope. This
// keeps two threads off the same connection, as the SQLITE_OPEN_NOMUTEX in OpenConnection demands.
// A lease must end before its store does, since it holds a plain pointer to it.
class ChartStore::Lease {
public:
    Lease(const ChartStore* owner, std::unique_ptr<Connection> c) : owner_(owner), c_(std::move(c)) {}
    // The lease moved from is left with an empty pointer, so its destructor returns nothing and
    // the connection goes back once.
    Lease(Lease&& o) noexcept = default;
    ~Lease()
    {
        if (c_)
            owner_->Release(std::move(c_));
    }
    Connection* operator->() const { return c_.get(); }
    Connection& operator*() const { return *c_; }
    // False when no connection could be opened; to be tested before -> or * is used.
    explicit operator bool() const { return c_ != nullptr; }

private:
    const ChartStore* owner_;
    std::unique_ptr<Connection> c_;
};

namespace {

// A cached statement, reset and unbound when it goes out of scope.
class Statement {
public:
    // Holds null when the text could not be prepared. Users have to test for that before they bind
    // or step; the reason is then in the connection's LastError.
    Statement(ChartStore::Connection& c, std::string_view sql) : s_(c.Prepare(sql)) {}
    ~Statement()
    {
        // Without the reset, a SELECT that was not read to its end would hold its read transaction
        // open on a pooled connection. Clearing drops the pointers that BindBlob left, whose data
        // may be gone by now.
        if (s_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }

    void Reset()
    {
        // SQLite refuses new bindings on a statement that has been stepped and not reset. Clearing
        // turns the parameters to null, which BindFeature relies on for features without bounds.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    void Bind(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
    void BindDouble(int i, double v) { sqlite3_bind_double(s_, i, v); }
    void BindText(int i, const std::string& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so v may go away right after the call.
        sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void BindBlob(int i, const void* data, std::size_t size)
    {
        // Empty data is stored as null, which Blob and BlobInto read back as empty. Other data is
        // not copied: it has to stay in place until the statement has been stepped.
        if (size == 0)
            sqlite3_bind_null(s_, i);
        else
            sqlite3_bind_blob(s_, i, data, static_cast<int>(size), SQLITE_STATIC);
    }
    void BindGuid(int i, const GUID& g) { sqlite3_bind_blob(s_, i, &g, 16, SQLITE_TRANSIENT); }
    void BindNull(int i) { sqlite3_bind_null(s_, i); }

    int Step() { return sqlite3_step(s_); }

    std::int64_t Int(int i) const { return sqlite3_column_int64(s_, i); }
    double Double(int i) const { return sqlite3_column_double(s_, i); }
    bool IsNull(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
    std::string Text(int i) const
    {
        // The text is fetched before its length, because the fetch may convert the value and the
        // length then counts the result. A null column gives an empty string.
        const auto* t = sqlite3_column_text(s_, i);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<std::size_t>(sqlite3_column_bytes(s_, i)))
                 : std::string();
    }
    void BlobInto(int i, Bytes& out) const
    {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, i));
        const int n = sqlite3_column_bytes(s_, i);
        // assign keeps the capacity of the buffer, so a loop over many rows allocates again just
        // when a larger blob turns up.
        if (p && n > 0)
            out.assign(p, p + n);
        else
            out.clear();
    }
    Bytes Blob(int i) const
    {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, i));
        const int n = sqlite3_column_bytes(s_, i);
        return p && n > 0 ? Bytes(p, p + n) : Bytes();
    }
    GUID Guid(int i) const
    {
        // A value that is not 16 bytes long, null included, gives a default GUID instead of an
        // error.
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, i));
        return p && sqlite3_column_bytes(s_, i) == 16 ? GUID::FromBytes(p) : GUID{};
    }

private:
    sqlite3_stmt* s_;
};

// A read transaction: statements inside it see one snapshot of the database.
class ReadSnapshot {
public:
    // A plain BEGIN fixes nothing yet; the first SELECT after it sets the snapshot. If BEGIN
    // fails, for example because a transaction is already open, the destructor leaves that one
    // alone.
    explicit ReadSnapshot(ChartStore::Connection& c) : c_(c) { active_ = c_.Exec("BEGIN"); }
    ~ReadSnapshot()
    {
        if (active_)
            c_.Exec("COMMIT");
    }

private:
    ChartStore::Connection& c_;
    bool active_ = false;
};

// A whole-number column of the dataset rows and the member holding it.
struct DatasetNumber {
    // Counted from 0 in the SELECT, where d.id comes first. The insert leaves the id out and
    // counts from 1, so both agree: band is column 5 and parameter ?5.
    int column;
    // Through this pointer ReadDataset and InsertCell work from one table, so an entry added there
    // is both read and written.
    std::int32_t DatasetRow::*member;
};

// Numbered as in CE_DATASET_COLUMNS, which is also the dataset insert's parameter number.
constexpr DatasetNumber kDatasetNumbers[] = {
    {5, &DatasetRow::usageBand},    {6, &DatasetRow::layer},   {7, &DatasetRow::edition},
    {8, &DatasetRow::updateNumber}, {11, &DatasetRow::agency}, {12, &DatasetRow::intendedUsage},
    {13, &DatasetRow::status},      {14, &DatasetRow::state},  {16, &DatasetRow::missingUpdate},
    {17, &DatasetRow::kind},
};

// The dataset parameters in their column order (after the dataset); the comment follows them.
constexpr std::int32_t DatasetParameters::*kParameterNumbers[] = {
    &DatasetParameters::horizontalDatum, &DatasetParameters::verticalDatum, &DatasetParameters::soundingDatum,
    &DatasetParameters::depthUnits,      &DatasetParameters::heightUnits,   &DatasetParameters::positionUnits,
};

DatasetRow ReadDataset(const Statement& s)
{
    DatasetRow d;
    d.id = s.Int(0);
    d.key = s.Guid(1);
    d.cell = s.Text(2);
    const Bytes record = s.Blob(3);
    // Takes the smaller of the two sizes, so a stored record of another length overruns neither
    // side.
    std::memcpy(d.record.data(), record.data(), std::min(record.size(), d.record.size()));
    d.compilationScale = static_cast<std::uint32_t>(s.Int(4));
    for (const DatasetNumber& n : kDatasetNumbers)
        d.*n.member = static_cast<std::int32_t>(s.Int(n.column));
    d.issueDate = s.Text(9);
    d.applicationDate = s.Text(10);
    d.latestUpdate = s.Double(15);
    const Bytes coverage = s.Blob(18);
    // Four bytes make a number; one to three bytes left over at the end are ignored by the
    // division.
    d.coverage.resize(coverage.size() / 4);
    for (std::size_t i = 0; i < d.coverage.size(); ++i) {
        const std::uint8_t* p = coverage.data() + 4 * i;
        // Low byte first whatever the machine, as InsertCell writes it: the bytes 02 01 00 00 give
        // 2 + 256 = 258.
        d.coverage[i] = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    }
    d.bounds = {static_cast<std::int32_t>(s.Int(19)), static_cast<std::int32_t>(s.Int(20)),
                static_cast<std::int32_t>(s.Int(21)), static_cast<std::int32_t>(s.Int(22))};
    d.files = Split(s.Text(23));
    return d;
}

// Into a row read before: its blobs' buffers are used again.
void ReadFeatureInto(const Statement& s, FeatureRow& f)
{
    // Each member named here is set on every call, also when its column is null, so nothing of the
    // previous row shows through.
    f.fid = s.Int(0);
    f.guid = s.Guid(1);
    f.objl = static_cast<std::int32_t>(s.Int(2));
    f.geomKind = static_cast<std::int32_t>(s.Int(3));
    f.prim = static_cast<std::int32_t>(s.Int(4));
    f.grup = static_cast<std::int32_t>(s.Int(5));
    f.scamin = static_cast<std::int32_t>(s.Int(6));
    f.flags = static_cast<std::uint32_t>(s.Int(7));
    f.previousUpdate = static_cast<std::uint32_t>(s.Int(8));
    f.recordVersion = static_cast<std::int32_t>(s.Int(9));
    s.BlobInto(10, f.attributes);
    s.BlobInto(11, f.metrics);
    // West alone decides, because BindFeature writes all four bounds or none.
    f.hasBounds = !s.IsNull(12);
    f.bounds = f.hasBounds ? GeoRect{static_cast<std::int32_t>(s.Int(12)), static_cast<std::int32_t>(s.Int(13)),
                                     static_cast<std::int32_t>(s.Int(14)), static_cast<std::int32_t>(s.Int(15))}
                           : GeoRect{};
}

FeatureRow ReadFeature(const Statement& s)
{
    FeatureRow f;
    ReadFeatureInto(s, f);
    return f;
}

DatasetVersionRow ReadVersion(const Statement& s)
{
    // Reads by position, so a query that uses it has to select cell, updn, key, file, edition,
    // isdt and issue_date in this order.
    DatasetVersionRow v;
    v.cell = s.Text(0);
    v.updateNumber = static_cast<std::int32_t>(s.Int(1));
    v.key = s.Guid(2);
    v.file = s.Text(3);
    v.edition = static_cast<std::int32_t>(s.Int(4));
    v.issueDate = s.Text(5);
    v.issueOleDate = s.Double(6);
    return v;
}

// R*Tree rows of a rectangle: one, or two for one that crosses 180 degrees.
void InsertRtree(Statement& s, std::int64_t id, const GeoRect& r)
{
    for (const GeoRect& part : SplitAtAntimeridian(r)) {
        s.Reset();
        // The part that keeps r.west gets the even id and the other the odd one: id 7 gives row
        // 14, and row 15 as well when the box is split. The rectangle queries and DeleteCellRows
        // count on this numbering.
        s.Bind(1, id * 2 + (part.west == r.west ? 0 : 1));
        s.Bind(2, part.west);
        s.Bind(3, part.east);
        // The R*Tree rejects a row whose minimum is above its maximum, so the latitudes are put in
        // order first.
        s.Bind(4, std::min(r.south, r.north));
        s.Bind(5, std::max(r.south, r.north));
        s.Step();
    }
}

// The connection's last error into `error`; false, for the caller to return.
bool Failed(const ChartStore::Connection& c, std::string* error)
{
    // Has to come before another SQLite call on this connection, which could replace the message.
    SetError(error, c.LastError());
    return false;
}

// One statement, bound by `bind` and stepped to its end.
template <class Bind> bool Run(ChartStore::Connection& c, const char* sql, Bind bind, std::string* error)
{
    Statement s(c, sql);
    if (!s)
        return Failed(c, error);
    bind(s);
    // Success means SQLITE_DONE, so this suits statements that return no rows; a SELECT would stop
    // at its first row and count as failed.
    return s.Step() == SQLITE_DONE || Failed(c, error);
}

// One statement stepped for every row, in order; stops at the first that fails.
template <class Rows, class Bind>
bool RunForEach(ChartStore::Connection& c, const char* sql, const Rows& rows, Bind bind, std::string* error)
{
    Statement s(c, sql);
    if (!s)
        return Failed(c, error);
    for (const auto& row : rows) {
        // Also done before the first row, where it changes nothing. An empty list succeeds without
        // a step.
        s.Reset();
        bind(s, row);
        if (s.Step() != SQLITE_DONE)
            return Failed(c, error);
    }
    return true;
}

// `write` inside an immediate transaction, committed when it succeeds and rolled back when not.
template <class Write> bool InTransaction(ChartStore::Connection& c, std::string* error, Write write)
{
    // IMMEDIATE takes the write lock at the start, waiting for it if need be. A plain BEGIN that
    // reads first, as DeleteCellRows does, could fail at its first write because another
    // connection had written in between.
    if (!c.Exec("BEGIN IMMEDIATE", error))
        return false;
    if (write() && c.Exec("COMMIT", error))
        return true;
    // Reached when `write` fails and when COMMIT does. No error pointer is passed, so the text of
    // the first failure stays.
    c.Exec("ROLLBACK");
    return false;
}

const auto kNoBinding = [](Statement&) {};

// The rows of `sql` whose R*Tree boxes meet `rect` (?1 to ?4, the rest bound by `bind`), each once
// however many parts of a rectangle crossing 180 degrees it meets; the row's id is its first column.
template <class Bind, class Read>
auto RowsInRect(ChartStore::Connection& c, std::string_view sql, const GeoRect& rect, Bind bind, Read read)
{
    // The element type is what `read` returns: GUIDs for DatasetsInRect, feature rows for
    // FeaturesInRect.
    std::vector<decltype(read(std::declval<const Statement&>()))> out;
    // A rectangle across 180 degrees takes two queries, and the snapshot shows both the same state
    // even if a writer commits in between. It is declared before the statements so that they are
    // reset before it commits.
    ReadSnapshot snapshot(c);
    // Shared by both parts. A box split at 180 degrees has two tree rows that join to the same
    // table row, and a split rectangle can meet one wide box in both of its halves.
    std::set<std::int64_t> seen;
    for (const GeoRect& part : SplitAtAntimeridian(rect)) {
        Statement s(c, sql);
        if (!s)
            return out;
        s.Bind(1, part.west);
        s.Bind(2, part.east);
        // The parts differ in longitude alone, so the latitudes come from the whole rectangle, put
        // in order.
        s.Bind(3, std::min(rect.south, rect.north));
        s.Bind(4, std::max(rect.south, rect.north));
        bind(s);
        while (s.Step() == SQLITE_ROW)
            if (seen.insert(s.Int(0)).second)
                out.push_back(read(s));
    }
    return out;
}

} // namespace

template <class Bind, class Each>
bool ChartStore::ForEachRow(std::string_view sql, Bind bind, Each each) const
{
    // Declared before the statement, so the statement is reset before the connection goes back to
    // the pool. A callback may call the store again: this connection is lent out, so it gets
    // another one.
    auto c = Acquire();
    if (!c)
        return false;
    Statement s(*c, sql);
    if (!s)
        return false;
    bind(s);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        if (!each(s))
            return true;
    // False means that a step failed, as it does above for the connection or the statement. A
    // callback that ends the loop early counts as success.
    return rc == SQLITE_DONE;
}

template <class Bind, class Read> auto ChartStore::FirstRow(std::string_view sql, Bind bind, Read read) const
{
    std::optional<decltype(read(std::declval<const Statement&>()))> out;
    // Stops after one row. The result is empty when no row matches and also when the query could
    // not run.
    ForEachRow(sql, bind, [&](const Statement& s) {
        out = read(s);
        return false;
    });
    return out;
}

template <class Bind, class Read> auto ChartStore::Rows(std::string_view sql, Bind bind, Read read) const
{
    std::vector<decltype(read(std::declval<const Statement&>()))> out;
    // A statement that cannot be prepared adds no rows, which is how a table that an older
    // database lacks reads as empty.
    ForEachRow(sql, bind, [&](const Statement& s) {
        out.push_back(read(s));
        return true;
    });
    return out;
}

template <class Write> bool ChartStore::WithWriter(std::string* error, Write write)
{
    // Writers of this store take turns here instead of waiting for each other inside SQLite; the
    // busy timeout covers other stores and processes. The lease is declared after the lock, so the
    // connection is back in the pool before the next writer goes on.
    std::lock_guard lock(writeMutex_);
    auto c = Acquire();
    if (!c) {
        SetError(error, "cannot open the chart database");
        return false;
    }
    return write(*c);
}

FeatureWrite WriteOfRow(const FeatureRow& row)
{
    // Copies what BindFeature writes. The fid stays behind, as SQLite assigns a new one when the
    // feature is inserted.
    FeatureWrite w;
    w.guid = row.guid;
    w.objl = row.objl;
    w.geomKind = row.geomKind;
    w.prim = row.prim;
    w.grup = row.grup;
    w.scamin = row.scamin;
    w.flags = row.flags;
    w.previousUpdate = row.previousUpdate;
    w.recordVersion = row.recordVersion;
    w.attributes = row.attributes;
    w.metrics = row.metrics;
    w.hasBounds = row.hasBounds;
    w.bounds = row.bounds;
    return w;
}

std::vector<GeoRect> SplitAtAntimeridian(const GeoRect& r)
{
    // Equal ends count as not crossing, so a box without width stays one part.
    if (r.west <= r.east)
        return {r};
    // A west of 170 and an east of -170 give one part from 170 to the largest number and one from
    // the smallest number to -170. Using the limits of the type, the split does not depend on the
    // unit of the coordinates. The first part keeps r.west, by which InsertRtree tells the two
    // apart.
    GeoRect east = r, west = r;
    east.east = std::numeric_limits<std::int32_t>::max();
    west.west = std::numeric_limits<std::int32_t>::min();
    return {east, west};
}

// ---- opening ----

ChartStore::ChartStore(QString folder) : folder_(std::move(folder)) {}

// Defined here because destroying the idle connections needs the complete Connection type, which
// this file defines.
ChartStore::~ChartStore() = default;

QString ChartStore::DatabaseFile() const
{
    return QDir(folder_).filePath(QString::fromLatin1(kFileName));
}

std::unique_ptr<ChartStore::Connection> ChartStore::OpenConnection(std::string* error) const
{
    auto c = std::make_unique<Connection>();
    const QByteArray path = DatabaseFile().toUtf8();
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new, empty database. A file
    // that may not be written can still open successfully, but read-only, which ReadOnlyReason
    // checks.
    if (sqlite3_open_v2(path.constData(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // The text is taken while c still holds the handle; the return destroys c and closes it.
        SetError(error, c->LastError());
        return nullptr;
    }
    // In milliseconds: a locked database is tried again for up to 30 seconds before a statement
    // fails as busy.
    sqlite3_busy_timeout(c->db, 30000);
    // The setting belongs to the connection, not the file, so each new one needs it. With a
    // write-ahead log, NORMAL may lose the latest commits in a power cut but leaves the database
    // consistent.
    c->Exec("PRAGMA synchronous=NORMAL");
    c->Exec("PRAGMA foreign_keys=OFF");
    return c;
}

std::optional<std::string> ChartStore::ReadOnlyReason(Connection& c) const
{
    // A database that cannot be written is opened read-only, and then its journal cannot be read either:
    // the failure says why, not that the file is something else.
    if (sqlite3_db_readonly(c.db, "main") == 1)
        return "the chart database " + DatabaseFile().toStdString() + " is read-only";
    // The write-ahead log keeps its own files beside the database, so the folder can be the
    // obstacle even when the database file is writable.
    if (!QFileInfo(folder_).isWritable())
        return "the folder " + folder_.toStdString() + " of the chart database is read-only";
    return std::nullopt;
}

std::unique_ptr<ChartStore> ChartStore::Open(const QString& folder, bool create, std::string* error)
{
    if (folder.isEmpty()) {
        SetError(error, "no database folder given");
        return nullptr;
    }
    // An absolute path keeps the store on the same folder if the process changes its working
    // directory later.
    std::unique_ptr<ChartStore> store(new ChartStore(QDir(folder).absolutePath()));
    const QString file = store->DatabaseFile();
    if (!QFileInfo::exists(file)) {
        // `create` matters just for a missing file; an existing one is opened, and upgraded if it
        // is older, either way.
        if (!create) {
            SetError(error, "no chart database in " + folder.toStdString());
            return nullptr;
        }
        if (!QDir().mkpath(store->folder_)) {
            SetError(error, "cannot create the folder " + folder.toStdString());
            return nullptr;
        }
        // This open makes the file and nothing else. The handle is closed at once, also after a
        // failure, and OpenConnection then opens the file like an existing one. Its user_version
        // is 0, which leads to the schema below.
        sqlite3* db = nullptr;
        const int rc =
            sqlite3_open_v2(file.toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (db)
            sqlite3_close_v2(db);
        if (rc != SQLITE_OK) {
            SetError(error, "cannot create " + file.toStdString());
            return nullptr;
        }
    }
    auto c = store->OpenConnection(error);
    if (!c)
        return nullptr;
    // The schema version sits in user_version; a newer one is not ours to read.
    int version = 0;
    {
        // Opening does not yet read the file, so one that is no database is noticed here, at the
        // first statement. The braces end this read before the journal mode is changed, which must
        // not happen while a statement is still reading.
        Statement s(*c, "PRAGMA user_version");
        if (!s || s.Step() != SQLITE_ROW) {
            SetError(error, store->ReadOnlyReason(*c).value_or("not a chart database: " + c->LastError()));
            return nullptr;
        }
        version = static_cast<int>(s.Int(0));
    }
    if (version > kSchemaVersion) {
        SetError(error,
                 "the chart database was made by a newer version (format " + std::to_string(version) + ")");
        return nullptr;
    }
    if (version < kSchemaVersion) {
        // Every statement of the schema is idempotent, so an older database gets only what it lacks.
        std::string upgradeError;
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        // The journal mode comes first because SQLite cannot switch to WAL inside a transaction.
        // The tables and the version number are then committed together: if one statement fails,
        // user_version keeps its old value and the next Open tries the upgrade again.
        const bool upgraded =
            c->Exec("PRAGMA journal_mode=WAL", &upgradeError) && InTransaction(*c, &upgradeError, [&] {
                for (const char* sql : kSchema)
                    if (!c->Exec(sql, &upgradeError))
                        return false;
                return c->Exec(setVersion.c_str(), &upgradeError) &&
                       c->Exec("INSERT OR IGNORE INTO meta(key, value) VALUES('format', '1')", &upgradeError);
            });
        // A database of an earlier format that cannot be written (read-only medium) is still read: what it
        // lacks (the dataset parameters, the replaced object states) is simply not there. A new database must
        // get its schema.
        if (!upgraded && version == 0) {
            SetError(error, upgradeError);
            return nullptr;
        }
    }
    // The connection that checked the version becomes the first idle one, so the first Acquire
    // need not open another.
    store->Release(std::move(c));
    return store;
}

ChartStore::Lease ChartStore::Acquire() const
{
    {
        // Held for the pool alone. Opening a connection touches the disk, so it happens after the
        // lock is gone and does not hold up other callers.
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(c));
        }
    }
    // If opening fails the lease is empty, and the caller has to test it; the error text is not
    // passed on.
    return Lease(this, OpenConnection(nullptr));
}

void ChartStore::Release(std::unique_ptr<Connection> c) const
{
    // With a full pool c keeps the connection and closes it when the call ends. A connection must
    // come back without an open transaction; InTransaction and ReadSnapshot end theirs before the
    // lease ends.
    std::lock_guard lock(poolMutex_);
    if (idle_.size() < kMaxIdleConnections)
        idle_.push_back(std::move(c));
}

// ---- meta ----

std::optional<std::string> ChartStore::Meta(const std::string& key) const
{
    // A key that is not there gives nullopt, while a key stored with a null value gives an empty
    // string.
    return FirstRow(
        "SELECT value FROM meta WHERE key = ?1", [&](Statement& s) { s.BindText(1, key); },
        [](const Statement& s) { return s.Text(0); });
}

bool ChartStore::SetMeta(const std::string& key, const std::string& value, std::string* error)
{
    return WithWriter(error, [&](Connection& c) {
        return Run(
            c, "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2",
            [&](Statement& s) {
                s.BindText(1, key);
                s.BindText(2, value);
            },
            error);
    });
}

bool ChartStore::Finalize(bool full, std::string* error)
{
    // Not wrapped in InTransaction, because SQLite refuses VACUUM inside a transaction. VACUUM
    // rewrites the file to give back the space of deleted rows. It keeps INTEGER PRIMARY KEY
    // values, so the R*Tree ids still match their rows.
    return WithWriter(
        error, [&](Connection& c) { return c.Exec("ANALYZE", error) && (!full || c.Exec("VACUUM", error)); });
}

// ---- datasets ----

std::optional<DatasetRow> ChartStore::DatasetByKey(const GUID& key) const
{
    static constexpr std::string_view sql = "SELECT " CE_DATASET_COLUMNS " FROM datasets d WHERE d.key = ?1";
    return FirstRow(
        sql, [&](Statement& s) { s.BindGuid(1, key); }, ReadDataset);
}

std::optional<DatasetRow> ChartStore::DatasetByCell(const std::string& cell) const
{
    static constexpr std::string_view sql = "SELECT " CE_DATASET_COLUMNS " FROM datasets d WHERE d.cell = ?1";
    return FirstRow(
        sql, [&](Statement& s) { s.BindText(1, cell); }, ReadDataset);
}

namespace {
GUID FirstGuid(const Statement& s)
{
    return s.Guid(0);
}
} // namespace

std::vector<GUID> ChartStore::CurrentDatasetKeys() const
{
    return Rows("SELECT key FROM datasets ORDER BY cell", kNoBinding, FirstGuid);
}

std::vector<GUID> ChartStore::VersionKeys() const
{
    return Rows("SELECT key FROM dataset_versions ORDER BY cell, updn", kNoBinding, FirstGuid);
}

std::optional<DatasetVersionRow> ChartStore::VersionByKey(const GUID& key) const
{
    return FirstRow(
        "SELECT cell, updn, key, file, edition, isdt, issue_date FROM dataset_versions WHERE key = ?1",
        [&](Statement& s) { s.BindGuid(1, key); }, ReadVersion);
}

std::vector<DatasetVersionRow> ChartStore::VersionsOfCell(const std::string& cell) const
{
    return Rows(
        "SELECT cell, updn, key, file, edition, isdt, issue_date FROM dataset_versions"
        " WHERE cell = ?1 ORDER BY updn",
        [&](Statement& s) { s.BindText(1, cell); }, ReadVersion);
}

std::vector<DatasetVersionRow> ChartStore::AppliedUpdates() const
{
    // Rows with update number 0 are left out, so a cell whose versions hold no higher number does
    // not appear.
    return Rows("SELECT cell, updn, key, file, edition, isdt, issue_date FROM dataset_versions"
                " WHERE updn > 0 ORDER BY cell, updn",
                kNoBinding, ReadVersion);
}

std::vector<FeatureVersionRow> ChartStore::FeatureVersionsOfCell(const std::string& cell) const
{
    // The rowid puts the rows of one update in the order in which they were inserted. Attributes
    // and metrics are not read.
    return Rows(
        "SELECT updn, guid, op, objl FROM feature_versions WHERE cell = ?1 ORDER BY updn, rowid",
        [&](Statement& s) { s.BindText(1, cell); },
        [](const Statement& s) {
            FeatureVersionRow v;
            v.updateNumber = static_cast<std::int32_t>(s.Int(0));
            v.guid = s.Guid(1);
            v.operation = static_cast<std::int32_t>(s.Int(2));
            v.objl = static_cast<std::int32_t>(s.Int(3));
            return v;
        });
}

std::vector<ReplacedFeatureRow> ChartStore::ReplacedFeaturesOfCell(const std::string& cell) const
{
    // A database of an earlier format without the table reads as one without replaced states.
    static constexpr std::string_view sql =
        "SELECT " CE_FEATURE_COLUMNS ", f.updn FROM replaced_features f WHERE f.cell = ?1"
        " ORDER BY f.updn, f.fid";
    return Rows(
        sql, [&](Statement& s) { s.BindText(1, cell); },
        [](const Statement& s) {
            ReplacedFeatureRow r;
            // The alias f lets the reader of the features table serve here too. It takes columns 0
            // to 15, so f.updn, added behind them, is column 16.
            ReadFeatureInto(s, r.feature);
            r.updateNumber = static_cast<std::int32_t>(s.Int(16));
            return r;
        });
}

std::vector<GUID> ChartStore::DatasetsInRect(const GeoRect& rect, std::uint32_t minScale,
                                             std::uint32_t maxScale) const
{
    auto c = Acquire();
    if (!c)
        return {};
    // Chart data only: supplementary layers (the tide stations) are reached through their layer.
    return RowsInRect(
        *c,
        "SELECT d.id, d.key FROM datasets_rtree r JOIN datasets d ON d.id = (r.id >> 1)"
        " WHERE r.maxlon >= ?1 AND r.minlon <= ?2 AND r.maxlat >= ?3 AND r.minlat <= ?4"
        " AND d.cscale BETWEEN ?5 AND ?6 AND d.layer = 0 ORDER BY d.cell",
        rect,
        [&](Statement& s) {
            // Both ends of the scale range count. A minimum above the maximum matches nothing.
            s.Bind(5, minScale);
            s.Bind(6, maxScale);
        },
        [](const Statement& s) { return s.Guid(1); });
}

HRESULT ChartStore::DatasetProperty(const GUID& key, std::int32_t n, Variant* value) const
{
    if (!value)
        return E_POINTER;
    // Cleared before the lookups, so a call that fails further down does not leave the earlier
    // value.
    value->Clear();
    std::optional<DatasetVersionRow> version;
    GUID current = key;
    // The key may name the current dataset of a cell or one of its stored versions. A version has
    // no row in datasets, so its cell leads to the current row, and `version` stays set to mark
    // the case.
    if (!IsCurrentDatasetKey(key)) {
        version = VersionByKey(key);
        if (!version)
            return E_FAIL;
        current = MakeDatasetKey(version->cell);
    }
    const auto d = DatasetByKey(current);
    if (!d)
        return E_FAIL;
    // Just two properties differ for a version: the update number and the date of the latest
    // update. Asked for version 2 of a cell that stands at update 5, this answers 2, while kind,
    // coverage, status, state and missing update are those of the current dataset.
    switch (n) {
    case kDatasetPropUpdateNumber:
        *value = Variant::UI4(static_cast<std::uint32_t>(version ? version->updateNumber : d->updateNumber));
        return S_OK;
    case kDatasetPropKind:
        *value = Variant::UI1(static_cast<std::uint8_t>(d->kind));
        return S_OK;
    case kDatasetPropCoverage: {
        SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, static_cast<std::uint32_t>(d->coverage.size()));
        if (!a)
            return E_OUTOFMEMORY;
        // The data pointer of an empty vector may be null, which memcpy must not get even for 0
        // bytes. The 4 is the size of one VT_I4 element.
        if (!d->coverage.empty())
            std::memcpy(a->data.data(), d->coverage.data(), d->coverage.size() * 4);
        *value = Variant::Array(a);
        return S_OK;
    }
    case kDatasetPropStatus:
        *value = Variant::I4(d->status);
        return S_OK;
    case kDatasetPropState:
        *value = Variant::I4(d->state);
        return S_OK;
    case kDatasetPropLatestUpdate:
        *value = Variant::Date(version ? version->issueOleDate : d->latestUpdate);
        return S_OK;
    case kDatasetPropMissingUpdate:
        *value = Variant::I4(d->missingUpdate);
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

// ---- features ----

bool ChartStore::ForEachFeatureOfDataset(const GUID& key,
                                         const std::function<bool(const FeatureRow&)>& visit) const
{
    static constexpr std::string_view sql =
        "SELECT " CE_FEATURE_COLUMNS " FROM datasets d JOIN features f ON f.dataset = d.id WHERE d.key = ?1"
        " ORDER BY f.fid";
    // One row serves the whole loop, so its blob buffers are used again. The reference given to
    // `visit` shows this feature just during the call; a visitor that wants to keep it has to copy
    // it, as FeaturesOfDataset does.
    FeatureRow row;
    return ForEachRow(
        sql, [&](Statement& s) { s.BindGuid(1, key); },
        [&](const Statement& s) {
            ReadFeatureInto(s, row);
            // False ends the loop, and the method still returns true. An unknown key is no error
            // either: nothing is visited and the result is true.
            return visit(row);
        });
}

std::vector<FeatureRow> ChartStore::FeaturesOfDataset(const GUID& key) const
{
    std::vector<FeatureRow> out;
    ForEachFeatureOfDataset(key, [&](const FeatureRow& f) {
        out.push_back(f);
        return true;
    });
    return out;
}

std::int64_t ChartStore::FeatureCount(const GUID& key) const
{
    // count(*) gives a row with 0 even for an unknown key, so value_or matters when the query
    // itself fails.
    return FirstRow(
               "SELECT count(*) FROM datasets d JOIN features f ON f.dataset = d.id WHERE d.key = ?1",
               [&](Statement& s) { s.BindGuid(1, key); }, [](const Statement& s) { return s.Int(0); })
        .value_or(0);
}

std::vector<FeatureRow> ChartStore::FeaturesInRect(const GeoRect& rect, const GUID* datasetKey) const
{
    auto c = Acquire();
    if (!c)
        return {};
    static constexpr std::string_view all = CE_FEATURES_IN_RECT;
    static constexpr std::string_view one =
        CE_FEATURES_IN_RECT " AND f.dataset = (SELECT id FROM datasets WHERE key = ?5)";
    std::vector<FeatureRow> out = RowsInRect(
        *c, datasetKey ? one : all, rect,
        [&](Statement& s) {
            // The text without a key has no ?5 to bind. With an unknown key the inner SELECT is
            // null, and no feature matches.
            if (datasetKey)
                s.BindGuid(5, *datasetKey);
        },
        ReadFeature);
    // The tree yields rows in an order of its own, and the second part of a split rectangle comes
    // after the first. Sorting by fid restores the order that ForEachFeatureOfDataset uses.
    std::sort(out.begin(), out.end(), [](const FeatureRow& a, const FeatureRow& b) { return a.fid < b.fid; });
    return out;
}

std::optional<FeatureRow> ChartStore::FeatureByGuid(const GUID& guid) const
{
    // The index on guid is not unique, so several rows may carry the same one. The lowest fid
    // wins, which makes the choice definite.
    static constexpr std::string_view sql =
        "SELECT " CE_FEATURE_COLUMNS " FROM features f WHERE f.guid = ?1 ORDER BY f.fid LIMIT 1";
    return FirstRow(
        sql, [&](Statement& s) { s.BindGuid(1, guid); }, ReadFeature);
}

// ---- relations and layers ----

namespace {
RelationRow ReadRelation(const Statement& s)
{
    return {s.Guid(0), s.Guid(1), static_cast<std::int32_t>(s.Int(2))};
}
} // namespace

std::vector<RelationRow> ChartStore::RelationsOf(const GUID& object) const
{
    // The object may stand on either side, and each half of the union can use the index for its
    // side. A relation of an object to itself is found by the first half; parent <> ?1 keeps the
    // second from giving it again.
    return Rows(
        "SELECT parent, child, kind FROM relations WHERE parent = ?1"
        " UNION ALL SELECT parent, child, kind FROM relations WHERE child = ?1 AND parent <> ?1",
        [&](Statement& s) { s.BindGuid(1, object); }, ReadRelation);
}

std::vector<RelationRow> ChartStore::RelationsOfDataset(const GUID& key) const
{
    // seq is the order in which InsertCell received the relations.
    return Rows(
        "SELECT r.parent, r.child, r.kind FROM datasets d JOIN relations r ON r.dataset = d.id"
        " WHERE d.key = ?1 ORDER BY r.seq",
        [&](Statement& s) { s.BindGuid(1, key); }, ReadRelation);
}

std::optional<DatasetParameters> ChartStore::ParametersOf(std::int64_t datasetId) const
{
    return FirstRow(
        "SELECT hdat, vdat, sdat, duni, huni, puni, comment FROM dataset_params WHERE dataset = ?1",
        [&](Statement& s) { s.Bind(1, datasetId); },
        [](const Statement& s) {
            DatasetParameters p;
            int column = 0;
            // After the six numbers `column` stands at 6, the comment. The order of
            // kParameterNumbers has to match the SELECT, and a null number reads as 0.
            for (const auto member : kParameterNumbers)
                p.*member = static_cast<std::int32_t>(s.Int(column++));
            p.comment = s.Text(column);
            return p;
        });
}

std::vector<LayerRow> ChartStore::Layers() const
{
    return Rows("SELECT type, title, description, state FROM layers ORDER BY type", kNoBinding,
                [](const Statement& s) {
                    return LayerRow{static_cast<std::int32_t>(s.Int(0)), s.Text(1), s.Text(2),
                                    static_cast<std::int32_t>(s.Int(3))};
                });
}

bool ChartStore::PutLayer(const LayerRow& layer, std::string* error)
{
    return WithWriter(error, [&](Connection& c) {
        // Replaces the row of the same type as a whole. A single statement is a transaction of its
        // own, so InTransaction is not needed.
        return Run(
            c, "INSERT OR REPLACE INTO layers(type, title, description, state) VALUES(?1, ?2, ?3, ?4)",
            [&](Statement& s) {
                s.Bind(1, layer.type);
                s.BindText(2, layer.title);
                s.BindText(3, layer.description);
                s.Bind(4, layer.state);
            },
            error);
    });
}

bool ChartStore::RemoveLayer(std::int32_t type, std::string* error)
{
    return WithWriter(error, [&](Connection& c) {
        // A type that is not there deletes nothing and still succeeds. Datasets with this layer
        // number are not touched.
        return Run(
            c, "DELETE FROM layers WHERE type = ?1", [type](Statement& s) { s.Bind(1, type); }, error);
    });
}

// ---- writing ----

namespace {

// The columns guid .. north of a feature row, from column `first` on (unbound bounds stay null).
void BindFeature(Statement& f, int first, const FeatureWrite& w)
{
    // Fifteen columns in the order of both insert statements. `first` is 2 for features, behind
    // the dataset, and 3 for replaced_features, behind cell and updn, so north lands on ?16 or
    // ?17.
    f.BindGuid(first, w.guid);
    f.Bind(first + 1, w.objl);
    f.Bind(first + 2, w.geomKind);
    f.Bind(first + 3, w.prim);
    f.Bind(first + 4, w.grup);
    f.Bind(first + 5, w.scamin);
    f.Bind(first + 6, w.flags);
    f.Bind(first + 7, w.previousUpdate);
    f.Bind(first + 8, w.recordVersion);
    f.BindBlob(first + 9, w.attributes.data(), w.attributes.size());
    f.BindBlob(first + 10, w.metrics.data(), w.metrics.size());
    // Without bounds nothing is bound, so the caller must have cleared the bindings of the row
    // before, or that row's bounds would be stored again.
    if (w.hasBounds) {
        f.Bind(first + 11, w.bounds.west);
        f.Bind(first + 12, w.bounds.south);
        f.Bind(first + 13, w.bounds.east);
        f.Bind(first + 14, w.bounds.north);
    }
}

bool DeleteCellRows(ChartStore::Connection& c, const std::string& cell, std::string* error)
{
    // Ids that SQLite assigns here start at 1, so -1 can stand for a cell without a dataset row.
    std::int64_t id = -1;
    {
        Statement s(c, "SELECT id FROM datasets WHERE cell = ?1");
        if (!s)
            return Failed(c, error);
        s.BindText(1, cell);
        if (s.Step() == SQLITE_ROW)
            id = s.Int(0);
    }
    {
        // These tables go by the cell name and can hold rows without a dataset, so they are
        // emptied before the test of the id.
        Statement s(c, "DELETE FROM dataset_versions WHERE cell = ?1");
        Statement f(c, "DELETE FROM feature_versions WHERE cell = ?1");
        Statement r(c, "DELETE FROM replaced_features WHERE cell = ?1");
        if (!s || !f || !r)
            return Failed(c, error);
        s.BindText(1, cell);
        f.BindText(1, cell);
        r.BindText(1, cell);
        if (s.Step() != SQLITE_DONE || f.Step() != SQLITE_DONE || r.Step() != SQLITE_DONE)
            return Failed(c, error);
    }
    if (id < 0)
        return true;
    // Tree rows do not say which dataset they belong to, so the fids are collected while the
    // features rows still exist.
    std::vector<std::int64_t> fids;
    {
        Statement s(c, "SELECT fid FROM features WHERE dataset = ?1");
        if (!s)
            return Failed(c, error);
        s.Bind(1, id);
        while (s.Step() == SQLITE_ROW)
            fids.push_back(s.Int(0));
    }
    {
        Statement s(c, "DELETE FROM features_rtree WHERE id = ?1");
        if (!s)
            return Failed(c, error);
        // Both possible halves are deleted without asking whether the box was split: 14 and 15 for
        // fid 7. Deleting a row that is not there is no error.
        for (std::int64_t fid : fids)
            for (int part = 0; part < 2; ++part) {
                s.Reset();
                s.Bind(1, fid * 2 + part);
                if (s.Step() != SQLITE_DONE)
                    return Failed(c, error);
            }
    }
    // Each takes the dataset's id as its one parameter. For id 5 the two tree statements remove
    // rows 10 and 11.
    const char* const deletes[] = {
        "DELETE FROM features WHERE dataset = ?1",      "DELETE FROM relations WHERE dataset = ?1",
        "DELETE FROM datasets_rtree WHERE id = ?1 * 2", "DELETE FROM datasets_rtree WHERE id = ?1 * 2 + 1",
        "DELETE FROM datasets WHERE id = ?1",           "DELETE FROM dataset_params WHERE dataset = ?1",
    };
    for (const char* sql : deletes)
        if (!Run(
                c, sql, [id](Statement& s) { s.Bind(1, id); }, error))
            return false;
    return true;
}

bool InsertCell(ChartStore::Connection& c, const DatasetWrite& w, std::string* error)
{
    const DatasetRow& d = w.dataset;
    std::int64_t id = 0;
    {
        Statement s(
            c, "INSERT INTO datasets(key, cell, record, cscale, band, layer, edition, updn, isdt, uadt,"
               " agency, intu, status, state, latest_update, missing_update, kind, coverage, west, south,"
               " east, north, files) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14,"
               " ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23)");
        if (!s)
            return Failed(c, error);
        s.BindGuid(1, d.key);
        s.BindText(2, d.cell);
        s.BindBlob(3, d.record.data(), d.record.size());
        s.Bind(4, d.compilationScale);
        // Fills ten of the parameters from 5 to 17; the lines around it bind the others by hand,
        // and the 23 together must leave no gap.
        for (const DatasetNumber& n : kDatasetNumbers)
            s.Bind(n.column, d.*n.member);
        s.BindText(9, d.issueDate);
        s.BindText(10, d.applicationDate);
        s.BindDouble(15, d.latestUpdate);
        Bytes coverage(d.coverage.size() * 4);
        // The lowest byte goes first, the counterpart of ReadDataset. The cast to unsigned comes
        // before the shift, so negative numbers keep their bits: -2 becomes FE FF FF FF.
        for (std::size_t i = 0; i < d.coverage.size(); ++i)
            for (int b = 0; b < 4; ++b)
                coverage[4 * i + static_cast<std::size_t>(b)] =
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(d.coverage[i]) >> (8 * b));
        s.BindBlob(18, coverage.data(), coverage.size());
        s.Bind(19, d.bounds.west);
        s.Bind(20, d.bounds.south);
        s.Bind(21, d.bounds.east);
        s.Bind(22, d.bounds.north);
        s.BindText(23, Joined(d.files));
        if (s.Step() != SQLITE_DONE)
            return Failed(c, error);
        // Read right after the insert, since a later insert on this connection can change it. The
        // rows in the tables that follow a dataset are filed under this id.
        id = sqlite3_last_insert_rowid(c.db);
    }
    {
        Statement s(
            c, "INSERT INTO datasets_rtree(id, minlon, maxlon, minlat, maxlat) VALUES(?1, ?2, ?3, ?4, ?5)");
        if (!s)
            return Failed(c, error);
        InsertRtree(s, id, d.bounds);
    }
    // Without parameters no row is written, and ParametersOf then returns nullopt.
    if (w.parameters) {
        const DatasetParameters& p = *w.parameters;
        const bool done = Run(
            c,
            "INSERT OR REPLACE INTO dataset_params(dataset, hdat, vdat, sdat, duni, huni, puni, comment)"
            " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
            [&](Statement& s) {
                int column = 1;
                s.Bind(column, id);
                // The id took ?1, so counting up before each use puts the six numbers on ?2 to ?7
                // and the comment on ?8.
                for (const auto member : kParameterNumbers)
                    s.Bind(++column, p.*member);
                s.BindText(++column, p.comment);
            },
            error);
        if (!done)
            return false;
    }
    {
        Statement f(
            c, "INSERT INTO features(dataset, guid, objl, geomkind, prim, grup, scamin, flags, prev_updn,"
               " rver, attrs, metrics, west, south, east, north) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8,"
               " ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
        Statement r(
            c, "INSERT INTO features_rtree(id, minlon, maxlon, minlat, maxlat) VALUES(?1, ?2, ?3, ?4, ?5)");
        if (!f || !r)
            return Failed(c, error);
        // Each new fid with a pointer to its bounds in the caller's data, which this function does
        // not change, so the pointers hold until the loop below has used them.
        std::vector<std::pair<std::int64_t, const GeoRect*>> boxes;
        boxes.reserve(w.features.size());
        for (const FeatureWrite& w2 : w.features) {
            f.Reset();
            f.Bind(1, id);
            BindFeature(f, 2, w2);
            if (f.Step() != SQLITE_DONE)
                return Failed(c, error);
            // The rowid has to be read before the next feature is inserted. A feature without
            // bounds gets no tree row, so FeaturesInRect does not find it.
            if (w2.hasBounds)
                boxes.emplace_back(sqlite3_last_insert_rowid(c.db), &w2.bounds);
        }
        // The index after the rows, in the same order: the same tree, built without switching between
        // the table's pages and the index's on every feature.
        for (const auto& [rowid, bounds] : boxes)
            InsertRtree(r, rowid, *bounds);
    }
    // Counts the relations in the order given. INSERT OR IGNORE skips one that is already stored,
    // but its number is used up, so gaps can occur; RelationsOfDataset needs the order alone.
    std::int64_t seq = 0;
    const auto bindRelation = [&](Statement& s, const RelationRow& rel) {
        s.Bind(1, id);
        s.BindGuid(2, rel.parent);
        s.BindGuid(3, rel.child);
        s.Bind(4, rel.kind);
        s.Bind(5, seq++);
    };
    const auto bindVersion = [&](Statement& s, const DatasetVersionRow& v) {
        // The dataset's cell is written and v.cell is not used, so DeleteCellRows finds these rows
        // again by the same name.
        s.BindText(1, d.cell);
        s.Bind(2, v.updateNumber);
        s.BindGuid(3, v.key);
        s.BindText(4, v.file);
        s.Bind(5, v.edition);
        s.BindText(6, v.issueDate);
        s.BindDouble(7, v.issueOleDate);
    };
    const auto bindFeatureVersion = [&](Statement& s, const FeatureVersionRow& v) {
        s.BindText(1, d.cell);
        s.Bind(2, v.updateNumber);
        s.BindGuid(3, v.guid);
        s.Bind(4, v.operation);
        s.Bind(5, v.objl);
    };
    const auto bindReplaced = [&](Statement& s, const std::pair<std::int32_t, FeatureWrite>& r) {
        s.BindText(1, d.cell);
        // The first of the pair is the update number, which ReplacedFeaturesOfCell reads back as
        // updateNumber.
        s.Bind(2, r.first);
        BindFeature(s, 3, r.second);
    };
    // Stops at the first list that fails. The caller's transaction then takes back the rows
    // already written, the dataset and its features included.
    return RunForEach(c,
                      "INSERT OR IGNORE INTO relations(dataset, parent, child, kind, seq) VALUES(?1, ?2, ?3, "
                      "?4, ?5)",
                      w.relations, bindRelation, error) &&
           RunForEach(c,
                      "INSERT INTO dataset_versions(cell, updn, key, file, edition, isdt, issue_date)"
                      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                      w.versions, bindVersion, error) &&
           RunForEach(c,
                      "INSERT INTO feature_versions(cell, updn, guid, op, objl) VALUES(?1, ?2, ?3, ?4, ?5)",
                      w.featureVersions, bindFeatureVersion, error) &&
           RunForEach(
               c,
               "INSERT INTO replaced_features(cell, updn, guid, objl, geomkind, prim, grup, scamin, flags,"
               " prev_updn, rver, attrs, metrics, west, south, east, north) VALUES(?1, ?2, ?3, ?4, ?5, ?6,"
               " ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)",
               w.replaced, bindReplaced, error);
}

} // namespace

bool ChartStore::ReplaceDataset(const DatasetWrite& data, std::string* error)
{
    // The old rows are found by the cell name, so an empty one is refused before a transaction
    // begins.
    if (data.dataset.cell.empty()) {
        SetError(error, "the dataset has no cell name");
        return false;
    }
    return WithWriter(error, [&](Connection& c) {
        return InTransaction(c, error, [&] {
            // The old rows must go first, since a cell may occur just once in datasets. In one
            // transaction, readers see the old state until the commit, and a failed insert brings
            // the old rows back. The ids and fids may be different afterwards.
            return DeleteCellRows(c, data.dataset.cell, error) && InsertCell(c, data, error);
        });
    });
}

bool ChartStore::RemoveDataset(const std::string& cell, std::string* error)
{
    return WithWriter(error, [&](Connection& c) {
        // A cell that is not stored counts as removed. This deletes database rows; the files in
        // the cell's folder are not touched here.
        return InTransaction(c, error, [&] { return DeleteCellRows(c, cell, error); });
    });
}

} // namespace ce
