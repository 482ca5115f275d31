// The user data backup archive: objects out of one store and into an empty one unchanged, the data file's
// layout and checksum, the old-format rule, and damaged archives refused with the store left as it was.
#include "userdb/tests/UserDbFixture.h"

#include "common/SystemValues.h"
#include "platform/vcl/MessageBox.h"
#include "routes/ArchiveDataFile.h"
#include "routes/ArchiveZip.h"
#include "routes/RouteTransfer.h"
#include "routes/UserDataArchive.h"
#include "routes/UserDataImportRules.h"
#include "routes/UserDataState.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/TickClock.h"
#include "userdb/RouteReplication.h"
#include "userdb/TDbObj.h"
#include "userdb/UserPointStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <tuple>

namespace {

constexpr std::uint32_t kRecent = 1'700'000'000; // after the new-format stamp
constexpr std::uint32_t kYear2010 = 1'262'304'000;

// Reflected CRC-32 worked bit by bit, independent of the table the program uses.
std::uint32_t BitwiseCrc(const std::string& bytes, std::uint32_t crc)
{
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

template <typename T> T ReadAt(const std::string& bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// An object as the test compares it: everything but its id (and a route's raised time).
struct Stored {
    UserObjectRecord object{};
    std::vector<ObjectPointRecord> points;
    std::map<int, std::string> notes;                  // part -> text
    std::vector<std::tuple<int, int, int>> indexLines; // lat, lon, type
};

class UserDataArchiveTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        UserDbFixture::SetUp();
        savedSettings = SetupParameters;
        savedFolder = SystemValues.ProgramFolder;
        SystemValues.ProgramFolder = home.path().toStdString();
        SetupParameters.copy_after = 0.0;
        ServiceMarkers.RouteReplicationActive = false;
        UserData.ArchiveOldFormat = false;
        UserData.UserDataImportError = 0;
        UserData.UserFilePath.clear();
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned) {
            boxes.push_back(caption + QLatin1Char('|') + text);
            return IDNO;
        });
        Open();
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        SetupParameters = savedSettings;
        SystemValues.ProgramFolder = savedFolder;
        ServiceMarkers.RouteReplicationActive = false;
        UserData.ArchiveOldFormat = false;
        UserData.UserDataImportError = 0;
        DbObj.ReplicationCountdown = 0;
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        UserDbFixture::TearDown();
    }

    static void Add(const UserObjectRecord& r) { ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk); }
    static void AddPoints(std::int32_t id, std::vector<int> numbers, std::int32_t lat0 = 35'000'000)
    {
        for (int n : numbers) {
            ObjectPointRecord p =
                Point(id, static_cast<std::uint16_t>(n), lat0 + n * 1000, 6'000'000 + n * 700);
            p.sog = static_cast<std::uint16_t>(n * 11);
            p.windDirection = static_cast<std::uint16_t>(n % 2);
            ASSERT_TRUE(SaveUserPointRecord(p));
        }
    }

    // A route with three waypoints, notes on two and two index lines; a track of three points with a note;
    // a symbol with a note; a line of two points; a circle.
    void StoreSample()
    {
        UserObjectRecord route = Object(kObjRoute, 7, 35'001'000, 6'000'700, "Skerries");
        route.time = kRecent;
        route.type = 2;
        route.count = 3;
        Add(route);
        AddPoints(7, {1, 2, 3});
        DbObj.SaveObjectNotes(7, 1, "pilot\r\nboards here");
        DbObj.SaveObjectNotes(7, 3, "berth 4");
        for (int leg = 0; leg < 2; ++leg) {
            UserObjectRecord line = Object(kObjWaypointMark, 300 + leg, 35'100'000 + leg, 6'100'000, "");
            line.time = 7;
            line.type = static_cast<std::uint16_t>(leg);
            Add(line);
        }
        UserObjectRecord track = Object(kObjTrack, 1001, 36'000'000, 7'000'000, "trip");
        track.count = 3;
        Add(track);
        AddPoints(1001, {1, 2, 3}, 36'000'000);
        DbObj.SaveObjectNotes(1001, 0, "calm");
        UserObjectRecord symbol = Object(kObjSymbol, 20001, 37'000'000, 8'000'000, "buoy");
        symbol.count = 36;
        Add(symbol);
        DbObj.SaveObjectNotes(20001, 0, "lost pot");
        UserObjectRecord line = Object(kObjLine, 10001, 38'000'000, 9'000'000, "fence");
        line.count = 2;
        Add(line);
        AddPoints(10001, {1, 2}, 38'000'000);
        Add(Object(kObjCircle, 10002, 39'000'000, 9'500'000, "ring"));
    }

    static UserDataFlags AllKinds()
    {
        UserDataFlags flags;
        flags.tracks = flags.routes = flags.symbols = flags.lines = true;
        return flags;
    }

    bool Export(const QString& name, UserDataFlags flags = AllKinds())
    {
        flags.exportData = true;
        UserData.UserFilePath = home.file(name).toStdString();
        return ExportUserDataArchive(flags);
    }
    bool Import(const QString& path, UserDataFlags flags = AllKinds())
    {
        UserData.UserFilePath = path.toStdString();
        return ImportUserDataArchive(flags);
    }

    // A fresh, empty store in its own folder.
    void SwitchToEmptyStore()
    {
        CloseUserDatabase();
        SetUserDatabaseFileNames(other.path().toStdString());
        OpenUserDatabase();
    }

    static std::vector<UserObjectRecord> Objects()
    {
        std::vector<UserObjectRecord> all;
        UserObjectRecord r{};
        for (std::int16_t s = UserIsam.FirstRecord(kObjectByKindId, &r); s == kIsamOk;
             s = UserIsam.NextRecord(kObjectByKindId, &r))
            all.push_back(r);
        return all;
    }

    // Every object but index lines, keyed by kind and name, with its points, notes and index lines.
    static std::map<std::string, Stored> Snapshot()
    {
        std::map<std::string, Stored> out;
        const std::vector<UserObjectRecord> all = Objects();
        for (const UserObjectRecord& r : all) {
            if (r.kind == kObjWaypointMark)
                continue;
            Stored s;
            s.object = r;
            s.object.id = 0;
            s.points = ReadUserPoints(r.id);
            for (ObjectPointRecord& p : s.points)
                p.objectId = 0;
            for (int part = 0; part <= 3; ++part) {
                const std::string note = DbObj.ReadObjectNotes(r.id, part);
                if (!note.empty())
                    s.notes[part] = note;
            }
            for (const UserObjectRecord& line : all)
                if (line.kind == kObjWaypointMark && line.time == static_cast<std::uint32_t>(r.id))
                    s.indexLines.emplace_back(line.firstLat, line.firstLon, line.type);
            out[std::to_string(r.kind) + ":" + std::string(r.name)] = s;
        }
        return out;
    }

    static std::string DataFileOf(const QString& zip, const QString& folder)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("unpacked.dat"));
        EXPECT_TRUE(UnzipOneFile(zip, QStringLiteral("corviv.dat"), path));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    }

    // A zip holding `data` as its data file.
    QString ZipOf(const std::string& data, const QString& name)
    {
        const QString dat = home.file(name + QStringLiteral(".dat"));
        QFile f(dat);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data.data(), static_cast<qint64>(data.size()));
        f.close();
        const QString zip = home.file(name + QStringLiteral(".zip"));
        EXPECT_TRUE(ZipOneFile(zip, dat, QStringLiteral("corviv.dat")));
        return zip;
    }

    testsupport::TempProgramFolder other;
    TSetupParameters savedSettings{};
    std::string savedFolder;
    std::vector<QString> boxes;
};

