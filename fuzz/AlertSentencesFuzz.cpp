// Fuzz target: arbitrary bytes as alert sentences from the alarm port and the track-control system's port,
// through the sentence input into the alert manager, and as lines straight into its sentence handlers.
// Nothing may crash, and the alert list must stay within its bounds with every counter in its range.
#include "alerts/AlarmManager.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceDispatcher.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

AlarmManager& Manager()
{
    static AlarmManager alarms;
    static bool once = [] {
        alarms.SetClock([] { return 46000.5; });
        return true;
    }();
    (void)once;
    return alarms;
}

void Configure(std::uint8_t c)
{
    AlarmManager& alarms = Manager();
    AlarmMgr = &alarms;
    SetupParameters.port_alarm = 0; // source 0
    SetupParameters.alarm_com_type = static_cast<std::int16_t>(c % 3);
    SetupParameters.sensor_port[kSlotAutopilot] = 2; // source 1
    SetupParameters.sensor_id[kSlotAutopilot] = 0;
    SetupParameters.tc_ap_type = 2;
    SensorInputSettings.alarm_receive_ack_silence = (c & 0x04) != 0;
    MainIniValues.AlarmIgnoreAlfMnemonic = (c & 0x08) != 0;
    MainIniValues.AlarmReceiveAckCatASilence = (c & 0x10) != 0;
    if (alarms.OutputMode != c % 3)
        alarms.SetOutputMode(c % 3);
    if ((c & 0x20) != 0 && alarms.Alerts.empty()) {
        alarms.Raise(1259, 259);
        alarms.Raise(1527, 527);
    }
}

void Check(AlarmManager& alarms)
{
    if (alarms.Alerts.size() > AlarmManager::kMaxAlerts)
        std::abort();
    for (const TAlarm& a : alarms.Alerts)
        if (a.Revision < 1 || a.Revision > 99 || a.Escalation < 0 || a.Escalation > 9 || a.Priority < 0 ||
            a.Priority > 4)
            std::abort();
    const AlarmManager::ReceivedAlcSet& set = alarms.ReceivedAlc;
    if (set.Total < 0 || set.Total > 99 || set.Complete.size() > 99)
        std::abort();
    // The queues are drained as the output threads would.
    SentenceList out;
    alarms.TakeAlarmPortQueue(&out);
    alarms.TakeAutopilotQueue(&out);
    alarms.TakeVdrQueue(&out);
    alarms.TakeInsQueue(&out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Byte 0: configuration; byte 1: how the rest is used.
    Configure(data[0]);
    AlarmManager& alarms = Manager();
    const std::uint8_t mode = data[1];
    const char* text = reinterpret_cast<const char*>(data + 2);
    const std::size_t n = size - 2;
    if (mode % 2 == 0) {
        // Through the sentence input: the first half from the alarm port, the rest from the track control.
        const std::size_t half = n / 2;
        FeedSentenceSource(0, -1, text, static_cast<int>(half));
        FeedSentenceSource(1, -1, text + half, static_cast<int>(n - half));
    } else {
        const std::string line(text, n);
        switch ((mode >> 1) % 5) {
        case 0:
            alarms.OnAlf(line);
            break;
        case 1:
            alarms.OnAcn(line);
            break;
        case 2:
            alarms.OnArc(line);
            break;
        case 3:
            alarms.OnAlc(line);
            break;
        default:
            alarms.OnAlcFields(line);
            break;
        }
    }
    Check(alarms);
    if (alarms.Alerts.size() > 60)
        alarms.Reset(alarms.LegacyMode);
    return 0;
}
