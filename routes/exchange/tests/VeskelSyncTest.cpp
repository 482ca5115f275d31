// The route library and the database routes brought in step in both directions, and the application's
// messages naming its active routes.
#include "routes/exchange/VeskelManager.h"
#include "routes/exchange/tests/PelmoraInstall.h"
#include "userdb/tests/UserDbFixture.h"

#include "platform/vcl/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "userdb/RoutePointStore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// Brings the route library and the database in step in both directions and feeds the manager the
// application's messages. AddRoute fills the database and WriteLibraryFile the library;
// SyncRouteLibrary then carries routes out to files, and UpdateRoutesFromApp carries files in.
// Times decide what counts as changed, so the tests stamp files relative to this base. What the
// manager reports ends up in the fixture: active routes in received, message boxes in boxes.
constexpr std::int64_t kRouteTime = 1'700'000'000;

// Waypoints lie 0.1 degrees apart going north from 58, so three of them are at 58.0, 58.1 and
// 58.2, and a longer route starts with the same positions as a shorter one. The name is pasted in
// unescaped and must not contain quotes or backslashes.
std::string RouteText(const std::string& name, int waypoints)
{
    std::string text = R"({"format_name":"Ostrel Route Format","format_version":1.0,"routes":[{"route_name":")" +
                       name + R"(","waypoints":[)";
    for (int i = 0; i < waypoints; ++i)
        text += std::string(i ? "," : "") + R"({"latitude":)" + std::to_string(58 + i * 0.1) +
                R"(,"longitude":10.5,"planned_speed":11.0,"radius_of_turn":0.4,"starboard_deviation":0.1,"port_deviation":0.1,"rhumbline":true,"name":"wp"})";
    return text + "]}]}";
}

} // namespace

class VeskelSyncTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        UserDbFixture::SetUp();
        Open();
        // The installation has to exist before the manager is made, or the manager would not find
        // the application and its library.
        install = std::make_unique<PelmoraInstall>(home.path());
        m = std::make_unique<VeskelManager>();
        // The extent arrives as north-east, then south-west, the reverse of StoreRouteDocument.
        // Both are GeoPoints, so a swap would compile unnoticed.
        m->receiveRoutes = [this](const std::string& p, const std::string& s, const GeoPoint& ne,
                                  const GeoPoint& sw) {
            received.push_back({p, s});
            northEast = ne;
            southWest = sw;
        };
        // Answers each box at once, so that no test waits for an operator, and keeps its caption
        // and text in one string.
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned) {
            boxes.push_back(caption.toStdString() + ": " + text.toStdString());
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture and must be gone before the fixture is.
        SetMessageBoxHandler({});
        UserDbFixture::TearDown();
    }

    // A database route made from a library-style document, stored with the given time.
    std::int32_t AddRoute(const std::string& name, std::int64_t time, int waypoints = 3)
    {
        Json::Value document;
        Json::Reader().parse(RouteText(name, waypoints), document, false);
        m->FillStandardValues(document);
        const std::int32_t id = DbObj.NewObjectId(kObjRoute);
        GeoPoint sw, ne;
        // The id is returned even if storing failed, so a later check may fail only as a
        // consequence of this one.
        EXPECT_TRUE(m->StoreRouteDocument(document, id, time, sw, ne)) << m->lastError;
        return id;
    }
    QString FileOf(std::int32_t id, const std::string& name) const
    {
        // Goes through the manager's own naming: id 12 and "North Sea" give "North Sea (12)" and
        // then North_Sea__12_.route.
        return install->LibraryFile(
            QString::fromStdString(VeskelManager::MakeRouteFileName(VeskelManager::FormatRouteDisplayName(id, name))));
    }
    void WriteLibraryFile(const QString& name, const std::string& text, std::int64_t time)
    {
        QFile file(install->LibraryFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
        // The content has to reach the file before the time is set; a write left for closing would
        // renew the modification time.
        file.flush();
        file.setFileTime(QDateTime::fromSecsSinceEpoch(time), QFileDevice::FileModificationTime);
    }
    static std::int64_t FileTime(const QString& path) { return QFileInfo(path).lastModified().toSecsSinceEpoch(); }
    static std::vector<std::int32_t> RouteIds()
    {
        std::vector<std::int32_t> ids;
        for (const UserObjectRecord& r : ObjectsOfKind(kObjRoute))
            ids.push_back(r.id);
        return ids;
    }
    // Hands the message straight to the handler without a window. The kind defaults to the one the
    // manager listens to.
    void Send(const std::string& text, std::uint64_t kind = kVeskelDataId)
    {
        m->OnCopyData(WindowMessage{WM_COPYDATA, 0, kind, QByteArray::fromStdString(text)});
    }

    std::unique_ptr<PelmoraInstall> install;
    std::unique_ptr<VeskelManager> m;
    std::vector<std::pair<std::string, std::string>> received;
    GeoPoint northEast, southWest;
    std::vector<std::string> boxes;
};