bool SameRecord(const UserObjectRecord& a, const UserObjectRecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(UserDataArchiveTest, ObjectsComeBackWithTheirPointsNotesAndIndexLines)
{
    ASSERT_NO_FATAL_FAILURE(StoreSample());
    const std::map<std::string, Stored> before = Snapshot();
    ASSERT_EQ(before.size(), 5u);
    ASSERT_TRUE(Export(QStringLiteral("backup.zip")));
    EXPECT_EQ(UserData.UserImport.ImportState.routes, 1);
    EXPECT_EQ(UserData.UserImport.ImportState.tracks, 1);
    EXPECT_EQ(UserData.UserImport.ImportState.symbols, 1);
    EXPECT_EQ(UserData.UserImport.ImportState.lines, 4); // the line, the circle and the two index lines
    // The summary lies beside the archive and the path names it.
    EXPECT_EQ(UserData.UserFilePath, home.file(QStringLiteral("backup.txt")).toStdString());
    QFile summary(home.file(QStringLiteral("backup.txt")));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    const QByteArray text = summary.readAll();
    EXPECT_TRUE(text.startsWith("Skarvon backup ")) << text.constData();
    EXPECT_TRUE(text.contains("1 routes\n1 tracks, \n1 symbols, \n4 lines, \n")) << text.constData();
    EXPECT_EQ(text.back(), '\0');

    ASSERT_NO_FATAL_FAILURE(SwitchToEmptyStore());
    ASSERT_TRUE(Import(home.file(QStringLiteral("backup.zip"))));
    EXPECT_EQ(UserData.UserDataImportError, 0);
    EXPECT_EQ(UserData.UserImport.ImportState.routes, 1);
    EXPECT_EQ(UserData.UserImport.ImportState.tracks, 1);
    EXPECT_EQ(UserData.UserImport.ImportState.symbols, 1);
    const std::map<std::string, Stored> after = Snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [key, was] : before) {
        SCOPED_TRACE(key);
        ASSERT_EQ(after.count(key), 1u);
        const Stored& now = after.at(key);
        EXPECT_TRUE(SameRecord(now.object, was.object));
        ASSERT_EQ(now.points.size(), was.points.size());
        for (std::size_t i = 0; i < was.points.size(); ++i)
            EXPECT_EQ(std::memcmp(&now.points[i], &was.points[i], sizeof(ObjectPointRecord)), 0) << i;
        EXPECT_EQ(now.notes, was.notes);
        EXPECT_EQ(now.indexLines, was.indexLines);
    }
    // The unpacked data file is the owner's alone, as its zip copy is.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(home.file(QStringLiteral("Temp/corviv.dat"))) & (ownerOnly | others),
              ownerOnly);
    EXPECT_EQ(QFile::permissions(home.file(QStringLiteral("Temp/corviv.zip"))) & (ownerOnly | others),
              ownerOnly);
    // The route kept its id in the empty store.
    UserObjectRecord route{};
    EXPECT_TRUE(DbObj.ReadObject(kObjRoute, 7, &route));

    // A second import meets every object with the same time: nothing is added.
    ASSERT_TRUE(Import(home.file(QStringLiteral("backup.zip"))));
    EXPECT_EQ(UserData.UserImport.ImportState.routes, 0);
    EXPECT_EQ(UserData.UserImport.ImportState.tracks, 0);
    EXPECT_EQ(UserData.UserImport.ImportState.symbols, 0);
    EXPECT_EQ(Objects().size(), 7u);
}

