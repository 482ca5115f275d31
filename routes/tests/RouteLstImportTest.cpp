// Routes and other user objects read from route sentence files into the user-object files: a route written
// and read back field by field, duplicates and the "Replace ?" question, add mode, limits of positions,
// damaged files, and a write cut short by a crash.
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "routes/RouteLstFile.h"
#include "routes/UserDataImport.h"
#include "routes/UserDataImportRules.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "userdb/DlgCopy.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/UserPointStore.h"
#include "userdb/tests/UserDbFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// What one message box would have shown. The fixture collects these in order of appearance, and
// the tests read the outcome of an import from them.
struct Box {
    QString text;
    QString caption;
};

// Tests write sentence text into a file in the temporary home, import it into the store opened by
// SetUp, and read the result back through the store's own index and point functions. Message boxes
// are answered by a handler, so nothing waits for a user.
class RouteLstImportTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        UserDbFixture::SetUp();
        Open();
        saved = SetupParameters;
        SetupParameters.wp_index_std = 15;
        SetupParameters.wp_turn_std = 25;
        SetupParameters.wp_spd_std = 120;
        // An import puts its route into an empty slot, and several tests read the new id from
        // PrimaryRoute, so the slot has to be empty before each test.
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
        // The handler captures this fixture, so TearDown has to remove it before the object goes
        // away. Every box is answered with OK.
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned) {
            boxes.push_back({text, caption});
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        ClearRoute(PrimaryRoute);
        SetupParameters = saved;
        UserData.UserFilePath.clear();
        UserDbFixture::TearDown();
    }

    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = home.file(QString::fromLatin1(name)).toStdString();
        // Binary mode keeps control characters and line ends as given. The stream is a temporary,
        // closed at the end of this statement, so the file is complete when the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static bool Import(const std::string& path, bool interactive = false)
    {
        // The importer takes its file from this global, not from an argument.
        UserData.UserFilePath = path;
        UserDataFlags flags;
        flags.routes = flags.tracks = flags.symbols = flags.lines = true;
        flags.interactive = interactive;
        return ImportUserDataFile(flags);
    }
    // The ids of the stored objects of a kind, in id order.
    static std::vector<UserObjectRecord> Objects(int kind)
    {
        std::vector<UserObjectRecord> out;
        // The key is the kind in two bytes followed by the id in four. Starting from the lowest
        // possible id finds the first object of the kind, whatever its id.
        std::uint8_t key[6];
        const auto k = static_cast<std::int16_t>(kind);
        const std::int32_t from = INT32_MIN;
        std::memcpy(key, &k, 2);
        std::memcpy(key + 2, &from, 4);
        UserIsam.TransformKey(kObjectByKindId, key);
        UserObjectRecord r{};
        // The index runs by kind and then by id, so the walk ends at the first record of another
        // kind. A kind without objects ends it at once and gives an empty list.
        for (std::int16_t s = UserIsam.GetGTERecord(kObjectByKindId, key, &r); s == kIsamOk && r.kind == kind;
             s = UserIsam.NextRecord(kObjectByKindId, &r))
            out.push_back(r);
        return out;
    }
    // Appends at count and raises it, so the route must have been cleared before the first call.
    static void AddWaypoint(R_typ& route, double lat, double lon)
    {
        WP_typ& w = route.wp[static_cast<std::size_t>(route.count++)];
        w.lat = deg2nrm(lat);
        w.lon = deg2nrm(lon);
    }
    static std::int32_t FileUnits(std::int32_t engine) { return EngineToFileUnits(engine); }

    TSetupParameters saved{};
    std::vector<Box> boxes;
};

