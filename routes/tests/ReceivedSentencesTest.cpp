// Objects and routes another device sends over a serial port (a pseudo-terminal here): "$PVRKS"/"$PVRKP"
// objects become user objects while the object input is on; WPL and RTE sentences build the current route
// five seconds after the last RTE.
#include "alerts/tests/SensorInputAlerts.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/ReceivedRoute.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteSentenceInput.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "sensors/tests/SensorTestSupport.h"
#include "sensors/tests/SerialTestSupport.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using sensortest::Sentence;

class ReceivedSentencesTest : public sensortest::SerialPortFixture {
protected:
    void SetUp() override
    {
        SerialPortFixture::SetUp();
        SetUserDatabaseFileNames(home_.path().toStdString());
        OpenUserDatabase();
        port_ = &OpenPort(1);
        SetComPortInput(0, true);
        sensortest::ConfigureSlot(kSlotRoute, 1, 0);
        OutputSettings.SerialPvrkPort = 0;
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
        RouteMonitor.RouteMonitoringOn = false;
        ReceivedRoutes.Reset();
        ConnectRouteSentences();
    }
    void TearDown() override
    {
        OutputSettings.SerialPvrkPort = -1;
        ReceivedRoutes.Reset();
        ClearRoute(PrimaryRoute);
        CloseUserDatabase();
        SerialPortFixture::TearDown();
    }
    // One sentence through the port, read until the input has handed it on.
    void Send(const std::string& body, const std::function<bool()>& handled)
    {
        ASSERT_TRUE(port_->Write(Sentence(body)));
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            ReadSentenceInputs();
            return handled();
        })) << body;
    }
    void SendObject(const std::string& body)
    {
        const int before = DispatcherHandlers.ObjectSentences.ObjectSentencesReceived;
        Send(body, [before] { return DispatcherHandlers.ObjectSentences.ObjectSentencesReceived > before; });
    }
    static std::vector<UserObjectRecord> Objects()
    {
        std::vector<UserObjectRecord> out;
        UserObjectRecord r{};
        for (std::int16_t s = UserIsam.FirstRecord(kObjectById, &r); s == kIsamOk;
             s = UserIsam.NextRecord(kObjectById, &r))
            out.push_back(r);
        return out;
    }

    alerttest::AlertInputState input_;
    PseudoTerminal* port_ = nullptr;
};

