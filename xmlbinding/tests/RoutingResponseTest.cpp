// The routing response document: every element, optional value and keyword round-trips
// parse -> write -> parse to the same text and clones to it; malformed responses are refused with their
// message and no tree.
#include "XmlTestSupport.h"
#include "xmlbinding/SWRoutingAcceptor.h"

#include <functional>

namespace {

using namespace SWRouting;

// Feeds the text to the Response parser through parseDocument and hands back the tree, owned by
// the caller. A refused text gives a null pointer, and its message lands in error when the caller
// passes one; tests that expect success may leave it out.
std::unique_ptr<Response> response(const std::string& text, std::string* error = nullptr)
{
    return parseDocument(
        text, [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseResponse(c); }, error);
}

// Builds the one-child shape shared by the numeric and the boolean metrics, so "LossOfStabIndex"
// and "SyncRolling" can both come from here. The value is pasted in unescaped, so a caller has to
// pass text that is already valid XML.
std::string metric(const std::string& tag, const std::string& value)
{
    return "<" + tag + "><Value>" + value + "</Value></" + tag + ">";
}

// Mixes the forms a dynamics block can take: lists of one and of several items, an empty
// ArrayOfBoolean, an empty LngTankSloshing, an empty Coordinate, an exponent in -1.5e2, and the
// boolean spellings yes, 0, ON and false. ValuesArriveAndAreWrittenInTheirForms checks many of
// these by value and index, so a change here has to be matched there. The children stand in the
// sequence the parser demands.
const std::string legDynamics =
    "<LegDynamics>"
    "<Accelerations><Acceleration><Longitudinal><Advice><ArrayOfDouble><double>1</double><double>2.5</double>"
    "<double>-3</double></ArrayOfDouble><ArrayOfDouble><double>4</double></ArrayOfDouble></Advice><Value>0.5"
    "</Value></Longitudinal><Position>10</Position>" +
    metric("Transverse", "0") + metric("Vertical", "1.5") +
    "</Acceleration><Acceleration><Position>0</Position></Acceleration></Accelerations>"
    "<AdviceCourses><double>-1.5e2</double><double>90</double></AdviceCourses>"
    "<AdviceSpeeds><double>12</double></AdviceSpeeds>"
    "<DynamicStabilities>" +
    metric("LossOfStabIndex", "0.25") + metric("ParamRollIndex", "0.75") +
    "<SurfAndBroach><Advice><ArrayOfBoolean><boolean>yes</boolean><boolean>0</boolean></ArrayOfBoolean>"
    "<ArrayOfBoolean/></Advice><Value>ON</Value></SurfAndBroach>" +
    metric("SyncRolling", "false") +
    "</DynamicStabilities>"
    "<EffectiveHeelAngles><EffectiveHeelAngle>" +
    metric("Amplitude", "3") +
    "<Position>20</Position></EffectiveHeelAngle></EffectiveHeelAngles>"
    "<GirderVerticalBendingMoments><MaxMoment>" +
    metric("Amplitude", "9") +
    "<Coordinate>100</Coordinate></MaxMoment><Moments><BendingMoment><Coordinate>50</Coordinate>"
    "</BendingMoment><BendingMoment>" +
    metric("Amplitude", "2") +
    "<Coordinate/></BendingMoment></Moments></GirderVerticalBendingMoments>"
    "<LngTankSloshings><LngTankSloshing>" +
    metric("LongitudinalIndex", "0.1") + "<TankId>T&amp;1</TankId>" + metric("TransverseIndex", "0.2") +
    "</LngTankSloshing><LngTankSloshing/></LngTankSloshings>"
    "<RelativeMotions>" +
    metric("BottomSlamming", "1") + metric("GreenWater", "2") + metric("PropEmergence", "3") +
    "</RelativeMotions><RigidBodyMotions>" + metric("Heave", "1") + metric("Pitch", "2") +
    metric("Roll", "3") + metric("Surge", "4") + metric("Sway", "5") + metric("Yaw", "6") +
    "</RigidBodyMotions></LegDynamics>";

// In reverse order; the members come back in their own order.
const std::string legPerformance =
    "<LegPerformance><Speed>13.5</Speed><PropellerRPM>88</PropellerRPM><NBogRate>0.5</NBogRate><GasRate>3"
    "</GasRate><FORate>25</FORate><EnergyConsumption>1200</EnergyConsumption><DORate>0.25</DORate>"
    "</LegPerformance>";

// Precipitation is given as an empty element while its neighbours carry numbers. That lets one
// block show both states of the has flags: 0 for Precipitation and 1 for AirPressure.
const std::string legWeather =
    "<LegWeather><AirPressure>1013</AirPressure><OceanCurrentDir>45</OceanCurrentDir><OceanCurrentSpeed>0.5"
    "</OceanCurrentSpeed><Precipitation/><SeaSurfaceTemperature>14</SeaSurfaceTemperature><SwellDir>270"
    "</SwellDir><SwellHeight>2.5</SwellHeight><SwellMeanPeriod>9</SwellMeanPeriod><TotalSignWaveHeight>3.25"
    "</TotalSignWaveHeight><WindDir>250</WindDir><WindSpeed>18</WindSpeed><WindWaveDir>245</WindWaveDir>"
    "<WindWaveHeight>1.5</WindWaveHeight><WindWaveMeanPeriod>5</WindWaveMeanPeriod></LegWeather>";

// Every child a performance waypoint may have, not in the written order.
const std::string fullWaypoint =
    "<PerformanceWaypoint><WaypointType>Opt</WaypointType><Lon>-4.5</Lon><Lat>50.25</Lat>" + legWeather +
    legPerformance + legDynamics +
    "<LegCourse>271.5</LegCourse><LegDistance>12.5</LegDistance><LegDuration>PT1H15M</LegDuration>"
    "<LegDurationHours>1.25</LegDurationHours><LegIsSpeedOptimizable>true</LegIsSpeedOptimizable>"
    "<LegIsTrackOptimizable>n</LegIsTrackOptimizable><LegSpeedSetting>14.5</LegSpeedSetting>"
    "<LegPowerSetting>8000</LegPowerSetting><LegRpmSetting>90</LegRpmSetting><LegType>GC</LegType>"
    "<Name> Start &lt;A&gt; </Name><StoppageDuration>0</StoppageDuration><StoppageDurationHours>2.5"
    "</StoppageDurationHours><Time>2026-12-14T05:00:00Z</Time></PerformanceWaypoint>";

// Supplies a waypoint without the optional blocks, with zeros for its numbers and an empty Time,
// so a round trip shows that zero and empty members survive. Callers that want to put something in
// front of the members use substr(21), because the opening PerformanceWaypoint tag is 21
// characters long: 19 for the name and 2 for the brackets. Adding an attribute or whitespace at
// the start would break those callers.
std::string plainWaypoint(const std::string& legType, const std::string& waypointType)
{
    return "<PerformanceWaypoint><WaypointType>" + waypointType +
           "</WaypointType><Time/><Lon>0</Lon><LegType>" + legType +
           "</LegType><LegSpeedSetting>0</LegSpeedSetting><LegIsTrackOptimizable>1</LegIsTrackOptimizable>"
           "<LegIsSpeedOptimizable>FALSE</LegIsSpeedOptimizable><LegDurationHours>0</LegDurationHours>"
           "<LegDistance>0</LegDistance><LegCourse>0</LegCourse><Lat>0</Lat></PerformanceWaypoint>";
}

// TotalFuelConsumptionFO is 0 on purpose of the presence check: a later test expects its has flag
// to be 1 although the value is zero.
const std::string totals =
    "<TotalDistance>1234.5</TotalDistance><TotalFuelConsumptionFO>0</TotalFuelConsumptionFO>"
    "<TotalFuelConsumptionDO>2</TotalFuelConsumptionDO><TotalFuelConsumptionGas>3</TotalFuelConsumptionGas>"
    "<AverageResistance>4</AverageResistance><AverageShaftPower>5</AverageShaftPower><AverageSpeed>13.25"
    "</AverageSpeed><TotalEquivalentEnergyConsumption>7</TotalEquivalentEnergyConsumption>";

// Puts a prolog, a line break and a root attribute in front of the identification, which the
// parser has to pass over and the writer does not give back. The request type and status go in
// unchecked, so the refusal cases can hand in words that are not keywords. The rest follows
// ticketID, which is where errorMessage and evaluatedRoute belong.
std::string document(const std::string& requestType, const std::string& status, const std::string& rest)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Response xmlns:xsi=\"x\"><responseID>R-9"
           "</responseID><requestID>42</requestID><requestType>" +
           requestType + "</requestType><status>" + status + "</status><ticketID>T-1</ticketID>" + rest +
           "</Response>";
}

