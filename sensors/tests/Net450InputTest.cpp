// The network input end to end: captured datagrams through the receiver, its queues read by the sensor
// input of the main cycle, into the own-ship state.
#include "devtools/testsupport/TestSupport.h"
#include "net450/Manage450Win.h"
#include "net450/SensorIecSlots.h"
#include "net450/tests/Net450TestSupport.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorSlot.h"
#include "sensors/tests/SensorTestSupport.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace net450test;
using namespace sensortest;

namespace {

constexpr int kNetworkSource = 19;

class Net450InputTest : public ::testing::Test {
protected:
    Net450InputTest()
    {
        // The navigation data source IN0001 on its group port feeds position, course and heading 1.
        EXPECT_TRUE(receiver->AddQueue(60104, "IN0001"));
        for (const auto& [slot, id] : {std::pair{kSlotPosition1, kIdGll}, std::pair{kSlotCogSog1, kIdVtg},
                                       std::pair{kSlotHeading1, kIdHeadingOsd}}) {
            ConfigureSlot(slot, kNetworkSource, id);
            SensorIecSlots.iec_queue_data[slot] = 0;
        }
        window.Timer1Sec->stop();
        window.receiver = receiver.get();
        window.queueCount = 1;
        window.ready = true;
    }

    InputState state;
    std::unique_ptr<T450Receiver> receiver = std::make_unique<T450Receiver>();
    TManage450Win window; // the sensor input's Manage450Win while the test runs
};

TEST_F(Net450InputTest, CapturedNavigationDataReachesTheOwnShip)
{
    CORVI_REQUIRE_SHARED(path, "net450/fkie/iec-61162-450-nmea-multisentence.pcap");
    const std::vector<UdpDatagram> datagrams = ReadPcapUdp(path.toStdString());
    ASSERT_EQ(datagrams.size(), 1u);
    // The capture's UDP checksum was left to the sender's network card; the datagram itself is sound.
    Feed(*receiver, datagrams[0].dstPort, datagrams[0].payload, false);
    ASSERT_TRUE(receiver->QueueHasData(0));

    ReadSentenceInputs(); // the sensor input step of the 100 ms cycle
    EXPECT_FALSE(receiver->QueueHasData(0));
    EXPECT_NEAR(OwnShipState.heading, 110.9f, 1e-3) << "OSD heading";
    EXPECT_EQ(OwnShipState.rotAge, 20) << "the rate of turn of the heading sensor was taken";
    const PositionSensorRecord& fix = PositionSensors.PositionSensorRecords[0];
    const double latitude = fix.latitude / 1073741824.0 * 90.0;
    const double longitude = fix.longitude / 1073741824.0 * 90.0;
    EXPECT_NEAR(latitude, 54 + 16.4774 / 60, 1e-5);
    EXPECT_NEAR(longitude, 12 + 1.8283 / 60, 1e-5);
    EXPECT_NEAR(fix.cog, 110.9f, 1e-3) << "VTG course";
}

TEST_F(Net450InputTest, RefusedAndForeignSentencesNeverReachTheOwnShip)
{
    OwnShipState.heading = 5.0f;
    // Another source on the same port, a faulty heading and one without a line count.
    Feed(*receiver, 60104,
         Datagram({Tag("s:IN0002,n:1") + Nmea("INOSD,200.0,A,9.0,P,0.0,P,,,N"),
                   Tag("s:IN0001,n:2") + Nmea("INOSD,360.0,A,9.0,P,0.0,P,,,N"),
                   Tag("s:IN0001") + Nmea("INOSD,210.0,A,9.0,P,0.0,P,,,N")}));
    EXPECT_FALSE(receiver->QueueHasData(0));
    ReadSentenceInputs();
    EXPECT_FLOAT_EQ(OwnShipState.heading, 5.0f);

    Feed(*receiver, 60104, Datagram({Tag("s:IN0001,n:3") + Nmea("INOSD,220.0,A,9.0,P,0.0,P,,,N")}));
    window.ready = false; // reception not started: the queues wait
    ReadSentenceInputs();
    EXPECT_FLOAT_EQ(OwnShipState.heading, 5.0f);
    window.ready = true;
    ReadSentenceInputs();
    EXPECT_FLOAT_EQ(OwnShipState.heading, 220.0f);
}

} // namespace
