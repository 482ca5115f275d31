// The routing route, waypoints and nillable time: round trips, permutation content, keyword tables and
// refusals.
#include "XmlTestSupport.h"
#include "xmlbinding/RoutingKeywords.h"
#include "xmlbinding/SWRoutingAcceptor.h"

#include <cstring>

namespace {

using namespace SWRouting;

// Counterpart of response() for a document whose root is route: a null result means refusal, and
// error, when given, receives the message.
std::unique_ptr<Route> parse(const std::string& text, std::string* error = nullptr)
{
    return parseDocument(
        text, [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseRoute(c); }, error);
}

// A waypoint with every member, in an order other than the written one.
const std::string fullWaypointRoutingRouteTest =
    "<Waypoint><WaypointType>Opt</WaypointType><Time xsi:nil=\"true\"/><Lon> -4.5 </Lon><Name> Start "
    "&lt;A&gt; </Name>"
    "<Lat>50.25</Lat><LegCourse>271.5</LegCourse><LegDistance>12</LegDistance>"
    "<LegIsSpeedOptimizable>true</LegIsSpeedOptimizable><LegIsTrackOptimizable>false</LegIsTrackOptimizable>"
    "<LegSpeedSetting>14.5</LegSpeedSetting><LegType>GC</LegType><StoppageDuration>0</StoppageDuration>"
    "</Waypoint>";

// Holds the mandatory members in the written order and leaves out LegSpeedSetting, which is
// optional. The tests below cut and replace pieces of it by exact text, such as the RL keyword and
// the Time tag, so its spelling matters to them.
const std::string plainWaypointRoutingRouteTest =
    "<Waypoint><Lat>0</Lat><LegCourse>0</LegCourse><LegDistance>0</LegDistance>"
    "<LegIsSpeedOptimizable>false</LegIsSpeedOptimizable><LegIsTrackOptimizable>true</LegIsTrackOptimizable>"
    "<LegType>RL</LegType><Lon>0</Lon><Name>B</Name><StoppageDuration>2</StoppageDuration>"
    "<Time>2026-12-14T05:00:00Z</Time><WaypointType>Stop</WaypointType></Waypoint>";

// Wraps ready-made waypoints in a route with its mandatory ETD and RouteSpeedSetting. One refusal
// case cuts the result at a fixed length, so a longer or shorter head moves that cut.
std::string routeRoutingRouteTest(const std::string& waypoints)
{
    return "<route><ETD>2026-12-14T04:00:00Z</ETD><RouteId>R-1</RouteId><RouteSpeedSetting>12.5</"
           "RouteSpeedSetting>"
           "<Waypoints>" +
           waypoints + "</Waypoints></route>";
}

// As with responses, the written text is the reference: a second parse and a clone must both
// reproduce it. The source itself may differ, for instance in member order or by an id attribute
// on the route.
TEST(RoutingRoute, RoutesRoundTripToTheSameTree)
{
    const std::pair<const char*, std::string> cases[] = {
        {"two waypoints",
         routeRoutingRouteTest(fullWaypointRoutingRouteTest + plainWaypointRoutingRouteTest)},
        {"no route id, no waypoints",
         "<route id=\"x\"><ETD/><RouteSpeedSetting>0</RouteSpeedSetting></route>"},
        {"empty waypoints",
         "<route><ETD>e</ETD><RouteSpeedSetting>1</RouteSpeedSetting><Waypoints/></route>"},
        // Mandatory members given as empty elements stay unset and must still be written.
        {"empty mandatory members",
         routeRoutingRouteTest(
             "<Waypoint><WaypointType/><Lat>1</Lat><LegCourse>2</LegCourse><LegDistance>3</LegDistance>"
             "<LegIsSpeedOptimizable></LegIsSpeedOptimizable><LegIsTrackOptimizable/><LegType></LegType>"
             "<Lon>4</Lon><Name/><StoppageDuration>0</StoppageDuration><Time xsi:nil=\"true\"/></Waypoint>")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        auto first = parse(text, &error);
        ASSERT_TRUE(first) << error;
        const std::string once = written(*first);
        auto second = parse(once, &error);
        // This is where an unset mandatory member would show: if the writer left it out, the
        // second parse would report a missing element in the permutation.
        ASSERT_TRUE(second) << error << "\n" << once;
        EXPECT_EQ(written(*second), once);
        std::unique_ptr<xmlBBase> clone(first->deepClone(nullptr));
        EXPECT_EQ(written(*clone), once);
    }
}

// Waypoint members form a permutation, so the parser takes them in whatever order they come, while
// the writer uses one fixed order. The first waypoint starts with WaypointType and is still
// written with Lat first.
TEST(RoutingRoute, WaypointMembersArriveWhateverTheirOrder)
{
    auto r = parse(routeRoutingRouteTest(fullWaypointRoutingRouteTest + plainWaypointRoutingRouteTest));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ETD, "2026-12-14T04:00:00Z");
    EXPECT_EQ(r->RouteSpeedSetting, 12.5);
    ASSERT_EQ(r->getWaypointCount(), 2);
    const Waypoint* w = r->getWaypointAt(0);
    EXPECT_EQ(w->WaypointType, 2);
    EXPECT_EQ(w->Lat, 50.25);
    // The source has blanks around this number, and they are skipped. In Name below they are part
    // of the value.
    EXPECT_EQ(w->Lon, -4.5);
    // These hold codes of the Boolean keyword table, not truth values: true is 2, false is 1, and
    // 0 means nothing was given. Testing such a member as a condition would take false for true.
    EXPECT_EQ(w->LegIsSpeedOptimizable, 2);
    EXPECT_EQ(w->LegIsTrackOptimizable, 1);
    EXPECT_EQ(w->LegType, 2);
    EXPECT_EQ(w->Name, " Start <A> ");
    ASSERT_TRUE(w->getTime());
    // A nil Time still yields an object; nil is set to 1 and the value stays unset.
    EXPECT_EQ(w->getTime()->nil, 1);
    EXPECT_EQ(w->getTime()->value, std::nullopt);
    EXPECT_EQ(r->getWaypointAt(1)->getTime()->value, "2026-12-14T05:00:00Z");
    const std::string out = written(*r);
    EXPECT_NE(out.find("<Waypoint><Lat>50.25</Lat><LegCourse>271.5</LegCourse><LegDistance>12.0</LegDistance>"
                       "<LegIsSpeedOptimizable>true</LegIsSpeedOptimizable><LegIsTrackOptimizable>false"
                       "</LegIsTrackOptimizable><LegSpeedSetting>14.5</LegSpeedSetting><LegType>GC</LegType>"
                       "<Lon>-4.5</Lon><Name> Start &lt;A&gt; </Name><StoppageDuration>0.0</StoppageDuration>"
                       "<Time xsi:nil=\"true\"></Time><WaypointType>Opt</WaypointType></Waypoint>"),
              std::string::npos)
        << out;
    // Zero numbers stay; a zero leg speed is left out.
    EXPECT_NE(out.find("<Lat>0.0</Lat>"), std::string::npos);
    // The plain waypoint has no LegSpeedSetting and the full one has 14.5, so an element starting
    // with 0 could come only from the unset member.
    EXPECT_EQ(out.find("<LegSpeedSetting>0"), std::string::npos);
}

// An explicit nil of false means the same as no attribute, so the object keeps 0 and the writer
// drops it.
TEST(RoutingRoute, NilFalseIsNotWrittenBack)
{
    std::string wp = plainWaypointRoutingRouteTest;
    // The 6 is the length of the Time tag being replaced. The attribute uses single quotes here,
    // which the parser takes as well as double ones.
    wp.replace(wp.find("<Time>"), 6, "<Time xsi:nil='false'>");
    auto r = parse(routeRoutingRouteTest(wp));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getWaypointAt(0)->getTime()->nil, 0);
    EXPECT_NE(written(*r).find("<Time>2026-12-14T05:00:00Z</Time>"), std::string::npos);
}

