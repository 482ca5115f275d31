// Route documents of the voyage-planning application: names, checks, and reading damaged files.
#include "routes/exchange/VeskelManager.h"
#include "routes/exchange/tests/PelmoraInstall.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks how VeskelManager names, validates, reads and writes route documents. The documents are
// pasted together from text and parsed, so that a case can hold a value of the wrong kind; the
// reader's verdict is dropped here, and a slip in such a text shows up as a failed check later.
// The name and validation tests need no folders. The file tests work in a temporary home, where
// the order matters: a manager made before the installation reports the application as absent, one
// made after it finds the program and, if there is one, the library folder.
Json::Value Parse(const std::string& text)
{
    Json::Value v;
    Json::Reader().parse(text, v, false);
    return v;
}

// The route text goes into the list unchanged, so a case may close its object early and append a
// second route. Passing another head replaces both format fields, which is how the format checks
// are reached.
std::string Document(const std::string& route, const std::string& head = R"("format_name":"Ostrel Route Format","format_version":1)")
{
    return "{" + head + R"(,"routes":[)" + route + "]}";
}

// Latitude and longitude alone make a valid waypoint; the other fields are checked only when
// present.
const std::string kWaypoint = R"({"latitude":59.5,"longitude":120})";

} // namespace

TEST(VeskelNames, FileNamesDisplayNamesAndIdSuffixes)
{
    // Each replaced character gives one underscore, so the space and the bracket before 12 become
    // two.
    EXPECT_EQ(VeskelManager::MakeRouteFileName("North Sea (12)"), "North_Sea__12_.route");
    // The hex escape ends before the l, which is no hex digit; the single byte C5 becomes a single
    // underscore.
    EXPECT_EQ(VeskelManager::MakeRouteFileName("\xC5lesund (4)"), "_lesund__4_.route");
    EXPECT_EQ(VeskelManager::MakeRouteFileName("a.b (5)"), "a_b__5_.route");
    EXPECT_EQ(VeskelManager::MakeRouteFileName("A^B (6)"), "A^B__6_.route");
    // Nothing of a name can lead out of the library.
    EXPECT_EQ(VeskelManager::MakeRouteFileName("../../etc/x"), "______etc_x.route");

    EXPECT_EQ(VeskelManager::FormatRouteDisplayName(12, "North Sea"), "North Sea (12)");
    // With an empty name the separating space goes as well.
    EXPECT_EQ(VeskelManager::FormatRouteDisplayName(7, ""), "(7)");

    // Only digits in brackets count as an id, so (A) and (-1) stay. What follows the id is cut
    // along with it: "Route (3) north" becomes "Route". Brackets in the wrong order leave the name
    // alone.
    const std::pair<const char*, const char*> strips[] = {
        {"Bergen - Oslo (17)", "Bergen - Oslo"}, {"(17)", ""},          {"Route (A)", "Route (A)"},
        {"Route (-1)", "Route (-1)"},            {"Route (3) north", "Route"}, {"Plain", "Plain"},
        {")(", ")("},
    };
    for (const auto& [in, out] : strips)
        EXPECT_EQ(VeskelManager::StripRouteIdSuffix(in), out) << in;
}

