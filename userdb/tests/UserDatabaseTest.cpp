// The four user-object files at start-up, objects with points and notes, ids and deletion.
#include "userdb/tests/UserDbFixture.h"

#include "userdb/RouteIdBase.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDbMessages.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using UserDatabaseTest = UserDbFixture;

// Paths below the program folder, without extension. Each name stands for a pair, the .dat with
// the records and the .idx with the keys, so four names check eight files.
const char* const kFiles[] = {"Data_A/id", "Data_A/point", "Data_A/info", "Replay/aisinfo"};

// Opens twice. The first Open meets an empty folder and has to create the files; the second meets
// existing ones and has to keep what they hold.
TEST_F(UserDatabaseTest, MissingFilesAreCreatedThenOpened)
{
    Open();
    EXPECT_TRUE(messages.empty());
    for (const char* f : kFiles) {
        EXPECT_TRUE(fs::exists(home.file(f).toStdString() + ".dat")) << f;
        EXPECT_TRUE(fs::exists(home.file(f).toStdString() + ".idx")) << f;
    }
    UserObjectRecord r = Object(kObjLine, 10001, 100, 200);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
    // Closing first means that the lookup after the next Open is answered from disk and not from
    // the state of the earlier session.
    CloseUserDatabase();

    Open();
    EXPECT_TRUE(messages.empty());
    for (int f : {kObjectFile, kPointFile, kNoteFile, kAisFile})
        EXPECT_TRUE(UserIsam.IsOpen(f));
    UserObjectRecord out{};
    EXPECT_TRUE(DbObj.ReadObject(kObjLine, 10001, &out));
}

// Loses the indexes but keeps the data files, so the second Open has to derive the keys from the
// records again.
TEST_F(UserDatabaseTest, MissingIndexFileIsRebuiltAtStartUp)
{
    Open();
    UserObjectRecord r = Object(kObjLine, 10001, 100, 200);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
    ObjectPointRecord p = Point(10001, 1, 100, 200);
    ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
    CloseUserDatabase();
    // Two of the files lose their index in one go. ReadObject then depends on the rebuilt object
    // index, and PointNumbers on the rebuilt point index.
    fs::remove(home.file("Data_A/id.idx").toStdString());
    fs::remove(home.file("Data_A/point.idx").toStdString());

    Open();
    EXPECT_TRUE(messages.empty());
    UserObjectRecord out{};
    EXPECT_TRUE(DbObj.ReadObject(kObjLine, 10001, &out));
    EXPECT_EQ(PointNumbers(10001), std::vector<int>{1});
}

// A data file that can't be opened must not stop the program: its bytes move to a .damaged copy,
// an empty file takes its place, and the user is told through the notice sink instead of a message
// box.
TEST_F(UserDatabaseTest, DamagedObjectFileIsKeptAsideAndAFreshOneOpens)
{
    // Open has not run yet, so the folder has to be made by hand. The unnamed stream on the next
    // line closes at the end of its statement, which puts the bytes on disk before Open reads
    // them.
    fs::create_directories(home.file("Data_A").toStdString());
    std::ofstream(home.file("Data_A/id.dat").toStdString(), std::ios::binary) << "garbage, not our file";
    std::string told;
    SetUserDbNoticeSink([&](const std::string& text) { told = text; });
    Open();
    // The sink holds a reference to the local string told. It is removed here because TearDown
    // still closes the database after told has gone.
    SetUserDbNoticeSink({});
    EXPECT_TRUE(messages.empty()) << "no stop";
    EXPECT_TRUE(UserIsam.IsOpen(kObjectFile));
    EXPECT_TRUE(UserIsam.IsOpen(kPointFile));
    const std::string kept = home.file("Data_A/id.dat.damaged").toStdString();
    // The notice has to name the full path of the copy, so that the user can find it.
    EXPECT_NE(told.find(kept), std::string::npos) << told;
    std::ifstream aside(kept, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "garbage, not our file");
}

// Runs the rebuild on open files and checks an object together with its notes, which live in a
// different file.
TEST_F(UserDatabaseTest, RebuildKeepsEveryObject)
{
    Open();
    UserObjectRecord r = Object(kObjSymbol, 20001, 5, 6);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
    DbObj.SaveObjectNotes(20001, 0, "kept");
    DbObj.RebuildUserDatabase();
    EXPECT_TRUE(messages.empty());
    UserObjectRecord out{};
    EXPECT_TRUE(DbObj.ReadObject(kObjSymbol, 20001, &out));
    EXPECT_EQ(DbObj.ReadObjectNotes(20001, 0), "kept");
}

