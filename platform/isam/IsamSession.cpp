// The ISAM calls over SQLite. Each data file is one SQLite file ("<name>.dat") with the records; its index
// file ("<name>.idx") is attached and holds one key table per index. Every change is one transaction with
// write-ahead logs and full synchronous writes, so a returned success survives a killed process. The two
// files commit one after the other; both carry a change count, and an open that finds them apart makes
// the keys again from the records.
#include "platform/isam/IsamSession.h"

#include "platform/isam/IsamKeys.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// This is the state the session's calls share for one open data file. The record position belongs
// to the whole file, while each index keeps its own key position. Store and Search move both after
// they succeed, DeleteRecord drops only the record position, and DoBatch uses its own list and
// moves neither.
struct IsamSession::OpenFile {
    IsamFileDef def;
    // The connection is owned from construction on and closed by the destructor, so statements on
    // it must be finalized before the entry is erased.
    sqlite3* db = nullptr;
    // A negative value means no current record; the positions SQLite assigns to new records in an
    // empty table start at 1.
    std::int64_t currentPos = -1;
    std::vector<std::vector<std::uint8_t>> currentKey; // per index; empty = no position
    // Positions found by kBatchStart wait here, and batchNext marks the first one not yet handed
    // out, so later calls can continue.
    std::vector<std::int64_t> batch;
    std::size_t batchNext = 0;

    OpenFile(const IsamFileDef& d, sqlite3* c) : def(d), db(c), currentKey(d.indexes.size()) {}
    ~OpenFile()
    {
        if (db)
            sqlite3_close(db);
    }
};

