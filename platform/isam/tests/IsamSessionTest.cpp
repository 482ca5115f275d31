// The ISAM store: files open, rebuild and are created; records are found by every key, in key order both
// ways; duplicates are refused; variable records and batch reads.
#include "platform/isam/IsamSession.h"

#include "devtools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

#pragma pack(push, 1)
// Packed, so the members sit at bytes 0, 2, 4, 8 and 12 and the record is 22 bytes long. The
// segment offsets in SetUp are these numbers written out by hand; moving or resizing a member
// means changing them too.
struct Rec {
    std::uint16_t reserved;
    std::uint16_t kind;
    std::int32_t id;
    std::int32_t lat;
    char name[10];
};
#pragma pack(pop)

// The record starts zeroed and at most 9 characters of the name are copied, so name keeps a
// terminating zero and a longer name is cut.
Rec MakeRec(std::uint16_t kind, std::int32_t id, std::int32_t lat, const char* name = "")
{
    Rec r{};
    r.kind = kind;
    r.id = id;
    r.lat = lat;
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// GoogleTest builds a new fixture for each test, so a test starts with its own session and with no
// data or index file made by SetUp: it calls CreateIFile or writes the files itself.
class IsamSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        def.name = home.file("rec").toStdString();
        def.dataFileNumber = 0;
        def.recordLength = sizeof(Rec);
        // Bit 0x04 is clear in 0x42, so the records have fixed length.
        def.dataFileMode = 0x42;
        // Indexes take the numbers after the data file's, here 1 to 3. Key lengths are the sums of
        // their segments: 2 + 4 = 6, then 4, then 10 plus 4 bytes of record position = 14, because
        // index 3 allows duplicates.
        def.indexes = {
            {6, false, {{2, 2, kSegSignedInt}, {4, 4, kSegSignedInt}}}, // 1: kind, id
            {4, false, {{8, 4, kSegSignedInt}}},                        // 2: latitude
            {14, true, {{12, 10, kSegUpperText}}},                      // 3: name, duplicates
        };
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on an
        // uninitialised session.
        ASSERT_EQ(isam.InitIsam(18, 20, 8), kIsamOk);
    }

    // Prepared key of index 1.
    std::vector<std::uint8_t> KindId(std::uint16_t kind, std::int32_t id)
    {
        // Segments lie in the key one after the other without a gap: kind in bytes 0-1, id in
        // bytes 2-5. TransformKey then reorders them in place, so a key must pass through it
        // exactly once.
        std::vector<std::uint8_t> key(6);
        std::memcpy(key.data(), &kind, 2);
        std::memcpy(key.data() + 2, &id, 4);
        isam.TransformKey(1, key.data());
        return key;
    }

    std::vector<std::uint8_t> Lat(std::int32_t lat)
    {
        std::vector<std::uint8_t> key(4);
        std::memcpy(key.data(), &lat, 4);
        isam.TransformKey(2, key.data());
        return key;
    }

    std::vector<std::uint8_t> Name(const char* name)
    {
        // The 4 bytes after the text stand for the record position and stay zero, since a caller
        // searching by name does not know it.
        std::vector<std::uint8_t> key(14, 0);
        std::strncpy(reinterpret_cast<char*>(key.data()), name, 10);
        isam.TransformKey(3, key.data());
        return key;
    }

    // Declared before isam, so it is destroyed after it: the session is gone before the folder
    // object that gave its file paths.
    testsupport::TempProgramFolder home;
    IsamFileDef def;
    IsamSession isam;
};

TEST_F(IsamSessionTest, MissingFilesAreCreatedAndReopened)
{
    EXPECT_NE(isam.OpenIFile(def), kIsamOk);
    EXPECT_NE(isam.RebuildIFile(def), kIsamOk);
    ASSERT_EQ(isam.CreateIFile(def), kIsamOk);
    EXPECT_EQ(isam.GetCtFileInfo(0, kIsamInfoFileMode), 0x42);
    Rec r = MakeRec(1, 1001, 5);
    ASSERT_EQ(isam.AddRecord(0, &r), kIsamOk);
    EXPECT_EQ(isam.CloseIFile(def), kIsamOk);
    EXPECT_FALSE(isam.IsOpen(0));
    EXPECT_EQ(isam.CreateIFile(def), kIsamCreateFailed); // never over an existing file

    // A second session has no state in common with the first, so finding the record proves that it
    // came from the disk.
    IsamSession again;
    ASSERT_EQ(again.InitIsam(18, 20, 8), kIsamOk);
    ASSERT_EQ(again.OpenIFile(def), kIsamOk);
    Rec out{};
    EXPECT_EQ(again.FirstRecord(1, &out), kIsamOk);
    EXPECT_EQ(out.id, 1001);
}