TEST_F(UserDatabaseTest, ObjectsAreFoundByEveryKeyAndListedBothWays)
{
    Open();
    struct Obj {
        std::uint16_t kind;
        std::int32_t id;
        std::int32_t lat, lon;
    } objs[] = {
        {kObjLine, 10003, -300, 10}, {kObjRoute, 2, 500, -40},  {kObjLine, 10001, 200, 20},
        {kObjRoute, 1, -100, 50},    {kObjSymbol, 20001, 0, 0}, {kObjLine, 10002, 200, 21},
    };
    for (const Obj& o : objs) {
        UserObjectRecord r = Object(o.kind, o.id, o.lat, o.lon, "obj");
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        for (std::uint16_t n = 1; n <= 3; ++n) {
            ObjectPointRecord p = Point(o.id, n, o.lat + n, o.lon);
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
        DbObj.SaveObjectNotes(o.id, 0, "note of " + std::to_string(o.id));
    }

    // Index 1: kind, then id.
    auto list = [](int index, bool forward) {
        // The walk ends at the first status other than kIsamOk, which is how the end of the index
        // shows. The same records must come back in exactly reversed order when it runs from the
        // last one.
        std::vector<std::int32_t> ids;
        UserObjectRecord r{};
        for (std::int16_t s = forward ? UserIsam.FirstRecord(index, &r) : UserIsam.LastRecord(index, &r);
             s == kIsamOk; s = forward ? UserIsam.NextRecord(index, &r) : UserIsam.PreviousRecord(index, &r))
            ids.push_back(r.id);
        return ids;
    };
    EXPECT_EQ(list(kObjectByKindId, true), (std::vector<std::int32_t>{1, 2, 10001, 10002, 10003, 20001}));
    EXPECT_EQ(list(kObjectByKindId, false), (std::vector<std::int32_t>{20001, 10003, 10002, 10001, 2, 1}));
    // Index 2: kind, first latitude, first longitude.
    EXPECT_EQ(list(kObjectByKindStart, true), (std::vector<std::int32_t>{1, 2, 10003, 10001, 10002, 20001}));
    // Among the lines, latitude -300 (10003) comes before 200, so latitudes have to sort as signed
    // numbers. At latitude 200 the longitude decides: 20 (10001) before 21 (10002).
    EXPECT_EQ(list(kObjectByKindStart, false), (std::vector<std::int32_t>{20001, 10002, 10001, 10003, 2, 1}));
    // Index 3: id alone.
    EXPECT_EQ(list(kObjectById, true), (std::vector<std::int32_t>{1, 2, 10001, 10002, 10003, 20001}));

    // Found by kind and start position.
    std::uint8_t key[10];
    // The key is packed without gaps: kind in bytes 0 to 1, latitude in 2 to 5, longitude in 6 to
    // 9. The field widths have to match, so kind is copied as a 16-bit value.
    const std::int16_t kind = kObjLine;
    const std::int32_t lat = 200, lon = 21;
    std::memcpy(key, &kind, 2);
    std::memcpy(key + 2, &lat, 4);
    std::memcpy(key + 6, &lon, 4);
    UserIsam.TransformKey(kObjectByKindStart, key);
    UserObjectRecord out{};
    ASSERT_EQ(UserIsam.GetRecord(kObjectByKindStart, key, &out), kIsamOk);
    EXPECT_EQ(out.id, 10002);

    EXPECT_EQ(PointNumbers(10002), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(DbObj.ReadObjectNotes(10002, 0), "note of 10002");

    // One call has to clear three files: the object record, its points and its notes.
    DbObj.DeleteUserObject(kObjLine, 10002);
    EXPECT_FALSE(DbObj.ReadObject(kObjLine, 10002, &out));
    EXPECT_TRUE(PointNumbers(10002).empty());
    EXPECT_EQ(DbObj.ReadObjectNotes(10002, 0), "");
    EXPECT_EQ(PointNumbers(10001), (std::vector<int>{1, 2, 3})); // neighbours untouched
    EXPECT_EQ(PointNumbers(10003), (std::vector<int>{1, 2, 3}));
}

// Two keys of the object file are unique: the id alone, and the kind together with the start
// position. A writer has to expect kIsamDuplicateKey from either.
TEST_F(UserDatabaseTest, SecondObjectAtTheSameStartIsADuplicate)
{
    Open();
    UserObjectRecord a = Object(kObjLine, 10001, 300, 400);
    UserObjectRecord b = Object(kObjLine, 10002, 300, 400);
    UserObjectRecord sameId = Object(kObjRoute, 10001, 1, 1);
    UserObjectRecord otherKind = Object(kObjRoute, 7, 300, 400);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &a), kIsamOk);
    EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &b), kIsamDuplicateKey);
    EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &sameId), kIsamDuplicateKey); // ids are unique over all kinds
    EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &otherKind), kIsamOk);
    // Moved east by one unit, the writer's second try is accepted.
    b.firstLon += 1;
    // With longitude 401 the start is free. The retry also needs the refused add to have left no
    // entry for id 10002 behind.
    EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &b), kIsamOk);
}