// A route with every kind of waypoint value, notes, an extra point and a parallel index line.
R_typ SampleRoute()
{
    R_typ route;
    ClearRoute(route);
    // The same id is used for the notes and the parallel index line in the round trip test; that
    // is how they are found when the route is saved.
    route.id = 77;
    std::strcpy(route.name, "Skagerrak");
    std::strcpy(route.name2, "north");
    // The great-circle leg is short enough to stay one leg when the route is loaded.
    const double points[4][2] = {
        {58.5, 9.25}, {58.75, 10.5}, {59.0 + 1.954 / 60, 10.0 + 29.192 / 60}, {-33.9, -18.4}};
    for (const auto& p : points) {
        WP_typ& w = route.wp[static_cast<std::size_t>(route.count++)];
        w.lat = deg2nrm(p[0]);
        w.lon = deg2nrm(p[1]);
    }
    // The second waypoint has each value set, with a negative stay among them, while the fourth
    // has just a lane. Set and unset fields both have to survive.
    route.wp[1].lane = 30;
    route.wp[1].turnRadius = 45;
    route.wp[1].speed = 115;
    route.wp[1].delay = -5;
    route.wp[1].legType = 1;
    route.wp[1].warnKind = 1;
    route.wp[1].warnValue = 12;
    route.wp[2].delay = 30;
    route.wp[2].warnKind = 2;
    route.wp[2].warnValue = 3;
    route.wp[2].notes = "Pilot boards here\r\nVHF 12";
    route.wp[3].lane = 8;
    // Extra points have their own counter and their own slots after the waypoints, so count stays
    // at 4.
    route.extraCount = 1;
    WP_typ& x = route.wp[kFirstExtraPointSlot];
    x.lane = 250;
    x.number = 2;
    x.warnKind = 1;
    x.warnValue = 7;
    return route;
}

// Checks the parsing helpers on single lines, without a store. Several of them work on the
// caller's buffer, which is why the lines are copied into a writable array first.
TEST(RouteLstReadTest, FieldReaders)
{
    char line[kLstLineLength + 1];
    std::snprintf(line, sizeof line, "%s", "$PVRKP,9,5901.954,N,01029.192,W,25.6,40,120,-3,G,T,7");
    const LstPoint p = ParsePointSentence(line);
    EXPECT_EQ(p.kind, 9);
    // 59 degrees are 35,400,000 units of 1/10000 minute, 1.954 minutes add 19,540, and 5 is half
    // of the file's last digit. The float literal is deliberate in effect: the sum is cut to an
    // integer, and a double could land one unit away.
    EXPECT_EQ(p.lat, static_cast<std::int32_t>(59 * 600000 + 1.954f * 10000.0 + 5));
    // The half unit is added before the sign, so western positions round away from zero just as
    // eastern ones do.
    EXPECT_EQ(p.lon, -static_cast<std::int32_t>(10 * 600000 + 29.192f * 10000.0 + 5));
    EXPECT_FLOAT_EQ(p.value, 25.6f);
    const LstRoutePointValues v = ReadRoutePointValues(line);
    EXPECT_EQ(v.second, 40);
    EXPECT_EQ(v.third, 120);
    EXPECT_EQ(v.fourth, -3);
    EXPECT_EQ(v.leg, 'G');
    EXPECT_EQ(v.warning, 'T');
    EXPECT_EQ(v.seventh, 7);

    // 90 degrees north written as 9000.000 is no separator; minutes of 60 carry into the degree.
    std::snprintf(line, sizeof line, "%s", "$PVRKP,9,9000.000,N,00960.000,E");
    const LstPoint north = ParsePointSentence(line);
    EXPECT_EQ(north.lat, kLstSeparatorLatitude + 5);
    EXPECT_EQ(north.lon, 10 * 600000 + 5);
    // The line ends after the position, so these are the values used for missing fields: leg L, no
    // warning, and 0.
    const LstRoutePointValues missing = ReadRoutePointValues(line);
    EXPECT_EQ(missing.leg, 'L');
    EXPECT_EQ(missing.warning, 'N');
    EXPECT_EQ(missing.seventh, 0);

    // Blanking goes on where the last call stopped.
    std::snprintf(line, sizeof line, "%s", "a,b,c,d");
    // The first call blanks the commas at 1 and 3 and returns 4, the place after the second. The
    // next finds just one comma left, at 5, and returns 7, the end of the text.
    EXPECT_EQ(BlankFirstCommas(2, line), 4);
    EXPECT_EQ(BlankFirstCommas(2, line), 7);
    EXPECT_STREQ(line, "a b c d");

    // The Nordic capitals of the DOS code page become Latin-1 from the 14th character on.
    std::snprintf(line, sizeof line, "%s", "$PVRKR,0,0,\x92\x92\x9d\x8f");
    ConvertNordicLetters(line);
    EXPECT_STREQ(line, "$PVRKR,0,0,\x92\x92\xd8\xc5");

    // A name of a date, a time and a place; without a date the file's time stays.
    EXPECT_EQ(ReadHeaderName("nodate", 1234).time, 1234u);
    EXPECT_EQ(ReadHeaderName("Place name that is much longer than thirty", 1).name.size(), 30u);
    // The digits are day, month and two-digit year, then hour and minute in local time. The reader
    // sets the second to 1, and the name is what remains after the blank.
    const LstHeaderName dated = ReadHeaderName("241299 2359 Harbour", 1);
    EXPECT_EQ(dated.name, "Harbour");
    const std::time_t t = dated.time;
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_year, 99);
    EXPECT_EQ(local.tm_mon, 11);
    EXPECT_EQ(local.tm_mday, 24);
    EXPECT_EQ(local.tm_hour, 23);
    EXPECT_EQ(local.tm_min, 59);
    EXPECT_EQ(local.tm_sec, 1);
}