TEST_F(UserDataArchiveTest, TheDataFileHoldsRecordImagesAndTheRouteChecksum)
{
    UserObjectRecord route = Object(kObjRoute, 7, 35'001'000, 6'000'700, "Old");
    route.time = kYear2010; // written with the new-format stamp
    route.count = 9;        // recounted: waypoints 1, 2 and 4 give 2
    Add(route);
    AddPoints(7, {1, 2, 4});
    DbObj.SaveObjectNotes(7, 2, "note two");
    UserObjectRecord single = Object(kObjTrack, 1001, 36'000'000, 7'000'000, "short");
    single.count = 1;
    Add(single);
    AddPoints(1001, {1}, 36'000'000);
    ASSERT_TRUE(Export(QStringLiteral("layout.zip")));
    EXPECT_EQ(UserData.UserImport.ImportState.tracks, 0) << "a track of one point is not written";
    const std::string data = DataFileOf(home.file(QStringLiteral("layout.zip")), home.path());

    // id record, 2 x (point + note length + note), index counts, checksum
    const std::size_t pointsEnd = 64 + (38 + 2) + (38 + 2 + 8);
    ASSERT_EQ(data.size(), pointsEnd + 4 + 4);
    EXPECT_EQ(ReadAt<std::uint16_t>(data, 2), kObjRoute);
    EXPECT_EQ(ReadAt<std::int32_t>(data, 4), 7);
    EXPECT_EQ(ReadAt<std::int32_t>(data, 8), 35'001'000);
    EXPECT_EQ(ReadAt<std::uint32_t>(data, 24), 1'328'800'001u);
    EXPECT_EQ(ReadAt<std::uint16_t>(data, 32), 2u);
    EXPECT_EQ(ReadAt<std::uint16_t>(data, 64 + 6), 1u);  // point number
    EXPECT_EQ(ReadAt<std::uint16_t>(data, 64 + 38), 0u); // no note for waypoint 1
    EXPECT_EQ(ReadAt<std::uint16_t>(data, 64 + 40 + 6), 2u);
    EXPECT_EQ(ReadAt<std::uint16_t>(data, 64 + 40 + 38), 8u);
    EXPECT_EQ(data.substr(64 + 40 + 40, 8), "note two");
    EXPECT_EQ(ReadAt<std::uint16_t>(data, pointsEnd), 0u);
    EXPECT_EQ(ReadAt<std::uint16_t>(data, pointsEnd + 2), 0u);
    const std::string covered = data.substr(0, 64) + data.substr(64, 38) + data.substr(64 + 40, 38);
    EXPECT_EQ(ReadAt<std::uint32_t>(data, pointsEnd + 4), BitwiseCrc(covered, 3145));

    // Imported with "Old format" clear, the 2010 route is of the new format: its note comes back.
    ASSERT_NO_FATAL_FAILURE(SwitchToEmptyStore());
    ASSERT_TRUE(Import(home.file(QStringLiteral("layout.zip"))));
    EXPECT_EQ(UserData.UserImport.ImportState.routes, 1);
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 2), "note two");
    EXPECT_EQ(ReadUserPoints(7).size(), 2u);
}