// Checks the first id of each range on an empty database, then that a taken id is passed over and
// that remains under the new id are cleared.
TEST_F(UserDatabaseTest, NewIdsStartAtTheirRangeAndClearLeftovers)
{
    Open();
    struct Case {
        int range;
        bool routeBase;
        std::int32_t expected;
    } cases[] = {
        {kObjTrack, false, 1001},        {kObjRoute, false, 1},          {kObjRoute, true, 50001},
        {kObjLine, false, 10001},        {kObjTargetTrack, false, 9001}, {kObjSymbol, false, 20001},
        {kRangeReceived, false, 200001}, {kObjCircle, false, 1},
    };
    // Nothing is stored between the calls, so asking for an id does not use it up: routes and
    // circles both get 1. With RouteIdBaseInUse set, routes start at 50001 instead.
    for (const Case& c : cases) {
        DbObj.StationRouteIds.RouteIdBaseInUse = c.routeBase;
        EXPECT_EQ(DbObj.NewObjectId(c.range), c.expected) << c.range;
    }
    DbObj.StationRouteIds.RouteIdBaseInUse = false;
    // The result differs from run to run, so only its range is checked: 100001 to 100100.
    const std::int32_t random = DbObj.NewObjectId(kRangeRandom);
    EXPECT_GT(random, 100000);
    EXPECT_LE(random, 100100);

    // A taken id is skipped; points and notes left under the next one are removed.
    UserObjectRecord t = Object(kObjTrack, 1001, 1, 1);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &t), kIsamOk);
    // Point 4 and the notes lie under 1002 without an object record. If they stayed, the next
    // track would take them over as its own.
    ObjectPointRecord stray = Point(1002, 4, 0, 0);
    ASSERT_EQ(UserIsam.AddRecord(kPointFile, &stray), kIsamOk);
    DbObj.SaveObjectNotes(1002, 0, "stray");
    EXPECT_EQ(DbObj.NewObjectId(kObjTrack), 1002);
    EXPECT_TRUE(PointNumbers(1002).empty());
    EXPECT_EQ(DbObj.ReadObjectNotes(1002, 0), "");
}

// Extra points use numbers 501 to 549, 49 in all. With 549 stored the answer is -1, which a caller
// has to check before using it as a point number.
TEST_F(UserDatabaseTest, ExtraPointNumbersRunOutAfter549)
{
    Open();
    EXPECT_EQ(DbObj.NextExtraPointNumber(5), 501);
    for (std::uint16_t n = 501; n <= 549; ++n) {
        // Object 5 has no record of its own; the number is found from the stored points.
        ObjectPointRecord p = Point(5, n, 0, 0);
        ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        // A look part of the way through: with 501 to 510 stored, the next number is 511.
        if (n == 510) {
            EXPECT_EQ(DbObj.NextExtraPointNumber(5), 511);
        }
    }
    EXPECT_EQ(DbObj.NextExtraPointNumber(5), -1);
}