TEST_F(RouteLstImportTest, ARouteWrittenAndReadBackKeepsEveryField)
{
    R_typ route = SampleRoute();
    // Just the lines with a tag in braces are expected back; the free text has no place in the
    // file.
    DbObj.SaveObjectNotes(77, 1, "{FR}Oslo\r\n{TO}Kiel\r\nfree text");
    // A parallel index line stored for the route.
    UserObjectRecord index{};
    index.kind = kObjWaypointMark;
    index.id = 20999;
    index.firstLat = 35100000;
    index.firstLon = 5600000;
    index.lastLat = 35160000;
    index.lastLon = 5700000;
    // For a parallel index line this field holds the id of the route it belongs to, not a time.
    index.time = 77;
    index.type = 1;
    index.count = 40;
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &index), kIsamOk);

    const std::string path = home.file("Sample.lst").toStdString();
    ASSERT_TRUE(SaveRouteLstFile(route, QString::fromStdString(path)));
    ASSERT_TRUE(Import(path));
    ASSERT_EQ(boxes.size(), 1u);
    // The index line was imported with its route but is not counted under lines.
    EXPECT_EQ(boxes[0].text, "routes:1 tracks:0 symbols:0 lines:0 error:0");
    EXPECT_EQ(boxes[0].caption, "Transferred");

    const std::int32_t id = static_cast<std::int32_t>(PrimaryRoute.id);
    ASSERT_NE(id, 0) << "the empty slot takes the imported route";
    // Loaded as the program loads an imported route.
    R_typ loaded;
    ClearRoute(loaded);
    RequestStoredRoute(loaded, id, false, {});
    ASSERT_TRUE(LoadStoredRoute(loaded, id, nullptr));
    EXPECT_STREQ(loaded.name, "Skagerrak-north");
    ASSERT_EQ(loaded.count, route.count);
    // The sample route sets no defaults of its own, so the values from the fixture's setup
    // parameters travel through the defaults sentence.
    EXPECT_EQ(loaded.defaultLane, 15);
    EXPECT_EQ(loaded.defaultTurnRadius, 25);
    EXPECT_EQ(loaded.defaultSpeed, 120);
    for (int i = 0; i < route.count; ++i) {
        const WP_typ& a = route.wp[static_cast<std::size_t>(i)];
        const WP_typ& b = loaded.wp[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        // The file holds minutes to 1/1000; the store holds 1/10000 minute.
        EXPECT_NEAR(FileUnits(b.lat), FileUnits(a.lat), 11);
        EXPECT_NEAR(FileUnits(b.lon), FileUnits(a.lon), 11);
        EXPECT_EQ(b.lane, a.lane);
        EXPECT_EQ(b.legType, a.legType);
        EXPECT_EQ(b.notes, a.notes);
        if (i > 0) {
            EXPECT_EQ(b.turnRadius, a.turnRadius);
            EXPECT_EQ(b.speed, a.speed);
            EXPECT_EQ(b.delay, a.delay);
            ObjectPointRecord p{};
            // Stored points are numbered from 1, so waypoint i is point i + 1. The warning kind
            // and value are kept in the fields eventMark and areaMark.
            ASSERT_TRUE(ReadUserPoint(id, i + 1, &p));
            EXPECT_EQ(p.eventMark, a.warnKind);
            EXPECT_EQ(p.areaMark, a.warnValue);
        }
    }
    EXPECT_EQ(DbObj.ReadObjectNotes(id, 1), "{FR}Oslo\r\n{TO}Kiel");
    ObjectPointRecord extra{};
    // The first extra point is stored as point 501. It reuses the fields of a track point: lane
    // goes into sog and number into cog.
    ASSERT_TRUE(ReadUserPoint(id, 501, &extra));
    EXPECT_EQ(extra.sog, 250);
    EXPECT_EQ(extra.cog, 2);
    EXPECT_EQ(extra.eventMark, 1);
    EXPECT_EQ(extra.areaMark, 7);
    // The index line now belongs to the imported route as well.
    std::vector<UserObjectRecord> lines;
    for (const UserObjectRecord& r : Objects(kObjWaypointMark))
        if (r.time == static_cast<std::uint32_t>(id))
            lines.push_back(r);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].firstLat, index.firstLat, 10);
    EXPECT_NEAR(lines[0].lastLon, index.lastLon, 10);
    EXPECT_EQ(lines[0].type, 1);
    EXPECT_EQ(lines[0].count, 40);
}