TEST_F(IsamSessionTest, MissingIndexFileIsRebuiltFromTheRecords)
{
    ASSERT_EQ(isam.CreateIFile(def), kIsamOk);
    for (int i = 0; i < 20; ++i) {
        Rec r = MakeRec(2, 100 + i, -i * 1000, "x");
        ASSERT_EQ(isam.AddRecord(0, &r), kIsamOk);
    }
    isam.CloseISAM();
    std::filesystem::remove(def.name + ".idx");
    EXPECT_NE(isam.OpenIFile(def), kIsamOk);
    // Rebuilding leaves the file closed, hence the separate open before any read.
    ASSERT_EQ(isam.RebuildIFile(def), kIsamOk);
    ASSERT_EQ(isam.OpenIFile(def), kIsamOk);
    Rec out{};
    // Id 113 is i = 13, so its latitude is -13000. The lowest latitude comes from the last record,
    // i = 19, and must lead index 2.
    auto key = KindId(2, 113);
    ASSERT_EQ(isam.GetRecord(1, key.data(), &out), kIsamOk);
    EXPECT_EQ(out.lat, -13000);
    ASSERT_EQ(isam.FirstRecord(2, &out), kIsamOk);
    EXPECT_EQ(out.lat, -19000);
}

TEST_F(IsamSessionTest, DamagedIndexFileIsRebuilt)
{
    ASSERT_EQ(isam.CreateIFile(def), kIsamOk);
    Rec a = MakeRec(1, 1, 10);
    ASSERT_EQ(isam.AddRecord(0, &a), kIsamOk);
    isam.CloseISAM();
    std::ofstream(def.name + ".idx", std::ios::binary | std::ios::trunc) << "not an index";
    EXPECT_NE(isam.OpenIFile(def), kIsamOk);
    ASSERT_EQ(isam.RebuildIFile(def), kIsamOk);
    ASSERT_EQ(isam.OpenIFile(def), kIsamOk);
    Rec out{};
    auto key = KindId(1, 1);
    EXPECT_EQ(isam.GetRecord(1, key.data(), &out), kIsamOk);
}