TEST(VeskelValidation, ChecksInOrderWithTheirTexts)
{
    struct Case {
        std::string text;
        const char* error; // nullptr: valid
    };
    const std::string wp = kWaypoint;
    // Each refused document has one fault, and its text names the check that found it. The
    // accepted ones mark the limits: version 1.00 equals 1 but the string "1" does not, latitude
    // 90 and longitude -180 still belong to the range, a null name counts as none, a faulty second
    // route is not looked at, and event marks that are no list are passed over.
    const Case cases[] = {
        {Document(R"({"route_name":"R","waypoints":[)" + wp + "]}"), nullptr},
        {Document(R"({"route_name":"R","waypoints":[)" + wp + "]}",
                  R"("format_name":"Ostrel Route Format","format_version":1.00)"),
         nullptr},
        {Document(R"({"route_name":"R","waypoints":[)" + wp + "]}", R"("format_name":"Other","format_version":1)"),
         "Unknown or missing route format name"},
        {Document(R"({"route_name":"R","waypoints":[)" + wp + "]}",
                  R"("format_name":"Ostrel Route Format","format_version":"1")"),
         "Unknown or missing route format version"},
        {Document(R"({"route_name":"R","waypoints":[)" + wp + "]}",
                  R"("format_name":"Ostrel Route Format","format_version":2)"),
         "Unknown or missing route format version"},
        {Document(R"({"route_name":"R","waypoints":[)" + wp + "]}", R"("format_name":"Ostrel Route Format")"),
         "Unknown or missing route format version"},
        {R"({"format_name":"Ostrel Route Format","format_version":1,"routes":[]})", "Empty or missing routes list"},
        {Document(R"({"route_name":"","waypoints":[)" + wp + "]}"), "Empty or missing route name"},
        {Document(R"({"route_name":"R","waypoints":[]})"), "Empty or missing waypoints list"},
        {Document(R"({"route_name":"R","waypoints":[{"latitude":95,"longitude":1}]})"),
         "Missing or illegal waypoint latitude value"},
        {Document(R"({"route_name":"R","waypoints":[{"latitude":5,"longitude":-181}]})"),
         "Missing or illegal waypoint longitude value"},
        {Document(R"({"route_name":"R","waypoints":[{"latitude":90,"longitude":-180,"name":null}]})"), nullptr},
        {Document(R"({"route_name":"R","waypoints":[{"latitude":5,"longitude":1,"name":3}]})"),
         "Illegal waypoint name value"},
        {Document(R"({"route_name":"R","waypoints":[{"latitude":5,"longitude":1,"rhumbline":1}]})"),
         "Illegal waypoint rhumbline value"},
        {Document(R"({"route_name":"R","waypoints":[{"latitude":5,"longitude":1,"planned_speed":"9"}]})"),
         "Illegal waypoint speed value"},
        {Document(R"({"route_name":"R","waypoints":[{"latitude":5,"longitude":1,"radius_of_turn":true}]})"),
         "Illegal waypoint turn radius value"},
        {Document(R"({"route_name":"R","waypoints":[{"latitude":5,"longitude":1,"starboard_deviation":[]}]})"),
         "Illegal waypoint starboard deviation value"},
        {Document(R"({"route_name":"R","waypoints":[{"latitude":5,"longitude":1,"port_deviation":{}}]})"),
         "Illegal waypoint port deviation value"},
        {Document(R"({"route_name":"R","waypoints":[)" + wp + R"(]},{"route_name":5})"), nullptr},
        {Document(R"({"route_name":"R","waypoints":[)" + wp + R"(],"event marks":{}})"), nullptr},
        {Document(R"({"route_name":"R","waypoints":[)" + wp +
                  R"(],"event marks":[{"latitude":1,"longitude":2,"time":"10"}]})"),
         "Illegal event mark time value"},
        {Document(R"({"route_name":"R","waypoints":[)" + wp + R"(],"event marks":[{"latitude":91,"longitude":2}]})"),
         "Missing or illegal event mark latitude value"},
    };
    for (const Case& c : cases) {
        VeskelManager m;
        // The earlier text must be replaced on a refusal; for valid documents only the result is
        // checked.
        m.lastError = "earlier";
        const bool valid = m.ValidateRouteDocument(Parse(c.text));
        EXPECT_EQ(valid, c.error == nullptr) << c.text;
        if (c.error) {
            EXPECT_EQ(m.lastError, c.error) << c.text;
        }
    }
}

TEST(VeskelValidation, ValuesThatCannotBeIndexedAreRefusedWithoutNewText)
{
    // A list or string as the whole document, or a number where a waypoint or an event mark
    // belongs, has no members to look up by name. The result is still false, but lastError keeps
    // its earlier text, so callers cannot count on a fresh reason after each refusal.
    for (const std::string& text : {std::string("[1,2]"), std::string("\"text\""),
                                   Document(R"({"route_name":"R","waypoints":[5]})"),
                                   Document(R"({"route_name":"R","waypoints":[)" + kWaypoint +
                                            R"(],"event marks":[7]})")}) {
        VeskelManager m;
        m.lastError = "before";
        EXPECT_FALSE(m.ValidateRouteDocument(Parse(text))) << text;
        EXPECT_EQ(m.lastError, "before") << text;
    }
}