// The second import finds a route with the same name, time and start and skips it without a
// question. It still returns true and reports no error, just zero routes.
TEST_F(RouteLstImportTest, ImportingTheSameFileTwiceAddsNothing)
{
    const std::string path = Write("Twice.lst", "$PVRKR,0,0,010324 1230 Fjord\n"
                                                "$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n"
                                                "$PVRKP,9,5910.000,N,01030.000,E,0,0,0,0,L,N,0\n");
    ASSERT_TRUE(Import(path));
    ASSERT_TRUE(Import(path));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "routes:0 tracks:0 symbols:0 lines:0 error:0");
    const std::vector<UserObjectRecord> routes = Objects(kObjRoute);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_STREQ(routes[0].name, "Fjord");
    // The date in front of the name gives the route's time, one second past the minute.
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so the numbers differ from the digits in the
    // name.
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 1;
    t.tm_hour = 12;
    t.tm_min = 30;
    t.tm_sec = 1;
    // mktime decides on daylight saving itself, so the comparison holds in whatever time zone the
    // test runs.
    t.tm_isdst = -1;
    EXPECT_EQ(routes[0].time, static_cast<std::uint32_t>(std::mktime(&t)));
    // The first point: 59 degrees 1.954 minutes north, rounded up by half a unit.
    EXPECT_EQ(routes[0].firstLat, static_cast<std::int32_t>(59 * 600000 + 1.954f * 10000.0 + 5));
    EXPECT_EQ(routes[0].firstLon, static_cast<std::int32_t>(10 * 600000 + 29.192f * 10000.0 + 5));
}