// The order of the four waypoints matters, since the value test reads them by index: 0 is the full
// one, 1 is RL and User, 2 is Transit and Perf, 3 is GC and Stop. This string is joined from the
// constants above when the program starts, and constants in one source file are initialised in the
// order they are defined, so it has to stay below them.
const std::string fullResponse =
    document("OptimizeRouteWithDynamics", "CompletedWithSuccess",
             "<evaluatedRoute xmlns:x=\"skipped\"><RouteId>  A&amp;B </RouteId><Waypoints>" + fullWaypoint +
                 plainWaypoint("RL", "User") + plainWaypoint("Transit", "Perf") +
                 plainWaypoint("GC", "Stop") + "</Waypoints>" + totals + "</evaluatedRoute>");

// The first output is not compared with the source text, because writing normalises order, numbers
// and booleans. It is compared with the output of a second parse instead: once a tree has been
// written, parsing and writing it again must change nothing.
TEST(RoutingResponse, ResponsesRoundTripToTheSameTree)
{
    // In the last case substr(21) drops the opening tag of the plain waypoint, so an empty
    // LegDynamics can stand first among members that still satisfy the mandatory checks and still
    // bring the closing tag.
    const std::pair<const char*, std::string> cases[] = {
        {"every element", fullResponse},
        {"identification only, empty values",
         "<Response><responseID/><requestID/><requestType/><status/><ticketID/></Response>"},
        {"evaluated route with a failure", document("EvaluateRoute", "CompletedWithError",
                                                    "<errorMessage>no &quot;route&quot;</errorMessage>")},
        {"empty error message and route",
         document("EvaluateRouteWithDynamics", "Running", "<errorMessage/><evaluatedRoute/>")},
        {"empty waypoints", document("OptimizeRoute", "Idle",
                                     "<evaluatedRoute><Waypoints></Waypoints><AverageSpeed>0</AverageSpeed>"
                                     "</evaluatedRoute>")},
        {"bare leg dynamics",
         document("EvaluateRouteWithDynamics", "Running",
                  "<evaluatedRoute><Waypoints><PerformanceWaypoint><LegDynamics/>" +
                      plainWaypoint("RL", "User").substr(21) + "</Waypoints></evaluatedRoute>")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        auto first = response(text, &error);
        ASSERT_TRUE(first) << error;
        const std::string once = written(*first);
        // Parsing the output proves that it is accepted as a document of its own; a mandatory
        // element lost in writing would be refused here, and the trace then shows the written
        // text.
        auto second = response(once, &error);
        ASSERT_TRUE(second) << error << "\n" << once;
        EXPECT_EQ(written(*second), once);
        // The clone comes back as a raw pointer that the caller must delete, hence the unique_ptr
        // around it.
        std::unique_ptr<xmlBBase> clone(first->deepClone(nullptr));
        ASSERT_TRUE(clone);
        // 7832 is the code of Response, the same one the factory test reaches at place 31 of its
        // list, 7801 + 31.
        EXPECT_EQ(clone->typeId(), 7832);
        EXPECT_EQ(written(*clone), once);
    }
}

// Reads the members of the full response one by one, then looks for fragments of the written text,
// so an error that parser and writer share cannot hide behind a matching round trip.
TEST(RoutingResponse, ValuesArriveAndAreWrittenInTheirForms)
{
    std::string error;
    auto r = response(fullResponse, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->responseID, "R-9");
    EXPECT_EQ(r->requestID, "42");
    EXPECT_EQ(r->ticketID, "T-1");
    // Keywords are stored as codes counted from one. OptimizeRouteWithDynamics is the fourth
    // request type, and CompletedWithSuccess is the third status, just before CompletedWithError
    // at 4.
    EXPECT_EQ(r->requestType, 4);
    EXPECT_EQ(r->status, 3);
    EXPECT_EQ(r->errorMessage, std::nullopt);
    const EvaluatedRoute* route = r->getEvaluatedRoute();
    ASSERT_TRUE(route);
    // Leading and trailing blanks belong to the value, and the entity is resolved: "  A&amp;B "
    // arrives as two blanks, A&B and one blank.
    EXPECT_EQ(route->RouteId, "  A&B ");
    EXPECT_EQ(route->TotalDistance, 1234.5);
    // The source gives 0 here, so the flag records that a number was present, not that it differs
    // from zero.
    EXPECT_EQ(route->hasTotalFuelConsumptionFO, 1);
    EXPECT_EQ(route->AverageSpeed, 13.25);
    ASSERT_EQ(route->getWaypointCount(), 4);
    const PerformanceWaypoint* w = route->getWaypointAt(0);
    EXPECT_EQ(w->Lat, 50.25);
    EXPECT_EQ(w->Lon, -4.5);
    // Response waypoints hold booleans as 1 and 0, here from "true" and "n". The Waypoint class of
    // a route holds keyword codes instead, where true is 2 and false is 1, so the two must not be
    // compared directly.
    EXPECT_EQ(w->LegIsSpeedOptimizable, 1);
    EXPECT_EQ(w->LegIsTrackOptimizable, 0);
    EXPECT_EQ(w->LegType, 2);
    EXPECT_EQ(w->WaypointType, 2);
    EXPECT_EQ(w->Name, " Start <A> ");
    // The duration in the source is 0, which still counts as given.
    EXPECT_EQ(w->hasStoppageDuration, 1);
    EXPECT_EQ(w->StoppageDurationHours, 2.5);
    EXPECT_EQ(w->getLegPerformance()->GasRate, 3);
    EXPECT_EQ(w->getLegWeather()->hasPrecipitation, 0);
    EXPECT_EQ(w->getLegWeather()->hasAirPressure, 1);
    // An empty Time element leaves the optional unset, yet the writer still produces the element,
    // as the Time fragment further down shows.
    EXPECT_EQ(route->getWaypointAt(1)->Time, std::nullopt);
    EXPECT_EQ(route->getWaypointAt(2)->LegType, 3);
    EXPECT_EQ(route->getWaypointAt(2)->WaypointType, 3);
    EXPECT_EQ(route->getWaypointAt(3)->WaypointType, 4);

    // The getters below are chained without further checks, so a missing dynamics block has to end
    // the test here.
    const Dynamics* d = w->getLegDynamics();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->getAccelerationCount(), 2);
    const DoubleMetric* longitudinal = d->getAccelerationAt(0)->getLongitudinal();
    ASSERT_EQ(longitudinal->getAdviceCount(), 2);
    EXPECT_EQ(longitudinal->getAdviceAt(0)->getDoubleCount(), 3);
    // Index 2 is the third number of the first inner list, 1, 2.5, -3; the second inner list holds
    // the lone 4. Together these checks show that the nested lists keep their borders.
    EXPECT_EQ(longitudinal->getAdviceAt(0)->getDoubleAt(2)->value, -3);
    EXPECT_EQ(longitudinal->getAdviceAt(1)->getDoubleCount(), 1);
    // The source text is -1.5e2, so the exponent form is read; it is written back as -150.0.
    EXPECT_EQ(d->getAdviceCourseAt(0)->value, -150);
    EXPECT_EQ(d->getAdviceSpeedCount(), 1);
    // The source spells this value ON, and the first entry of the advice list yes. Both become 1.
    EXPECT_EQ(d->getDynamicStabilities()->getSurfAndBroach()->Value, 1);
    EXPECT_EQ(d->getDynamicStabilities()->getSurfAndBroach()->getAdviceAt(0)->getBooleanAt(0)->value, 1);
    // The empty ArrayOfBoolean is kept as a list item with no entries, so the advice still has a
    // second item to ask.
    EXPECT_EQ(d->getDynamicStabilities()->getSurfAndBroach()->getAdviceAt(1)->getBooleanCount(), 0);
    EXPECT_EQ(d->getGirderVerticalBendingMoments()->getMaxMoment()->Coordinate, 100);
    EXPECT_EQ(d->getGirderVerticalBendingMoments()->getMomentCount(), 2);
    EXPECT_EQ(d->getLngTankSloshingAt(0)->TankId, "T&1");
    EXPECT_EQ(d->getRigidBodyMotions()->getYaw()->Value, 6);
    EXPECT_EQ(d->getRelativeMotions()->getGreenWater()->Value, 2);

    const std::string out = written(*r);
    // No prolog and no attribute is written for a response.
    EXPECT_EQ(out.rfind("<Response><responseID>R-9</responseID>", 0), 0u) << out;
    // Each fragment pins a rule of the written form. Lat comes first although the source put
    // WaypointType first, booleans become TRUE or FALSE, and whole numbers gain a decimal, so 1200
    // turns into 1200.0. An empty Precipitation or Coordinate is written as 0.0, a BendingMoment
    // without Amplitude gets none, and an empty LngTankSloshing becomes an opening and a closing
    // tag.
    for (const char* part :
         {"<evaluatedRoute><RouteId>  A&amp;B </RouteId><Waypoints><PerformanceWaypoint><Lat>50.25</Lat>",
          "<LegIsSpeedOptimizable>TRUE</LegIsSpeedOptimizable><LegIsTrackOptimizable>FALSE",
          "<AdviceCourses><double>-150.0</double><double>90.0</double></AdviceCourses>",
          "<LossOfStabIndex><Value>0.25</Value></LossOfStabIndex>",
          "<Advice><ArrayOfBoolean><boolean>TRUE</boolean><boolean>FALSE</boolean></ArrayOfBoolean>"
          "<ArrayOfBoolean></ArrayOfBoolean></Advice><Value>TRUE</Value></SurfAndBroach>",
          "<MaxMoment><Amplitude><Value>9.0</Value></Amplitude><Coordinate>100.0</Coordinate></MaxMoment>",
          "<Moments><BendingMoment><Coordinate>50.0</Coordinate></BendingMoment>",
          "<Coordinate>0.0</Coordinate></BendingMoment></Moments>", "<TankId>T&amp;1</TankId>",
          "<LngTankSloshing></LngTankSloshing></LngTankSloshings>",
          "<LegPerformance><DORate>0.25</DORate><EnergyConsumption>1200.0</EnergyConsumption>",
          "<Precipitation>0.0</Precipitation>", "<StoppageDuration>0.0</StoppageDuration>",
          "<Time></Time><WaypointType>User</WaypointType>", "<TotalFuelConsumptionFO>0.0</"}) {
        EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
    }
}

