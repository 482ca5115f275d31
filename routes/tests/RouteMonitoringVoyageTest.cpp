// A voyage along a route near the demo chart's start centre: positions come in as RMC sentences on a
// serial port and reach the own-ship records as in the main cycle; each fix is followed by a monitoring
// step. The to-waypoint, wheel-over, passing, cross-track error, ETA and alerts are checked against
// GeographicLib, and the route sentences leave through the main output thread.
#include "alerts/tests/SensorInputAlerts.h"
#include "routes/RouteComputation.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteOutput.h"
#include "routes/tests/RouteTestSupport.h"
#include "sensors/tests/SensorTestSupport.h"
#include "sensors/tests/SerialTestSupport.h"

#include "sensors/DeadReckoning.h"
#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "sensors/TrackControlState.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <thread>

namespace {

using namespace routetest;
using GeographicLib::Geodesic;
using GeographicLib::Rhumb;
using sensortest::ConfigureSlot;
using sensortest::Sentence;
using sensortest::WithChecksum;

// Metres in a nautical mile. GeographicLib works in metres, while the route code and these tests
// work in nautical miles.
constexpr double kNm = 1852.0;
constexpr double kStartLat = 58.9001333;
constexpr double kStartLon = 10.6617167;
// Spacing of the simulated fixes. It also sets how closely a test can see the moment of an event,
// such as a waypoint switch.
constexpr double kStepNm = 0.02;
constexpr double kWolDist = 0.05; // wol_dist 5

// One simulated position report in decimal degrees, with the course over ground the ship would
// have there.
struct Fix {
    double lat = 0.0, lon = 0.0, cog = 0.0;
};

// Follows a line of constant course, as the route legs do, and returns latitude and longitude in
// degrees.
std::pair<double, double> RhumbFrom(double lat, double lon, double course, double nm)
{
    double lat2 = 0.0, lon2 = 0.0;
    Rhumb::WGS84().Direct(lat, lon, course, nm * kNm, lat2, lon2);
    return {lat2, lon2};
}

double RhumbDistance(double lat1, double lon1, double lat2, double lon2)
{
    // The azimuth is filled in by the call but not needed here.
    double s = 0.0, azi = 0.0;
    Rhumb::WGS84().Inverse(lat1, lon1, lat2, lon2, s, azi);
    return s / kNm;
}

// Route points are converted to degrees here, because GeographicLib takes and returns degrees.
double Lat(const GeoPoint& p)
{
    return ToDegrees(p.lat);
}
double Lon(const GeoPoint& p)
{
    return ToDegrees(p.lon);
}

// "DDMM.mmm,N,DDDMM.mmm,E" of a position (north and east).
std::string NmeaPosition(double lat, double lon)
{
    // Rounds the whole value to thousandths of a minute before splitting it, so the minutes can
    // never print as 60.000. 58.9001333 becomes 3534008 thousandths, which is 58 degrees and
    // 54.008 minutes, written 5854.008.
    auto part = [](double value, int degreeDigits) {
        long long thousandths = std::llround(value * 60000.0);
        const long long degrees = thousandths / 60000;
        const double minutes = (thousandths - degrees * 60000) / 1000.0;
        char text[32];
        // Both parts are padded with zeros, because the sentence has fixed digit positions: two
        // degree digits for latitude, three for longitude.
        std::snprintf(text, sizeof text, "%0*lld%06.3f", degreeDigits, degrees, minutes);
        return std::string(text);
    };
    return part(lat, 2) + ",N," + part(lon, 3) + ",E";
}

// The planned track: straight parts from turn end to the next wheel-over, arcs around the turn centres.
std::vector<Fix> PlannedTrack(const R_typ& route, double beyondEndNm)
{
    std::vector<Fix> fixes;
    // Consecutive fixes at least 10 m apart, so that every fix is a new position.
    auto add = [&](const Fix& f) {
        if (fixes.empty() || RhumbDistance(fixes.back().lat, fixes.back().lon, f.lat, f.lon) > 0.005)
            fixes.push_back(f);
    };
    auto straight = [&](double lat1, double lon1, double lat2, double lon2) {
        double s = 0.0, course = 0.0;
        Rhumb::WGS84().Inverse(lat1, lon1, lat2, lon2, s, course);
        // The end point is left out; the part that follows starts there.
        for (double d = 0.0; d < s / kNm; d += kStepNm) {
            const auto [lat, lon] = RhumbFrom(lat1, lon1, course, d);
            add({lat, lon, std::fmod(course + 360.0, 360.0)});
        }
    };
    // Each pass adds a straight part and, except on the last leg, the arc at its end. Four
    // waypoints give three straight parts and arcs at waypoints 1 and 2.
    for (int i = 0; i + 1 < route.count; ++i) {
        const WP_typ& w = route.wp[i];
        const WP_typ& next = route.wp[i + 1];
        straight(Lat(w.turnEnd), Lon(w.turnEnd), Lat(next.wheelOver), Lon(next.wheelOver));
        if (i + 2 < route.count) {
            const Geodesic& g = Geodesic::WGS84();
            double radius = 0.0, a0 = 0.0, a1 = 0.0, back = 0.0;
            // The two calls give the bearings from the turn centre to the start and the end of the
            // arc. Both write radius, which is the same for two points on one circle.
            g.Inverse(Lat(next.turnCentre), Lon(next.turnCentre), Lat(next.wheelOver), Lon(next.wheelOver),
                      radius, a0, back);
            g.Inverse(Lat(next.turnCentre), Lon(next.turnCentre), Lat(next.turnEnd), Lon(next.turnEnd),
                      radius, a1, back);
            // Brings the sweep into the range from -180 up to 180, so its sign gives the side of
            // the turn. From north to east the bearings go from -90 to 0, which gives +90, a turn
            // to starboard; the mirrored turn from 90 to 0 gives -90.
            double sweep = std::fmod(a1 - a0 + 540.0, 360.0) - 180.0;
            // Arc length divided by the fix spacing, with at least two steps for a slight turn. A
            // 90 degree turn on a 0.20 NM radius is about 0.314 NM long and gets 15 steps.
            const int steps = std::max(
                2, static_cast<int>(std::fabs(sweep) * std::numbers::pi / 180.0 * radius / kNm / kStepNm));
            for (int s = 0; s < steps; ++s) {
                const double az = a0 + sweep * s / steps;
                double lat = 0.0, lon = 0.0;
                g.Direct(Lat(next.turnCentre), Lon(next.turnCentre), az, radius, lat, lon);
                // The course on the arc is at right angles to the bearing from the centre, on the
                // side given by the sweep. At bearing -90 in a starboard turn that is 0, due
                // north. Adding 720 keeps the value positive before the remainder is taken.
                add({lat, lon, std::fmod(az + (sweep > 0 ? 90.0 : -90.0) + 720.0, 360.0)});
            }
        }
    }
    const WP_typ& end = route.wp[route.count - 1];
    const double lastCourse = route.wp[route.count - 2].course;
    // The comparison includes zero, so the final waypoint gets a fix even when nothing beyond the
    // end is asked for. The track then runs on along the last leg's course.
    for (double d = 0.0; d <= beyondEndNm; d += kStepNm) {
        const auto [lat, lon] = RhumbFrom(Lat(end.Position()), Lon(end.Position()), lastCourse, d);
        add({lat, lon, lastCourse});
    }
    return fixes;
}

// An entry counts only while it is Active, so the tests can also use this to see that an alert has
// been cleared.
bool ActiveAlertRouteMonitoringVoyageTest(const AlarmManager& alarms, int key, int id)
{
    for (const TAlarm& a : alarms.Alerts)
        if (a.Key == key && a.Id == id && a.Active)
            return true;
    return false;
}

// Drives the monitoring through the real input path: a sentence written to a pseudo terminal is
// read into the sensor records, taken over as own-ship data and then used by one monitoring step.
// SetUp gives the tests a four-waypoint route, which some of them replace.
class RouteVoyageTest : public sensortest::SerialPortFixture {
protected:
    void SetUp() override
    {
        // The base class prepares first, so the values set below are the ones that stand.
        SerialPortFixture::SetUp();
        OutputSettings.TrackControlAvailable = false;
        SetupParameters.wol_dist = 5;
        SetupParameters.alarm_wp = true;
        SetupParameters.wp_eta_curr = false;
        RouteMonitorShared.RouteMonitorSettings = RouteMonitorSettingsRecord{};
        // Both slots listen on port 1, so a single RMC sentence supplies the position as well as
        // course and speed.
        ConfigureSlot(kSlotPosition1, 1, kIdRmc);
        ConfigureSlot(kSlotCogSog1, 1, kIdCogRmc);
        gps_ = &OpenPort(1);
        // Counted from zero here: input 0 belongs to port 1.
        SetComPortInput(0, true);
        mainWindowState.InitialsLoaded = true;
        mainWindowState.PositioningRunning = true;
        // A fixed start time. The clock then moves only in Sail, so the ETA does not depend on how
        // long the test takes to run.
        SetTickClock(1'780'000'000);
        RouteMonitor.RouteMonitoringOn = false;
        // -1 stands for no ETA waypoint.
        RouteMonitor.EtaWaypoint = -1;
        TrackControl.TrackButtonHoldOff = 0;
        RouteCommand.StandbyModeTicked = false;
        RouteMonitor.OffTrackRaised = RouteMonitor.CourseDiffRaised = false;
        SetRouteMonitorHooks({});

        // 1.5 NM north, 1.5 NM east, 1.5 NM south-east.
        const auto w1 = RhumbFrom(kStartLat, kStartLon, 0.0, 1.5);
        const auto w2 = RhumbFrom(w1.first, w1.second, 90.0, 1.5);
        const auto w3 = RhumbFrom(w2.first, w2.second, 135.0, 1.5);
        MakeRoute(
            PrimaryRoute,
            {{kStartLat, kStartLon}, {w1.first, w1.second}, {w2.first, w2.second}, {w3.first, w3.second}});
        CurrentRoute = &PrimaryRoute;
        // Wheel-over points, turn ends and turn centres come from this step. PlannedTrack builds
        // the voyage from them, so it has to run after any change of the waypoints.
        ComputeRouteGeometry(PrimaryRoute);
        // A route with a geometry warning is refused at the start, so the voyages depend on this.
        ASSERT_EQ(PrimaryRoute.geometryWarningAny, 0);
    }

    // One fix through the serial port and the main cycle's selection, then one monitoring step.
    void Sail(const Fix& f)
    {
        // Gives each sentence a new time of day, counted from 10:00:00: second 61 is sent as
        // 100101.
        ++second_;
        char time[16];
        std::snprintf(time, sizeof time, "%02d%02d%02d", 10 + second_ / 3600, second_ / 60 % 60,
                      second_ % 60);
        char body[160];
        std::snprintf(body, sizeof body, "GPRMC,%s,A,%s,10.0,%.1f,050324,,,A", time,
                      NmeaPosition(f.lat, f.lon).c_str(), f.cog);
        // Latitude and longitude folded into one value, enough to notice that a new position has
        // been stored.
        const std::int32_t before = PositionSensors.PositionSensorRecords[0].latitude ^
                                    PositionSensors.PositionSensorRecords[0].longitude;
        ASSERT_TRUE(gps_->Write(Sentence(body)));
        bool arrived = false;
        // The bytes pass through the terminal with some delay, so the input is polled: up to 500
        // tries with a 2 ms pause after each one that brings nothing.
        for (int i = 0; i < 500 && !arrived; ++i) {
            ReadSentenceInputs();
            arrived = (PositionSensors.PositionSensorRecords[0].latitude ^
                       PositionSensors.PositionSensorRecords[0].longitude) != before;
            if (!arrived)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed assertion leaves only this function. A caller that must stop as well has to ask
        // HasFatalFailure.
        ASSERT_TRUE(arrived) << body;
        // The order matters: the own-ship position, course and speed are taken from the sensor
        // records before the monitoring step uses them.
        TakeSensorPositions(0, -1);
        TakeSensorCourseSpeed(0, -1);
        mainWindowState.ChartRedrawRequest = false; // the overlay painting of the cycle
        SetTickClock(tickClock.TickTime + 7);       // 0.02 NM at 10 kn
        MonitorRoute(false);
    }

    // Own ship at the start of the planned track, route monitoring asked for.
    std::vector<Fix> StartOnPlannedTrack(double beyondEndNm)
    {
        const std::vector<Fix> track = PlannedTrack(PrimaryRoute, beyondEndNm);
        // The start chooses the to-waypoint from the ship's position, so a first fix must be in
        // place. Callers carry on with index 1 of the returned track.
        Sail(track.front());
        bool activate = true;
        StartRouteMonitoring(activate);
        return track;
    }

    alerttest::AlertInputState input_;
    // Refers to the port opened in SetUp; the fixture does not delete it.
    PseudoTerminal* gps_ = nullptr;
    int second_ = 0;
};

TEST_F(RouteVoyageTest, WaypointsSwitchAtTheWheelOverLineAndTheValuesFollowTheTrack)
{
    // The track runs 0.3 NM past the end, so that the passing of the final waypoint is seen too.
    const std::vector<Fix> track = StartOnPlannedTrack(0.3);
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    EXPECT_EQ(RouteMonitor.ToWaypoint, 1);
    EXPECT_EQ(RouteMonitor.EtaWaypoint, 3);

    int switches = 0;
    bool sawArc = false;
    bool finalRaised = false;
    for (std::size_t n = 1; n < track.size(); ++n) {
        const Fix& f = track[n];
        // Taken before the fix, so that a switch caused by this very step can be told from the
        // state before it.
        const int before = RouteMonitor.ToWaypoint;
        const bool wasInTurn = RouteMonitor.InTurn;
        Sail(f);
        // Stops the voyage if the fix did not arrive; the checks below would otherwise compare old
        // values.
        if (HasFatalFailure())
            return;
        sawArc = sawArc || RouteMonitor.OnTurnArc;
        if (RouteMonitor.ToWaypoint == before + 1 && !wasInTurn) {
            // The switch comes at the wheel-over line, WolDist before the wheel-over point.
            const WP_typ& w = PrimaryRoute.wp[before];
            const double toWheelOver = RhumbDistance(f.lat, f.lon, Lat(w.wheelOver), Lon(w.wheelOver));
            // The line lies 0.05 NM before the point and fixes come every 0.02 NM, so the first
            // fix past it is 0.03 to 0.05 NM from the point. The 0.002 allows for rounding of the
            // positions.
            EXPECT_LE(toWheelOver, kWolDist + 0.002) << "waypoint " << before;
            EXPECT_GT(toWheelOver, kWolDist - kStepNm - 0.002) << "waypoint " << before;
            EXPECT_TRUE(RouteMonitor.InTurn);
            EXPECT_TRUE(ActiveAlertRouteMonitoringVoyageTest(input_.alarms, before + 1, 262)) << before;
            ++switches;
        }
        // On the planned track the cross-track error stays within the fix resolution.
        EXPECT_LT(std::fabs(RouteMonitor.Xte), 0.004) << "fix " << n << " to " << RouteMonitor.ToWaypoint;
        // Samples every 25th fix outside the turns. The last leg is left out, as the sum below
        // starts from a wheel-over ahead of the ship.
        if (!RouteMonitor.InTurn && RouteMonitor.ToWaypoint < PrimaryRoute.count - 1 && n % 25 == 0) {
            const WP_typ& w = PrimaryRoute.wp[RouteMonitor.ToWaypoint];
            const double t = RhumbDistance(f.lat, f.lon, Lat(w.wheelOver), Lon(w.wheelOver));
            EXPECT_NEAR(RouteMonitor.DistToWol, t - kWolDist, 0.003) << n;
            // ETA of the final waypoint at the planned 10 kn.
            double hours = t / 10.0;
            // Adds the turn at each waypoint still ahead and the straight part after it, up to the
            // ETA waypoint. With waypoint 1 ahead and 3 as the goal, these are the parts of
            // waypoints 1 and 2.
            for (int i = RouteMonitor.ToWaypoint; i < RouteMonitor.EtaWaypoint; ++i)
                hours += (PrimaryRoute.wp[i].turnLength + PrimaryRoute.wp[i].legStraight) / 10.0;
            bool matched = false;
            // The panel shows whole minutes, so a difference of a second or two can change the
            // text. A match within 3 seconds either way is accepted.
            for (int slack : {-3, 0, 3}) {
                const std::time_t eta = static_cast<std::time_t>(
                    tickClock.TickTime + static_cast<long long>(hours * 3600.0) + slack);
                std::tm parts{};
                localtime_r(&eta, &parts);
                char text[32];
                std::snprintf(text, sizeof text, "%02d.  %02d:%02d", parts.tm_mday, parts.tm_hour,
                              parts.tm_min);
                matched = matched || RouteMonitorShared.RoutePanel.eta == text;
            }
            EXPECT_TRUE(matched) << RouteMonitorShared.RoutePanel.eta;
        }
        // Remembered once seen, because the alert need not still be active when the voyage ends.
        if (ActiveAlertRouteMonitoringVoyageTest(input_.alarms, 3, 271))
            finalRaised = true;
    }
    // Waypoints 1 and 2 each hand over to the next one; the final waypoint has no successor.
    EXPECT_EQ(switches, 2);
    EXPECT_TRUE(sawArc);
    EXPECT_TRUE(finalRaised);
    EXPECT_TRUE(RouteMonitor.FinalWpPassed);
    EXPECT_EQ(TrackControl.TrackButtonHoldOff, 3);
    // Passing the final waypoint does not stop the monitoring at once. The next second tick does,
    // and it also counts the hold-off down from 3 to 2.
    RouteMonitoringSecondTick();
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
    EXPECT_EQ(TrackControl.TrackButtonHoldOff, 2);
}

TEST_F(RouteVoyageTest, OffTrackAlarmComesAndGoesWithTheCrossTrackError)
{
    const std::vector<Fix> track = StartOnPlannedTrack(0.0);
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    std::size_t n = 1;
    // Sails on the track first, so that the alarm below can come only from the sideways offset.
    for (; n < 20; ++n)
        Sail(track[n]);
    ASSERT_FALSE(ActiveAlertRouteMonitoringVoyageTest(input_.alarms, 1261, 261));
    // 0.15 NM to starboard of the northbound leg (lane 0.10 NM).
    for (int i = 0; i < 5; ++i, ++n) {
        double lat = 0.0, lon = 0.0;
        // Due east of a northbound leg is starboard, which counts as positive cross-track error.
        Geodesic::WGS84().Direct(track[n].lat, track[n].lon, 90.0, 0.15 * kNm, lat, lon);
        Sail({lat, lon, 0.0});
        EXPECT_NEAR(RouteMonitor.Xte, 0.15, 0.003);
    }
    EXPECT_TRUE(ActiveAlertRouteMonitoringVoyageTest(input_.alarms, 1261, 261));
    EXPECT_TRUE(RouteMonitor.OffTrackRaised);
    // Below 0.5 NM the route panel shows metres.
    char metres[32];
    // Rounded to whole metres: 0.15 NM is shown as 278.
    std::snprintf(metres, sizeof metres, "%.f", std::fabs(RouteMonitor.Xte) * 1852.0);
    EXPECT_EQ(RouteMonitorShared.RoutePanel.xte, metres);
    EXPECT_EQ(RouteMonitorShared.RoutePanel.xteUnit, "m");
    {
        double farLat = 0.0, farLon = 0.0;
        // 0.7 NM is above the 0.5 NM limit, so the panel changes to nautical miles with three
        // decimals.
        Geodesic::WGS84().Direct(track[n].lat, track[n].lon, 90.0, 0.7 * kNm, farLat, farLon);
        Sail({farLat, farLon, 0.0});
        ++n;
        char miles[32];
        std::snprintf(miles, sizeof miles, "%.3f", std::fabs(RouteMonitor.Xte));
        EXPECT_EQ(RouteMonitorShared.RoutePanel.xte, miles);
        EXPECT_EQ(RouteMonitorShared.RoutePanel.xteUnit, "NM");
    }
    // To port it is negative, and the alarm stays.
    double lat = 0.0, lon = 0.0;
    // 0.12 NM is still outside the 0.10 NM lane, so crossing to the other side does not clear the
    // alarm.
    Geodesic::WGS84().Direct(track[n].lat, track[n].lon, 270.0, 0.12 * kNm, lat, lon);
    Sail({lat, lon, 0.0});
    ++n;
    EXPECT_NEAR(RouteMonitor.Xte, -0.12, 0.003);
    EXPECT_TRUE(RouteMonitor.OffTrackRaised);
    // Back on the planned track the error falls below the clearing threshold of about 0.098 NM.
    Sail(track[n]);
    EXPECT_FALSE(RouteMonitor.OffTrackRaised);
    EXPECT_FALSE(ActiveAlertRouteMonitoringVoyageTest(input_.alarms, 1261, 261));
    // Standby mode keeps the alarm away.
    RouteCommand.StandbyModeTicked = true;
    ++n;
    Geodesic::WGS84().Direct(track[n].lat, track[n].lon, 90.0, 0.15 * kNm, lat, lon);
    Sail({lat, lon, 0.0});
    EXPECT_FALSE(RouteMonitor.OffTrackRaised);
}

TEST_F(RouteVoyageTest, RouteSentencesLeaveThroughTheOutputThreadAndTrackDataGoesToTheAutopilot)
{
    OpenPort(3);
    // This setting counts ports from zero, whereas the autopilot's sensor_port entry below takes
    // the port number itself.
    OutputSettings.SerialPvrkPort = 2; // COM3
    OpenPort(6);
    SetupParameters.sensor_port[kTrackControlPortSlot] = 6;
    SetupParameters.tc_ap_type = 0;
    OutputSettings.TrackControlAvailable = true;
    // Installed before the start, because the start itself already sends a sentence to the
    // autopilot, checked below.
    InstallRouteOutput();

    const std::vector<Fix> track = StartOnPlannedTrack(0.0);
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    EXPECT_EQ(ReadAllBeforeMarker(6), WithChecksum("$EIHTD,,,,,,,,,,,0.10,,,,,,"));
    for (std::size_t n = 1; n < 30; ++n)
        Sail(track[n]);
    // The expected sentence is built for waypoint 1 on a straight leg, so the ship must not have
    // reached the turn yet.
    ASSERT_EQ(RouteMonitor.ToWaypoint, 1);
    ASSERT_FALSE(RouteMonitor.InTurn);

    // The thread is started after the last fix, so the monitoring values no longer change between
    // sending and comparing.
    ASSERT_EQ(StartComOutThread(), 1);
    TriggerComOut();
    const WP_typ& next = PrimaryRoute.wp[1];
    const double wheelOverDistance =
        RhumbDistance(Lat(next.Position()), Lon(next.Position()), Lat(next.wheelOver), Lon(next.wheelOver));
    char body[200];
    // The expected text is built from the same monitoring values. The distance to the wheel-over
    // line divided by 10 gives the hours to go at 10 kn.
    std::snprintf(body, sizeof body, "$PVRKW,%.1f,%.1f,%.2f,%.6f,%.3f,N,%.2f,%.1f,%.1f,%.1f,%d",
                  RouteMonitor.CourseToSteer, PrimaryRoute.wp[1].course, RouteMonitor.DistToWol,
                  RouteMonitor.DistToWol / 10.0f, static_cast<float>(RouteMonitor.Xte), 0.10f,
                  RouteMonitor.MonitorOutput.deviation, static_cast<float>(wheelOverDistance),
                  RouteMonitor.DistToEtaWp, 2);
    const std::string received = ReadPort(3, 400);
    // Searches for the sentence within the received text, so other output on the port does not
    // disturb the check.
    EXPECT_NE(received.find(WithChecksum(body)), std::string::npos) << received << "\nwanted " << body;
}

TEST_F(RouteVoyageTest, StartPicksTheNearestWaypointAheadAndDropClearsTheAlarms)
{
    // 0.2 NM past waypoint 1 on the northbound leg... of a straight route of four waypoints.
    const auto w1 = RhumbFrom(kStartLat, kStartLon, 0.0, 1.0);
    // All legs run north, with the waypoints at 0, 1.0, 2.0, 3.0 and 5.2 NM along the route.
    const auto w2 = RhumbFrom(w1.first, w1.second, 0.0, 1.0);
    const auto w3 = RhumbFrom(w2.first, w2.second, 0.0, 1.0);
    const auto w4 = RhumbFrom(w3.first, w3.second, 0.0, 2.2);
    MakeRoute(PrimaryRoute, {{kStartLat, kStartLon},
                             {w1.first, w1.second},
                             {w2.first, w2.second},
                             {w3.first, w3.second},
                             {w4.first, w4.second}});
    ComputeRouteGeometry(PrimaryRoute);
    // 3.2 NM along the route: waypoint 3 is 0.2 NM behind and waypoint 4 is 2.0 NM ahead. The
    // start still picks 3, the nearest.
    const auto at = RhumbFrom(w3.first, w3.second, 0.0, 0.2);
    Sail({at.first, at.second, 0.0});
    bool activate = true;
    StartRouteMonitoring(activate);
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    EXPECT_EQ(RouteMonitor.ToWaypoint, 3);
    // The next step finds waypoint 3 already passed and moves on to 4. The ship counts as in the
    // turn for this one step, although the route is straight here.
    const auto ahead = RhumbFrom(w3.first, w3.second, 0.0, 0.22);
    Sail({ahead.first, ahead.second, 0.0});
    EXPECT_EQ(RouteMonitor.ToWaypoint, 4);
    EXPECT_TRUE(RouteMonitor.InTurn);
    EXPECT_FALSE(ActiveAlertRouteMonitoringVoyageTest(input_.alarms, 4, 262)); // the start check still runs
    const auto further = RhumbFrom(w3.first, w3.second, 0.0, 0.24);
    Sail({further.first, further.second, 0.0});
    EXPECT_FALSE(RouteMonitor.InTurn);

    // Raised by hand together with its flag, so that the reset has an alarm to clear.
    input_.alarms.Raise(1261, 261, "Vessel OFF TRACK");
    RouteMonitor.OffTrackRaised = true;
    EXPECT_TRUE(ResetRouteMonitoring());
    EXPECT_EQ(PrimaryRoute.id, 0u);
    EXPECT_EQ(PrimaryRoute.mode, kRouteEmpty);
    EXPECT_EQ(RouteMonitor.EtaWaypoint, -1);
    EXPECT_EQ(TrackControl.TrackButtonHoldOff, 3);
    EXPECT_FALSE(ActiveAlertRouteMonitoringVoyageTest(input_.alarms, 1261, 261));
}

TEST_F(RouteVoyageTest, ARouteWithATurnThatDoesNotFitIsNotMonitored)
{
    // The route from SetUp fits, so the warning is set by hand. The start then also withdraws the
    // request by setting activate to false.
    PrimaryRoute.geometryWarningAny = 1;
    bool activate = true;
    StartRouteMonitoring(activate);
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
    EXPECT_FALSE(activate);
}

TEST_F(RouteVoyageTest, ARouteIsNotStartedWhileTheDeleteToolWaitsForItsPick)
{
    // Mode 2 is the delete tool waiting for its pick. Unlike a geometry warning it leaves activate
    // set, so the same request can be made again afterwards.
    cursorModes.CursorActionMode = 2;
    bool activate = true;
    StartRouteMonitoring(activate);
    cursorModes.CursorActionMode = 0;
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);

    StartRouteMonitoring(activate); // the pick is over: the request still stands
    EXPECT_TRUE(RouteMonitor.RouteMonitoringOn);
}

// A route picked with the delete tool while monitoring runs is deleted where the start would make it ready:
// it neither settles nor gets an ETA waypoint.
TEST_F(RouteVoyageTest, TheDeleteToolDeletesThePickedRouteInsteadOfStartingIt)
{
    StartOnPlannedTrack(0.0);
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    // Set to values that an ordinary start would change, so that the checks below show whether one
    // took place.
    RouteMonitor.MonitorSettleCount = 0;
    RouteMonitor.EtaWaypoint = -1;
    int deleted = 0;
    RouteMonitorHooks hooks;
    // The hook ends the pick itself by setting the mode back to 0. It refers to a local counter,
    // so it must not stay installed after the test.
    hooks.deleteRoute = [&deleted] {
        ++deleted;
        cursorModes.CursorActionMode = 0;
    };
    SetRouteMonitorHooks(hooks);
    cursorModes.CursorActionMode = 2;
    // An ordinary start would turn this into ready; finding it unchanged shows that the deletion
    // took its place.
    PrimaryRoute.mode = kRouteEdited;
    bool activate = false;
    StartRouteMonitoring(activate);
    SetRouteMonitorHooks({});
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(RouteMonitor.MonitorSettleCount, 0);
    EXPECT_EQ(RouteMonitor.EtaWaypoint, -1);
    EXPECT_EQ(PrimaryRoute.mode, kRouteEdited);

    // Not monitored, the pick is deleted as well.
    RouteMonitor.RouteMonitoringOn = false;
    SetRouteMonitorHooks(hooks);
    // Set again, because the hook cleared it during the first deletion.
    cursorModes.CursorActionMode = 2;
    StartRouteMonitoring(activate);
    SetRouteMonitorHooks({});
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
}

TEST_F(RouteVoyageTest, OnTheTurnArcTheCrossTrackErrorKeepsItsSideOfTheLegs)
{
    const std::vector<Fix> track = StartOnPlannedTrack(0.0);
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    std::size_t n = 1;
    int onArc = 0;
    // The loop raises n after the fifth fix on the arc, so track[n] below is the next position,
    // not yet sailed.
    for (; n < track.size() && onArc < 5; ++n) {
        Sail(track[n]);
        if (RouteMonitor.InTurn && RouteMonitor.OnTurnArc)
            ++onArc;
    }
    ASSERT_EQ(onArc, 5);
    // The turn at waypoint 1 is to starboard: towards its centre is starboard of the track.
    const WP_typ& w = PrimaryRoute.wp[1];
    double s12 = 0.0, towardsCentre = 0.0, back = 0.0, lat = 0.0, lon = 0.0;
    Geodesic::WGS84().Inverse(track[n].lat, track[n].lon, Lat(w.turnCentre), Lon(w.turnCentre), s12,
                              towardsCentre, back);
    // Moves the fix 0.03 NM towards the centre, which changes the distance to the arc by the same
    // amount.
    Geodesic::WGS84().Direct(track[n].lat, track[n].lon, towardsCentre, 0.03 * kNm, lat, lon);
    Sail({lat, lon, track[n].cog});
    ASSERT_TRUE(RouteMonitor.InTurn && RouteMonitor.OnTurnArc);
    EXPECT_NEAR(RouteMonitor.Xte, 0.03, 0.003);
    ++n;
    // Uses the bearing from the previous fix, reversed. One step along the arc turns it by a few
    // degrees, about 6 on a 0.20 NM radius, which stays well within the tolerance.
    Geodesic::WGS84().Direct(track[n].lat, track[n].lon, towardsCentre + 180.0, 0.03 * kNm, lat, lon);
    Sail({lat, lon, track[n].cog});
    ASSERT_TRUE(RouteMonitor.InTurn && RouteMonitor.OnTurnArc);
    EXPECT_NEAR(RouteMonitor.Xte, -0.03, 0.003);
}

// A turn to port the mirror of it: there the centre lies to port, and away from it is starboard.
TEST_F(RouteVoyageTest, OnAPortTurnArcStarboardOfTheTrackIsPositiveAsOnTheLegs)
{
    // The route from SetUp mirrored to port: north, west, then south-west. The geometry is
    // computed anew below, as the turns differ.
    const auto w1 = RhumbFrom(kStartLat, kStartLon, 0.0, 1.5);
    const auto w2 = RhumbFrom(w1.first, w1.second, 270.0, 1.5);
    const auto w3 = RhumbFrom(w2.first, w2.second, 225.0, 1.5);
    MakeRoute(PrimaryRoute,
              {{kStartLat, kStartLon}, {w1.first, w1.second}, {w2.first, w2.second}, {w3.first, w3.second}});
    ComputeRouteGeometry(PrimaryRoute);
    ASSERT_EQ(PrimaryRoute.geometryWarningAny, 0);
    const std::vector<Fix> track = StartOnPlannedTrack(0.0);
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn);
    std::size_t n = 1;
    int onArc = 0;
    for (; n < track.size() && onArc < 5; ++n) {
        Sail(track[n]);
        if (RouteMonitor.InTurn && RouteMonitor.OnTurnArc)
            ++onArc;
    }
    ASSERT_EQ(onArc, 5);
    const WP_typ& w = PrimaryRoute.wp[1];
    double s12 = 0.0, towardsCentre = 0.0, back = 0.0, lat = 0.0, lon = 0.0;
    Geodesic::WGS84().Inverse(track[n].lat, track[n].lon, Lat(w.turnCentre), Lon(w.turnCentre), s12,
                              towardsCentre, back);
    // Away from the centre comes first here. The sign follows the ship's side of the track, not
    // the distance from the centre, so outside a port turn is positive.
    Geodesic::WGS84().Direct(track[n].lat, track[n].lon, towardsCentre + 180.0, 0.03 * kNm, lat, lon);
    Sail({lat, lon, track[n].cog});
    ASSERT_TRUE(RouteMonitor.InTurn && RouteMonitor.OnTurnArc);
    EXPECT_NEAR(RouteMonitor.Xte, 0.03, 0.003) << "outside a port turn is starboard";
    ++n;
    // Inside the port turn is to port of the track, hence negative, although the same move in the
    // starboard turn gave a positive error.
    Geodesic::WGS84().Direct(track[n].lat, track[n].lon, towardsCentre, 0.03 * kNm, lat, lon);
    Sail({lat, lon, track[n].cog});
    ASSERT_TRUE(RouteMonitor.InTurn && RouteMonitor.OnTurnArc);
    EXPECT_NEAR(RouteMonitor.Xte, -0.03, 0.003);
}

} // namespace