// The stored and the imported routes agree in name and position and differ in time, with the
// imported ones older. That is the case in which the importer asks instead of skipping or storing.
TEST_F(RouteLstImportTest, AnOlderCopyAsksWhetherToReplace)
{
    const char* newer = "$PVRKR,0,0,010324 1230 Fjord\n$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n";
    const char* older = "$PVRKR,0,0,010323 1230 Fjord\n$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n"
                        "$PVRKR,0,0,010323 1230 Other\n$PVRKP,9,5801.000,N,01029.192,E,0,0,0,0,L,N,0\n";
    ASSERT_TRUE(Import(Write("Newer.lst", newer)));
    ASSERT_TRUE(Import(Write("Other.lst", "$PVRKR,0,0,010324 1230 Other\n"
                                          "$PVRKP,9,5801.000,N,01029.192,E,0,0,0,0,L,N,0\n")));
    const std::vector<UserObjectRecord> before = Objects(kObjRoute);
    ASSERT_EQ(before.size(), 2u);

    // "No to all": one question for both routes, both stored routes kept.
    TDlgCopy dialog;
    // The importer reaches its dialog through this global. It is set back to null at the end
    // because the dialog is a local of this test.
    DlgCopy = &dialog;
    int questions = 0;
    QString caption;
    const auto answer = [&](const char* button) {
        // The click is queued before the import starts and runs once the dialog's event loop does,
        // so answer() must be called before Import, which blocks while the question is open. The
        // button is captured by value since the timer fires after this lambda has returned.
        QTimer::singleShot(0, &dialog, [&, button] {
            ++questions;
            caption = dialog.windowTitle();
            if (questions == 1)
                dialog.grab().save(
                    QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("replace_question.png")));
            dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    };
    answer("btnNoAll");
    ASSERT_TRUE(Import(Write("Older.lst", older)));
    EXPECT_EQ(questions, 1);
    // The first route of the older file is Fjord, which was stored first and so has the lower id,
    // before[0].
    EXPECT_EQ(caption, QStringLiteral("Replace route %1").arg(before[0].id));
    EXPECT_EQ(Objects(kObjRoute).size(), 2u);
    EXPECT_EQ(Objects(kObjRoute)[0].id, before[0].id);

    // "Yes": the stored route goes, the older one is stored under a new id.
    answer("btnYes");
    ASSERT_TRUE(Import(Write("OlderOne.lst", "$PVRKR,0,0,010323 1230 Fjord\n"
                                             "$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n")));
    // A second question proves that "No to all" holds for one import and is not carried into the
    // next.
    EXPECT_EQ(questions, 2);
    const std::vector<UserObjectRecord> after = Objects(kObjRoute);
    // Still two routes: Other was not in the last file, and the new Fjord took the place of the
    // old one. It is recognised by its earlier time because its id is new.
    ASSERT_EQ(after.size(), 2u);
    bool replaced = false;
    for (const UserObjectRecord& r : after)
        replaced = replaced || (std::strcmp(r.name, "Fjord") == 0 && r.time < before[0].time);
    EXPECT_TRUE(replaced);
    DlgCopy = nullptr;
}

// The leading add sentence turns off the skipping of duplicates. The copy's first point is moved
// by one unit, 1/10000 minute or about 0.2 m, so the two routes no longer start at the same
// position.
TEST_F(RouteLstImportTest, AddModeStoresASecondCopyOneUnitNorth)
{
    const std::string route = "$PVRKR,0,0,Copy\n$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n"
                              "$PVRKP,9,5910.000,N,01030.000,E,0,0,0,0,L,N,0\n";
    const std::string path = Write("Copy.lst", route);
    ASSERT_TRUE(Import(path));
    ASSERT_TRUE(Import(Write("CopyAdd.lst", "$PVRKAD\n" + route)));
    const std::vector<UserObjectRecord> routes = Objects(kObjRoute);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[1].firstLat, routes[0].firstLat + 1);
    EXPECT_EQ(ReadUserPoints(routes[1].id).size(), 2u);
}