TEST_F(ReceivedSentencesTest, ObjectsAreStoredAndTheReceivedRangeRemoved)
{
    // The name starts at the 41st character.
    SendObject("PVRKS,115,1,5900.000,N,01000.000,E,xxxxBuoy");
    SendObject("PVRKS,20,2,5910.000,N,01010.000,E,xxxxxLine");
    SendObject("PVRKP,0,5910.000,N,01010.000,E,0");
    SendObject("PVRKP,0,5911.000,N,01012.000,E,0");
    std::vector<UserObjectRecord> objects = Objects();
    ASSERT_EQ(objects.size(), 2u);
    const UserObjectRecord& line = objects[0];
    const UserObjectRecord& symbol = objects[1];
    EXPECT_EQ(line.kind, kObjLine);
    EXPECT_GT(line.id, 20000);
    EXPECT_LT(line.id, 200000);
    EXPECT_STREQ(line.name, "Line");
    EXPECT_EQ(line.type, 2);
    const std::vector<ObjectPointRecord> points = ReadUserPoints(line.id);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(+points[1].lat, 59 * 600000 + 11 * 10000 + 5);
    EXPECT_EQ(symbol.kind, kObjSymbol);
    EXPECT_GE(symbol.id, 200000);
    EXPECT_EQ(symbol.count, 36);
    EXPECT_EQ(symbol.firstLat, 59 * 600000);
    EXPECT_STREQ(symbol.name, "Buoy");

    // A point without its object header is ignored; code 100 clears the received range only.
    SendObject("PVRKS,150,1,5900.000,N,01000.000,Q,bad letter");
    SendObject("PVRKP,0,5912.000,N,01012.000,E,0");
    EXPECT_EQ(ReadUserPoints(line.id).size(), 2u);
    SendObject("PVRKS,100,0,0000.000,N,00000.000,E,");
    objects = Objects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].kind, kObjLine);

    // Without the object input nothing is stored.
    OutputSettings.SerialPvrkPort = -1;
    SendObject("PVRKS,16,1,5800.000,N,01000.000,E,xxxxOff");
    EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(ReceivedSentencesTest, WaypointsAndTheirOrderBuildTheRoute)
{
    const double lats[4] = {0, 59.1, 59.2, 59.3};
    for (int n = 1; n <= 3; ++n) {
        char body[80];
        std::snprintf(body, sizeof body, "GPWPL,%02d%06.3f,N,01030.000,E,%d", static_cast<int>(lats[n]),
                      std::fmod(lats[n], 1.0) * 60.0, n);
        Send(body, [n] { return PrimaryRoute.wp[static_cast<std::size_t>(n)].lat != 0; });
    }
    // A waypoint number beyond the store is ignored.
    Send("GPWPL,5930.000,N,01030.000,E,500", [] { return true; });
    Send("GPRTE,1,1,c,0,1,2", [] { return ReceivedRoutes.ReceivedRouteCountdown() == 5; });
    // A second RTE replaces the list and restarts the five seconds.
    ReceivedRoutes.SecondTick();
    Send("GPRTE,1,1,c,0,3,1,2", [] { return ReceivedRoutes.ReceivedRouteCountdown() == 5; });
    for (int i = 0; i < 4; ++i)
        ReceivedRoutes.SecondTick();
    EXPECT_EQ(PrimaryRoute.count, 0) << "not before five seconds";
    ReceivedRoutes.SecondTick();
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_EQ(PrimaryRoute.id, kUnstoredRouteId);
    const int order[3] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        const double lat = PrimaryRoute.wp[static_cast<std::size_t>(i)].lat * 90.0 / 1073741824.0;
        EXPECT_NEAR(lat, lats[order[i]], 1e-6) << i;
    }
    EXPECT_GT(PrimaryRoute.wp[0].legDist, 0.0f);
    EXPECT_EQ(PrimaryRoute.defaultSpeed, SetupParameters.wp_spd_std);

    // While a route is monitored an RTE changes nothing and a pending build is cancelled.
    Send("GPRTE,1,1,c,0,1,2", [] { return ReceivedRoutes.ReceivedRouteCountdown() == 5; });
    RouteMonitor.RouteMonitoringOn = true;
    ReceivedRoutes.SecondTick();
    EXPECT_EQ(ReceivedRoutes.ReceivedRouteCountdown(), 0);
    SensorData.SensorDataAge[kAgeRoute] = 0;
    Send("GPRTE,1,1,c,0,2,1", [] { return SensorData.SensorDataAge[kAgeRoute] == 10; });
    EXPECT_EQ(ReceivedRoutes.ReceivedRouteCountdown(), 0);
    RouteMonitor.RouteMonitoringOn = false;
}

// Waypoint positions read as ddmm.mmm / dddmm.mmm with N/S and E/W: a field of another form is no
// position, and the waypoint keeps its place.
TEST_F(ReceivedSentencesTest, AWaypointPositionOfAnotherFormIsNone)
{
    const struct {
        const char* body;
        double lat, lon; // 0: the waypoint stays where it was
    } cases[] = {
        {"GPWPL,522.3215,N,00454.5778,E,2", 0, 0},
        {"GPWPL,5299.0000,N,00454.5778,E,2", 0, 0},
        {"GPWPL,5222.3215,N,0454.5778,E,2", 0, 0},
        {"GPWPL,5222.3215,X,00454.5778,E,2", 0, 0},
        {"GPWPL,5222.3215,N,00454.5778,E,2X", 0, 0},
        {"GPWPL,5222.3215,N,00454.5778,W,2", 52 + 22.3215 / 60, -(4 + 54.5778 / 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        PrimaryRoute.wp[2].lat = PrimaryRoute.wp[2].lon = 0;
        SensorData.SensorDataAge[kAgeRoute] = 0;
        Send(c.body, [] { return SensorData.SensorDataAge[kAgeRoute] == 10; });
        EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[2].lat), c.lat, 1e-6);
        EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[2].lon), c.lon, 1e-6);
    }
}

} // namespace
