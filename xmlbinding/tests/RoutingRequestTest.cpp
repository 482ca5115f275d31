// The weather-routing request document: every child round-trips, the prolog is kept, and malformed
// requests are refused.
#include "XmlTestSupport.h"
#include "xmlbinding/SWRoutingAcceptor.h"

namespace {

using namespace SWRouting;

// Needs no separate tag check, unlike the helpers for single elements: parseRequest deals with the
// prolog and the root tag itself, and a wrong root is reported as a missing Request.
std::unique_ptr<Request> request(const std::string& text, std::string* error = nullptr)
{
    return parseDocument(
        text, [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseRequest(c); }, error);
}

// The smallest route used here, with one waypoint whose time is nil. Cases other than the full
// request use it without declaring the xsi prefix, and they are still expected to parse.
const std::string route =
    "<route><ETD>2026-12-14T04:00:00Z</ETD><RouteSpeedSetting>12</RouteSpeedSetting>"
    "<Waypoints><Waypoint><Lat>50</Lat><LegCourse>0</LegCourse><LegDistance>0</LegDistance>"
    "<LegIsSpeedOptimizable>false</LegIsSpeedOptimizable><LegIsTrackOptimizable>false"
    "</LegIsTrackOptimizable><LegType>RL</LegType><Lon>-4</Lon><Name>A</Name>"
    "<StoppageDuration>0</StoppageDuration><Time xsi:nil=\"true\"/><WaypointType>User"
    "</WaypointType></Waypoint></Waypoints></route>";

// Includes CRLF line ends and a comment, so the comparison below shows that the text before the
// root is kept character for character.
const std::string prolog = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- sent by the bridge -->\r\n";

// Built from the two strings above, which must stay defined before it: objects at namespace scope
// in one source file are initialized in order of definition.
const std::string fullRequest =
    prolog +
    "<Request xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><requestID>42</requestID>"
    "<requestType>OptimizeRouteWithDynamics</requestType>" +
    route +
    "<basicLoadingCondition><Displacement>40594</Displacement><Lcg>-6.5</Lcg><MeanDraught>9.5</MeanDraught>"
    "<TPI>58.5</TPI><Trim>0</Trim></basicLoadingCondition><extendedLoadingCondition><GM>1.5</GM>"
    "</extendedLoadingCondition><evalPoints><VesselPosition><X>12.5</X><Y>0</Y><Z>-3</Z></VesselPosition>"
    "<VesselPosition><X>1</X><Y>2</Y><Z>3</Z></VesselPosition></evalPoints><broachCrit><WaveHeight>6.5"
    "</WaveHeight><WaveLength>0</WaveLength></broachCrit><syncRollCrit/><optSettings><MaxSpeed>19</MaxSpeed>"
    "</optSettings></Request>";

TEST(RoutingRequest, RequestsRoundTripWithTheirProlog)
{
    const std::pair<const char*, std::string> cases[] = {
        {"every child", fullRequest},
        {"route only", "<Request><requestID/><requestType/>" + route + "</Request>"},
        {"empty evaluation points",
         "<Request><requestID>7</requestID><requestType>EvaluateRoute</requestType>" + route +
             "<evalPoints/></Request>"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        auto r = request(text, &error);
        ASSERT_TRUE(r) << error;
        // Later forms are compared with this one and not with the input, because writing changes
        // spelling, for example 12.5 stays but -3 becomes -3.0.
        const std::string once = written(*r);
        auto again = request(once, &error);
        ASSERT_TRUE(again) << error << "\n" << once;
        EXPECT_EQ(written(*again), once);
        std::unique_ptr<xmlBBase> clone(r->deepClone(nullptr));
        // The written form includes the prolog, so this also checks that the clone carries it.
        EXPECT_EQ(written(*clone), once);
    }
    auto r = request(fullRequest);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->xmlHeader, prolog);
    EXPECT_EQ(r->requestID, "42");
    // The type is held as a number; the text OptimizeRouteWithDynamics maps to 4.
    EXPECT_EQ(r->requestType, 4);
    EXPECT_EQ(r->getRoute()->getWaypointCount(), 1);
    EXPECT_EQ(r->getBasicLoadingCondition()->Displacement, 40594);
    ASSERT_EQ(r->getEvalPointCount(), 2);
    EXPECT_EQ(r->getEvalPointAt(0)->Z, -3);
    EXPECT_EQ(r->getBroachCrit()->WaveHeight, 6.5);
    // A self-closed criteria element still creates an object, with its numbers at 0, so the getter
    // can be dereferenced here.
    EXPECT_EQ(r->getSyncRollCrit()->WaveLength, 0);
    EXPECT_EQ(r->getOptSettings()->MaxSpeed, 19);
    const std::string out = written(*r);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the output begins with the prolog followed directly by the root.
    EXPECT_EQ(out.rfind(prolog + "<Request", 0), 0u);
    EXPECT_NE(out.find("<evalPoints><VesselPosition><X>12.5</X><Y>0.0</Y><Z>-3.0</Z></VesselPosition>"),
              std::string::npos);
    // The wave length of 0 is dropped from the first criteria, while the second, with nothing to
    // write, still appears as an empty pair of tags.
    EXPECT_NE(out.find("<broachCrit><WaveHeight>6.5</WaveHeight></broachCrit><syncRollCrit></syncRollCrit>"),
              std::string::npos);
}

TEST(RoutingRequest, CriteriaWithoutTagsUseTheirOwnName)
{
    DynStabCriteria d;
    d.WaveHeight = 6.5;
    EXPECT_EQ(written(d), "<DynStabCriteria><WaveHeight>6.5</WaveHeight></DynStabCriteria>");
    xmlBStringBuffer b;
    // Giving an opening tag without a closing one does not use half of the pair: both fall back to
    // the type's own name, so the tags match.
    d.write(b, "<broachCrit", nullptr, 0);
    EXPECT_STREQ(b.data(), "<DynStabCriteria><WaveHeight>6.5</WaveHeight></DynStabCriteria>");
}

TEST(RoutingRequest, MalformedRequestsAreRefused)
{
    // The ID, the type and the route are mandatory and ordered, though the type may be empty. An
    // unknown type is reported at its closing tag. A position needs X, Y and Z in that order, so
    // starting with Y is reported as a missing X. In the criteria both children are optional, so
    // Foo leads straight to the expected closing tag. A loading condition after optSettings comes
    // too late and is met where the root should close.
    const std::pair<std::string, std::string> cases[] = {
        {"<Request><requestID>1</requestID><requestType/></Request>", "String expected: <route\n"},
        {"<Request><requestType>EvaluateRoute</requestType>" + route + "</Request>",
         "String expected: <requestID\n"},
        {"<Request><requestID>1</requestID>" + route + "</Request>", "String expected: <requestType\n"},
        {"<Request><requestID>1</requestID><requestType/>" + route +
             "<evalPoints><VesselPosition><X>1</X><Y>2</Y></VesselPosition></evalPoints></Request>",
         "String expected: <Z\n"},
        {"<Request><requestID>1</requestID><requestType/>" + route +
             "<evalPoints><VesselPosition><Y>1</Y><X>2</X><Z>3</Z></VesselPosition></evalPoints>"
             "</Request>",
         "String expected: <X\n"},
        {"<Request><requestID>1</requestID><requestType/>" + route +
             "<broachCrit><WaveHeight>1</WaveHeight></syncRollCrit></Request>",
         "String expected: </broachCrit>\n"},
        {"<Request><requestID>1</requestID><requestType/>" + route +
             "<broachCrit><Foo/></broachCrit></Request>",
         "String expected: </broachCrit>\n"},
        {"<Request><requestID/><requestType>EvaluateEverything</requestType>" + route + "</Request>",
         "String expected: </requestType>\n"},
        {"<Request><requestID>1</requestID><requestType/>" + route +
             "<optSettings/><basicLoadingCondition/></Request>",
         "String expected: </Request>\n"},
        {"<Ticket/>", "String expected: <Request\n"},
        {prolog + "<Request><requestID>1</requestID><requestType/>" + route, "Unexpected end of file"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(request(text, &error));
        // The expected text is a prefix of the message; the full message is printed when they
        // differ.
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
    }
}

} // namespace