TEST_F(RouteLstImportTest, InteractiveImportTakesTheFirstRouteAndNamesIt)
{
    struct Case {
        const char* file;
        const char* header;
        const char* name;
    };
    // An empty header name, or one of the form "id: 12", is replaced by the file name without its
    // extension, in upper or lower case. A real name in the header wins over the file name.
    const Case cases[] = {
        {"Harbour.LST", "$PVRKR,0,0,", "Harbour"},
        {"Named.lst", "$PVRKR,0,0,Approach", "Approach"},
        {"Loaded.lst", "$PVRKR,0,0,id: 12", "Loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        // Without this the slot would still hold the route of the previous case, and the id
        // checked below would say nothing about this import.
        ClearRoute(PrimaryRoute);
        const std::string text = std::string(c.header) + "\n$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n" +
                                 "$PVRKR,0,0,Second\n$PVRKP,9,5801.000,N,01029.192,E,0,0,0,0,L,N,0\n";
        ASSERT_TRUE(Import(Write(c.file, text), true));
        ASSERT_NE(PrimaryRoute.id, 0u);
        UserObjectRecord r{};
        ASSERT_TRUE(DbObj.ReadObject(kObjRoute, static_cast<std::int32_t>(PrimaryRoute.id), &r));
        EXPECT_STREQ(r.name, c.name);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("The route has been imported as '%1'").arg(c.name));
        EXPECT_EQ(boxes[0].caption, "Import");
        // Removing the imported route keeps the cases apart, as they share positions. It also lets
        // the check after the loop show that nothing else was stored.
        DbObj.DeleteUserObject(kObjRoute, r.id);
    }
    EXPECT_TRUE(Objects(kObjRoute).empty()) << "the second route of each file was skipped";
}

TEST_F(RouteLstImportTest, PointsBeyondTheLimitsAreNotStored)
{
    // A first point at 85 degrees creates no route; a later point at 86 degrees is left out, an intermediate
    // great-circle point is neither stored nor counted.
    const std::string path =
        Write("Limits.lst", "$PVRKR,0,0,North\n$PVRKP,9,8500.000,N,01000.000,E,0,0,0,0,L,N,0\n"
                            "$PVRKR,0,0,Kept\n$PVRKP,9,6000.000,N,01000.000,E,0,0,0,0,L,N,0\n"
                            "$PVRKP,13,6030.000,N,01000.000,E,0,0,0\n"
                            "$PVRKP,9,8600.000,N,01000.000,E,0,0,0,0,L,N,0\n"
                            "$PVRKP,9,6100.000,N,01000.000,E,0,0,0,0,L,N,0\n");
    ASSERT_TRUE(Import(path));
    const std::vector<UserObjectRecord> routes = Objects(kObjRoute);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_STREQ(routes[0].name, "Kept");
    const std::vector<ObjectPointRecord> points = ReadUserPoints(routes[0].id);
    ASSERT_EQ(points.size(), 2u);
    // The point at 60 degrees is number 1, the kind 13 sentence takes no number, 86 degrees uses
    // up 2 and 61 degrees becomes 3. Point numbers may therefore have gaps, and the last number
    // can exceed the count of points.
    EXPECT_EQ(points[0].number, 1);
    EXPECT_EQ(points[1].number, 3) << "the point at 86 degrees kept its number";
}

