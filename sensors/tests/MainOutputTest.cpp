// The main output pass: which sentences go to which port, in which order, for each configuration.
#include "sensors/tests/SerialTestSupport.h"

#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/MainOutput.h"
#include "sensors/OutputSettings.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SerialPortTable.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <thread>

namespace {

using sensortest::SerialPortFixture;
using sensortest::WithChecksum;

// A ship at 54°30.123'N 010°20.456'E making 45.3° at 10 kn, with a fresh fix and ZDA.
MainOutputValues ShipValues()
{
    // The three clocks differ on purpose: the sensors say 5 March 2024, the PC 7 June 2024 and the
    // ship's clock 9 November 2025, 08:15:00.042. The date or time in a sentence therefore tells
    // which clock it came from.
    MainOutputValues v;
    v.utcHour = 10;
    v.utcMinute = 11;
    v.utcSecond = 12;
    v.sensorDay = 5;
    v.sensorMonth = 3;
    v.sensorYear = 2024;
    v.pcDay = 7;
    // The PC month counts from 0 and the PC year has two digits, while the sensor date above uses
    // a month from 1 and a full year.
    v.pcMonth = 5; // June
    v.pcYear = 24;
    v.shipClock = DateTimeParts{2025, 11, 9, 8, 15, 0, 42};
    v.positionText = "5430.123,N,01020.456,E";
    v.quality = 2;
    v.positionSource = 1;
    v.cog = 45.3f;
    v.sog = 10.0f;
    v.heading = 44.0f;
    // A higher number means fresher data and 0 means none. Entries 0 and 1 belong to the position,
    // 2 and 3 to the course, and 15 to the ZDA.
    v.dataAge[0] = 10;
    v.dataAge[2] = 10;
    v.dataAge[15] = 10;
    v.autopilotSetHeading = 91.0f;
    v.autopilotOrderedRateOfTurn = -12.5f;
    v.autopilotState = 'T';
    return v;
}

// A monitored route of five waypoints, To waypoint 2, on the leg 1 -> 2.
RouteOutputValues MonitoredRoute()
{
    // legs[i] is the leg that starts at waypoint i, so with toIndex 2 the ship sails legs[1]. Its
    // 85 and 15 come out as speed 8.5 and lane 0.15, while legs[2] supplies the next course 180.0,
    // the wheel-over distance 0.3 and the turn radius 0.40.
    RouteOutputValues r;
    r.monitoringActive = true;
    r.toIndex = 2;
    r.waypointCount = 5;
    r.courseToSteer = 90.0f;
    r.distanceToWaypoint = 2.5f;
    r.crossTrackError = 0.01f;
    r.courseDeviation = 2.0f;
    r.distanceToGo = 10.0f;
    // The defaults use the same scaling as the legs: speed in tenths, lane and radius in
    // hundredths. They replace a leg value of 0, as the first and last entries of legs have.
    r.defaultSpeed = 120;
    r.defaultLane = 25;
    r.defaultRadius = 50;
    r.legs = {{10.0f, 0.1f, 0, 0, 0},
              {90.0f, 0.2f, 85, 15, 30},
              {180.0f, 0.3f, 100, 20, 40},
              {270.0f, 0.4f, 110, 22, 45},
              {0.0f, 0.0f, 0, 0, 0}};
    return r;
}

// Records what goes to the TCP clients, and whether the output lock was held meanwhile.
struct TcpClients {
    std::vector<std::string> sent;
    bool lockHeldEveryTime = true;

