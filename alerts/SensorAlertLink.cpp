/*
 * Joins the sensor input to the alert manager by filling the hooks in DispatcherHandlers. Requests
 * such as raise, clear and silence are dropped while there is no manager. The ack, hbt, acn, alf,
 * alc and arc hooks then answer true, and the autopilot queue answers false. The lambdas capture
 * nothing, so no hook keeps a pointer to a manager that has gone. ConnectSensorAlerts is the entry
 * point, and its first call does the filling.
 */
#include "alerts/SensorAlertLink.h"

#include "alerts/AlarmManager.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorAlertHooks.h"

namespace {

void Fill()
{
    SensorAlertHooks& h = DispatcherHandlers.SensorAlerts;
    h.raise = [](int key, int id, std::string_view text) {
        if (AlarmMgr)
            AlarmMgr->Raise(key, id, text);
    };
    h.clear = [](int key, int id) {
        if (AlarmMgr)
            AlarmMgr->Clear(key, id);
    };
    h.sensorPresent = [](int slot, bool present) {
        if (AlarmMgr)
            AlarmMgr->SetSensorPresent(slot, present);
    };
    h.silenceAll = [] {
        if (AlarmMgr)
            AlarmMgr->SilenceAll();
    };
    // Stored directly, without a test for a manager at this place.
    h.alertKey = HandleAlertKey;
    h.noteWarningRepeat = [] {
        if (AlarmManager* alarms = AlarmMgr)
            alarms->NoteWarningRepeat();
    };
    // Without a manager nothing is refused.
    h.ack = [](int number) { return !AlarmMgr || AlarmMgr->OnAck(number); };
    h.hbt = [](double interval, char status, int sequence) {
        return !AlarmMgr || AlarmMgr->OnHbt(interval, status, sequence);
    };
    h.acn = [](std::string_view line) { return !AlarmMgr || AlarmMgr->OnAcn(line); };
    h.alf = [](std::string_view line) { return !AlarmMgr || AlarmMgr->OnAlf(line); };
    h.alc = [](std::string_view line) { return !AlarmMgr || AlarmMgr->OnAlc(line); };
    h.arc = [](std::string_view line) { return !AlarmMgr || AlarmMgr->OnArc(line); };
    h.queueAutopilotSentence = [](const std::string& sentence) {
        // False tells the caller that the sentence was not queued.
        if (!AlarmMgr)
            return false;
        AlarmMgr->QueueAutopilotSentence(sentence, true);
        return true;
    };
}

} // namespace

void ConnectSensorAlerts()
{
    // Once: the monitor output thread may be reading a hook when a later manager is made.
    static const bool filled = (Fill(), true);
    (void)filled;
}
