// The route sentences of the output pass as other equipment gets them.
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteSteeringOutput.h"
#include "routes/RouteToRadar.h"
#include "sensors/MainOutput.h"
#include "common/NmeaChecksum.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Checked(std::string body)
{
    AppendNmeaChecksum(body);
    return body;
}

// Three waypoints on the way north at 58 deg 30 min, the To waypoint the second.
MainOutputValues ThreeWaypoints()
{
    MainOutputValues v;
    v.quality = 1;
    RouteOutputValues& r = v.route;
    r.monitoringActive = true;
    r.routeActive = true;
    r.toIndex = 1;
    r.waypointCount = 3;
    r.defaultLane = 20;
    r.defaultRadius = 30;
    r.defaultSpeed = 100;
    r.crossTrackError = 0.0f;
    r.courseToSteer = 1.5f;
    r.distanceToWaypoint = 0.75f;
    for (int i = 0; i < 3; ++i) {
        RouteLegOutput leg;
        leg.legCourse = 0.0f;
        leg.lat = deg2nrm(58.5 + i * 0.25);
        leg.lon = deg2nrm(10.75);
        r.legs.push_back(leg);
    }
    r.legs[0].laneHalfWidth = 15;
    r.legs[1].turnRadius = 50;
    return v;
}

TEST(RouteSteeringOutputTest, WaypointsFromTheFromWaypointThenTheRouteWithATrailingComma)
{
    const MainOutputValues v = ThreeWaypoints();
    EXPECT_EQ(FormatWaypointsAndRoute(v), Checked("$EIWPL,5830.000,N,01045.000,E,1") +
                                              Checked("$EIWPL,5845.000,N,01045.000,E,2") +
                                              Checked("$EIWPL,5900.000,N,01045.000,E,3") +
                                              Checked("$EIRTE,1,1,w,Rt,1,2,3,"));
}

TEST(RouteSteeringOutputTest, SixTransferSentencesAlwaysTheOnesBeyondTheRouteEmpty)
{
    const std::vector<std::string> s = FormatRouteTransfer(ThreeWaypoints());
    ASSERT_EQ(s.size(), 6u);
    // The first without a lane before it takes the route's default; the second's own radius and the lane of
    // the leg before it; the last waypoint of the route says so.
    EXPECT_EQ(s[0], Checked("$PAESW,5830.000,N,01045.000,E,1,1,0.30,0.20,A"));
    EXPECT_EQ(s[1], Checked("$PAESW,5845.000,N,01045.000,E,2,2,0.50,0.15,A"));
    EXPECT_EQ(s[2], Checked("$PAESW,5900.000,N,01045.000,E,3,3,0.30,0.20,L"));
    for (int l = 4; l <= 6; ++l)
        EXPECT_EQ(s[static_cast<std::size_t>(l - 1)], Checked("$PAESW,,,,,," + std::to_string(l) + ",,,V"));
}

TEST(RouteSteeringOutputTest, RmbAndApbWithAZeroCrossTrackErrorToStarboard)
{
    MainOutputValues v = ThreeWaypoints();
    EXPECT_EQ(FormatRmb(v, 1.5f), Checked("$EIRMB,A,0.000,R,1,2,5845.000,N,01045.000,E,0.75,1.5,10.0,V,A"));
    EXPECT_EQ(FormatApb(v), Checked("$EIAPB,A,A,0.000,R,N,V,V,000.0,T,2,001.5,T,,"));
    v.route.crossTrackError = -0.125f;
    v.route.perpendicularPassed = true;
    EXPECT_EQ(FormatApb(v), Checked("$EIAPB,A,A,0.125,L,N,V,A,000.0,T,2,001.5,T,,"));
}

// The temporary route's first turn: the first leg's course, the second waypoint's radius (the default
// when it has none), the first wheel-over distance, the second leg's course; nothing with one waypoint.
TEST(RouteSteeringOutputTest, RouteCentreOfTheTemporaryRoute)
{
    MainOutputValues v = ThreeWaypoints();
    v.positionText = "5830.000,N,01045.000,E";
    v.route.legs[0].legCourse = 45.3f;
    v.route.legs[0].wheelOverDistance = 0.126f;
    v.route.legs[1].legCourse = 90.0f;
    EXPECT_EQ(FormatRouteCentre(v), Checked("$PAESC,5830.000,N,01045.000,E,45.3,0.50,0.13,90.0,L"));
    v.route.legs[1].turnRadius = 0;
    EXPECT_EQ(FormatRouteCentre(v), Checked("$PAESC,5830.000,N,01045.000,E,45.3,0.30,0.13,90.0,L"));
    v.route.legs.resize(1);
    EXPECT_EQ(FormatRouteCentre(v), "");
}

TEST(RouteSteeringOutputTest, RadarDatagramIsPlainOnlyOnItsOwnPort)
{
    const std::string sentence = Checked("$PAESC,,,,,,,,,N");
    const struct {
        int port;
        QByteArray expected;
    } cases[] = {
        {15003, QByteArray::fromStdString(sentence)},
        {15004, QByteArray(8, '\0') + QByteArray::fromStdString(sentence)},
        {0, QByteArray(8, '\0') + QByteArray::fromStdString(sentence)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouteToRadarDatagram(sentence, c.port), c.expected) << c.port;
}

} // namespace