TEST(RoutingRoute, MalformedRoutesAreRefused)
{
    // The end lies 3 characters plus the name length past the start of the closing tag. Removing
    // Name from the plain waypoint thus takes 14 characters: 6, 1 for the B, and 7.
    auto without = [](std::string wp, const std::string& element) {
        const std::size_t at = wp.find("<" + element + ">");
        const std::size_t end = wp.find("</" + element + ">", at) + element.size() + 3;
        return wp.erase(at, end - at);
    };
    // The 11 taken off the size is the length of the closing Waypoint tag, so Remark lands inside
    // the waypoint after a complete set of members and the closing tag is expected instead.
    // Cutting the route at 200 characters ends it inside the opening tag of LegIsSpeedOptimizable,
    // which leaves mandatory members unread. A repeated Lat is reported as a duplicate before
    // missing members are looked for.
    const std::pair<std::string, std::string> cases[] = {
        {"<route><RouteSpeedSetting>1</RouteSpeedSetting></route>", "String expected: <ETD\n"},
        {"<route><ETD/></route>", "String expected: <RouteSpeedSetting\n"},
        {"<route><ETD/><RouteSpeedSetting>fast</RouteSpeedSetting></route>",
         "String expected: </RouteSpeedSetting>\n"},
        {"<Route><ETD/></Route>", "String expected: <route\n"},
        {routeRoutingRouteTest(without(plainWaypointRoutingRouteTest, "Name")),
         "Missing mandatory element in permutation: <Name [0]"},
        {routeRoutingRouteTest(without(plainWaypointRoutingRouteTest, "Time")),
         "Missing mandatory element in permutation: <Time [0]"},
        {routeRoutingRouteTest("<Waypoint><Lat>1</Lat><Lat>2</Lat></Waypoint>"),
         "Duplicate element in permutation: <Lat"},
        {routeRoutingRouteTest(without(plainWaypointRoutingRouteTest, "StoppageDuration") + "<Remark/>"),
         "Missing mandatory element in permutation: <StoppageDuration [0]"},
        {routeRoutingRouteTest(
             plainWaypointRoutingRouteTest.substr(0, plainWaypointRoutingRouteTest.size() - 11) +
             "<Remark/></Waypoint>"),
         "String expected: </Waypoint>\n"},
        {routeRoutingRouteTest(std::string(plainWaypointRoutingRouteTest)
                                   .replace(plainWaypointRoutingRouteTest.find(">RL<"), 4, ">XX<")),
         "String expected: </LegType>\n"},
        {routeRoutingRouteTest(
             std::string(plainWaypointRoutingRouteTest)
                 .replace(plainWaypointRoutingRouteTest.find("<Time>"), 6, "<Time xsi:nil=\"maybe\">")),
         "Other character expected (170)"},
        {routeRoutingRouteTest(plainWaypointRoutingRouteTest).substr(0, 200),
         "Missing mandatory element in permutation: "},
        {"<!DOCTYPE route [<!ENTITY x \"xx\">]><route><ETD>&x;</ETD></route>",
         "Other character expected (179)"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(parse(text, &error));
        // Compares the start of the message, as long as the expectation is.
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
    }
}

TEST(RoutingKeywords, TablesCountFromOneAndZeroIsNone)
{
    // A code of 0 marks a text that the table does not contain.
    struct Case {
        Keywords table;
        const char* text;
        int code;
    };
    // The near misses matter most: RX shares its first letter with RL, and CompletedWith is the
    // common start of two statuses, yet neither may yield a code.
    const Case cases[] = {
        {Keywords::LegType, "RL", 1},
        {Keywords::LegType, "Transit", 3},
        {Keywords::LegType, "RX", 0},
        {Keywords::WaypointType, "Stop", 4},
        {Keywords::CalculationStatus, "CompletedWithError", 4},
        {Keywords::CalculationStatus, "CompletedWith", 0},
        {Keywords::OptimizerAccuracy, "Low", 3},
        {Keywords::OptimizerGeographicSpread, "Narrow", 3},
        {Keywords::OptimizerPriority, "LowestTotalCost", 4},
        {Keywords::RequestType, "EvaluateRouteWithDynamics", 2},
        {Keywords::RequestType, "OptimizeRoute", 3},
        {Keywords::Boolean, "true", 2},
        {Keywords::Boolean, "", 0},
    };
    for (const Case& c : cases) {
        xmlBStringContext context;
        context.reset();
        // The added bracket stands for the start of the closing tag, which follows a keyword in a
        // real document.
        context.appendText((std::string(c.text) + "<").c_str());
        EXPECT_EQ(readKeyword(c.table, context), c.code) << c.text;
        // The way back from code to name applies just to known words; for RX the code is 0, whose
        // name is empty and not RX.
        if (c.code) {
            EXPECT_STREQ(keywordName(c.table, c.code), c.text);
        }
    }
    EXPECT_STREQ(keywordName(Keywords::WaypointType, 0), "");
    // Stop is the last waypoint type at 4, so 5 is one past the end and gives an empty name, just
    // as 0 does.
    EXPECT_STREQ(keywordName(Keywords::WaypointType, 5), "");
}

// Checks the reader behind the response booleans and the nil attribute, which accepts many
// spellings but not each mix of cases.
TEST(RoutingKeywords, GeneralBooleanSpellings)
{
    struct Case {
        const char* text;
        int value;
        const char* error; // empty: none
    };
    // A failed read can still return 1. For "tru" the t has already decided the value when the
    // rest of the word fails to match, so a caller has to look at the error state and not at the
    // value alone.
    const Case cases[] = {
        {"1", 1, ""},
        {"true", 1, ""},
        {"TRUE", 1, ""},
        {"True", 1, ""},
        {"y", 1, ""},
        {"yes", 1, ""},
        {"Y", 1, ""},
        {"YES", 1, ""},
        {"on", 1, ""},
        {"ON", 1, ""},
        {"On", 1, ""},
        {"0", 0, ""},
        {"false", 0, ""},
        {"FALSE", 0, ""},
        {"False", 0, ""},
        {"n", 0, ""},
        {"no", 0, ""},
        {"N", 0, ""},
        {"NO", 0, ""},
        {"off", 0, ""},
        {"OFF", 0, ""},
        {"Off", 0, ""},
        {"maybe", 0, "Other character expected (170)"},
        {"2", 0, "Other character expected (170)"},
        {"tru", 1, "String expected: rue\n"},
        {"Tx", 0, "Other character expected (155)"},
        {"Fx", 0, "Other character expected (167)"},
        {"ox", 0, "Other character expected (146)"},
        {"Ox", 0, "Other character expected (161)"},
        {"ofx", 0, "Char expected: f\n"},
        {"FALS", 0, "String expected: LSE\n"},
    };
    for (const Case& k : cases) {
        xmlBStringContext c;
        c.reset();
        c.appendText((std::string(k.text) + "<").c_str());
        EXPECT_EQ(readBoolean(c), k.value) << k.text;
        // For an accepted spelling the expected text is empty and this comparison holds whatever
        // the message is. The hasError check after it is what shows that no error was raised.
        EXPECT_EQ(c.errorText().substr(0, std::strlen(k.error)), k.error) << k.text;
        EXPECT_EQ(c.hasError(), *k.error != 0) << k.text;
    }
}

} // namespace