TEST_F(VeskelSyncTest, OutwardRunWritesNewAndChangedRoutesAndDeletesOrphans)
{
    const std::int32_t fresh = AddRoute("North Sea", kRouteTime);
    const std::int32_t current = AddRoute("Current", kRouteTime);
    const std::int32_t changed = AddRoute("Changed", kRouteTime);
    // The helper adds the library folder itself, so only the last part of the path is passed. This
    // file is 4 s newer than its route and counts as current; the next one is 5 s older and has to
    // be rewritten.
    WriteLibraryFile(FileOf(current, "Current").section('/', -1), "untouched", kRouteTime + 4);
    WriteLibraryFile(FileOf(changed, "Changed").section('/', -1), "old", kRouteTime - 5);
    WriteLibraryFile("Orphan__99_.route", "x", kRouteTime);
    WriteLibraryFile("notes.txt", "other files stay", kRouteTime);

    ASSERT_TRUE(m->SyncRouteLibrary()) << m->lastError;
    EXPECT_TRUE(QFileInfo::exists(install->LibraryFile("North_Sea__" + QString::number(fresh) + "_.route")));
    // The file takes over the route's time, so the next run finds the two in step.
    EXPECT_EQ(FileTime(FileOf(fresh, "North Sea")), kRouteTime);
    QFile same(FileOf(current, "Current"));
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), "untouched") << "less than 5 s apart";
    Json::Value rewritten;
    // The old content was no JSON at all, so a document that can be read proves the rewrite.
    ASSERT_TRUE(m->ReadRouteFile(FileOf(changed, "Changed").toStdString(), rewritten));
    EXPECT_TRUE(m->ValidateRouteDocument(rewritten));
    EXPECT_FALSE(QFileInfo::exists(install->LibraryFile("Orphan__99_.route")));
    EXPECT_TRUE(QFileInfo::exists(install->LibraryFile("notes.txt")));

    // A route deleted in the system takes its file along at the next run.
    DbObj.DeleteUserObject(kObjRoute, fresh);
    ASSERT_TRUE(m->SyncRouteLibrary());
    EXPECT_FALSE(QFileInfo::exists(FileOf(fresh, "North Sea")));
}