// The format of a route block is decided by its time, or with "Old format" ticked by its type.
TEST(ArchiveDataFileTest, OldFormatRuleDecidesByTypeInsteadOfTime)
{
    struct Case {
        std::uint32_t time;
        std::uint16_t type;
        bool rule;
        bool newFormat;
    };
    const Case cases[] = {
        {1'328'800'000u, 2, false, false}, {1'328'800'001u, 2, false, true}, {1'328'800'001u, 2, true, false},
        {1'000u, 27, true, true},          {1'000u, 28, true, true},         {1'000u, 27, false, false},
    };
    for (const Case& c : cases) {
        UserObjectRecord r{};
        r.kind = kObjRoute;
        r.time = c.time;
        r.type = c.type;
        EXPECT_EQ(IsNewFormatRoute(r, c.rule), c.newFormat) << c.time << " " << c.type << " " << c.rule;
    }
}

// An old archive: routes without waypoint notes or checksum, with an object note; with "Old format" ticked
// no index-line part, and type 27 routes carry notes and the checksum.
TEST(ArchiveDataFileTest, OldArchivesAreReadByTheOldFormatRule)
{
    ArchiveBlock old;
    old.object.kind = kObjRoute;
    old.object.time = 1000;
    old.object.type = 2;
    old.object.count = 1;
    old.points.resize(1);
    old.objectNote = "route note";
    old.indexPart = false;
    ArchiveBlock marked = old;
    marked.object.type = 27;
    marked.newFormat = true;
    marked.pointNotes = {"wp"};
    marked.objectNote.clear();
    std::string data;
    AppendArchiveBlock(data, old);
    AppendArchiveBlock(data, marked);
    EXPECT_EQ(data.size(), (64u + 38 + 2 + 10) + (64u + 38 + 2 + 2 + 4));

    const ArchiveContent content = ReadArchiveData(data, true);
    ASSERT_EQ(content.fault, ArchiveFault::None);
    ASSERT_EQ(content.blocks.size(), 2u);
    EXPECT_FALSE(content.blocks[0].newFormat);
    EXPECT_EQ(content.blocks[0].objectNote, "route note");
    EXPECT_TRUE(content.blocks[1].newFormat);
    EXPECT_EQ(content.blocks[1].pointNotes, std::vector<std::string>{"wp"});
    // Without the rule the same bytes are not a data file: the first route is read with an index part.
    EXPECT_NE(ReadArchiveData(data, false).fault, ArchiveFault::None);
}

// Damaged data files: every cut short and every fault of the table is refused.
TEST(ArchiveDataFileTest, DamagedDataFilesAreRefusedWithTheirFault)
{
    ArchiveBlock route;
    route.object.kind = kObjRoute;
    route.object.time = 1'700'000'000u;
    route.object.type = 2;
    route.object.count = 2;
    route.points.resize(2);
    route.points[1].number = 2;
    route.newFormat = true;
    route.pointNotes = {"a", "bb"};
    route.indexLines.resize(1);
    route.indexLines[0].kind = kObjWaypointMark;
    ArchiveBlock symbol;
    symbol.object.kind = kObjSymbol;
    symbol.object.type = 1;
    symbol.objectNote = "n";
    std::string good;
    AppendArchiveBlock(good, route);
    AppendArchiveBlock(good, symbol);
    ASSERT_EQ(ReadArchiveData(good, false).fault, ArchiveFault::None);
    // A cut between blocks leaves a shorter data file; every cut inside a block is refused.
    const std::size_t routeSize = good.size() - (64 + 2 + 1);
    for (std::size_t cut = 1; cut < good.size(); ++cut)
        if (cut != routeSize) {
            EXPECT_NE(ReadArchiveData(good.substr(0, cut), false).fault, ArchiveFault::None) << cut;
        }

    const auto patched = [&](std::size_t offset, std::uint16_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + offset, &value, 2);
        return bytes;
    };
    const std::size_t symbolAt = good.size() - 64 - 3;
    const std::size_t indexCounts = 64 + 2 * 38 + 3 + 4;
    struct Case {
        const char* what;
        std::string bytes;
        ArchiveFault fault;
    };
    const Case cases[] = {
        {"kind 0", patched(symbolAt + 2, 0), ArchiveFault::InvalidData},
        {"kind 11", patched(2, 11), ArchiveFault::InvalidData},
        {"waypoint note 4801", patched(64 + 38, 4801), ArchiveFault::PointNoteTooLong},
        {"object note 4801", patched(good.size() - 3, 4801), ArchiveFault::ObjectNoteTooLong},
        {"index line kind 3", patched(indexCounts + 4 + 2, 3), ArchiveFault::IndexLineKind},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadArchiveData(c.bytes, false).fault, c.fault) << c.what;
    // A route whose checksum does not match is marked and read on. Counts that differ stand for a route
    // written without index lines and checksum (what follows here is then read as the next block).
    const ArchiveContent changed = ReadArchiveData(patched(64 + 10, 1), false);
    EXPECT_EQ(changed.fault, ArchiveFault::None);
    ASSERT_EQ(changed.blocks.size(), 2u);
    EXPECT_FALSE(changed.blocks[0].checksumMatches);
    EXPECT_TRUE(changed.blocks[1].checksumMatches);
    const ArchiveContent uncounted = ReadArchiveData(patched(indexCounts, 2), false);
    ASSERT_FALSE(uncounted.blocks.empty());
    EXPECT_FALSE(uncounted.blocks[0].checksumMatches);
    EXPECT_TRUE(ReadArchiveData(good, false).blocks.front().checksumMatches);
}

TEST_F(UserDataArchiveTest, ADamagedArchiveStoresWhatComesBeforeTheDamage)
{
    ASSERT_NO_FATAL_FAILURE(StoreSample());
    ASSERT_TRUE(Export(QStringLiteral("good.zip")));
    const std::string data = DataFileOf(home.file(QStringLiteral("good.zip")), home.path());
    ASSERT_NO_FATAL_FAILURE(SwitchToEmptyStore());
    Add(Object(kObjSymbol, 20005, 1, 1, "mine"));
    const auto state = [] { return UserData.UserImport.ImportState; };
    const auto emptyStore = [] {
        for (const UserObjectRecord& r : Objects())
            DbObj.DeleteUserObject(r.kind, r.id);
        ASSERT_TRUE(Objects().empty());
    };

    // Cut inside the last block: the blocks before it are stored, the fault reported.
    ASSERT_TRUE(Import(ZipOf(data.substr(0, data.size() - 5), QStringLiteral("cut"))));
    EXPECT_EQ(UserData.UserDataImportError, 2);
    EXPECT_EQ(state().tracks, 1);
    EXPECT_EQ(state().routes, 1);

    // A changed byte of a route point fails the checksum. Blocks go in kind order: the track comes first.
    const std::size_t routeAt = 64 + 3 * 38 + 2 + 4;
    ASSERT_EQ(ReadAt<std::uint16_t>(data, routeAt + 2), kObjRoute);
    std::string changed = data;
    changed[routeAt + 64 + 12] = static_cast<char>(changed[routeAt + 64 + 12] ^ 1);
    // A restore stores it, as the routes of older archives whose checksum never matches.
    ASSERT_NO_FATAL_FAILURE(emptyStore());
    UserData.UserDataImportError = 0;
    ASSERT_TRUE(Import(ZipOf(changed, QStringLiteral("changed"))));
    EXPECT_EQ(UserData.UserDataImportError, 0);
    EXPECT_EQ(state().routes, 1);
    EXPECT_EQ(state().tracks, 1);
    // A received transfer stops at it: the track before it stays, the route and what follows do not come.
    ASSERT_NO_FATAL_FAILURE(emptyStore());
    UserData.TransferArchiveImporting = true;
    ASSERT_TRUE(Import(ZipOf(changed, QStringLiteral("received"))));
    UserData.TransferArchiveImporting = false;
    EXPECT_EQ(UserData.UserDataImportError, 6);
    EXPECT_EQ(state().tracks, 1);
    EXPECT_EQ(state().routes, 0);
    EXPECT_EQ(state().symbols, 0);
    ASSERT_NO_FATAL_FAILURE(emptyStore());
    Add(Object(kObjSymbol, 20005, 1, 1, "mine"));

    // Damage of the zip itself: its own check refuses the data file.
    QFile zip(home.file(QStringLiteral("good.zip")));
    ASSERT_TRUE(zip.open(QIODevice::ReadWrite));
    QByteArray bytes = zip.readAll();
    bytes[40] = static_cast<char>(bytes[40] ^ 0x55);
    zip.seek(0);
    zip.write(bytes);
    zip.close();
    UserData.UserDataImportError = 0;
    ASSERT_TRUE(Import(home.file(QStringLiteral("good.zip"))));
    EXPECT_EQ(UserData.UserDataImportError, 1);
    EXPECT_EQ(Objects().size(), 1u);

    // The timer's report names the fault once.
    UserData.UserDataImportError = 6;
    ReportUserDataImportError();
    ReportUserDataImportError();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("corviv.dat|CRC checksum error !"));
}

