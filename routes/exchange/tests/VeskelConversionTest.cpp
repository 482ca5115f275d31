// Route documents stored as database routes and read back, standard values, and details carried over.
#include "routes/exchange/VeskelManager.h"
#include "userdb/tests/UserDbFixture.h"

#include "platform/geodesy/cmgbase.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"

#include <cmath>
#include <cstring>

namespace {

// Sends route documents through the user database and compares what comes back. The helpers build
// one-route documents with the defaults of an ordinary waypoint, and the tests change single
// fields from there. The fixture opens a database and pins three setup values; its Store fills in
// the standard values and saves a document under a new id, and its Back turns that id into a
// document again, in full or in the shorter exchange form. One manager serves a whole test, so an
// expected error text is taken right after the call that left it.
Json::Value Waypoint(double lat, double lon, double speed = 12, double radius = 0.5, double starboard = 0.2,
                     double port = 0.2)
{
    Json::Value w(Json::objectValue);
    w["latitude"] = lat;
    w["longitude"] = lon;
    w["rhumbline"] = true;
    w["planned_speed"] = speed;
    w["radius_of_turn"] = radius;
    w["starboard_deviation"] = starboard;
    w["port_deviation"] = port;
    w["name"] = "";
    return w;
}

// Puts the waypoints into the only entry of the routes list; tests reach that entry again to add
// further fields. The waypoints member comes into being with the first append, so an empty vector
// gives a route without it.
Json::Value Route(const std::string& name, std::vector<Json::Value> waypoints)
{
    Json::Value document(Json::objectValue);
    document["format_name"] = "Ostrel Route Format";
    document["format_version"] = 1.0;
    Json::Value route(Json::objectValue);
    route["route_name"] = name;
    for (Json::Value& w : waypoints)
        route["waypoints"].append(w);
    document["routes"].append(route);
    return document;
}

} // namespace

class VeskelConversionTest : public UserDbFixture {
protected:
    // The old values are copied before they are overwritten, since SetupParameters outlives the
    // fixture and TearDown has to put them back.
    void SetUp() override
    {
        UserDbFixture::SetUp();
        Open();
        saved.safety = SetupParameters.safety;
        saved.agWorld = SetupParameters.ag_world;
        saved.turn = SetupParameters.wp_turn_std;
        // Safety 10 with ag_world off is what makes the read-back test expect a safety_depth of
        // 110.
        SetupParameters.safety = 10;
        SetupParameters.ag_world = false;
        SetupParameters.wp_turn_std = 35;
    }
    void TearDown() override
    {
        SetupParameters.safety = saved.safety;
        SetupParameters.ag_world = saved.agWorld;
        SetupParameters.wp_turn_std = saved.turn;
        UserDbFixture::TearDown();
    }