TEST_F(VeskelSyncTest, InwardRunImportsNewFilesUnderTheirNewDisplayName)
{
    const std::int32_t kept = AddRoute("Kept", kRouteTime);
    // Gives the kept route its file first. The inward run takes a route without a file as deleted
    // in the application and would drop it.
    ASSERT_TRUE(m->SyncRouteLibrary());
    WriteLibraryFile("Plan_A.route", RouteText("Plan A", 3), kRouteTime + 100);

    // Both names are read and written: the application's "Plan A" goes in, and the display name
    // with the new id comes back in the same string. The name of the kept route is already in that
    // form and stays.
    std::string primary = "Plan A", secondary = VeskelManager::FormatRouteDisplayName(kept, "Kept");
    ASSERT_TRUE(m->UpdateRoutesFromApp(primary, secondary)) << m->lastError;
    const std::vector<std::int32_t> ids = RouteIds();
    ASSERT_EQ(ids.size(), 2u);
    // The order of the ids is not relied on; the new one is whichever is not the kept route.
    const std::int32_t added = ids[0] == kept ? ids[1] : ids[0];
    EXPECT_EQ(primary, "Plan A (" + std::to_string(added) + ")");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, primary);
    EXPECT_EQ(received[0].second, secondary);
    EXPECT_NE(northEast.lat, southWest.lat) << "the new primary route's extent";

    // The imported route gets a file under its new name, with the name inside changed to match,
    // and the application's file goes.
    EXPECT_FALSE(QFileInfo::exists(install->LibraryFile("Plan_A.route")));
    const QString renamed = FileOf(added, "Plan A");
    Json::Value document;
    ASSERT_TRUE(m->ReadRouteFile(renamed.toStdString(), document));
    EXPECT_EQ(document["routes"][0]["route_name"].asString(), primary);
    // File and record both carry the application's time, so the import itself does not look like
    // another change.
    EXPECT_EQ(FileTime(renamed), kRouteTime + 100);
    UserObjectRecord record{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, added, &record));
    EXPECT_EQ(record.time, static_cast<std::uint32_t>(kRouteTime + 100));
    EXPECT_STREQ(record.name, "Plan A");

    // A second run finds everything in step.
    const std::vector<std::int32_t> before = RouteIds();
    ASSERT_TRUE(m->UpdateRoutesFromApp(primary, secondary));
    EXPECT_EQ(RouteIds(), before);
}

TEST_F(VeskelSyncTest, InwardRunReplacesChangedRoutesAndDropsDeletedOnes)
{
    const std::int32_t changed = AddRoute("Changed", kRouteTime);
    const std::int32_t gone = AddRoute("Gone", kRouteTime);
    // Notes 2 belong to the second waypoint. The library file does not carry the picture, so it
    // can only survive by being taken over from the old route.
    DbObj.SaveObjectNotes(changed, 2, "{IM}photo.jpg\r\nwp");
    ASSERT_TRUE(m->SyncRouteLibrary());
    ASSERT_TRUE(QFile::remove(FileOf(gone, "Gone")));
    // Four waypoints instead of three: the first three keep their positions, so the second one is
    // recognised and keeps its picture.
    std::string text = RouteText("Changed (" + std::to_string(changed) + ")", 4);
    WriteLibraryFile(FileOf(changed, "Changed").section('/', -1), text, kRouteTime + 60);

    std::string primary, secondary;
    ASSERT_TRUE(m->UpdateRoutesFromApp(primary, secondary)) << m->lastError;
    UserObjectRecord record{};
    EXPECT_FALSE(DbObj.ReadObject(kObjRoute, gone, &record));
    // The changed route may come back under another id, so the checks below use the id found here.
    const std::vector<std::int32_t> ids = RouteIds();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(StoredRoutePointNumbers(ids[0]).size(), 4u);
    EXPECT_EQ(DbObj.ReadObjectNotes(ids[0], 2), "{IM}photo.jpg\r\nwp") << "the picture stays with its waypoint";
}