TEST_F(UserDataArchiveTest, AnArchiveWhoseDataFileIsTooLargeIsNotUnpacked)
{
    ASSERT_NO_FATAL_FAILURE(SwitchToEmptyStore());
    // Zeros pack small: a received archive of a few kilobytes that would unpack beyond the bound.
    const QString zip = ZipOf(std::string(static_cast<std::size_t>(kMaxArchiveDataBytes) + 1, '\0'),
                              QStringLiteral("swollen"));
    QFile::remove(home.file(QStringLiteral("swollen.dat")));
    ASSERT_LT(QFileInfo(zip).size(), 1 << 20);
    ASSERT_TRUE(Import(zip));
    EXPECT_EQ(UserData.UserDataImportError, 1) << "refused as an archive that cannot be unpacked";
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Temp/corviv.dat")))) << "nothing unpacked stays";
    EXPECT_TRUE(Objects().empty());
}

TEST_F(UserDataArchiveTest, DeleteWithSafetyCopyWritesDeletedZipAndEmptiesTheArea)
{
    ASSERT_NO_FATAL_FAILURE(StoreSample());
    // A track of today in the area: kept, and not counted as deleted.
    UserObjectRecord today = Object(kObjTrack, 1002, 36'100'000, 7'000'000, "today");
    today.time = static_cast<std::uint32_t>(tickClock.TickTime);
    today.count = 3;
    today.length = 50;
    Add(today);
    AddPoints(1002, {1, 2, 3}, 36'100'000);
    // The area holds the route (and its index lines) and the track, not the symbol, line or circle.
    cursorModes.DataAreaBounds[0] = 36'500'000;
    cursorModes.DataAreaBounds[1] = 34'000'000;
    cursorModes.DataAreaBounds[2] = 7'500'000;
    cursorModes.DataAreaBounds[3] = 5'000'000;
    UserDataFlags flags = AllKinds();
    flags.deleteAfterExport = true;
    flags.area = true;
    ASSERT_TRUE(Export(QStringLiteral("ignored"), flags));
    EXPECT_EQ(UserData.UserImport.ImportState.routes, 1);
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Data/deleted.zip"))));
    std::map<std::string, Stored> left = Snapshot();
    EXPECT_EQ(left.count("2:Skerries"), 0u);
    EXPECT_EQ(left.count("5:buoy"), 1u);
    EXPECT_EQ(left.count("3:fence"), 1u);
    EXPECT_EQ(left.count("1:today"), 1u);
    EXPECT_EQ(left.count("1:trip"), 0u);
    EXPECT_EQ(UserData.UserImport.ImportState.tracks, 1) << "the kept track is not counted";
    // The safety copy brings the route back.
    ASSERT_TRUE(Import(home.file(QStringLiteral("Data/deleted.zip"))));
    EXPECT_EQ(UserData.UserImport.ImportState.routes, 1);
    EXPECT_EQ(Snapshot().at("2:Skerries").indexLines.size(), 2u);
}

