// Fuzz target: arbitrary bytes through the sentence assembly and dispatcher, as reads of serial, LAN
// and network sources, with every sensor slot configured so that every handler can run. Nothing may
// crash, read out of bounds or leave a stored angle outside its range.
#include "alerts/AlarmManager.h"
#include "net450/SensorIecSlots.h"
#include "routes/RouteSentenceInput.h"
#include "sensors/ComputerClock.h"
#include "sensors/DeadReckoning.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceDispatcher.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "targets/TargetSentenceInput.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Sentence ids tried per slot, picked by the configuration byte.
const int kPositionIds[] = {kIdGns, kIdGga, kIdGll, kIdRmc, kIdPositionVdo, kIdPosition2000};
const int kCourseIds[] = {kIdVtg, kIdCogRmc, kIdCogOsd, kIdCogVdo, kIdCog2000};
const int kHeadingIds[] = {kIdHdt, kIdHeadingOsd, kIdHeadingVhw, kIdHeadingVdo, kIdThs, kIdHeading2000};
const int kDepthIds[] = {kIdDpt, kIdDbt, kIdDepthPvrkc};
const int kLogIds[] = {kIdLogVhw, kIdLogOsd, kIdLogVbw, kIdLogPvrkc};

void Configure(std::uint8_t c)
{
    static AlarmManager alarms;
    AlarmMgr = &alarms;
    ConnectTargetSentences();
    ConnectRouteSentences();
    SetComputerClockUtc = [](const ClockTimeUtc&) {};
    ReadComputerClockUtc = [] { return ClockTimeUtc{2020, 6, 15, 12, 0, 0, 0}; };
    SetupParameters.tc_ap_type = static_cast<std::uint8_t>(c % 4);
    SetupParameters.port_alarm = 5;
    SetupParameters.alarm_com_type = 1;
    SetupParameters.show_navtex = true;
    SetupParameters.backward = (c & 0x40) != 0;
    SensorInputSettings.ais_multiport_input = (c & 0x80) != 0;
    SensorInputSettings.alarm_receive_ack_silence = (c & 0x20) != 0;
    // Sources 0 to 3 carry the navigation data, 4 the AIS, 6 the autopilot, 12 (LAN 1) and the network
    // mirror some of it.
    auto slot = [](int s, int sourceSetting, int id) {
        SetupParameters.sensor_port[s] = static_cast<std::uint8_t>(sourceSetting);
        SetupParameters.sensor_id[s] = static_cast<std::uint8_t>(id);
    };
    const int k = c >> 2;
    slot(kSlotPosition1, 1, kPositionIds[k % 6]);
    slot(kSlotPosition2, 2, kPositionIds[(k + 1) % 6]);
    slot(kSlotCogSog1, 1, kCourseIds[k % 5]);
    slot(kSlotCogSog2, 2, kCourseIds[(k + 2) % 5]);
    slot(kSlotHeading1, 3, kHeadingIds[k % 6]);
    slot(kSlotHeading2, 13, kHeadingIds[(k + 3) % 6]);
    slot(kSlotSpeedLog, 4, kLogIds[k % 4]);
    slot(kSlotRadarTargets1, 1, k % 2 ? kIdTtm : kIdTtdTlb);
    slot(kSlotRadarTargets2, 19, kIdTtdTlb);
    slot(kSlotAis, 5, 0);
    slot(kSlotDepth, 4, kDepthIds[k % 3]);
    slot(kSlotWind, 4, 0);
    slot(kSlotRoute, 2, 0);
    slot(kSlotNavtex, 13, 0);
    slot(kSlotAutopilot, 7, 0);
    SensorIecSlots.iec_queue_data[kSlotRadarTargets2] = 0;
    SensorInputSettings.ins_port = 3;
    mainWindowState.LivePositionReceived = (c & 0x10) != 0;
    PositionSensors.PrimaryPositionRecord = c & 1;
}

void CheckAngles()
{
    for (const PositionSensorRecord& r : PositionSensors.PositionSensorRecords)
        if (std::isnan(r.cog) || std::isnan(r.sog) || r.cog < 0.0f ||
            (r.cog > 360.0f && r.cog != kCourseNotAvailable))
            std::abort();
    const OwnShipSensorState& s = OwnShipState;
    if (s.heading < 0.0f || s.heading > 360.0f || std::isnan(s.heading) || std::isnan(s.heading2))
        std::abort();
    if (!std::isfinite(s.trueWindDirection) || !std::isfinite(s.relativeWindAngle) || !std::isfinite(s.depth))
        std::abort();
    // The autopilot's report sets a wheel-over distance, or none (-1).
    if (SetupParameters.wol_dist < -1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Byte 0: configuration; byte 1: read length step. The rest is cut into reads that go in turn to
    // sources 0-4, the autopilot's 6, 12, 16 and the network.
    Configure(data[0]);
    const std::size_t step = 1 + data[1] % 97;
    data += 2;
    size -= 2;
    static const int kSources[] = {0, 1, 2, 3, 4, 6, 12, 16, 18};
    int turn = 0;
    for (std::size_t at = 0; at < size; at += step) {
        const std::size_t n = size - at < step ? size - at : step;
        const int source = kSources[turn++ % 9];
        FeedSentenceSource(source, source == 18 ? 0 : -1, reinterpret_cast<const char*>(data + at),
                           static_cast<int>(n));
        CheckAngles();
    }
    TakeSensorPositions(PositionSensors.PrimaryPositionRecord, 1);
    TakeSensorCourseSpeed(PositionSensors.PrimaryPositionRecord, 1);
    return 0;
}