// Separates an optional member that was never filled from one that holds zero: the elements below
// are present in the source but empty, and they leave no trace in the output.
TEST(RoutingResponse, MissingOptionalValuesAreNotWritten)
{
    std::string error;
    auto r = response(document("EvaluateRoute", "Idle",
                               "<errorMessage/><evaluatedRoute><Waypoints/>"
                               "<TotalDistance/></evaluatedRoute>"),
                      &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->errorMessage, std::nullopt);
    const EvaluatedRoute* route = r->getEvaluatedRoute();
    // An empty TotalDistance does not set the flag, unlike a written 0.
    EXPECT_EQ(route->hasTotalDistance, 0);
    EXPECT_EQ(route->getWaypointCount(), 0);
    // The list is empty, so index 0 is already out of range, and the getter answers null.
    EXPECT_EQ(route->getWaypointAt(0), nullptr);
    const std::string out = written(*r);
    // The fragment runs from ticketID to the end of the document, so an errorMessage, Waypoints or
    // TotalDistance written in between would break the match. The evaluatedRoute tags themselves
    // stay, because the route object exists.
    EXPECT_NE(out.find("<ticketID>T-1</ticketID><evaluatedRoute></evaluatedRoute></Response>"),
              std::string::npos)
        << out;
}

// DoubleMetric is used under many element names, so its write method takes the tags from the
// parent and falls back to the class name when written alone.
TEST(RoutingResponse, ParentNamedElementsTakeTheirDefaultNameAlone)
{
    DoubleMetric m;
    m.Value = 3;
    EXPECT_EQ(written(m), "<DoubleMetric><Value>3.0</Value></DoubleMetric>");
    xmlBStringBuffer b;
    // The opening tag is passed without its closing bracket, which write adds itself; the closing
    // tag is passed complete.
    m.write(b, "<LossOfStabIndex", "</LossOfStabIndex>", 0);
    EXPECT_STREQ(b.data(), "<LossOfStabIndex><Value>3.0</Value></LossOfStabIndex>");
    BoolMetric yes;
    yes.Value = 1;
    EXPECT_EQ(written(yes), "<BoolMetric><Value>TRUE</Value></BoolMetric>");
    // A fresh BendingMoment has no Amplitude, which is left out, while Coordinate is written even
    // at its default of zero.
    EXPECT_EQ(written(BendingMoment()), "<BendingMoment><Coordinate>0.0</Coordinate></BendingMoment>");
    // Own-named classes ignore the tags they are given.
    Acceleration a;
    xmlBStringBuffer own;
    a.write(own, "<Other", "</Other>", 0);
    EXPECT_STREQ(own.data(), "<Acceleration><Position>0.0</Position></Acceleration>");
}