    // Takes the document by value, so the standard values filled in here do not show in the
    // caller's copy. A failure gives 0, which cannot be mistaken for a stored route because
    // StoreRouteDocument refuses id 0; the reason stays in m.lastError.
    std::int32_t Store(Json::Value document, bool fill = true)
    {
        if (fill)
            m.FillStandardValues(document);
        const std::int32_t id = DbObj.NewObjectId(kObjRoute);
        GeoPoint sw, ne;
        if (!m.StoreRouteDocument(document, id, 1'700'000'000, sw, ne))
            return 0;
        return id;
    }

    // Uses EXPECT because a function that returns a value cannot contain an ASSERT. After a failed
    // conversion the test goes on with whatever the document holds, so the failure printed here is
    // the one to read first.
    Json::Value Back(std::int32_t id, bool full)
    {
        Json::Value document;
        EXPECT_TRUE(m.RouteToDocument(id, document, full)) << m.lastError;
        return document["routes"][0];
    }

    struct {
        std::int16_t safety, turn;
        bool agWorld;
    } saved{};
    VeskelManager m;
};

TEST_F(VeskelConversionTest, StandardValuesAreTheMostFrequentOnes)
{
    // Counted over both sides, the lanes 0.2 and 0.3 occur three times each; the expected standard
    // is the smaller one.
    Json::Value d = Route("R", {Waypoint(59, 10, 12, 0.5, 0.2, 0.3), Waypoint(59.1, 10, 12, 0.5, 0.3, 0.2),
                                Waypoint(59.2, 10, 12, 0.5, 0.2, 0.3)});
    m.FillStandardValues(d);
    EXPECT_DOUBLE_EQ(d["routes"][0]["std_speed"].asDouble(), 12.0);
    EXPECT_DOUBLE_EQ(d["routes"][0]["std_radius_of_turn"].asDouble(), 0.5);
    EXPECT_DOUBLE_EQ(d["routes"][0]["std_deviation"].asDouble(), 0.2);

    struct Case {
        std::vector<double> speeds;
        double radius;
        double speed, radiusStd;
    };
    // Two speeds of 10 and two of 12 tie, and 10 is expected. In the second case the most frequent
    // values, 55 and 1.5, are not taken as they are: the standards come out as 50 and 1.0.
    const Case cases[] = {{{10, 10, 12, 12}, 0.5, 10.0, 0.5}, {{55, 55}, 1.5, 50.0, 1.0}};
    for (const Case& c : cases) {
        std::vector<Json::Value> w;
        // The size is read before the vector grows, so the latitudes run 59.0, 59.1, 59.2 and no
        // two waypoints coincide.
        for (double s : c.speeds)
            w.push_back(Waypoint(59 + w.size() * 0.1, 10, s, c.radius));
        Json::Value doc = Route("R", w);
        m.FillStandardValues(doc);
        EXPECT_DOUBLE_EQ(doc["routes"][0]["std_speed"].asDouble(), c.speed);
        EXPECT_DOUBLE_EQ(doc["routes"][0]["std_radius_of_turn"].asDouble(), c.radiusStd);
    }
}

TEST_F(VeskelConversionTest, StoredRouteReadsBackInBothForms)
{
    // The (17) looks like an id suffix: it is dropped from the stored name, and the name read back
    // ends in the id the route really got.
    Json::Value d = Route("Bergen - Oslo (17)", {Waypoint(59, 10, 12, 0.5, 0.2, 0.3),
                                                 Waypoint(59.1, 10, 12, 0.5, 0.3, 0.2), Waypoint(59.2, 10.1)});
    Json::Value& route = d["routes"][0];
    route["text_from"] = "Bergen";
    route["text_to"] = "Oslo";
    // The semicolon stands for a line break: it becomes one in the stored notes and a semicolon
    // again on the way back.
    route["waypoints"][0]["name"] = "Leave at dawn;quietly";
    route["waypoints"][1]["scale_change"] = 25000;
    route["waypoints"][1]["name"] = "Harbour entrance";
    route["waypoints"][1]["image"] = "pier.jpg";
    route["waypoints"][1]["stop_duration"] = 30;
    const std::int32_t id = Store(d);
    ASSERT_NE(id, 0) << m.lastError;

    UserObjectRecord record{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &record));
    EXPECT_STREQ(record.name, "Bergen - Oslo");
    EXPECT_EQ(record.time, 1'700'000'000u);
    // Notes are numbered from 1, so waypoint 0 has notes 1. The route's own from and to texts
    // share them as tagged lines ahead of the waypoint's name.
    EXPECT_EQ(DbObj.ReadObjectNotes(id, 1), "{FR}Bergen\r\n{TO}Oslo\r\nLeave at dawn\r\nquietly");
    // The scale change is kept as text in front of the name, and reading has to split the two
    // again, as the checks on name and scale_change below show.
    EXPECT_EQ(DbObj.ReadObjectNotes(id, 2), "{IM}pier.jpg\r\nScale 1:25000 Harbour entrance");

    const Json::Value full = Back(id, true);
    EXPECT_EQ(full["route_name"].asString(), "Bergen - Oslo (" + std::to_string(id) + ")");
    EXPECT_EQ(full["text_from"].asString(), "Bergen");
    EXPECT_EQ(full["text_to"].asString(), "Oslo");
    EXPECT_EQ(full["safety_depth"].asInt(), 110) << "the safety setting, plus 100 without non-ENC checks";
    EXPECT_EQ(full["waypoints"][0]["name"].asString(), "Leave at dawn;quietly");
    EXPECT_EQ(full["waypoints"][1]["name"].asString(), "Harbour entrance");
    EXPECT_EQ(full["waypoints"][1]["image"].asString(), "pier.jpg");
    EXPECT_DOUBLE_EQ(full["waypoints"][1]["scale_change"].asDouble(), 25000);
    EXPECT_EQ(full["waypoints"][1]["stop_duration"].asInt(), 30);
    EXPECT_NEAR(full["waypoints"][2]["latitude"].asDouble(), 59.2, 1e-6);
    EXPECT_NEAR(full["waypoints"][2]["longitude"].asDouble(), 10.1, 1e-6);

    // The lanes 0.3 and 0.2 are stored as the standard 0.2 and come back as 0.2 on both sides.
    const Json::Value exchange = Back(id, false);
    EXPECT_FALSE(exchange.isMember("text_from"));
    EXPECT_FALSE(exchange["waypoints"][1].isMember("image"));
    EXPECT_EQ(exchange["waypoints"][0]["name"].asString(), "Leave at dawn;quietly");
    EXPECT_DOUBLE_EQ(exchange["waypoints"][0]["port_deviation"].asDouble(), 0.2);
    EXPECT_DOUBLE_EQ(exchange["waypoints"][0]["starboard_deviation"].asDouble(), 0.2);
    EXPECT_DOUBLE_EQ(exchange["waypoints"][1]["planned_speed"].asDouble(), 12.0);
    const std::vector<std::string> keys = exchange["waypoints"][0].getMemberNames();
    // Waypoint 0 carries eight keys, as many as Waypoint writes, so a field added to or lost from
    // the exchange form shows up here.
    EXPECT_EQ(keys.size(), 8u);
}

TEST_F(VeskelConversionTest, GreatCircleLegsOnlyWhenLong)
{
    // A waypoint's flag describes the leg that starts there. Three degrees of longitude at 50
    // north are 3 x 60 x cos 50, about 116 NM, and come back as a rhumb line; 17 degrees are about
    // 656 NM and keep the great circle. The last waypoint starts no leg.
    Json::Value d = Route("GC", {Waypoint(50, -20), Waypoint(50, -17), Waypoint(50, 0), Waypoint(51, 0)});
    for (Json::Value& w : d["routes"][0]["waypoints"])
        w["rhumbline"] = false;
    const std::int32_t id = Store(d);
    ASSERT_NE(id, 0) << m.lastError;
    const Json::Value back = Back(id, false);
    EXPECT_TRUE(back["waypoints"][0]["rhumbline"].asBool()) << "about 115 NM";
    EXPECT_FALSE(back["waypoints"][1]["rhumbline"].asBool()) << "about 650 NM";
    EXPECT_TRUE(back["waypoints"][3]["rhumbline"].asBool()) << "the last waypoint";
}

TEST_F(VeskelConversionTest, RefusedDocumentsAndTheLimits)
{
    GeoPoint sw, ne;
    // Each of these three documents breaks one rule only, so the text tells which check refused
    // it.
    EXPECT_FALSE(m.StoreRouteDocument(Route("R", {Waypoint(59, 10)}), 900, 0, sw, ne));
    EXPECT_EQ(m.TakeLastError(), "Cannot save a route with less than 2 waypoints.");
    EXPECT_FALSE(m.StoreRouteDocument(Route("R", {Waypoint(59, 10), Waypoint(60, 10)}), 0, 0, sw, ne));
    EXPECT_EQ(m.TakeLastError(), "Cannot save to route id 0.");
    EXPECT_FALSE(m.StoreRouteDocument(Route("", {Waypoint(59, 10), Waypoint(60, 10)}), 900, 0, sw, ne));
    EXPECT_EQ(m.TakeLastError(), "Error in route to save: Empty or missing route name");
    // Hostile numbers are held in the fields' widths, not trusted.
    Json::Value wild = Route("W", {Waypoint(59, 10, 1e300, -1e300), Waypoint(60, 10)});
    wild["routes"][0]["waypoints"][0]["scale_change"] = 1e300;
    EXPECT_TRUE(m.StoreRouteDocument(wild, 901, 0, sw, ne));
    // Six hundred waypoints: the first 500 are stored and give the extent.
    std::vector<Json::Value> many;
    // Latitudes rise by 0.01 from 10 to 15.99. Waypoint number 500 lies at 10 + 499 x 0.01 =
    // 14.99, so a northern edge of 15.99 would mean that the dropped waypoints had been counted.
    for (int i = 0; i < 600; ++i)
        many.push_back(Waypoint(10 + i * 0.01, 20));
    const std::int32_t id = DbObj.NewObjectId(kObjRoute);
    ASSERT_TRUE(m.StoreRouteDocument(Route("Many", many), id, 0, sw, ne));
    EXPECT_EQ(StoredRoutePointNumbers(id).size(), 500u);
    EXPECT_NEAR(nrm2deg(ne.lat), 10 + 499 * 0.01, 1e-6);
    EXPECT_NEAR(nrm2deg(sw.lat), 10, 1e-6);
    GeoPoint sw2, ne2;
    // Here the extent is found from the id alone and has to agree with the one handed out while
    // storing.
    ASSERT_TRUE(m.GetRouteExtent(id, sw2, ne2));
    EXPECT_NEAR(nrm2deg(ne2.lat), nrm2deg(ne.lat), 1e-5);

    // A second route starting at the same position moves its record one unit east.
    const std::int32_t a = Store(Route("A", {Waypoint(40, 5), Waypoint(41, 5)}));
    const std::int32_t b = Store(Route("B", {Waypoint(40, 5), Waypoint(42, 5)}));
    UserObjectRecord ra{}, rb{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, a, &ra));
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, b, &rb));
    // Route A was stored first and keeps its position; the later one gives way, in longitude only.
    EXPECT_EQ(rb.firstLon, ra.firstLon + 1);
    EXPECT_EQ(rb.firstLat, ra.firstLat);
}