TEST_F(IsamSessionTest, KeysBehindTheRecordsAreMadeAgainAtOpen)
{
    ASSERT_EQ(isam.CreateIFile(def), kIsamOk);
    Rec a = MakeRec(1, 1, 10);
    ASSERT_EQ(isam.AddRecord(0, &a), kIsamOk);
    isam.CloseISAM();
    // A process stopped after the records committed and before the keys did.
    sqlite3* db = nullptr;
    // Writing through SQLite directly bypasses the session, so the new record gets no key in the
    // index file.
    ASSERT_EQ(sqlite3_open((def.name + ".dat").c_str(), &db), SQLITE_OK);
    Rec b = MakeRec(1, 2, 20);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO isam_records(data) VALUES(?)", -1, &st, nullptr);
    sqlite3_bind_blob(st, 1, &b, sizeof b, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    // Raising the generation along with the insert puts the data file ahead of the index file. The
    // open below must succeed by itself, without RebuildIFile, and still find the new record.
    sqlite3_exec(db, "UPDATE isam_meta SET generation = generation + 1", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    ASSERT_EQ(isam.OpenIFile(def), kIsamOk);
    Rec out{};
    auto key = KindId(1, 2);
    ASSERT_EQ(isam.GetRecord(1, key.data(), &out), kIsamOk);
    EXPECT_EQ(out.lat, 20);
}

TEST_F(IsamSessionTest, DamagedDataFileIsRefusedWithoutHarm)
{
    {
        // The inner block closes the stream, so the bytes are on file before the session looks at
        // them.
        std::ofstream bad(def.name + ".dat", std::ios::binary);
        bad << "this is not a database file at all, just some bytes of text";
    }
    std::ofstream(def.name + ".idx", std::ios::binary) << "junk";
    EXPECT_NE(isam.OpenIFile(def), kIsamOk);
    // A rebuild takes its keys from the records, so an unreadable data file cannot be rebuilt.
    // Creating is refused as well, because a data file of that name exists, whatever it holds.
    EXPECT_NE(isam.RebuildIFile(def), kIsamOk);
    EXPECT_EQ(isam.CreateIFile(def), kIsamCreateFailed);
    Rec r{};
    // The failed calls must not have registered number 0 as an open file.
    EXPECT_EQ(isam.AddRecord(0, &r), kIsamNotOpen);
}

// A refused open must not leave the connection (and its file handles) behind.
TEST_F(IsamSessionTest, RefusedDamagedFilesLeaveNoFileOpen)
{
    if (!std::filesystem::is_directory("/proc/self/fd"))
        GTEST_SKIP() << "no /proc/self/fd to count open files";
    // The directory iterator holds a descriptor of its own while it counts. It does so in both
    // counts, so the comparison is not affected.
    auto openFiles = [] {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    };
    {
        std::ofstream bad(def.name + ".dat", std::ios::binary);
        bad << "this is not a database file at all, just some bytes of text";
    }
    std::ofstream(def.name + ".idx", std::ios::binary) << "junk";
    // Taken after both streams are closed, so only descriptors kept by the session can make the
    // later count differ.
    const int before = openFiles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(isam.OpenIFile(def), kIsamOk);
        EXPECT_NE(isam.RebuildIFile(def), kIsamOk);
    }
    EXPECT_EQ(openFiles(), before);
}

TEST_F(IsamSessionTest, RecordsAreFoundByEveryKeyInOrderBothWays)
{
    ASSERT_EQ(isam.CreateIFile(def), kIsamOk);
    // Negative, zero and near-limit values in mixed order: comparing the raw little-endian bytes
    // would not sort them numerically, so the walks below depend on the key transformation.
    const std::int32_t lats[] = {300, -5, 0, -70000, 120, 2147483647, -2147483647};
    for (int i = 0; i < 7; ++i) {
        // Even i gives kind 1 and "beta" (ids 10, 12, 14, 16), odd i gives kind 2 and "Alpha" (ids
        // 11, 13, 15).
        Rec r = MakeRec(static_cast<std::uint16_t>(1 + i % 2), 10 + i, lats[i], i % 2 ? "Alpha" : "beta");
        ASSERT_EQ(isam.AddRecord(0, &r), kIsamOk);
    }
    Rec out{};
    std::vector<std::int32_t> forward;
    for (std::int16_t s = isam.FirstRecord(2, &out); s == kIsamOk; s = isam.NextRecord(2, &out))
        forward.push_back(out.lat);
    EXPECT_EQ(forward, (std::vector<std::int32_t>{-2147483647, -70000, -5, 0, 120, 300, 2147483647}));
    std::vector<std::int32_t> backward;
    for (std::int16_t s = isam.LastRecord(2, &out); s == kIsamOk; s = isam.PreviousRecord(2, &out))
        backward.push_back(out.lat);
    EXPECT_EQ(backward, std::vector<std::int32_t>(forward.rbegin(), forward.rend()));

    // Index 1 orders by kind, then id.
    std::vector<std::int32_t> ids;
    for (std::int16_t s = isam.FirstRecord(1, &out); s == kIsamOk; s = isam.NextRecord(1, &out))
        ids.push_back(out.id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{10, 12, 14, 16, 11, 13, 15}));

    // The member pointer lets one loop run the five search calls, which share a signature. The lat
    // field counts only when status is kIsamOk.
    struct Case {
        const char* what;
        std::int16_t (IsamSession::*op)(int, const void*, void*);
        std::int32_t target;
        std::int16_t status;
        std::int32_t lat;
    } cases[] = {
        {"equal", &IsamSession::GetRecord, 120, kIsamOk, 120},
        {"equal absent", &IsamSession::GetRecord, 121, kIsamNotFound, 0},
        {"greater or equal", &IsamSession::GetGTERecord, 1, kIsamOk, 120},
        {"greater", &IsamSession::GetGTRecord, 120, kIsamOk, 300},
        {"less or equal", &IsamSession::GetLTERecord, -6, kIsamOk, -70000},
        {"less", &IsamSession::GetLTRecord, 0, kIsamOk, -5},
        {"less than the least", &IsamSession::GetLTRecord, -2147483647, kIsamNotFound, 0},
    };
    for (const Case& c : cases) {
        Rec got{};
        auto key = Lat(c.target);
        EXPECT_EQ((isam.*c.op)(2, key.data(), &got), c.status) << c.what;
        if (c.status == kIsamOk) {
            EXPECT_EQ(got.lat, c.lat) << c.what;
        }
    }

    // Text keys compare upper-case and allow duplicates.
    auto name = Name("ALPHA");
    // The target is upper-case and its position bytes are zero, yet it must match; the record
    // comes back with its name as stored, "Alpha".
    ASSERT_EQ(isam.GetRecord(3, name.data(), &out), kIsamOk);
    EXPECT_STREQ(out.name, "Alpha");
    int alphas = 0;
    // The record just read is the first one counted. The walk stops when NextRecord delivers a
    // "beta", so the count is 3.
    for (std::int16_t s = kIsamOk; s == kIsamOk && std::strcmp(out.name, "Alpha") == 0;
         s = isam.NextRecord(3, &out))
        ++alphas;
    EXPECT_EQ(alphas, 3);
    EXPECT_NE(isam.GetKey(3, Name("beta").data()), 0);
    EXPECT_EQ(isam.GetKey(3, Name("gamma").data()), 0);
}