TEST_F(UserDataArchiveTest, TransferMarksEveryRouteThenPacksTheMarkedOnes)
{
    for (int i = 0; i < 3; ++i) {
        UserObjectRecord route = Object(kObjRoute, 7 + i, 35'000'000 + i * 10000, 6'000'000, "R");
        route.time = kRecent;
        route.type = 2;
        route.count = 2;
        Add(route);
        AddPoints(7 + i, {1, 2}, 35'000'000 + i * 10000);
    }
    ClearRoute(PrimaryRoute);
    PrimaryRoute.id = 8;
    CurrentRoute = &PrimaryRoute;
    SaveTransferData(true);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Temp/TransferData.zip"))))
        << "no partner address, no transfer";

    std::strcpy(SetupParameters.tcp_adr[5], "192.168.10.2");
    SaveTransferData(true);
    EXPECT_EQ(UserData.RouteFilePath, home.file(QStringLiteral("Temp/TransferData.zip")).toStdString());
    EXPECT_EQ(UserData.UserImport.ImportState.routes, 1) << "only the current route";
    for (const UserObjectRecord& r : Objects())
        EXPECT_EQ(r.type, kReplicatedRouteType) << r.id;
    SaveTransferData(false);
    EXPECT_EQ(UserData.UserImport.ImportState.routes, 3);
    const std::string data = DataFileOf(home.file(QStringLiteral("Temp/TransferData.zip")), home.path());
    EXPECT_EQ(ReadArchiveData(data, false).blocks.size(), 3u);

    // The ten-second countdown sends them when it runs out while routes are replicated.
    QFile::remove(home.file(QStringLiteral("Temp/TransferData.zip")));
    ServiceMarkers.RouteReplicationActive = true;
    DbObj.ReplicationCountdown = 2;
    RouteTransferTenSecondTick();
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Temp/TransferData.zip"))));
    RouteTransferTenSecondTick();
    EXPECT_EQ(DbObj.ReplicationCountdown, 0);
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Temp/TransferData.zip"))));
}

} // namespace