    // The send callback keeps a pointer to this object, so the object must outlive the links made
    // from it.
    MainOutputLinks Links()
    {
        MainOutputLinks links;
        links.tcpClientsPresent = [] { return true; };
        links.sendToTcpClients = [this](const std::string& text) {
            sent.push_back(text);
            bool otherGotIt = true;
            // The attempt runs on a second thread because the question is whether anyone but the
            // sender could enter the lock at this moment.
            std::thread other([&] {
                otherGotIt = SerialPorts.OutputLock.TryEnter();
                // A lock that was obtained has to be left by the same thread, or it would stay
                // taken after that thread ends.
                if (otherGotIt)
                    SerialPorts.OutputLock.Leave();
            });
            // otherGotIt may only be read once the thread has finished.
            other.join();
            // A single send without the lock turns the flag false for good.
            lockHeldEveryTime = lockHeldEveryTime && !otherGotIt;
        };
        return links;
    }
};

class MainOutputTest : public SerialPortFixture {};

TEST_F(MainOutputTest, FullConfigurationSendsEachPortItsSentencesInOrder)
{
    // Port numbers come in two forms. port_xmit, SerialPvrkPort and NavtexReceiverPortIndex count
    // from 0, so COM6 is 5; fitness_alarm_port and sensor_port hold the COM number itself.
    OpenPort(1);
    SetupParameters.port_xmit[0] = 0x4; // RMC
    OpenPort(2);
    SetupParameters.fitness_alarm_port = 2;
    OutputSettings.FitnessAlarmMode = 1; // EVE
    OpenPort(3);
    SetupParameters.sensor_port[kGgaOutputPortSlot] = 3;
    SetupParameters.tc_ap_type = 2;
    OpenPort(5);
    SetupParameters.sensor_port[kNavtexPortSlot] = 5;
    OutputSettings.NavtexSendZdaRmc = true;
    SerialPorts.NavtexReceiverPortIndex = 4;
    // The time zone counts steps of ten minutes: 12 * 10 minutes give the 2 at the end of the
    // Navtex ZDA.
    SetupParameters.time_zone = 12; // two hours
    OpenPort(6);
    OutputSettings.SerialPvrkPort = 5; // COM6
    // 52 dm is output as 6 m, which turns the depth of 20.0 set below into 20.8.
    SetupParameters.draught = 52;

    MainOutputValues v = ShipValues();
    v.bnwasEvent = true;
    v.activityCounter = 0;
    v.navtexRequest = true;
    v.route = MonitoredRoute();
    v.colourScheme = 2;
    // Printed in decimal, as 1024.
    v.statusWord = 0x400;
    v.systemNumber = 17;
    v.depth = 20.0f;
    v.alertPanelState = 2;
    v.alertFontSize = 14;
    v.alertText = "Anchor watch";

    TcpClients clients;
    MainOutputLinks links = clients.Links();
    // The relay was last sent as off and is now on. Taking the state also records it as sent, and
    // the difference puts the TCALR sentence behind the EVE.
    bool relayOut = false;
    links.sentAlarmRelayState = [&] { return relayOut; };
    links.takeAlarmRelayState = [&] {
        relayOut = true;
        return true;
    };
    std::vector<std::string> order;
    // Notes how many sentences the TCP clients had received by the time of the call, which fixes
    // the place of the route output within the pass.
    links.routeSteeringOutput = [&](const MainOutputValues&) {
        order.push_back("route after " + std::to_string(clients.sent.size()));
    };

    RunMainOutputPass(v, links);

    // This RMC carries the sensor date 050324. The one for the Navtex receiver on COM5 is
    // otherwise the same but has the PC date 070624.
    const std::string rmc = WithChecksum("$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,050324,,,A");
    const std::string pvrkc = WithChecksum("$PVRKC,2,1024,0.0,20.8,17,0.0,0.0,0.0,6,0.0,0.0,0.0,0.0,0.0,0.0");
    // The time to go is distance over speed: 2.5 / 10.0 = 0.25 hours. The waypoint number at the
    // end is toIndex + 1.
    const std::string pvrkw = WithChecksum("$PVRKW,90.0,180.0,2.50,0.250000,0.010,N,0.15,2.0,0.3,10.0,3");
    const std::string zazev = WithChecksum("$ZAZEV,1,91.0,-12.5,8.5,0.40,T,2,14,Anchor watch");
    struct Expected {
        int port;
        std::string text;
    } expected[] = {
        {1, rmc},
        {2, WithChecksum("$EIEVE,,,Operator activity") + WithChecksum("$TCALR,,260,A,V,Emergency Call")},
        {3, WithChecksum("$EIGGA,081500,5430.123,N,01020.456,E,2,,,,,,,,") +
                WithChecksum("$IIVTG,45.3,T,,,10.0,N,,,D") + WithChecksum("$EIZDA,081500.042,09,11,2025,,")},
        {5, WithChecksum("$EICRQ,NRM") + WithChecksum("$EIZDA,101112.00,07,06,2024,2") +
                WithChecksum("$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,070624,,,A")},
        {6, pvrkc + pvrkw + zazev},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(ReadAllBeforeMarker(e.port), e.text) << "COM" << e.port;
    // The TCP clients get the RMC and the conning sentences but none of those for the autopilot,
    // the Navtex receiver or the bridge watch alarm.
    EXPECT_EQ(clients.sent, (std::vector<std::string>{rmc, pvrkc, pvrkw, zazev}));
    EXPECT_TRUE(clients.lockHeldEveryTime);
    EXPECT_EQ(order, std::vector<std::string>{"route after 4"});
    EXPECT_TRUE(relayOut);
}

TEST_F(MainOutputTest, RmcGoesOnlyToOpenPortsWithTheRmcBit)
{
    OpenPort(1);
    // A further bit beside 0x4 must not keep the RMC away.
    SetupParameters.port_xmit[0] = 0x4 | 0x1;
    OpenPort(2);
    SetupParameters.port_xmit[1] = 0x4;
    // The line still exists here, so only the open flag can stop the output.
    SerialPorts.open[1] = false; // open for signals only
    OpenPort(3);
    // Bits are set, but not 0x4, so a test for a nonzero mask alone would fail here.
    SetupParameters.port_xmit[2] = 0x1 | 0x2 | 0x8;
    SetupParameters.port_xmit[3] = 0x4; // COM4 never opened

    // Empty links mean no TCP server and no callbacks, and the pass has to run without them.
    RunMainOutputPass(ShipValues(), {});
    EXPECT_EQ(ReadAllBeforeMarker(1),
              WithChecksum("$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,050324,,,A"));
    EXPECT_EQ(ReadAllBeforeMarker(2), "");
    EXPECT_EQ(ReadAllBeforeMarker(3), "");
}

TEST_F(MainOutputTest, RmcDateComesFromTheSensorsOnlyWhilePlausible)
{
    OpenPort(1);
    SetupParameters.port_xmit[0] = 0x4;
    struct Case {
        // One implausible part rejects the whole sensor date: year 1999, month 0 or day 0 gives
        // 070624 from the PC, where month 5 is printed as 06. The time stays 101112 in these
        // cases. Quality 0 changes only the status letter from A to V; position, speed and course
        // are still sent.
        int zdaAge, year, month, day, quality;
        const char* body;
    } cases[] = {
        {10, 2024, 3, 5, 2, "$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,050324,,,A"},
        {0, 2024, 3, 5, 2, "$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,070624,,,A"}, // no ZDA: PC date
        {10, 1999, 3, 5, 2, "$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,070624,,,A"},
        {10, 2024, 0, 5, 2, "$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,070624,,,A"},
        {10, 2024, 3, 0, 2, "$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,070624,,,A"},
        {10, 2024, 3, 5, 0, "$EIRMC,101112,V,5430.123,N,01020.456,E,10.0,45.3,050324,,,A"}, // no fix
    };
    for (const Case& c : cases) {
        MainOutputValues v = ShipValues();
        v.dataAge[15] = c.zdaAge;
        v.sensorYear = c.year;
        v.sensorMonth = c.month;
        v.sensorDay = c.day;
        v.quality = c.quality;
        RunMainOutputPass(v, {});
        // Reading after each pass also keeps its sentence out of the next case.
        EXPECT_EQ(ReadAllBeforeMarker(1), WithChecksum(c.body));
    }
}

TEST_F(MainOutputTest, AutopilotGetsPositionOnlyForAGoodFixButTimeAlways)
{
    OpenPort(3);
    SetupParameters.sensor_port[kGgaOutputPortSlot] = 3;
    SetupParameters.tc_ap_type = 2;
    // Position and time for the autopilot use the ship's clock, 08:15:00.042, not the sensor time
    // 10:11:12.
    const std::string zda = WithChecksum("$EIZDA,081500.042,09,11,2025,,");
    auto gga = [](int q) {
        return WithChecksum("$EIGGA,081500,5430.123,N,01020.456,E," + std::to_string(q) + ",,,,,,,,");
    };
    auto vtg = [](char mode) { return WithChecksum(std::string("$IIVTG,45.3,T,,,10.0,N,,,") + mode); };
    // One fresh entry of a pair is enough: the precise case passes with only age1 = 3 and age3 =
    // 9. These are the lowest values accepted, since the two cases with old ages fail with 2 and
    // 8. An old position holds back the VTG too, although the course is fresh; an old course holds
    // back the VTG alone.
    struct Case {
        const char* name;
        int quality;
        bool deadReckoning;
        int source;
        int age0, age1, age2, age3;
        std::string expected;
    } cases[] = {
        {"autonomous", 1, false, 1, 10, 0, 10, 0, gga(1) + vtg('A') + zda},
        {"differential", 2, false, 1, 10, 0, 10, 0, gga(2) + vtg('D') + zda},
        {"precise", 3, false, 1, 0, 3, 0, 9, gga(3) + vtg('P') + zda},
        {"RTK", 4, false, 1, 10, 10, 10, 10, zda},
        {"float RTK", 5, false, 1, 10, 10, 10, 10, zda},
        {"dead reckoning mode", 2, true, 1, 10, 10, 10, 10, zda},
        {"dead reckoning source", 2, false, 11, 10, 10, 10, 10, zda},
        {"position ages old", 2, false, 1, 2, 2, 10, 10, zda},
        {"course ages old", 2, false, 1, 10, 10, 8, 8, gga(2) + zda},
    };
    for (const Case& c : cases) {
        MainOutputValues v = ShipValues();
        v.quality = c.quality;
        // Dead reckoning can show in two ways, by this flag or by position source 11, and either
        // one stops GGA and VTG.
        v.deadReckoningActive = c.deadReckoning;
        v.positionSource = c.source;
        v.dataAge[0] = c.age0;
        v.dataAge[1] = c.age1;
        v.dataAge[2] = c.age2;
        v.dataAge[3] = c.age3;
        RunMainOutputPass(v, {});
        EXPECT_EQ(ReadAllBeforeMarker(3), c.expected) << c.name;
    }
}

TEST_F(MainOutputTest, AutopilotOutputNeedsTheIec62065AutopilotAndTrackControl)
{
    OpenPort(3);
    SetupParameters.sensor_port[kGgaOutputPortSlot] = 3;
    // Only type 2 together with track control gives output. Of the other types, 0, 1 and 3 stay
    // silent even with track control available.
    struct Case {
        int type;
        bool trackControl;
        bool sent;
    } cases[] = {{2, true, true}, {0, true, false}, {1, true, false}, {3, true, false}, {2, false, false}};
    for (const Case& c : cases) {
        SetupParameters.tc_ap_type = static_cast<std::uint8_t>(c.type);
        OutputSettings.TrackControlAvailable = c.trackControl;
        RunMainOutputPass(ShipValues(), {});
        // Whether anything came is enough to ask, because a configured autopilot gets at least the
        // ZDA.
        EXPECT_EQ(!ReadAllBeforeMarker(3).empty(), c.sent) << c.type << "/" << c.trackControl;
    }
}

TEST_F(MainOutputTest, BnwasSentencesOnEventOnly)
{
    OpenPort(2);
    SetupParameters.fitness_alarm_port = 2;
    OutputSettings.FitnessAlarmMode = 1;
    const std::string eve = WithChecksum("$EIEVE,,,Operator activity");
    const std::string eveTagged = WithChecksum("$EIEVE,,BNWAS,Operator activity");
    const std::string alrOn = WithChecksum("$TCALR,,260,A,V,Emergency Call");
    const std::string alrOff = WithChecksum("$TCALR,,260,A,A,Emergency Call");
    // Two decisions are made on an event. The EVE goes out for a counter from 0 to 9, so 10, 15
    // and -1 give none. The TCALR goes out only if the current relay state differs from the one
    // last sent, and follows the EVE when both are due.
    struct Case {
        const char* name;
        bool event;
        int counter;
        bool tag;
        bool manager;
        bool sent, current;
        std::string expected;
    } cases[] = {
        {"activity", true, 0, false, false, false, false, eve},
        {"activity tagged, relay unchanged", true, 9, true, true, false, false, eveTagged},
        {"relay on", true, 10, false, true, false, true, alrOn},
        {"relay off", true, -1, false, true, true, false, alrOff},
        {"activity and relay", true, 3, false, true, false, true, eve + alrOn},
        {"nothing new", true, 15, false, true, true, true, ""},
        {"no event", false, 0, false, true, false, true, ""},
    };
    for (const Case& c : cases) {
        OutputSettings.BnwasTagInEve = c.tag;
        MainOutputValues v = ShipValues();
        v.bnwasEvent = c.event;
        v.activityCounter = c.counter;
        MainOutputLinks links;
        int takes = 0;
        // Without a manager both relay callbacks stay empty, and the event gives the EVE alone.
        if (c.manager) {
            links.sentAlarmRelayState = [&] { return c.sent; };
            links.takeAlarmRelayState = [&] {
                ++takes;
                return c.current;
            };
        }
        RunMainOutputPass(v, links);
        EXPECT_EQ(ReadAllBeforeMarker(2), c.expected) << c.name;
        // The state is taken once per event even if it turns out unchanged. Without an event it is
        // not taken, although the last case has a difference waiting.
        EXPECT_EQ(takes, c.event && c.manager ? 1 : 0) << c.name;
    }
}

TEST_F(MainOutputTest, DigitalBnwasRaisesAndDropsDtrWhenTheRelayChanges)
{
    OpenPort(2);
    SetupParameters.fitness_alarm_port = 2;
    OutputSettings.FitnessAlarmMode = 0;
    RecordingSerialLine* line = LineOf(2);
    // Counting the signals made so far lets the comparison below leave out those from opening the
    // port.
    const std::size_t atOpen = line->Signals().size(); // DTR dropped at open
    bool out = false;
    bool relay = false;
    MainOutputLinks links;
    links.sentAlarmRelayState = [&] { return out; };
    // Taking copies the state into out, so the next pass compares against what this one signalled.
    links.takeAlarmRelayState = [&] {
        out = relay;
        return relay;
    };
    MainOutputValues v = ShipValues();
    v.bnwasEvent = true;
    v.activityCounter = 0;
    // The first pass raises DTR, the second finds no change and makes no call, and the third drops
    // it: two calls for three events.
    for (bool state : {true, true, false}) {
        relay = state;
        RunMainOutputPass(v, links);
    }
    const std::vector<LineSignalCall> all = line->Signals();
    const std::vector<LineSignalCall> calls(all.begin() + static_cast<long>(atOpen), all.end());
    EXPECT_EQ(calls, (std::vector<LineSignalCall>{{LineSignal::Dtr, true}, {LineSignal::Dtr, false}}));
    // Counter 0 would give an EVE in sentence mode, so the silence comes from the mode and not
    // from a missing activity.
    EXPECT_EQ(ReadAllBeforeMarker(2), ""); // no sentences in digital mode
}

TEST_F(MainOutputTest, BnwasPortWithoutLineLeavesTheRelayUntaken)
{
    // Taking the relay state marks it as sent. With no line to send it on, the change would be
    // lost, so it has to stay untaken until the port is there.
    SetupParameters.fitness_alarm_port = 2; // never opened
    OutputSettings.FitnessAlarmMode = 1;
    int takes = 0;
    MainOutputLinks links;
    links.sentAlarmRelayState = [] { return false; };
    links.takeAlarmRelayState = [&] {
        ++takes;
        return true;
    };
    MainOutputValues v = ShipValues();
    v.bnwasEvent = true;
    RunMainOutputPass(v, links);
    EXPECT_EQ(takes, 0);
}

TEST_F(MainOutputTest, ReplayRunsOnlyTheBnwasStep)
{
    // An RMC port, a TCP client and a route callback are all ready to receive something, so their
    // silence below comes from the replay alone.
    OpenPort(1);
    SetupParameters.port_xmit[0] = 0x4;
    OpenPort(2);
    SetupParameters.fitness_alarm_port = 2;
    OutputSettings.FitnessAlarmMode = 1;
    TcpClients clients;
    MainOutputLinks links = clients.Links();
    bool route = false;
    links.routeSteeringOutput = [&](const MainOutputValues&) { route = true; };
    MainOutputValues v = ShipValues();
    v.replayActive = true;
    v.bnwasEvent = true;
    v.activityCounter = 1;
    RunMainOutputPass(v, links);
    EXPECT_EQ(ReadAllBeforeMarker(2), WithChecksum("$EIEVE,,,Operator activity"));
    EXPECT_EQ(ReadAllBeforeMarker(1), "");
    EXPECT_TRUE(clients.sent.empty());
    EXPECT_FALSE(route);
}

TEST_F(MainOutputTest, ConningSentencesFollowTheRouteState)
{
    struct Case {
        const char* name;
        // Alters the standard ship and route for one case; the last case switches a global setting
        // instead and ignores its argument.
        std::function<void(MainOutputValues&)> change;
        // The PVRKW bodies end in wheel-over distance, distance to go and waypoint number. In a
        // turn they look at the waypoint just being rounded: with toIndex 2 the wheel-over
        // distance is 0.2 from legs[1] and the number 2, against 0.3 and 3 on the leg. On the last
        // leg there is no next course, hence -1.0, and the radius is the default 0.50.
        std::vector<std::string> bodies; // after the RMC
    } cases[] = {
        {"on a leg",
         [](MainOutputValues&) {},
         {"$PVRKW,90.0,180.0,2.50,0.250000,0.010,N,0.15,2.0,0.3,10.0,3",
          "$ZAZEV,1,91.0,-12.5,8.5,0.40,T,0,0,"}},
        {"last leg",
         [](MainOutputValues& v) { v.route.toIndex = 4; },
         {"$PVRKW,90.0,-1.0,2.50,0.250000,0.010,N,0.22,2.0,-1.0,10.0,5",
          "$ZAZEV,1,91.0,-12.5,11.0,0.50,T,0,0,"}},
        {"in the turn",
         [](MainOutputValues& v) { v.route.inTurn = true; },
         {"$PVRKW,90.0,180.0,2.50,0.250000,0.010,N,0.15,2.0,0.2,10.0,2",
          "$ZAZEV,1,91.0,-12.5,8.5,0.30,T,0,0,"}},
        {"turning onto the last leg",
         [](MainOutputValues& v) {
             v.route.toIndex = 4;
             v.route.inTurn = true;
         },
         {"$PVRKW,90.0,-1.0,2.50,0.250000,0.010,N,0.22,2.0,0.4,10.0,4",
          "$ZAZEV,1,91.0,-12.5,11.0,0.50,T,0,0,"}},
        {"defaults on the first leg",
         [](MainOutputValues& v) { v.route.toIndex = 1; },
         {"$PVRKW,90.0,90.0,2.50,0.250000,0.010,N,0.25,2.0,0.2,10.0,2",
          "$ZAZEV,1,91.0,-12.5,12.0,0.30,T,0,0,"}},
        {"stopped",
         [](MainOutputValues& v) { v.sog = 0.0f; },
         {"$PVRKW,90.0,180.0,2.50,-1.000000,0.010,N,0.15,2.0,0.3,10.0,3",
          "$ZAZEV,1,91.0,-12.5,8.5,0.40,T,0,0,"}},
        {"no route monitored",
         [](MainOutputValues& v) { v.route.monitoringActive = false; },
         {"$ZAZEV,1,91.0,-12.5,-1.0,-1.00,T,0,0,"}},
        {"no track control",
         [](MainOutputValues&) { OutputSettings.TrackControlAvailable = false; },
         {"$PVRKW,90.0,180.0,2.50,0.250000,0.010,N,0.15,2.0,0.3,10.0,3"}},
    };
    // A draught of 0 leaves the depth unshifted, so one PVRKC text fits all cases.
    SetupParameters.draught = 0;
    const std::string pvrkc = WithChecksum("$PVRKC,0,0,0.0,0.0,0,0.0,0.0,0.0,0,0.0,0.0,0.0,0.0,0.0,0.0");
    for (const Case& c : cases) {
        // Set again for each case, because a case may switch it off.
        OutputSettings.TrackControlAvailable = true;
        MainOutputValues v = ShipValues();
        v.route = MonitoredRoute();
        c.change(v);
        TcpClients clients;
        RunMainOutputPass(v, clients.Links());
        // Stops the test on a wrong count, since the lines below index into sent. Entry 0 is the
        // RMC and entry 1 the PVRKC, so the bodies of the case start at 2.
        ASSERT_EQ(clients.sent.size(), 2 + c.bodies.size()) << c.name;
        EXPECT_EQ(clients.sent[1], pvrkc) << c.name;
        for (std::size_t i = 0; i < c.bodies.size(); ++i)
            EXPECT_EQ(clients.sent[2 + i], WithChecksum(c.bodies[i])) << c.name;
    }
}

TEST_F(MainOutputTest, ProprietaryPortAloneGetsTheConningSentences)
{
    OpenPort(9);
    // Counts from 0, so 8 is COM9. Without a monitored route there is no PVRKW, and without track
    // control no ZAZEV, which leaves the PVRKC alone.
    OutputSettings.SerialPvrkPort = 8;
    OutputSettings.TrackControlAvailable = false;
    RunMainOutputPass(ShipValues(), {}); // no TCP server at all
    EXPECT_EQ(ReadAllBeforeMarker(9),
              WithChecksum("$PVRKC,0,0,0.0,0.0,0,0.0,0.0,0.0,0,0.0,0.0,0.0,0.0,0.0,0.0"));
    TcpClients none;
    // The send callback stays in place, so a pass that skipped the question for clients would
    // leave sentences in none.sent.
    MainOutputLinks links = none.Links();
    links.tcpClientsPresent = [] { return false; }; // server up, no client
    // -1 means that no port is set for the conning sentences.
    OutputSettings.SerialPvrkPort = -1;
    RunMainOutputPass(ShipValues(), links);
    EXPECT_TRUE(none.sent.empty());
}

TEST_F(MainOutputTest, NavtexReceiverGetsItsRequestAndTime)
{
    OpenPort(5);
    SetupParameters.sensor_port[kNavtexPortSlot] = 5;
    // -7 steps of ten minutes are -70 minutes, and cutting off the fraction gives -1 hour, not -2.
    SetupParameters.time_zone = -7; // whole hours toward zero
    const std::string crq = WithChecksum("$EICRQ,NRM");
    const std::string time = WithChecksum("$EIZDA,101112.00,07,06,2024,-1") +
                             WithChecksum("$EIRMC,101112,A,5430.123,N,01020.456,E,10.0,45.3,070624,,,A");
    // The request goes out whatever the receiver index is. Time and date need both the setting and
    // an index in range: 2 and 11 pass, -1 and 12 do not. The index only enables the output; the
    // sentences still go to COM5 from sensor_port.
    struct Case {
        bool request, sendTime;
        int receiver;
        std::string expected;
    } cases[] = {
        {true, false, 2, crq},        {false, true, -1, ""}, {false, true, 2, time},
        {true, true, 11, crq + time}, {false, false, 2, ""}, {true, true, 12, crq},
    };
    for (const Case& c : cases) {
        OutputSettings.NavtexSendZdaRmc = c.sendTime;
        SerialPorts.NavtexReceiverPortIndex = c.receiver;
        MainOutputValues v = ShipValues();
        v.navtexRequest = c.request;
        RunMainOutputPass(v, {});
        EXPECT_EQ(ReadAllBeforeMarker(5), c.expected) << c.request << c.sendTime << c.receiver;
    }
}

TEST_F(MainOutputTest, CollectTakesTheOwnShipRecordsAndTheBnwasEvent)
{
    // The records are global, so the test starts from an empty one and puts the defaults back at
    // its end for the tests that follow.
    OwnShipState = OwnShipSensorState{};
    std::snprintf(OwnShipState.positionText, sizeof OwnShipState.positionText, "%s",
                  "5430.123,N,01020.456,E");
    OwnShipState.fixQuality = 2;
    OwnShipState.talkerIndex = 11;
    OwnShipState.cog = 45.3f;
    OwnShipState.sog = 10.0f;
    OwnShipState.heading = 44.0f;
    // Two different rudder angles show which side is taken.
    OwnShipState.starboardRudder = 2.5f;
    OwnShipState.portRudder = -7.0f;
    OwnShipState.depth = 20.0f;
    OwnShipState.latitude = 54.5;
    SensorDateTime = SensorDateTimeRecord{2024, 3, 5, 10, 11, 12};
    SensorData.SensorDataAge[15] = 7;
    // The event is a one-time flag: collecting copies it and clears it, so a later pass does not
    // report the same activity again. The counter is only copied.
    SensorData.BnwasActivityEvent = true;
    SensorData.BnwasActivityCounter = 4;
    mainWindowState.DeadReckoningActive = true;
    MainOutputLinks links;
    // The callback adds values that the sensor records do not hold, here the colour scheme.
    links.collect = [](MainOutputValues& v) { v.colourScheme = 2; };
    MainOutputValues v;
    CollectMainOutputValues(v, links);
    EXPECT_EQ(v.positionText, "5430.123,N,01020.456,E");
    EXPECT_EQ(v.quality, 2);
    EXPECT_EQ(v.positionSource, 11);
    EXPECT_EQ(v.heading, 44.0f);
    EXPECT_EQ(v.rudder, 2.5f);          // the starboard rudder
    EXPECT_EQ(v.ownLat, deg2nrm(54.5)); // engine units for the camera bearing
    EXPECT_EQ(v.utcSecond, 12);
    EXPECT_EQ(v.sensorYear, 2024);
    EXPECT_EQ(v.dataAge[15], 7);
    EXPECT_TRUE(v.deadReckoningActive);
    EXPECT_TRUE(v.bnwasEvent);
    EXPECT_FALSE(SensorData.BnwasActivityEvent); // taken by the pass
    EXPECT_EQ(v.activityCounter, 4);
    EXPECT_EQ(v.colourScheme, 2);
    OwnShipState = OwnShipSensorState{};
    SensorDateTime = SensorDateTimeRecord{};
    SensorData.SensorDataAge[15] = 0;
    // -1 stands for no activity; 0 would already count as one.
    SensorData.BnwasActivityCounter = -1;
    mainWindowState.DeadReckoningActive = false;
}

TEST_F(MainOutputTest, CollectTakesRequestsOnlyWhenThePassAnswersThem)
{
    // A Navtex request is taken only with a port set and outside replay, an AIS query whenever
    // there is no replay. What is not taken has to stay pending, since clearing it without an
    // answer would lose the request.
    struct Case {
        bool navtexPort;
        bool replay;
        bool requestTaken;
        bool queryTaken;
    } cases[] = {{true, false, true, true}, {false, false, false, true}, {true, true, false, false}};
    for (const Case& c : cases) {
        SetupParameters.sensor_port[kNavtexPortSlot] = c.navtexPort ? 5 : 0;
        DispatcherHandlers.OutputRequests.NavtexRequestPending = true;
        DispatcherHandlers.OutputRequests.PendingAisQuery.lineNumber = 4;
        DispatcherHandlers.OutputRequests.PendingAisQuery.bearing = 33.0f;
        DispatcherHandlers.OutputRequests.PendingAisQuery.source = 6;
        mainWindowState.ReplayActive = c.replay;
        MainOutputValues v;
        CollectMainOutputValues(v, {});
        // Put back right after collecting, so the flag does not reach the next case or test.
        mainWindowState.ReplayActive = false;
        EXPECT_EQ(v.navtexRequest, c.requestTaken);
        EXPECT_EQ(DispatcherHandlers.OutputRequests.NavtexRequestPending.load(), !c.requestTaken);
        // A source of -1 means no query, both in the collected values and in the pending record
        // after it was taken.
        EXPECT_EQ(v.aisQuerySource, c.queryTaken ? 6 : -1);
        EXPECT_EQ(DispatcherHandlers.OutputRequests.PendingAisQuery.source.load(), c.queryTaken ? -1 : 6);
        if (c.queryTaken) {
            EXPECT_EQ(v.aisQueryLine, 4);
            EXPECT_EQ(v.aisQueryBearing, 33.0f);
        }
    }
}

TEST_F(MainOutputTest, CameraGetsTheTargetBearingRelativeToTheHeading)
{
    OpenPort(8);
    SetupParameters.sensor_port[kCameraPortSlot] = 8;
    // Engine units for one minute of arc, with 0.5 added to round to the nearest whole unit before
    // the cast. On the equator this is one nautical mile, which gives the distance 1.00 in the
    // sentence.
    const std::int32_t oneMinute = static_cast<std::int32_t>(kEngineUnitsPer90Degrees / 90.0 / 60.0 + 0.5);
    // The target lies due east at 090. With heading 100 the relative bearing is 90 - 100 = -10,
    // output as 350.0; with heading 45 it is 45.0. Nothing is sent unless the camera is pointing
    // and its port is set to sentence 35.
    struct Case {
        int sentence;
        bool pointing;
        float heading;
        const char* body;
    } cases[] = {
        {35, true, 100.0f, "$EITTM,00,1.00,350.0,R,,,,,,,FLIR,T,,,"},
        {35, true, 45.0f, "$EITTM,00,1.00,45.0,R,,,,,,,FLIR,T,,,"},
        {35, false, 100.0f, nullptr},
        {34, true, 100.0f, nullptr},
    };
    for (const Case& c : cases) {
        SetupParameters.sensor_id[kCameraPortSlot] = static_cast<std::uint8_t>(c.sentence);
        MainOutputValues v = ShipValues();
        v.heading = c.heading;
        v.cameraPointing = c.pointing;
        v.ownLon = 0;
        v.ownLat = 0;
        v.cameraLon = oneMinute; // one minute east on the equator
        v.cameraLat = 0;
        RunMainOutputPass(v, {});
        EXPECT_EQ(ReadAllBeforeMarker(8), c.body ? WithChecksum(c.body) : std::string()) << c.heading;
    }
}

TEST(ChooseQueriedTarget, NearestBearingWithinFiveDegreesLowestSlotOnATie)
{
    // Only the bearing matters for the choice, so the other target data stay empty.
    auto targets = [](std::initializer_list<float> bearings) {
        std::vector<AisQueryCandidate> list;
        for (float b : bearings)
            list.push_back({b, 0, "", "", "", 0.0f});
        return list;
    };
    // The difference is taken around the circle: 358 and 2 are 4 degrees apart, not 356. It has to
    // be below 5, and a later target replaces an earlier one only if it is strictly closer, so 10
    // and 14 around 12 give index 0. -1 means no target.
    struct Case {
        std::vector<AisQueryCandidate> list;
        float bearing;
        int chosen;
    } cases[] = {
        {targets({10.0f, 12.0f, 14.0f}), 12.5f, 1},
        {targets({359.0f, 2.0f}), 1.0f, 1},
        {targets({358.0f}), 2.0f, 0}, // across north
        {targets({7.5f}), 2.5f, -1},  // exactly 5 is not closer than the limit
        {targets({10.0f, 14.0f}), 12.0f, 0},
        {targets({190.0f}), 10.0f, -1},
        {targets({}), 10.0f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseQueriedTarget(c.list, c.bearing), c.chosen) << c.bearing;
}

TEST_F(MainOutputTest, AisQueryIsAnsweredOnTheSerialPortItCameFrom)
{
    OpenPort(7);
    MainOutputLinks links;
    // The match is the second target, so an answer that simply took the first would show.
    links.aisTargets = [] {
        return std::vector<AisQueryCandidate>{
            {120.0f, 211000001, "DA1", "FAR", "X", 1.0f},
            {30.5f, 244123456, "PH1234", "NORDIC STAR", "ROTTERDAM EUROPOORT", 12.5f}};
    };
    // The source counts from 0, so 6 is COM7. Bearing 31.0 is 0.5 from the target at 30.5, while
    // 60.0 is 29.5 away and finds none. The LAN case repeats the bearing that matched, so only its
    // source can explain the silence.
    struct Case {
        int source;
        float bearing;
        std::string expected;
    } cases[] = {
        {6, 31.0f, WithChecksum("$POAIS, 3,M,244123456,PH1234,NORDIC STAR,ROTTERDAM EUROP,12.5")},
        {6, 60.0f, ""},  // nothing near the bearing
        {13, 31.0f, ""}, // from a LAN input: dropped
    };
    for (const Case& c : cases) {
        MainOutputValues v = ShipValues();
        v.aisQuerySource = c.source;
        v.aisQueryLine = 3;
        v.aisQueryBearing = c.bearing;
        RunMainOutputPass(v, links);
        EXPECT_EQ(ReadAllBeforeMarker(7), c.expected) << c.source << "/" << c.bearing;
    }
}

TEST_F(MainOutputTest, HeadingGoesToTheTcpClientsUnderTheOutputLock)
{
    TcpClients clients;
    MainOutputLinks links = clients.Links();
    // SendHeadingToTcpClients takes no links of its own and uses those set here.
    SetMainOutputLinks(links);
    OwnShipState.heading = 5.0f;
    SendHeadingToTcpClients(); // the input cycle's call, with the own ship's heading
    // With the own ship's heading back at 0, the next sentence can only carry the argument. 359.96
    // rounds up to 360.0 and is not turned into 000.0.
    OwnShipState.heading = 0.0f;
    SendHeadingToTcpClients(359.96f);
    EXPECT_EQ(clients.sent,
              (std::vector<std::string>{"$EIHDT,005.0,T*2B\r\n", WithChecksum("$EIHDT,360.0,T")}));
    EXPECT_TRUE(clients.lockHeldEveryTime);

    int closed = 0;
    // A failing send must not throw into the caller: the error is caught, the server is closed
    // once, and the output lock is given back.
    links.sendToTcpClients = [](const std::string&) { throw std::runtime_error("socket gone"); };
    links.closeTcpServer = [&] { ++closed; };
    SetMainOutputLinks(links);
    SendHeadingToTcpClients(10.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(SerialPorts.OutputLock.TryEnter()); // released after the failure
    SerialPorts.OutputLock.Leave();
}

} // namespace