TEST_F(VeskelConversionTest, ARouteWithoutItsRecordOrPointsIsNotConverted)
{
    Json::Value document;
    // Asking for an id creates no record, so the first conversion already fails at the route
    // itself.
    const std::int32_t missing = DbObj.NewObjectId(kObjRoute);
    EXPECT_FALSE(m.RouteToDocument(missing, document, true));
    EXPECT_EQ(m.TakeLastError(), "Could not find the specified route");
    // The route's record without any point records.
    UserObjectRecord r{};
    // The record is written by hand because Store would add the points too. Its count claims two
    // points while none exist, which leads to the second error text.
    r.kind = kObjRoute;
    r.id = missing;
    r.type = 2;
    r.count = 2;
    std::strncpy(r.name, "Bare", sizeof r.name - 1);
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
    EXPECT_FALSE(m.RouteToDocument(missing, document, true));
    EXPECT_EQ(m.TakeLastError(), "Could not find route data");
}

TEST_F(VeskelConversionTest, DetailsFollowWaypointsThatStayed)
{
    Json::Value stored = Route("R", {Waypoint(59, 10), Waypoint(59.1, 10), Waypoint(59.2, 10)});
    Json::Value& route = stored["routes"][0];
    route["text_owner"] = "Mate";
    route["waypoints"][1]["image"] = "a.jpg";
    route["waypoints"][1]["stop_duration"] = 15;
    route["waypoints"][2]["image"] = "b.jpg";
    route["waypoints"][2]["stop_duration"] = 20;
    const std::int32_t id = Store(stored);
    ASSERT_NE(id, 0);
    Json::Value source;
    // The full form is needed here, since the exchange form leaves out the image that is to be
    // carried over.
    ASSERT_TRUE(m.RouteToDocument(id, source, true));

    // The application moved waypoint 2 by 0.5 m and waypoint 3 by about 10 m.
    Json::Value target = Route("R", {Waypoint(59, 10), Waypoint(59.1 + 0.5 / 111320.0, 10),
                                     Waypoint(59.2 + 10 / 111320.0, 10)});
    target["routes"][0]["text_tags"] = "dropped";
    // With 111320 m to a degree of latitude, waypoint 2 has moved 0.5 m and still counts as the
    // same, while 10 m makes waypoint 3 a new one without the old details. Fields of the route
    // itself follow the source: text_owner is added, and text_tags, which the source lacks, is
    // removed.
    ASSERT_TRUE(m.MergeRouteDetails(target, source));
    const Json::Value& t = target["routes"][0];
    EXPECT_EQ(t["text_owner"].asString(), "Mate");
    EXPECT_FALSE(t.isMember("text_tags"));
    EXPECT_EQ(t["waypoints"][1]["image"].asString(), "a.jpg");
    EXPECT_EQ(t["waypoints"][1]["stop_duration"].asInt(), 15);
    EXPECT_FALSE(t["waypoints"][2].isMember("image"));
    EXPECT_FALSE(t["waypoints"][2].isMember("stop_duration"));

    Json::Value bad = Route("", {Waypoint(1, 1)});
    // Both documents are checked, and the prefix of the text says which of them failed.
    EXPECT_FALSE(m.MergeRouteDetails(bad, source));
    EXPECT_EQ(m.TakeLastError(), "Error in target route: Empty or missing route name");
    EXPECT_FALSE(m.MergeRouteDetails(target, bad));
    EXPECT_EQ(m.TakeLastError(), "Error in source route: Empty or missing route name");
}