TEST_F(IsamSessionTest, DuplicateUniqueKeyIsRefusedAndNothingIsStored)
{
    ASSERT_EQ(isam.CreateIFile(def), kIsamOk);
    Rec a = MakeRec(1, 1, 100);
    // sameId clashes in index 1 and sameLat only in index 2. For sameLat the index 1 key (1, 2) is
    // new, so a refusal must also leave no trace in an index that had no clash.
    Rec sameId = MakeRec(1, 1, 200);
    Rec sameLat = MakeRec(1, 2, 100);
    ASSERT_EQ(isam.AddRecord(0, &a), kIsamOk);
    EXPECT_EQ(isam.AddRecord(0, &sameId), kIsamDuplicateKey);
    EXPECT_EQ(isam.AddRecord(0, &sameLat), kIsamDuplicateKey);
    // The refused records left no keys behind.
    EXPECT_EQ(isam.GetKey(2, Lat(200).data()), 0);
    EXPECT_EQ(isam.GetKey(1, KindId(1, 2).data()), 0);
    Rec out{};
    int count = 0;
    for (std::int16_t s = isam.FirstRecord(1, &out); s == kIsamOk; s = isam.NextRecord(1, &out))
        ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(IsamSessionTest, RewriteAndDeleteActOnTheRecordLastRead)
{
    ASSERT_EQ(isam.CreateIFile(def), kIsamOk);
    for (int i = 1; i <= 5; ++i) {
        Rec r = MakeRec(1, i, i * 10);
        ASSERT_EQ(isam.AddRecord(0, &r), kIsamOk);
    }
    Rec out{};
    auto key = KindId(1, 3);
    ASSERT_EQ(isam.GetRecord(1, key.data(), &out), kIsamOk);
    // The read made this record current, and the rewrite acts on it. Its old key 30 must vanish
    // from index 2 as 35 appears.
    out.lat = 35;
    ASSERT_EQ(isam.ReWriteRecord(0, &out), kIsamOk);
    EXPECT_EQ(isam.GetKey(2, Lat(30).data()), 0);
    EXPECT_NE(isam.GetKey(2, Lat(35).data()), 0);

    // A rewrite onto another record's unique key is refused and the record stays as it was.
    out.lat = 40;
    EXPECT_EQ(isam.ReWriteRecord(0, &out), kIsamDuplicateKey);
    EXPECT_NE(isam.GetKey(2, Lat(35).data()), 0);

    // Delete every record while walking the index.
    std::vector<std::int32_t> seen;
    // NextRecord has to go on from the place of a record that was just deleted, so the walk may
    // not rely on that record still existing.
    for (std::int16_t s = isam.FirstRecord(1, &out); s == kIsamOk; s = isam.NextRecord(1, &out)) {
        seen.push_back(out.id);
        ASSERT_EQ(isam.DeleteRecord(0), kIsamOk);
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(isam.FirstRecord(1, &out), kIsamEndOfIndex);
    // The failed FirstRecord on the empty index leaves nothing to delete.
    EXPECT_EQ(isam.DeleteRecord(0), kIsamNoCurrent);
}

TEST_F(IsamSessionTest, VariableRecordsKeepTheirLength)
{
    IsamFileDef notes;
    notes.name = home.file("info").toStdString();
    notes.dataFileNumber = 6;
    notes.recordLength = 8;
    // 0x46 includes bit 0x04, so records vary in length and recordLength is only the fixed part of
    // 8 bytes.
    notes.dataFileMode = 0x46;
    notes.indexes = {{6, false, {{2, 4, kSegSignedInt}, {6, 2, kSegSignedInt}}}};
    ASSERT_EQ(isam.CreateIFile(notes), kIsamOk);
    // 8 fixed bytes plus 12 for the text, which is 11 characters and its zero.
    std::vector<char> rec(8 + 12, 0);
    std::int32_t id = 42;
    std::memcpy(rec.data() + 2, &id, 4);
    std::strcpy(rec.data() + 8, "hello note!");
    ASSERT_EQ(isam.AddVRecord(6, rec.data(), static_cast<int>(rec.size())), kIsamOk);
    EXPECT_EQ(isam.AddVRecord(6, rec.data(), 4), kIsamBadArgument); // shorter than the fixed part

    std::uint8_t key[6] = {};
    std::memcpy(key, &id, 4);
    isam.TransformKey(7, key);
    // GetRecord delivers just the fixed part of a variable record, so 8 bytes are enough.
    // ReadVData then reads the whole record, fixed part included, which is why the text is found
    // at back + 8.
    char fixed[8];
    ASSERT_EQ(isam.GetRecord(7, key, fixed), kIsamOk);
    ASSERT_EQ(isam.GetVRecordLength(6), 20);
    char back[64] = {};
    ASSERT_EQ(isam.ReadVData(6, back, isam.GetVRecordLength(6)), kIsamOk);
    EXPECT_STREQ(back + 8, "hello note!");

    std::strcpy(rec.data() + 8, "short");
    // 14 is the fixed 8 bytes plus "short" and its zero.
    ASSERT_EQ(isam.ReWriteVRecord(6, rec.data(), 14), kIsamOk);
    EXPECT_EQ(isam.GetVRecordLength(6), 14);
    ASSERT_EQ(isam.DeleteVRecord(6), kIsamOk);
    EXPECT_EQ(isam.GetRecord(7, key, fixed), kIsamNotFound);
}

TEST_F(IsamSessionTest, BatchReadDeliversAllRecordsOfAKeyPrefixInBuffers)
{
    IsamFileDef points;
    points.name = home.file("point").toStdString();
    points.dataFileNumber = 4;
    points.recordLength = 38;
    points.dataFileMode = 0x42;
    points.indexes = {{6, false, {{2, 4, kSegSignedInt}, {6, 2, kSegSignedInt}}}};
    ASSERT_EQ(isam.CreateIFile(points), kIsamOk);
    // An ASSERT inside a lambda leaves only the lambda, so a failed add marks the test as failed
    // but does not stop it.
    auto add = [&](std::int32_t id, std::uint16_t n) {
        std::uint8_t rec[38] = {};
        std::memcpy(rec + 2, &id, 4);
        std::memcpy(rec + 6, &n, 2);
        ASSERT_EQ(isam.AddRecord(4, rec), kIsamOk);
    };
    for (std::uint16_t n = 1; n <= 1100; ++n)
        add(7, n);
    // Neighbours on both sides of id 7: neither may show up in the batches or in the found count.
    add(6, 1);
    add(8, 1);

    IsamBatchRequest req{};
    // Only the id, the first 4 key bytes, must match; the number in the last 2 bytes is left open.
    req.significant = 4;
    std::int32_t id = 7;
    std::memcpy(req.key, &id, 4);
    isam.TransformKey(5, req.key);
    // An entry is 4 bytes of position plus 38 of record, 42 in all, so 21000 bytes hold exactly
    // 500 entries.
    std::vector<std::uint8_t> buffer(21000);
    std::vector<int> sizes;
    // Counts on across batches, so a record skipped, repeated or out of order at a batch boundary
    // is noticed.
    std::uint16_t expect = 1;
    for (int mode = kBatchStart; isam.DoBatch(4, &req, buffer.data(), 21000, mode) == kIsamOk;
         mode = kBatchContinue) {
        sizes.push_back(static_cast<int>(req.returned));
        for (std::uint32_t i = 0; i < req.returned; ++i) {
            const std::uint8_t* rec = buffer.data() + i * 42 + 4;
            std::int32_t rid;
            std::uint16_t num;
            std::memcpy(&rid, rec + 2, 4);
            std::memcpy(&num, rec + 6, 2);
            EXPECT_EQ(rid, 7);
            EXPECT_EQ(num, expect++);
        }
        // 1100 records leave 600, then 100, then 0 still to come; the loop ends after the third
        // batch without asking for an empty one.
        if (req.available == 0)
            break;
    }
    // Ending the batch must succeed after the last delivery too, and must leave the found count in
    // the request.
    EXPECT_EQ(isam.DoBatch(4, &req, buffer.data(), 21000, kBatchEnd), kIsamOk);
    EXPECT_EQ(req.found, 1100u);
    EXPECT_EQ(sizes, (std::vector<int>{500, 500, 100}));
}

} // namespace