TEST(VeskelFiles, DamagedMissingAndLinkedFilesAreRefused)
{
    testsupport::TempProgramFolder home;
    const PelmoraInstall install(home.path());
    VeskelManager m;
    Json::Value document;
    // Clears the last error first, so that a text returned here belongs to this read. The document
    // is shared between the calls, which lets the test look at what a failed read left in it.
    const auto read = [&](const QString& path) {
        m.lastError.clear();
        const bool ok = m.ReadRouteFile(path.toStdString(), document);
        return ok ? std::string("ok") : m.lastError;
    };
    EXPECT_EQ(read(install.LibraryFile("none.route")), "Pelmora route file not found");

    QFile broken(install.LibraryFile("broken.route"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The text breaks off inside a list; the null check below makes sure that no half-read value
    // is handed on.
    broken.write("{\"format_name\": [1, 2");
    broken.close();
    EXPECT_EQ(read(broken.fileName()), "Pelmora route file invalid format");
    EXPECT_TRUE(document.isNull());

    // A link in the library to a file outside it is not followed.
    QFile outside(home.file("secret.route"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(Document(R"({"route_name":"R","waypoints":[)" + kWaypoint + "]}").c_str());
    outside.close();
    ASSERT_TRUE(QFile::link(outside.fileName(), install.LibraryFile("link.route")));
    EXPECT_EQ(read(install.LibraryFile("link.route")), "Failed to open Pelmora route file");
    // The same file read by its own path is accepted, so the refusal above comes from the link and
    // not from the content.
    EXPECT_EQ(read(outside.fileName()), "ok");

    QFile huge(install.LibraryFile("huge.route"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Resizing gives the file its length without writing any content; one byte above the limit is
    // enough for a refusal.
    huge.resize(kMaxRouteFileBytes + 1);
    huge.close();
    EXPECT_EQ(read(huge.fileName()), "Failed to open Pelmora route file");
}

TEST(VeskelFiles, WritingNeedsTheApplicationAndItsLibrary)
{
    testsupport::TempProgramFolder home;
    // The document is valid, so the refusal below can only come from the missing application.
    const Json::Value document = Parse(Document(R"({"route_name":"R","waypoints":[)" + kWaypoint + "]}"));
    {
        VeskelManager absent;
        EXPECT_FALSE(absent.appPresent);
        EXPECT_FALSE(absent.WriteRouteFile(document, home.file("x.route").toStdString(), 0));
        EXPECT_EQ(absent.TakeLastError(), "Pelmora is not present on the system");
        // Taking the error also empties it, so the second call has nothing left to return.
        EXPECT_EQ(absent.TakeLastError(), "");
    }
    const PelmoraInstall noLibrary(home.path(), {}, false);
    VeskelManager m;
    EXPECT_TRUE(m.appPresent);
    EXPECT_TRUE(m.routeLibraryFolder.empty());
    std::string path;
    // With true the full path is wanted, which needs the library folder; with false the bare file
    // name is enough and works without it.
    EXPECT_FALSE(m.RouteFileNameForId(3, "A", true, path));
    EXPECT_EQ(m.TakeLastError(), "Cannot find the Pelmora route library");
    EXPECT_TRUE(m.RouteFileNameForId(3, "A", false, path));
    EXPECT_EQ(path, "A__3_.route");
    EXPECT_FALSE(m.SyncRouteLibrary());
    EXPECT_EQ(m.TakeLastError(), "Cannot find the Pelmora route library");
}

TEST(VeskelFiles, WrittenFileHasItsTimeAndReadsBack)
{
    testsupport::TempProgramFolder home;
    const PelmoraInstall install(home.path());
    VeskelManager m;
    ASSERT_EQ(m.routeLibraryFolder, install.library.toStdString());
    // The raw string needs the delimiter j because the route name puts a bracket directly before a
    // quote, which would end a plain raw string.
    const Json::Value document = Parse(Document(R"j({"route_name":"R (4)","waypoints":[)j" + kWaypoint + "]}"));
    std::string path;
    ASSERT_TRUE(m.RouteFileNameFromDocument(document, true, path));
    EXPECT_EQ(path, install.LibraryFile("R__4_.route").toStdString());
    ASSERT_TRUE(m.WriteRouteFile(document, path, 1'700'000'000));
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).lastModified().toSecsSinceEpoch(), 1'700'000'000);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the line ends are seen as they were written.
    EXPECT_TRUE(file.readAll().contains("\r\n"));
    Json::Value back;
    ASSERT_TRUE(m.ReadRouteFile(path, back));
    // Equality also covers the kind of each number: the longitude 120 went out as an integer and
    // has to come back as one.
    EXPECT_EQ(back, document);
    EXPECT_TRUE(QDir(install.library).entryList(QDir::Files).size() == 1) << "no file left aside";
}