// One file mixes good and unusable objects. An unusable object is left out by itself, and reading
// goes on with the next sentence.
TEST_F(RouteLstImportTest, SymbolsLinesTracksAndNotes)
{
    const std::string path =
        Write("Objects.lst", "$PVRKS,15,2,5900.000,N,01000.000,E,Wreck\n"
                             "$PVRKI,first{}second\n"
                             "$PVRKS,30,3,5910.000,N,01010.000,E,@4\n"
                             "$PVRKP,0,5910.000,N,01010.000,E,0\n$PVRKP,0,5911.000,N,01011.000,E,0\n"
                             "$PVRKS,22,1,5920.000,N,01020.000,E,Circle\n"
                             "$PVRKP,0,5920.000,N,01020.000,E,0\n$PVRKP,0,5921.000,N,01020.000,E,0\n"
                             "$PVRKS,21,1,5930.000,N,01030.000,E,Broken\n$PVRKI,not a point\n"
                             "$PVRKS,150,1,5930.000,N,01030.000,E,Bad code\n"
                             "$PVRKT,12.5,2,Track\n$PVRKP,3,5940.000,N,01040.000,E,11.5\n"
                             "$PVRKP,3,5941.000,N,01040.000,E,12\n");
    ASSERT_TRUE(Import(path));
    ASSERT_EQ(boxes.size(), 1u);
    // The two lines are the area and the circle. The object whose sentence is followed by a note
    // instead of points and the one with code 150 are dropped without being counted as errors.
    EXPECT_EQ(boxes[0].text, "routes:0 tracks:1 symbols:1 lines:2 error:0");
    const std::vector<UserObjectRecord> symbols = Objects(kObjSymbol);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].count, 36);
    EXPECT_EQ(symbols[0].type, 2);
    EXPECT_STREQ(symbols[0].name, "Wreck");
    // A pair of braces in a note sentence stands for a line break.
    EXPECT_EQ(DbObj.ReadObjectNotes(symbols[0].id, 0), "first\r\nsecond");
    const std::vector<UserObjectRecord> lines = Objects(kObjLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, 13) << "an area's colour is raised by ten";
    // The text "@4" is taken apart: the 4 is stored as 40 in length and the name keeps the @.
    EXPECT_EQ(lines[0].length, 40);
    EXPECT_STREQ(lines[0].name, "@");
    const std::vector<ObjectPointRecord> area = ReadUserPoints(lines[0].id);
    ASSERT_EQ(area.size(), 2u);
    EXPECT_EQ(area[1].areaMark, kAreaPointMark);
    const std::vector<UserObjectRecord> circles = Objects(kObjCircle);
    ASSERT_EQ(circles.size(), 1u);
    // A circle has its second point in the object record itself, here 59 degrees 21 minutes plus
    // the usual half unit.
    EXPECT_EQ(circles[0].lastLat, 59 * 600000 + 21 * 10000 + 5);
    EXPECT_TRUE(Objects(kObjRectangle).empty());
    const std::vector<UserObjectRecord> tracks = Objects(kObjTrack);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].type, 3);
    // The width of 12.5 in the file is stored in tenths, as are the depths of 11.5 and 12 below.
    EXPECT_EQ(tracks[0].length, 125);
    const std::vector<ObjectPointRecord> track = ReadUserPoints(tracks[0].id);
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[0].depth, 115);
    EXPECT_EQ(track[1].depthScale, 120);
}