// Compares the parent links of a cloned tree with those of a parsed one. Code that climbs from a
// child to its parent can rely on the link for list items of a clone, but not for single children.
TEST(RoutingResponse, DeepCloneKeepsListOrderAndLinksOnlyListItems)
{
    auto r = response(fullResponse);
    ASSERT_TRUE(r);
    std::unique_ptr<xmlBBase> copy(r->getEvaluatedRoute()->deepClone(nullptr));
    // deepClone returns the base type, so the cast is needed to reach the route's own getters.
    auto* route = static_cast<EvaluatedRoute*>(copy.get());
    ASSERT_EQ(route->getWaypointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(route->getWaypointAt(i)->parent(), route);
        // Comparing the text of each waypoint at the same index shows that the clone keeps both
        // order and content.
        EXPECT_EQ(written(*route->getWaypointAt(i)), written(*r->getEvaluatedRoute()->getWaypointAt(i)));
    }
    // Single children are handed to the setters, which do not link them.
    EXPECT_EQ(route->getWaypointAt(0)->getLegDynamics()->parent(), nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    std::unique_ptr<xmlBBase> whole(r->deepClone(nullptr));
    EXPECT_EQ(static_cast<Response*>(whole.get())->getEvaluatedRoute()->parent(), nullptr);
    // The parsed tree links its single children.
    EXPECT_EQ(r->getEvaluatedRoute()->parent(), r.get());
}

// Here the caller does not name the class it expects. The type code of the returned base object
// tells which root was recognised.
TEST(RoutingResponse, AnyRootParserKnowsTheResponse)
{
    std::string error;
    auto root = parseDocument(
        fullResponse, [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseAnyRoot(c); }, &error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->typeId(), 7832);
}

// Each case has to give no tree and a message that starts with the expected text. The helpers
// build an otherwise acceptable document around the faulty part, so that the message comes from
// that part.
TEST(RoutingResponse, MalformedResponsesAreRefused)
{
    auto inRoute = [](const std::string& inside) {
        return document("EvaluateRoute", "Idle", "<evaluatedRoute>" + inside + "</evaluatedRoute>");
    };
    // The waypoint holds nothing but the given children. A case must therefore fail while these
    // are read, or it ends in the check for missing members, as the one with Lon alone does when
    // it reports Lat.
    auto waypoint = [&](const std::string& children) {
        return inRoute("<Waypoints><PerformanceWaypoint>" + children + "</PerformanceWaypoint></Waypoints>");
    };
    // The members of a plain waypoint follow the dynamics block, so nothing mandatory is missing
    // and the block is the sole reason for a refusal.
    auto dynamics = [&](const std::string& inside) {
        return waypoint("<LegDynamics>" + inside + "</LegDynamics>" + plainWaypoint("RL", "User").substr(21));
    };
    // Works on a copy and removes the element with both tags. For "Speed" in the performance block
    // that is 19 characters: 7 for the opening tag, 4 for 13.5 and 8 for the closing tag, where
    // the 3 added to the name length stands for the characters around it. The tag has to be
    // present, because erase throws when find returns npos.
    auto without = [](std::string text, const std::string& tag) {
        const std::size_t at = text.find("<" + tag + ">");
        return text.erase(at, text.find("</" + tag + ">", at) + tag.size() + 3 - at);
    };
    // Two members are missing, but the message names just GasRate, which comes before Speed in the
    // member order.
    const std::string noGasNoSpeed = without(without(legPerformance, "GasRate"), "Speed");
    // Expected texts that end in a line break pin the whole first line of the message, while the
    // others stop earlier; the halved document, for instance, does not say which closing tag is
    // missing. "Yes" is refused although "yes" and "YES" are accepted: the reader takes the Y and
    // then misses the closing tag. Entities declared in a DOCTYPE are not expanded, and numeric
    // references such as the one for 65 are refused too.
    const std::pair<std::string, std::string> cases[] = {
        // wrong root
        {"<Request><requestID/></Request>", "String expected: <Response\n"},
        // missing or misplaced identification
        {"<Response><requestID/><requestType/><status/><ticketID/></Response>",
         "String expected: <responseID\n"},
        {"<Response><responseID/><requestID/><requestType/><ticketID/></Response>",
         "String expected: <status\n"},
        // unknown element
        {document("EvaluateRoute", "Idle", "<warning/>"), "String expected: </Response>\n"},
        {inRoute("<Waypoints><Waypoint/></Waypoints>"), "String expected: </Waypoints>\n"},
        {dynamics("<Pitch/>"), "String expected: </LegDynamics>\n"},
        // keywords that are none of the table's
        {document("EvaluateRoute", "Done", ""), "String expected: </status>\n"},
        {document("Evaluate", "Idle", ""), "String expected: </requestType>\n"},
        {waypoint("<LegType>rl</LegType>"), "String expected: </LegType>\n"},
        {dynamics("<DynamicStabilities><SyncRolling><Value>Yes</Value></SyncRolling></DynamicStabilities>"),
         "String expected: </Value>\n"},
        {dynamics("<DynamicStabilities><SyncRolling><Value>Maybe</Value></SyncRolling></DynamicStabilities>"),
         "Other character expected (170)"},
        // bad numbers
        {inRoute("<TotalDistance>far</TotalDistance>"), "String expected: </TotalDistance>\n"},
        {dynamics("<AdviceSpeeds><double>1,5</double></AdviceSpeeds>"), "String expected: </double>\n"},
        {waypoint("<Lat>1e999</Lat>"), "String expected: </Lat>\n"},
        // permutations
        {waypoint("<Lat>1</Lat><Lat>2</Lat>"), "Duplicate element in permutation: <Lat"},
        {waypoint(legWeather + legWeather), "Duplicate element in permutation: <LegWeather"},
        {waypoint("<Lon>1</Lon>"), "Missing mandatory element in permutation: <Lat [0]"},
        {waypoint(noGasNoSpeed), "Missing mandatory element in permutation: <GasRate [0]"},
        {waypoint("<LegWeather><WindDir>1</WindDir><WindDir>2</WindDir></LegWeather>"),
         "Duplicate element in permutation: <WindDir"},
        // required children of the dynamics elements, and their order
        {dynamics("<Accelerations><Acceleration/></Accelerations>"), "Char expected: >\n"},
        {dynamics("<Accelerations><Acceleration><Position>1</Position>" + metric("Longitudinal", "1") +
                  "</Acceleration></Accelerations>"),
         "String expected: </Acceleration>\n"},
        {dynamics("<DynamicStabilities><LossOfStabIndex/></DynamicStabilities>"), "Char expected: >\n"},
        {dynamics("<GirderVerticalBendingMoments><MaxMoment>" + metric("Amplitude", "1") +
                  "</MaxMoment></GirderVerticalBendingMoments>"),
         "String expected: <Coordinate\n"},
        {dynamics("<AdviceSpeeds/><AdviceCourses/>"), "String expected: </LegDynamics>\n"},
        {dynamics("<RigidBodyMotions>" + metric("Yaw", "1") + metric("Heave", "1") + "</RigidBodyMotions>"),
         "String expected: </RigidBodyMotions>\n"},
        // broken text
        {fullResponse.substr(0, fullResponse.size() / 2), "String expected: </"},
        {"<Response><responseID x=1/></Response>", "Quote expected"},
        {"<!DOCTYPE Response [<!ENTITY big \"xxxxxxxxxx\"><!ENTITY bigger \"&big;&big;&big;\">]>"
         "<Response><responseID>&bigger;</responseID></Response>",
         "Other character expected (179)"},
        {"<Response><responseID>&unknown;</responseID></Response>", "Other character expected (179)"},
        {"<Response><responseID>&#65;</responseID></Response>", "Other character expected (179)"},
        {"<Response><responseID>&ax;</responseID></Response>", "Other character expected (178)"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(response(text, &error));
        // Compares just as many characters as the expectation has, so whatever the parser adds
        // after them does not matter. On a mismatch the full message is printed.
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
    }
}

// The type code, the class made by the factory and the class made by deepClone have to agree,
// since code elsewhere in these tests identifies objects by typeId.
TEST(RoutingFactory, EveryClassCarriesItsTypeCodeThroughAClone)
{
    const SWRoutingFactory& f = SWRoutingAcceptor_::instance().factory();
    // The order is part of the test: the entry at place n must create the class with code 7801 +
    // n, so Route is 7801 and sw_double, the last of 41, is 7841. A class inserted in the middle
    // would shift the expectation for those after it.
    const std::function<xmlBBase*()> creates[] = {
        [&] { return f.createRoute(); },
        [&] { return f.createWaypoint(); },
        [&] { return f.createNillable_Value(); },
        [&] { return f.createBasicLoadingCondition(); },
        [&] { return f.createTicket(); },
        [&] { return f.createTicketStatus(); },
        [&] { return f.createOptimizerSettings(); },
        [&] { return f.createOptimizerExplicitCosts(); },
        [&] { return f.createExtendedLoadingCondition(); },
        [&] { return f.createLngTankFill(); },
        [&] { return f.createSectionWeight(); },
        [&] { return f.createVesselPosition(); },
        [&] { return f.createDynStabCriteria(); },
        [&] { return f.createEvaluatedRoute(); },
        [&] { return f.createPerformanceWaypoint(); },
        [&] { return f.createDynamics(); },
        [&] { return f.createAcceleration(); },
        [&] { return f.createDoubleMetric(); },
        [&] { return f.createArrayOfDoubleType(); },
        [&] { return f.createDynamicStability(); },
        [&] { return f.createBoolMetric(); },
        [&] { return f.createArrayOfBooleanType(); },
        [&] { return f.createEffectiveHeelAngle(); },
        [&] { return f.createGirderBendingMoment(); },
        [&] { return f.createBendingMoment(); },
        [&] { return f.createLngTankSloshing(); },
        [&] { return f.createRelativeMotion(); },
        [&] { return f.createBodyMotion(); },
        [&] { return f.createPerformance(); },
        [&] { return f.createWeather(); },
        [&] { return f.createRequest(); },
        [&] { return f.createResponse(); },
        [&] { return f.createLegTypeEnum(); },
        [&] { return f.createWaypointTypeEnum(); },
        [&] { return f.createCalculationStatusEnum(); },
        [&] { return f.createOptimizerAccuracyEnum(); },
        [&] { return f.createOptimizerGeographicSpreadEnum(); },
        [&] { return f.createOptimizerPriorityEnum(); },
        [&] { return f.createRequestTypeEnum(); },
        [&] { return f.createboolean_element(); },
        [&] { return f.createsw_double(); },
    };
    int place = 0;
    for (const auto& create : creates) {
        // The factory hands over a raw pointer, so it is wrapped at once and freed even when an
        // assertion leaves the test early.
        std::unique_ptr<xmlBBase> e(create());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->typeId(), 7801 + place) << place;
        std::unique_ptr<xmlBBase> copy(e->deepClone(nullptr));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->typeId(), e->typeId());
        // typeid reports the actual class when applied to a reference to a polymorphic object,
        // whereas on a pointer it would name just the pointer type.
        const xmlBBase& original = *e;
        const xmlBBase& cloned = *copy;
        // Catches a clone that reports the right code but was built as another class.
        EXPECT_EQ(typeid(cloned), typeid(original));
        ++place;
    }
    // A new request starts with its header and namespace unset and with request type 0, the code
    // that stands for no keyword.
    std::unique_ptr<Request> request(f.createRequest());
    EXPECT_EQ(request->xmlHeader, std::nullopt);
    EXPECT_EQ(request->xmlnsXsi, std::nullopt);
    EXPECT_EQ(request->requestType, 0);
}

} // namespace