TEST_F(VeskelSyncTest, DamagedAndHostileFilesFailAloneAndHarmNothing)
{
    WriteLibraryFile("Single.route", RouteText("Single", 1), kRouteTime);
    WriteLibraryFile("Broken.route", "{\"routes\": [", kRouteTime);
    WriteLibraryFile("Good.route", RouteText("Good", 2), kRouteTime);
    WriteLibraryFile("Typed.route",
                     R"({"format_name":"Ostrel Route Format","format_version":1,"routes":[{"route_name":"T","waypoints":[{"latitude":1,"longitude":1,"stop_duration":"x"},{"latitude":2,"longitude":1}]}]})",
                     kRouteTime);
    // A name that would climb out of the library is only ever a name: its file is renamed inside it.
    WriteLibraryFile("Climb.route", RouteText("../../outside", 2), kRouteTime);
    QFile outside(home.file("outside.route"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(RouteText("Outside", 2).c_str());
    outside.close();
    ASSERT_TRUE(QFile::link(outside.fileName(), install->LibraryFile("Linked.route")));

    std::string primary, secondary;
    // One bad file is enough for a false result, although the good ones are imported all the same.
    EXPECT_FALSE(m->UpdateRoutesFromApp(primary, secondary));
    const std::string error = m->TakeLastError();
    // Only the start of the text is fixed, because several files fail here for different reasons.
    EXPECT_EQ(error.rfind("Failed to save one or more routes from Pelmora.\nReason: ", 0), 0u) << error;
    std::vector<std::string> names;
    for (const UserObjectRecord& r : ObjectsOfKind(kObjRoute))
        names.emplace_back(r.name);
    std::sort(names.begin(), names.end());
    // The route keeps the name given in the file, dots and slashes included; only the file name
    // made from it is altered.
    EXPECT_EQ(names, (std::vector<std::string>{"../../outside", "Good"}));
    EXPECT_TRUE(QFileInfo::exists(install->LibraryFile("Single.route")));
    EXPECT_TRUE(QFileInfo::exists(outside.fileName())) << "a link is neither read nor its target touched";
    EXPECT_TRUE(QFileInfo(install->LibraryFile("Linked.route")).isSymLink());
    for (const QString& entry : QDir(install->library).entryList(QDir::Files))
        EXPECT_FALSE(entry.contains(QLatin1Char('/')));
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.route")}, QDir::Files).size(), 1);

    // A single-waypoint file names its reason.
    WriteLibraryFile("Only.route", RouteText("Only", 1), kRouteTime);
    // The other failing files are removed, so that the reason in the text can only be that of
    // Only.route.
    for (const char* other : {"Single.route", "Broken.route", "Typed.route", "Linked.route"})
        QFile::remove(install->LibraryFile(other));
    EXPECT_FALSE(m->UpdateRoutesFromApp(primary, secondary));
    EXPECT_EQ(m->TakeLastError(),
              "Failed to save one or more routes from Pelmora.\nReason: Cannot save a route with less than 2 waypoints.");
}

TEST_F(VeskelSyncTest, MessagesOfTheApplication)
{
    const std::int32_t id = AddRoute("B", kRouteTime);
    ASSERT_TRUE(m->SyncRouteLibrary());
    // Left without its closing brace so that each message can add its own section.
    const std::string head = R"({"format_name":"External app communication","format_version":1)";

    // Messages of another kind and an empty one are passed over, with neither a box nor a call.
    Send(head + R"(,"route_planning":{"active_routes":["x"]}})", 277);
    Send(head + R"(,"route_planning":{"active_routes":["x"]}})", 99);
    Send("");
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(boxes.empty());

    // A wrong version stops the message before any routes are reported, unlike the missing section
    // further down.
    Send(R"({"format_name":"External app communication","format_version":2,"route_planning":{"active_routes":[]}})");
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(boxes, (std::vector<std::string>{"Pelmora data error: Unknown or missing com format version"}));
    boxes.clear();

    Send("{not json");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Pelmora data error: Pelmora copydata invalid format"}));
    boxes.clear();

    Send(head + "}");
    // Without the section the callback still runs, with two empty names, and the box tells why.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::pair<std::string, std::string>{"", ""}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Pelmora data error: Illegal or missing active routes section"}));
    boxes.clear();

    const std::string name = VeskelManager::FormatRouteDisplayName(id, "B");
    Send(head + R"(,"route_planning":{"active_routes":[5,")" + name + R"("]}})");
    ASSERT_EQ(received.size(), 2u);
    // The number 5 is not a name. Its place stays empty and the second entry remains the secondary
    // route instead of moving up; the box counts the entries from 1.
    EXPECT_EQ(received[1], (std::pair<std::string, std::string>{"", name}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Pelmora data error: Illegal active routes 1 value"}));
    boxes.clear();

    // A section of the wrong kind ends the handling quietly.
    Send(head + R"(,"route_planning":[1]})");
    // The count is still two: a list in place of the section gives neither a call nor a box.
    EXPECT_EQ(received.size(), 2u);
    EXPECT_TRUE(boxes.empty());
}