namespace {

// A prepared statement that finalises itself.
class Stmt {
public:
    // A failed prepare leaves the statement null and step() then reports SQLITE_ERROR, so callers
    // may test the result of step() alone.
    Stmt(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    // SQLITE_TRANSIENT makes SQLite take its own copy, which lets callers bind temporaries such as
    // the result of BuildIsamKey. Parameters count from 1, whereas result columns count from 0.
    void blob(int i, const void* p, int n) { sqlite3_bind_blob(stmt_, i, p, n, SQLITE_TRANSIENT); }
    void blob(int i, const std::vector<std::uint8_t>& v) { blob(i, v.data(), static_cast<int>(v.size())); }
    void integer(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void text(int i, const std::string& s) { sqlite3_bind_text(stmt_, i, s.c_str(), -1, SQLITE_TRANSIENT); }
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    std::int64_t columnInt(int i) { return sqlite3_column_int64(stmt_, i); }
    // The bytes are copied because SQLite's pointer is valid only until the next step or the
    // finalize. An empty blob comes back as a null pointer and gives an empty vector.
    std::vector<std::uint8_t> columnBlob(int i)
    {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, i));
        const int n = sqlite3_column_bytes(stmt_, i);
        return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>{};
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A table name cannot be a bound parameter, so it is joined into the SQL text. The slot is the
// place of the index in def.indexes, so reordering the definition would pair indexes with the
// wrong tables.
std::string KeyTable(int slot)
{
    return "ix.key_" + std::to_string(slot);
}

std::string DataPath(const IsamFileDef& def)
{
    return def.name + ".dat";
}

std::string IndexPath(const IsamFileDef& def)
{
    return def.name + ".idx";
}

// The index file and the journal files beside it; missing ones are no error.
void RemoveIndexFiles(const IsamFileDef& def)
{
    std::error_code ec;
    for (const char* extra : {"", "-wal", "-shm"})
        fs::remove(IndexPath(def) + extra, ec);
}

bool IsVariable(const IsamFileDef& def)
{
    return (def.dataFileMode & kIsamVariableLength) != 0;
}

// Opens the data file (optionally creating it) and attaches the index file, with durable settings.
sqlite3* OpenConnection(const IsamFileDef& def, bool create)
{
    sqlite3* db = nullptr;
    // With NOMUTEX SQLite does not lock the connection itself, so two threads must not use it at
    // the same time.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(DataPath(def).c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle, which has to be closed too.
        sqlite3_close(db);
        return nullptr;
    }
    // A lock held by another connection is waited for up to 5000 milliseconds before a call gives
    // up as busy.
    sqlite3_busy_timeout(db, 5000);
    bool attached = false;
    {
        Stmt attach(db, "ATTACH DATABASE ? AS ix");
        attach.text(1, IndexPath(def));
        attached = attach.step() == SQLITE_DONE;
    }
    // Closed only once the statement is finalized: with one still open sqlite3_close refuses (SQLITE_BUSY)
    // and the connection and its file handles would stay open.
    if (!attached) {
        sqlite3_close(db);
        return nullptr;
    }
    // The journal mode cannot be switched inside a transaction, so this runs before any caller's
    // BEGIN. In WAL mode a commit over attached files is atomic for each file but not for the
    // pair, which is why the generation counts are needed.
    if (!Exec(db, "PRAGMA main.journal_mode=WAL; PRAGMA ix.journal_mode=WAL;"
                  "PRAGMA main.synchronous=FULL; PRAGMA ix.synchronous=FULL;")) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The callers run this inside their transaction, so a failure halfway leaves no partial set of
// tables. Copying the generation makes the two files start out equal.
bool CreateKeyTables(sqlite3* db, const IsamFileDef& def)
{
    if (!Exec(db, "CREATE TABLE ix.isam_keymeta(generation INTEGER NOT NULL);"
                  "INSERT INTO ix.isam_keymeta SELECT generation FROM main.isam_meta"))
        return false;
    for (std::size_t i = 0; i < def.indexes.size(); ++i) {
        // The blob primary key is compared byte by byte, which is the order the key encoding is
        // made for. It also enforces uniqueness, so indexes that allow duplicates need the
        // position at the end of their keys.
        const std::string sql = "CREATE TABLE " + KeyTable(static_cast<int>(i)) +
                                "(key BLOB PRIMARY KEY, pos INTEGER NOT NULL) WITHOUT ROWID";
        if (!Exec(db, sql.c_str()))
            return false;
    }
    return true;
}

// The stored file is one of ours and has every key table of the definition.
bool SchemaPresent(sqlite3* db, const IsamFileDef& def, bool withKeys)
{
    Stmt meta(db, "SELECT record_length, generation FROM main.isam_meta");
    if (!meta.ok() || meta.step() != SQLITE_ROW)
        return false;
    // With WHERE 0 the count returns one row without reading any records, yet preparing it fails
    // if the table is missing.
    Stmt recs(db, "SELECT count(*) FROM main.isam_records WHERE 0");
    if (!recs.ok() || recs.step() != SQLITE_ROW)
        return false;
    if (!withKeys)
        return true;
    Stmt keyMeta(db, "SELECT generation FROM ix.isam_keymeta");
    if (!keyMeta.ok() || keyMeta.step() != SQLITE_ROW)
        return false;
    for (std::size_t i = 0; i < def.indexes.size(); ++i) {
        Stmt k(db, "SELECT count(*) FROM " + KeyTable(static_cast<int>(i)) + " WHERE 0");
        if (!k.ok() || k.step() != SQLITE_ROW)
            return false;
    }
    return true;
}

// The data file alone, opened read-only, is one of ours: a file that is not is left as it is, index and all.
bool DataFileReadable(const IsamFileDef& def)
{
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open_v2(DataPath(def).c_str(), &db,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    const bool ours = opened && SchemaPresent(db, def, false);
    // SchemaPresent has finalized its statements by now, so the close is not refused.
    sqlite3_close(db);
    return ours;
}

// Both files count their changes; a difference means the process stopped between their commits.
bool KeysCurrent(sqlite3* db)
{
    // If either count is missing the comparison yields NULL, which reads as 0 and therefore as not
    // current.
    Stmt q(db, "SELECT (SELECT generation FROM main.isam_meta) = (SELECT generation FROM ix.isam_keymeta)");
    return q.step() == SQLITE_ROW && q.columnInt(0) == 1;
}

// This must run in the same transaction as the change it counts. If the process stops when the
// data file has committed count 8 and the index file still holds 7, the next OpenIFile sees the
// difference and RepairKeys refills the tables.
bool CountChange(sqlite3* db)
{
    return Exec(db, "UPDATE main.isam_meta SET generation = generation + 1;"
                    "UPDATE ix.isam_keymeta SET generation = generation + 1");
}

// Short data is filled up with zeros and longer data stays whole. Every place that derives keys
// from stored records pads them this way, so the same record gives the same key bytes each time.
std::vector<std::uint8_t> Padded(const std::vector<std::uint8_t>& data, std::size_t minLength)
{
    std::vector<std::uint8_t> out = data;
    if (out.size() < minLength)
        out.resize(minLength, 0);
    return out;
}

// Makes every key of every record again; the key tables must be empty.
bool FillKeys(sqlite3* db, const IsamFileDef& def)
{
    // Going through the records by position means that the lowest position keeps a contested
    // unique key.
    Stmt rows(db, "SELECT pos, data FROM main.isam_records ORDER BY pos");
    bool ok = rows.ok();
    while (ok && rows.step() == SQLITE_ROW) {
        const std::int64_t pos = rows.columnInt(0);
        const std::vector<std::uint8_t> data = Padded(rows.columnBlob(1), def.recordLength);
        for (std::size_t i = 0; i < def.indexes.size(); ++i) {
            // A record whose unique key another record has already taken stays out of that index.
            Stmt ins(db, "INSERT OR IGNORE INTO " + KeyTable(static_cast<int>(i)) + " VALUES(?, ?)");
            ins.blob(1, BuildIsamKey(def.indexes[i], data.data(), pos));
            ins.integer(2, pos);
            ok = ok && ins.step() == SQLITE_DONE;
        }
    }
    // Taking over the data file's count marks the keys as current, so it comes last and only if
    // all inserts worked.
    return ok && Exec(db, "UPDATE ix.isam_keymeta SET generation = (SELECT generation FROM main.isam_meta)");
}

// Keys left behind by a process that stopped between the two commits are made again.
bool RepairKeys(sqlite3* db, const IsamFileDef& def)
{
    if (KeysCurrent(db))
        return true;
    // IMMEDIATE takes the write lock at once, before any key is deleted. If a later step fails,
    // the rollback brings the old keys and the old count back, and OpenIFile refuses the file.
    bool ok = Exec(db, "BEGIN IMMEDIATE");
    for (std::size_t i = 0; ok && i < def.indexes.size(); ++i)
        ok = Exec(db, ("DELETE FROM " + KeyTable(static_cast<int>(i))).c_str());
    ok = ok && FillKeys(db, def) && Exec(db, "COMMIT");
    if (!ok)
        Exec(db, "ROLLBACK");
    return ok;
}

} // namespace

IsamSession::IsamSession() = default;

IsamSession::~IsamSession()
{
    CloseISAM();
}

// This has to succeed before OpenIFile, CreateIFile or RebuildIFile, which otherwise return
// kIsamNotInitialised.
std::int16_t IsamSession::InitIsam(int buffers, int files, int sectors)
{
    if (buffers <= 0 || files <= 0 || sectors <= 0)
        return kIsamBadArgument;
    if (sqlite3_initialize() != SQLITE_OK)
        return kIsamIoError;
    initialised_ = true;
    return kIsamOk;
}

// The pointer belongs to files_ and is valid until the file is closed; null means the number is
// not open.
IsamSession::OpenFile* IsamSession::DataFile(int number) const
{
    auto it = files_.find(number);
    return it == files_.end() ? nullptr : it->second.get();
}

// Index numbers follow directly after their data file's number. A file numbered 10 with three
// indexes answers to 11, 12 and 13, giving slots 0, 1 and 2, while 10 itself gives -1 and does not
// match. Numbers must be spaced so that these ranges do not overlap, since the first match wins.
bool IsamSession::FindIndex(int number, IndexRef* ref) const
{
    for (const auto& [fileNumber, file] : files_) {
        const int slot = number - fileNumber - 1;
        if (slot >= 0 && slot < static_cast<int>(file->def.indexes.size())) {
            *ref = {file.get(), slot};
            return true;
        }
    }
    return false;
}

bool IsamSession::IsOpen(int dataFileNumber) const
{
    return DataFile(dataFileNumber) != nullptr;
}

std::int16_t IsamSession::OpenIFile(const IsamFileDef& def)
{
    if (!initialised_)
        return kIsamNotInitialised;
    if (files_.count(def.dataFileNumber))
        return kIsamOpenFailed;
    std::error_code ec;
    if (!fs::is_regular_file(DataPath(def), ec) || !fs::is_regular_file(IndexPath(def), ec))
        return kIsamOpenFailed;
    sqlite3* db = OpenConnection(def, false);
    if (!db)
        return kIsamOpenFailed;
    // The order matters, because RepairKeys deletes from and fills tables that SchemaPresent has
    // just found to exist.
    if (!SchemaPresent(db, def, true) || !RepairKeys(db, def)) {
        sqlite3_close(db);
        return kIsamOpenFailed;
    }
    // The new entry now owns the connection, so no later path here may close it.
    files_[def.dataFileNumber] = std::make_unique<OpenFile>(def, db);
    return kIsamOk;
}

std::int16_t IsamSession::CreateIFile(const IsamFileDef& def)
{
    if (!initialised_)
        return kIsamNotInitialised;
    if (files_.count(def.dataFileNumber))
        return kIsamCreateFailed;
    std::error_code ec;
    // An existing data file is never overwritten. This check is also what allows the failure path
    // below to delete the data file.
    if (fs::exists(DataPath(def), ec))
        return kIsamCreateFailed;
    // Key tables in a leftover index file would make the CREATE TABLE statements fail.
    RemoveIndexFiles(def);
    sqlite3* db = OpenConnection(def, true);
    if (!db)
        return kIsamCreateFailed;
    bool ok = Exec(db, "BEGIN");
    ok = ok &&
         Exec(db, "CREATE TABLE main.isam_meta(record_length INTEGER NOT NULL, file_mode INTEGER NOT NULL,"
                  " generation INTEGER NOT NULL)");
    ok = ok && Exec(db, "CREATE TABLE main.isam_records(pos INTEGER PRIMARY KEY, data BLOB NOT NULL)");
    if (ok) {
        // The inner block finalizes this statement before the commit and before a possible close.
        Stmt meta(db, "INSERT INTO main.isam_meta VALUES(?, ?, 0)");
        meta.integer(1, def.recordLength);
        meta.integer(2, def.dataFileMode);
        ok = meta.step() == SQLITE_DONE;
    }
    ok = ok && CreateKeyTables(db, def) && Exec(db, "COMMIT");
    if (!ok) {
        // Closing first rolls back the open transaction and releases the files, which some
        // platforms will not delete while they are open.
        sqlite3_close(db);
        fs::remove(DataPath(def), ec);
        fs::remove(IndexPath(def), ec);
        return kIsamCreateFailed;
    }
    files_[def.dataFileNumber] = std::make_unique<OpenFile>(def, db);
    return kIsamOk;
}

std::int16_t IsamSession::RebuildIFile(const IsamFileDef& def)
{
    if (!initialised_)
        return kIsamNotInitialised;
    if (files_.count(def.dataFileNumber))
        return kIsamOpenFailed;
    std::error_code ec;
    if (!fs::is_regular_file(DataPath(def), ec) || !DataFileReadable(def))
        return kIsamOpenFailed;
    // The old index file goes; its keys are made again from the records.
    RemoveIndexFiles(def);
    // The data file is known to exist, so the create flag is there for the attached index file
    // that was just removed.
    sqlite3* db = OpenConnection(def, true);
    if (!db)
        return kIsamOpenFailed;
    bool ok =
        SchemaPresent(db, def, false) && Exec(db, "BEGIN") && CreateKeyTables(db, def) && FillKeys(db, def);
    ok = ok && Exec(db, "COMMIT");
    // The rebuilt file is not left open; the caller still has to call OpenIFile.
    sqlite3_close(db);
    return ok ? kIsamOk : kIsamOpenFailed;
}

std::int16_t IsamSession::CloseIFile(const IsamFileDef& def)
{
    // Erasing the entry runs its destructor, which closes the connection and discards the
    // positions and any unfinished batch.
    return files_.erase(def.dataFileNumber) ? kIsamOk : kIsamNotOpen;
}

void IsamSession::CloseISAM()
{
    files_.clear();
}

// The mode comes from the file as it was stored at creation, not from the definition passed to
// OpenIFile. -1 stands for a file that is not open, another selector or a failed read.
long IsamSession::GetCtFileInfo(int dataFileNumber, int selector) const
{
    OpenFile* file = DataFile(dataFileNumber);
    if (!file || selector != kIsamInfoFileMode)
        return -1;
    Stmt meta(file->db, "SELECT file_mode FROM main.isam_meta");
    return meta.step() == SQLITE_ROW ? static_cast<long>(meta.columnInt(0)) : -1;
}

// All four add and rewrite calls end here. In one transaction a rewrite first removes the old
// keys, then the record is written, the new keys are inserted and the change is counted. The
// positions in memory move only after the commit, so a failed call leaves them where they were.
std::int16_t IsamSession::Store(int dataFile, const void* record, int length, bool rewrite)
{
    OpenFile* file = DataFile(dataFile);
    if (!file)
        return kIsamNotOpen;
    const IsamFileDef& def = file->def;
    // With a record length of 64, a fixed-length file accepts exactly 64 bytes, and a
    // variable-length one accepts 64 or 80 but not 63.
    if (!record || length < def.recordLength || (!IsVariable(def) && length != def.recordLength))
        return kIsamBadArgument;
    if (rewrite && file->currentPos < 0)
        return kIsamNoCurrent;
    sqlite3* db = file->db;
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return kIsamIoError;
    auto fail = [&](std::int16_t status) {
        Exec(db, "ROLLBACK");
        return status;
    };
    std::int64_t pos = file->currentPos;
    if (rewrite) {
        // The old keys are derived from the stored bytes, not from currentKey, because a search
        // refreshes only the key of the index it used.
        Stmt old(db, "SELECT data FROM main.isam_records WHERE pos = ?");
        old.integer(1, pos);
        if (old.step() != SQLITE_ROW)
            return fail(kIsamNoCurrent);
        const std::vector<std::uint8_t> oldData = Padded(old.columnBlob(0), def.recordLength);
        for (std::size_t i = 0; i < def.indexes.size(); ++i) {
            Stmt del(db, "DELETE FROM " + KeyTable(static_cast<int>(i)) + " WHERE key = ?");
            del.blob(1, BuildIsamKey(def.indexes[i], oldData.data(), pos));
            if (del.step() != SQLITE_DONE)
                return fail(kIsamIoError);
        }
        Stmt upd(db, "UPDATE main.isam_records SET data = ? WHERE pos = ?");
        upd.blob(1, record, length);
        upd.integer(2, pos);
        if (upd.step() != SQLITE_DONE)
            return fail(kIsamIoError);
    } else {
        Stmt ins(db, "INSERT INTO main.isam_records(data) VALUES(?)");
        ins.blob(1, record, length);
        if (ins.step() != SQLITE_DONE)
            return fail(kIsamIoError);
        // The record goes in before its keys because keys of indexes with duplicates end in this
        // position, which exists only after the insert.
        pos = sqlite3_last_insert_rowid(db);
    }
    std::vector<std::vector<std::uint8_t>> keys;
    for (std::size_t i = 0; i < def.indexes.size(); ++i) {
        keys.push_back(BuildIsamKey(def.indexes[i], bytes, pos));
        Stmt ins(db, "INSERT INTO " + KeyTable(static_cast<int>(i)) + " VALUES(?, ?)");
        ins.blob(1, keys.back());
        ins.integer(2, pos);
        const int rc = ins.step();
        // The rollback also takes back the record and any keys already inserted for earlier
        // indexes, so a refused duplicate leaves nothing behind.
        if (rc == SQLITE_CONSTRAINT)
            return fail(kIsamDuplicateKey);
        if (rc != SQLITE_DONE)
            return fail(kIsamIoError);
    }
    if (!CountChange(db) || !Exec(db, "COMMIT"))
        return fail(kIsamIoError);
    // Every index now stands on this record, so NextRecord goes on from it whichever index is
    // used.
    file->currentPos = pos;
    file->currentKey = std::move(keys);
    return kIsamOk;
}

// No length is passed, so the caller's buffer must hold at least the defined record length.
std::int16_t IsamSession::AddRecord(int dataFile, const void* record)
{
    OpenFile* file = DataFile(dataFile);
    return file ? Store(dataFile, record, file->def.recordLength, false) : std::int16_t{kIsamNotOpen};
}

std::int16_t IsamSession::ReWriteRecord(int dataFile, const void* record)
{
    OpenFile* file = DataFile(dataFile);
    return file ? Store(dataFile, record, file->def.recordLength, true) : std::int16_t{kIsamNotOpen};
}

std::int16_t IsamSession::AddVRecord(int dataFile, const void* record, int length)
{
    return Store(dataFile, record, length, false);
}

std::int16_t IsamSession::ReWriteVRecord(int dataFile, const void* record, int length)
{
    return Store(dataFile, record, length, true);
}

std::int16_t IsamSession::DeleteRecord(int dataFile)
{
    OpenFile* file = DataFile(dataFile);
    if (!file)
        return kIsamNotOpen;
    if (file->currentPos < 0)
        return kIsamNoCurrent;
    sqlite3* db = file->db;
    const std::int64_t pos = file->currentPos;
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return kIsamIoError;
    auto fail = [&](std::int16_t status) {
        Exec(db, "ROLLBACK");
        return status;
    };
    Stmt old(db, "SELECT data FROM main.isam_records WHERE pos = ?");
    old.integer(1, pos);
    if (old.step() != SQLITE_ROW)
        return fail(kIsamNoCurrent);
    // The stored bytes give the keys to remove, so they must be read before the record is deleted.
    const std::vector<std::uint8_t> data = Padded(old.columnBlob(0), file->def.recordLength);
    for (std::size_t i = 0; i < file->def.indexes.size(); ++i) {
        Stmt del(db, "DELETE FROM " + KeyTable(static_cast<int>(i)) + " WHERE key = ?");
        del.blob(1, BuildIsamKey(file->def.indexes[i], data.data(), pos));
        if (del.step() != SQLITE_DONE)
            return fail(kIsamIoError);
    }
    Stmt del(db, "DELETE FROM main.isam_records WHERE pos = ?");
    del.integer(1, pos);
    if (del.step() != SQLITE_DONE || !CountChange(db) || !Exec(db, "COMMIT"))
        return fail(kIsamIoError);
    // The key positions stay, so a following next or previous goes on from the deleted record.
    file->currentPos = -1;
    return kIsamOk;
}

// This reads the record at the given position, which need not be the current one, and does not
// move any position. Shorter data is padded with zeros and longer data is cut to the length. A
// null record only checks that the row exists.
std::int16_t IsamSession::ReadCurrent(OpenFile* file, std::int64_t pos, void* record, int length) const
{
    Stmt read(file->db, "SELECT data FROM main.isam_records WHERE pos = ?");
    read.integer(1, pos);
    if (read.step() != SQLITE_ROW)
        return kIsamIoError;
    const std::vector<std::uint8_t> data = Padded(read.columnBlob(0), static_cast<std::size_t>(length));
    if (record)
        std::memcpy(record, data.data(), static_cast<std::size_t>(length));
    return kIsamOk;
}

// The length is that of the stored blob, so it can exceed the defined record length. Search
// returns only the fixed part, and this value tells the caller how large a buffer ReadVData needs
// for the rest.
int IsamSession::GetVRecordLength(int dataFile) const
{
    OpenFile* file = DataFile(dataFile);
    if (!file || file->currentPos < 0)
        return 0;
    Stmt read(file->db, "SELECT length(data) FROM main.isam_records WHERE pos = ?");
    read.integer(1, file->currentPos);
    return read.step() == SQLITE_ROW ? static_cast<int>(read.columnInt(0)) : 0;
}

std::int16_t IsamSession::ReadVData(int dataFile, void* buffer, int length)
{
    OpenFile* file = DataFile(dataFile);
    if (!file)
        return kIsamNotOpen;
    if (file->currentPos < 0)
        return kIsamNoCurrent;
    if (!buffer || length < 0)
        return kIsamBadArgument;
    Stmt read(file->db, "SELECT data FROM main.isam_records WHERE pos = ?");
    read.integer(1, file->currentPos);
    if (read.step() != SQLITE_ROW)
        return kIsamNoCurrent;
    const std::vector<std::uint8_t> data = read.columnBlob(0);
    // The smaller of the two sizes is copied without padding, so bytes of the buffer beyond the
    // stored data keep their old contents.
    const std::size_t n = std::min<std::size_t>(data.size(), static_cast<std::size_t>(length));
    std::memcpy(buffer, data.data(), n);
    return kIsamOk;
}

// GetKey and Search compare the key bytes as given, so a key in record form has to pass through
// here first, and just once: a second pass would reverse integer segments again.
std::int16_t IsamSession::TransformKey(int index, void* key) const
{
    IndexRef ref{};
    if (!key || !FindIndex(index, &ref))
        return kIsamBadArgument;
    TransformIsamKey(ref.file->def.indexes[ref.slot], static_cast<std::uint8_t*>(key));
    return kIsamOk;
}

// The result is the record's position, with 0 for no match, and the current position does not
// move.
long IsamSession::GetKey(int index, const void* key) const
{
    IndexRef ref{};
    if (!key || !FindIndex(index, &ref))
        return 0;
    const IsamIndexDef& def = ref.file->def.indexes[ref.slot];
    const auto* k = static_cast<const std::uint8_t*>(key);
    const int segBytes = IsamSegmentBytes(def);
    // With duplicates any record whose segments match counts.
    Stmt q(ref.file->db,
           "SELECT key, pos FROM " + KeyTable(ref.slot) + " WHERE key >= ? ORDER BY key LIMIT 1");
    // With duplicates only the segment bytes are searched. A prefix sorts before every longer key
    // that starts with it, so the first row found is the lowest position among equal keys.
    std::vector<std::uint8_t> target(k, k + (def.duplicates ? segBytes : def.keyLength));
    q.blob(1, target);
    if (q.step() != SQLITE_ROW)
        return 0;
    const std::vector<std::uint8_t> found = q.columnBlob(0);
    // The query returns the nearest key at or above the target, which may be a different one, so
    // the segments are compared here.
    if (found.size() < static_cast<std::size_t>(segBytes) || !std::equal(k, k + segBytes, found.begin()))
        return 0;
    return static_cast<long>(q.columnInt(1));
}

// All reading by index goes through here: the kind of seek picks the start key, the comparison and
// the direction, and one row is fetched. Next and Previous start from the key last used in this
// same index and not from the record position, which is why they still work after DeleteRecord.
std::int16_t IsamSession::Search(int index, const void* key, void* record, Seek seek)
{
    IndexRef ref{};
    if (!FindIndex(index, &ref))
        return kIsamBadArgument;
    OpenFile* file = ref.file;
    const IsamIndexDef& def = file->def.indexes[ref.slot];
    const int segBytes = IsamSegmentBytes(def);
    std::vector<std::uint8_t> target;
    if (seek == Seek::Next || seek == Seek::Previous) {
        target = file->currentKey[ref.slot];
        if (target.empty())
            return kIsamNoCurrent;
    } else if (seek != Seek::First && seek != Seek::Last) {
        if (!key)
            return kIsamBadArgument;
        const auto* k = static_cast<const std::uint8_t*>(key);
        target.assign(k, k + def.keyLength);
        // Zeroing the position suffix puts the target at or before the first of several equal
        // keys, whatever the caller left in those bytes.
        if (seek == Seek::Equal && def.duplicates)
            std::fill(target.begin() + segBytes, target.end(), 0);
    }
    const char* where = "";
    const char* order = "ASC";
    // With keys 10, 20 and 30 and target 20, Greater gives 30, LessEqual 20 and Less 10. The
    // backward cases need DESC so that LIMIT 1 picks the nearest key and not the lowest one.
    switch (seek) {
    case Seek::Equal:
    case Seek::GreaterEqual:
        where = "WHERE key >= ?";
        break;
    case Seek::Greater:
    case Seek::Next:
        where = "WHERE key > ?";
        break;
    case Seek::LessEqual:
        where = "WHERE key <= ?", order = "DESC";
        break;
    case Seek::Less:
    case Seek::Previous:
        where = "WHERE key < ?", order = "DESC";
        break;
    case Seek::First:
        break;
    case Seek::Last:
        order = "DESC";
        break;
    }
    Stmt q(file->db, std::string("SELECT key, pos FROM ") + KeyTable(ref.slot) + " " + where +
                         " ORDER BY key " + order + " LIMIT 1");
    // First and Last have no parameter in their SQL, so there is nothing to bind for them.
    if (!target.empty() || (seek != Seek::First && seek != Seek::Last))
        q.blob(1, target);
    const int rc = q.step();
    const bool ordered =
        seek == Seek::First || seek == Seek::Last || seek == Seek::Next || seek == Seek::Previous;
    // Running out of rows means the end of the index for the four ordered moves but a missing key
    // for the others; any other code is an error.
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? (ordered ? kIsamEndOfIndex : kIsamNotFound) : kIsamIoError;
    std::vector<std::uint8_t> found = q.columnBlob(0);
    const std::int64_t pos = q.columnInt(1);
    if (seek == Seek::Equal) {
        // The suffix is left out of the comparison for duplicates, since the target's was zeroed
        // and would not match a real position.
        const int compare = def.duplicates ? segBytes : def.keyLength;
        if (found.size() < static_cast<std::size_t>(compare) ||
            !std::equal(target.begin(), target.begin() + compare, found.begin()))
            return kIsamNotFound;
    }
    // The record is read before the position changes, so a failed read leaves the caller where it
    // was.
    const std::int16_t status = ReadCurrent(file, pos, record, file->def.recordLength);
    if (status != kIsamOk)
        return status;
    file->currentPos = pos;
    // Only this index moves; the others keep the key they last stood on.
    file->currentKey[ref.slot] = std::move(found);
    return kIsamOk;
}

std::int16_t IsamSession::GetRecord(int index, const void* key, void* record)
{
    return Search(index, key, record, Seek::Equal);
}
std::int16_t IsamSession::GetGTERecord(int index, const void* key, void* record)
{
    return Search(index, key, record, Seek::GreaterEqual);
}
std::int16_t IsamSession::GetGTRecord(int index, const void* key, void* record)
{
    return Search(index, key, record, Seek::Greater);
}
std::int16_t IsamSession::GetLTERecord(int index, const void* key, void* record)
{
    return Search(index, key, record, Seek::LessEqual);
}
std::int16_t IsamSession::GetLTRecord(int index, const void* key, void* record)
{
    return Search(index, key, record, Seek::Less);
}
std::int16_t IsamSession::FirstRecord(int index, void* record)
{
    return Search(index, nullptr, record, Seek::First);
}
std::int16_t IsamSession::LastRecord(int index, void* record)
{
    return Search(index, nullptr, record, Seek::Last);
}
// An earlier successful search in this index, or a stored record, must have set the position;
// otherwise the result is kIsamNoCurrent.
std::int16_t IsamSession::NextRecord(int index, void* record)
{
    return Search(index, nullptr, record, Seek::Next);
}
std::int16_t IsamSession::PreviousRecord(int index, void* record)
{
    return Search(index, nullptr, record, Seek::Previous);
}

// A start call collects all matching positions in the file's first index and fills the buffer,
// continue calls hand out the rest, and an end call drops the list. A new start replaces an
// unfinished batch.
std::int16_t IsamSession::DoBatch(int dataFile, IsamBatchRequest* request, void* buffer, int bufferLength,
                                  int mode)
{
    OpenFile* file = DataFile(dataFile);
    if (!file)
        return kIsamNotOpen;
    if (mode == kBatchEnd) {
        file->batch.clear();
        file->batchNext = 0;
        return kIsamOk;
    }
    if (!request || !buffer || file->def.indexes.empty())
        return kIsamBadArgument;
    if (mode == kBatchStart) {
        // The count is capped at the size of the key field so that the prefix is not read past its
        // end.
        const int significant = std::min<int>(request->significant, sizeof request->key);
        const std::vector<std::uint8_t> prefix(request->key, request->key + significant);
        file->batch.clear();
        file->batchNext = 0;
        Stmt q(file->db, "SELECT key, pos FROM " + KeyTable(0) + " WHERE key >= ? ORDER BY key");
        q.blob(1, prefix);
        while (q.step() == SQLITE_ROW) {
            const std::vector<std::uint8_t> k = q.columnBlob(0);
            // Keys with the same prefix lie next to each other in the order, so the first one that
            // differs ends the scan.
            if (k.size() < prefix.size() || !std::equal(prefix.begin(), prefix.end(), k.begin()))
                break;
            file->batch.push_back(q.columnInt(1));
        }
        request->found = static_cast<std::uint32_t>(file->batch.size());
    } else if (mode != kBatchContinue) {
        return kIsamBadArgument;
    }
    const int recordLength = file->def.recordLength;
    // Each entry is a four-byte position followed by the fixed part of the record.
    const int entry = 4 + recordLength;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t returned = 0;
    // Only whole entries are written. With 60-byte records an entry takes 64 bytes, so a 200-byte
    // buffer gets three and the fourth waits for the next continue call.
    while (file->batchNext < file->batch.size() && static_cast<int>((returned + 1) * entry) <= bufferLength) {
        const std::int64_t pos = file->batch[file->batchNext++];
        std::uint8_t* at = out + returned * entry;
        // The position is written low byte first, so 258 becomes 02 01 00 00, the opposite of the
        // order used in the keys.
        for (int b = 0; b < 4; ++b)
            at[b] = static_cast<std::uint8_t>((pos >> (8 * b)) & 0xFF);
        if (ReadCurrent(file, pos, at + 4, recordLength) != kIsamOk)
            return kIsamIoError;
        ++returned;
    }
    request->returned = returned;
    // If the start found 10 records and 3 were returned, 7 are still available.
    request->available = static_cast<std::uint32_t>(file->batch.size() - file->batchNext);
    // kIsamNotFound covers no match, a batch already handed out in full, and a buffer too small
    // for one entry; a nonzero available count tells the last case apart.
    return returned > 0 ? kIsamOk : kIsamNotFound;
}