// A waypoint mark is a separate object that is tied to its route by the route's id, held in the
// mark's time field.
TEST_F(UserDatabaseTest, DeletingARouteRemovesItsWaypointMarks)
{
    Open();
    UserObjectRecord route = Object(kObjRoute, 3, 10, 10);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &route), kIsamOk);
    for (std::int32_t i = 0; i < 3; ++i) {
        // The latitude moves with i because two marks with the same start would be refused as
        // duplicates.
        UserObjectRecord mark = Object(kObjWaypointMark, 300 + i, 20 + i, 20);
        // Replaces the clock time that Object() filled in. Marks 300 and 301 get route 3 and go
        // with it; mark 302 gets route 4 and has to survive.
        mark.time = i < 2 ? 3 : 4; // the third belongs to another route
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &mark), kIsamOk);
        ObjectPointRecord p = Point(300 + i, 1, 0, 0);
        ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
    }
    DbObj.DeleteUserObject(kObjRoute, 3);
    UserObjectRecord out{};
    EXPECT_FALSE(DbObj.ReadObject(kObjRoute, 3, &out));
    EXPECT_FALSE(DbObj.ReadObject(kObjWaypointMark, 300, &out));
    EXPECT_FALSE(DbObj.ReadObject(kObjWaypointMark, 301, &out));
    EXPECT_TRUE(DbObj.ReadObject(kObjWaypointMark, 302, &out));
    EXPECT_EQ(PointNumbers(300), std::vector<int>{1}); // the marks' points stay
}

// DeleteUserObject turns down some tracks. In these cases a track is kept when it is of type 1, 10
// NM long and a day old; a very short one, one of 94 days or one of type 3 is deleted.
TEST_F(UserDatabaseTest, RecentLongTracksAreKept)
{
    Open();
    struct Case {
        const char* what;
        std::uint16_t type;
        std::uint16_t length; // tenths of NM
        std::uint32_t age;    // seconds
        bool kept;
    } cases[] = {
        {"0.05 NM", 1, 0, 3600, false},           {"0.1 NM", 1, 1, 3600, false},
        {"10 NM yesterday", 1, 100, 86400, true}, {"10 NM, 94 days", 1, 100, 94 * 86400, false},
        {"type 3", 3, 100, 86400, false},
    };
    // Ids count up from 1001 in the order of the cases, so the kept track is 1003, which the
    // warning check below relies on.
    std::int32_t id = 1001;
    for (const Case& c : cases) {
        // The id doubles as the start latitude, which gives each track a start of its own.
        UserObjectRecord t = Object(kObjTrack, id, id, 0);
        t.type = c.type;
        t.length = c.length;
        t.count = 5;
        // The age is taken back from the fixture's fixed clock, so the result does not depend on
        // the day the test runs.
        t.time = tickClock.TickTime - c.age;
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &t), kIsamOk);
        ObjectPointRecord p = Point(id, 1, 0, 0);
        ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        DbObj.DeleteUserObject(kObjTrack, id);
        UserObjectRecord out{};
        EXPECT_EQ(DbObj.ReadObject(kObjTrack, id, &out), c.kept) << c.what;
        // The points share the fate of the record: a refused deletion leaves the point, a
        // completed one removes it.
        EXPECT_EQ(PointNumbers(id).size(), c.kept ? 1u : 0u) << c.what;
        ++id;
    }
    EXPECT_TRUE(messages.empty());

    // With the past-track dialog's warn-once flag set, a refused deletion warns once.
    DbObj.TrackDlgWarnOnce = true;
    // The first refusal shows the message and clears the flag, so the second one stays silent.
    DbObj.DeleteUserObject(kObjTrack, 1003);
    DbObj.DeleteUserObject(kObjTrack, 1003);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Info !");
    EXPECT_EQ(messages[0].number, 22);
    EXPECT_EQ(messages[0].section, "AuxText");
    EXPECT_FALSE(DbObj.TrackDlgWarnOnce);

    // The track being recorded is never deleted.
    SetupParameters.user_track_id = 1001;
    // Id 1001 is free again because the first case was deleted. With length 0 this track would go
    // the same way; being the current track is what keeps it.
    UserObjectRecord t = Object(kObjTrack, 1001, 1, 1);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &t), kIsamOk);
    DbObj.DeleteUserObject(kObjTrack, 1001);
    UserObjectRecord out{};
    EXPECT_TRUE(DbObj.ReadObject(kObjTrack, 1001, &out));
}