TEST_F(RouteLstImportTest, DamagedFilesAreRefusedAndTheStoreIsUntouched)
{
    const std::string good = "$PVRKR,0,0,Stored\n$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n"
                             "$PVRKP,9,5910.000,N,01030.000,E,0,0,0,0,L,N,0\n";
    ASSERT_TRUE(Import(Write("Stored.lst", good)));
    const std::int32_t stored = Objects(kObjRoute).at(0).id;
    const std::string other = "$PVRKR,0,0,Other\n$PVRKP,9,5801.954,N,01029.192,E,0,0,0,0,L,N,0\n"
                              "$PVRKP,9,5810.000,N,01030.000,E,0,0,0,0,L,N,0\n";
    // The first text loses its last 9 bytes and ends inside its final sentence, with no line end.
    // The second holds a zero byte, so its length of 19 is given explicitly; a plain literal would
    // stop there.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Truncated.lst", other.substr(0, other.size() - 9)},
        {"Binary.lst", std::string("$PVRKR,0,0,Bin\n\x01\x02\x00\x7f", 19) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const std::string path = Write(c.name, c.text);
        // The truncated file still has a complete header and first point, yet the whole file is
        // refused. Nothing of it may reach the store.
        EXPECT_FALSE(Import(path, true));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("The file '%1' is damaged or incomplete; nothing was imported.")
                      .arg(QString::fromStdString(path)));
        ASSERT_EQ(Objects(kObjRoute).size(), 1u);
        EXPECT_EQ(Objects(kObjRoute)[0].id, stored);
        // The earlier route must keep its id and both points, so a refused import may neither
        // replace nor shorten what is stored.
        EXPECT_EQ(ReadUserPoints(stored).size(), 2u);
    }
    // A sound file without a route says so.
    boxes.clear();
    const std::string empty = Write("Empty.lst", "nothing here\n");
    // A readable file with nothing to import counts as a success; just the message tells the user
    // that no route was found.
    EXPECT_TRUE(Import(empty, true));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(
        boxes[0].text,
        QStringLiteral("No valid routes were found to import in  '%1'").arg(QString::fromStdString(empty)));
}

// Writes the route in a process whose files may not grow beyond 4 KiB, without a core file. With the
// signal ignored (and a limit of 256 bytes) each write past the limit fails as on a full disk; the process
// ends 0 when the save said so.
void WriteUnderSizeLimit(const R_typ& route, const QString& path, bool asFullDisk = false)
{
    // The limits apply to the whole process and the function does not return, so it may be called
    // only as the statement of EXPECT_EXIT, which runs it in a child process.
    rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    const rlim_t limit = asFullDisk ? 256 : 4096;
    rlimit size{limit, limit};
    // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it lets that
    // write return an error, which the save then has to notice.
    if (asFullDisk)
        std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &size);
    const bool saved = SaveRouteLstFile(route, path);
    // The codes are turned round on purpose in effect: 0 means that the save reported its failure,
    // 1 that it claimed success. _Exit leaves without running destructors or exit handlers in the
    // child.
    std::_Exit(saved ? 1 : 0);
}

TEST_F(RouteLstImportTest, ACrashWhileWritingLeavesTheOldFile)
{
    const QString path = home.file("Crash.lst");
    R_typ first;
    ClearRoute(first);
    std::strcpy(first.name, "Old");
    AddWaypoint(first, 59.0, 10.0);
    AddWaypoint(first, 59.5, 10.5);
    ASSERT_TRUE(SaveRouteLstFile(first, path));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The comparisons below are made on the whole contents, so a file that was shortened, extended
    // or partly overwritten would show.
    const QByteArray old = before.readAll();
    before.close();

    R_typ big;
    ClearRoute(big);
    std::strcpy(big.name, "New");
    // A waypoint sentence takes about 47 bytes, so 400 of them make some 18 KB and run into the 4
    // KiB limit partway through.
    for (int i = 0; i < 400; ++i)
        AddWaypoint(big, 50.0 + i * 0.01, 5.0 + i * 0.01);
    // The writing process dies on its file size limit in the middle of the new file.
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(WriteUnderSizeLimit(big, path), testing::KilledBySignal(SIGXFSZ), "");
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    after.close();
    // A full disk: the save fails and says so, and the old file stays.
    R_typ small;
    ClearRoute(small);
    std::strcpy(small.name, "Small");
    // Ten waypoints make about 470 bytes, over the limit of 256 used for the full disk.
    for (int i = 0; i < 10; ++i)
        AddWaypoint(small, 50.0 + i * 0.01, 5.0 + i * 0.01);
    EXPECT_EXIT(WriteUnderSizeLimit(small, path, true), testing::ExitedWithCode(0), "");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    // The pattern also matches names that go on after the extension. A single hit means that
    // neither attempt left a partial file of that form beside the old one.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("Crash.lst*")}, QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