// Notes are stored by object id and part number, and saving again replaces the text of that part.
TEST_F(UserDatabaseTest, NotesAreCutTo4800BytesAndEmptyNotesDeleted)
{
    Open();
    const std::string longText(5000, 'n');
    DbObj.SaveObjectNotes(7, 0, longText);
    // Of 5000 characters 4792 come back, eight fewer than the 4800 in the test's name.
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 0), std::string(4792, 'n'));
    DbObj.SaveObjectNotes(7, 2, "waypoint 2\r\nsecond line");
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 2), "waypoint 2\r\nsecond line");
    // A shorter text over a longer one: no tail of the old text may show up behind it.
    DbObj.SaveObjectNotes(7, 2, "shorter");
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 2), "shorter");
    DbObj.SaveObjectNotes(7, 2, "");
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 2), "");
    // ReadObjectNotes gives an empty string after the empty save, which does not tell whether a
    // record remains. The lookup in the index itself shows that it is gone.
    ObjectNoteHeader h{};
    std::uint8_t key[6] = {};
    const std::int32_t id = 7;
    const std::int16_t part = 2;
    std::memcpy(key, &id, 4);
    std::memcpy(key + 4, &part, 2);
    UserIsam.TransformKey(kNoteByObject, key);
    EXPECT_EQ(UserIsam.GetRecord(kNoteByObject, key, &h), kIsamNotFound);
}

// The MMSI is unique, while name and IMO number may be shared. Name and call sign are found
// whatever the case of the letters.
TEST_F(UserDatabaseTest, AisVesselsAreFoundByNameMmsiImoAndCallSign)
{
    Open();
    struct Vessel {
        std::int32_t mmsi, imo;
        const char* call;
        const char* name;
    } vessels[] = {
        {244000001, 9000001, "PBAA", "Nordic Star"},
        {244000002, 9000001, "PBAB", "NORDIC STAR"},
        {211000003, 0, "DABC", "Elbe"},
    };
    for (const Vessel& v : vessels) {
        AisVesselRecord r{};
        r.mmsi = v.mmsi;
        r.imo = v.imo;
        // The record starts zeroed and at most 7 characters are copied, so the eight-byte call
        // sign keeps its closing zero.
        std::strncpy(r.callSign, v.call, 7);
        std::strncpy(r.name, v.name, 20);
        r.marker = 99;
        ASSERT_EQ(UserIsam.AddRecord(kAisFile, &r), kIsamOk);
    }
    // All other fields are empty, so the MMSI alone causes the refusal.
    AisVesselRecord dup{};
    dup.mmsi = 244000001;
    EXPECT_EQ(UserIsam.AddRecord(kAisFile, &dup), kIsamDuplicateKey);

    // Counts the records that share a key: an exact lookup sets the place in the index, then
    // NextRecord runs on until the key changes.
    auto count = [](int index, const void* raw, int length, int significant) {
        std::vector<std::uint8_t> key(16, 0);
        std::memcpy(key.data(), raw, length);
        UserIsam.TransformKey(index, key.data());
        AisVesselRecord r{};
        // Kept in transformed form. The key of each record read is built and transformed the same
        // way, so that "Nordic Star" and "NORDIC STAR" compare as equal.
        std::vector<std::uint8_t> first(key.begin(), key.begin() + significant);
        int n = 0;
        for (std::int16_t s = UserIsam.GetRecord(index, key.data(), &r); s == kIsamOk;
             s = UserIsam.NextRecord(index, &r), ++n) {
            std::vector<std::uint8_t> again(16, 0);
            if (index == kAisByName)
                std::memcpy(again.data(), r.name, 12);
            else if (index == kAisByImo)
                std::memcpy(again.data(), &r.imo, 4);
            else if (index == kAisByCallSign)
                std::memcpy(again.data(), r.callSign, 8);
            else
                std::memcpy(again.data(), &r.mmsi, 4);
            UserIsam.TransformKey(index, again.data());
            // The break skips the ++n of the loop head, so the first record with another key is
            // not counted.
            if (!std::equal(first.begin(), first.end(), again.begin()))
                break;
        }
        return n;
    };
    // Eleven letters and the closing zero fill the 12 bytes of the name key exactly.
    char name[12] = "nordic star";
    EXPECT_EQ(count(kAisByName, name, 12, 12), 2);
    const std::int32_t mmsi = 211000003;
    EXPECT_EQ(count(kAisByMmsi, &mmsi, 4, 4), 1);
    const std::int32_t imo = 9000001;
    EXPECT_EQ(count(kAisByImo, &imo, 4, 4), 2);
    char call[8] = "pbab";
    // PBAA differs from PBAB in the last letter and must not be counted.
    EXPECT_EQ(count(kAisByCallSign, call, 8, 8), 1);
}

} // namespace
