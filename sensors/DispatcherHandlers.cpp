// The sentence input's own handlers: radar cursors, AIS addressed-message results, alert sentences, INS
// status and NAVTEX masks.
#include "sensors/DispatcherHandlers.h"

#include "sensors/FieldScan.h"
#include "sensors/NavtexSentences.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "sensors/SerialPortTable.h"
#include "sensors/StatusSentences.h"
#include "state/SetupParameters.h"

#include <cstdio>
#include <cstring>

// Holds the state shared by the sentence input and implements the handlers that update it. A
// handler tied to the INS source or the alarm port checks the origin first, then reads the fields,
// and then refreshes a countdown, clears an alert or passes the content to a hook. Hooks are
// tested before each call, so sentences may arrive before the owners have filled them in. An alert
// hook that returns false has its sentence noted as a refused field.
DispatcherHandlerState DispatcherHandlers;

namespace {

bool FromInsSource(const SentenceContext& c)
{
    // The setting counts from one: source 0 matches setting 1, and a setting of 0 matches no
    // source from 0 up.
    return InsSourceSetting() == c.source + 1;
}

bool FromAlarmPort(const SentenceContext& c)
{
    // Unlike the INS setting, the alarm port is compared without an offset.
    return IsComSource(c.source) && SetupParameters.port_alarm == c.source;
}

} // namespace

int HandleRsd(const SentenceContext& c)
{
    const bool accepted = SlotTakes(kSlotRadarCursor1, c.source, c.queueIndex) ||
                          SlotTakes(kSlotRadarCursor2, c.source, c.queueIndex) || c.source == kSourceLan5 ||
                          c.source == kSourceLan6;
    return accepted ? HandleRadarCursorSentence(c) : 0;
}

int HandleAbk(const SentenceContext& c)
{
    // Marked before the fields are read, so even an ABK with unreadable fields keeps the AIS data
    // alive.
    MarkSensorData(kAgeAis, 180);
    int mmsi = 0, type = 0;
    // Skips the six-character head, reads the MMSI, skips three fields and reads the type. If the
    // scan stops early, type stays 0 and no box appears.
    ScanFields(c.line, "%*6s%d%*s%*s%*s%d", &mmsi, &type);
    if ((type == 1 || type == 2) && DispatcherHandlers.InputHooks.warningBox) {
        // The longest text is 8 + 11 + 13 characters plus the terminator, 33 bytes, so 64 are
        // enough.
        char text[64];
        std::snprintf(text, sizeof text, "to MMSI %d unsuccessful", mmsi);
        DispatcherHandlers.InputHooks.warningBox("Send AIS message", text);
    }
    return 0;
}

int HandleAck(const SentenceContext& c)
{
    if (!FromAlarmPort(c) || SetupParameters.alarm_com_type == 0)
        return 0;
    int number = -1;
    ScanFields(c.line, "%*s%d", &number);
    // The number stays -1 when the field cannot be read. Such an ACK only renews the keep-alive,
    // unless the silence setting is on; then the -1 goes to the hook like any other number.
    if (number == -1 && !SensorInputSettings.alarm_receive_ack_silence)
        MarkSensorData(kAgeAlarmKeepAlive, 59);
    else if (DispatcherHandlers.SensorAlerts.ack && !DispatcherHandlers.SensorAlerts.ack(number))
        NoteRefused(kRefusedField);
    return 0;
}

int HandleHbt(const SentenceContext& c)
{
    if (FromInsSource(c)) {
        char status = 0;
        int interval = 0;
        if (ParseHbt(c.raw, status, interval)) {
            NavigationStatusRecord& n = DispatcherHandlers.NavigationStatus;
            // Tested before the countdown is reloaded, because afterwards a heartbeat that had run
            // out could no longer be told. The alert is cleared only if the integrity countdown is
            // still running too.
            if (n.heartbeatCountdown < 1 && n.integrityCountdown >= 1)
                ClearSensorAlert(2038, 1038);
            // An interval of 30 loads 40, which leaves a margin for a late heartbeat.
            n.heartbeatCountdown = interval + 10;
        }
    }
    // Not an else branch: one source can be both the INS and the alarm port, and then both parts
    // run.
    if (FromAlarmPort(c)) {
        float interval = 0.0f;
        char status[2] = {};
        int sequence = 0;
        ScanFields(c.line, "%*6s%f%1s%d", &interval, status, &sequence);
        if (DispatcherHandlers.SensorAlerts.hbt &&
            !DispatcherHandlers.SensorAlerts.hbt(interval, status[0], sequence))
            NoteRefused(kRefusedField);
    }
    return 0;
}

int HandleNsr(const SentenceContext& c)
{
    if (!FromInsSource(c))
        return 0;
    // Taken before ParseNsr receives the record, so the test uses the countdown as it stood before
    // this sentence.
    const bool integrityRanOut = DispatcherHandlers.NavigationStatus.integrityCountdown <= 0;
    if (!ParseNsr(c.raw, DispatcherHandlers.NavigationStatus))
        return 0;
    DispatcherHandlers.NavigationStatus.IntegritySource = c.source;
    if (integrityRanOut)
        ClearSensorAlert(2038, 1038);
    return 0;
}

int HandleNrm(const SentenceContext& c)
{
    if (!ParseNrm(c.raw))
        return 0;
    // Only a serial source is learnt as the receiver's port; a sentence from elsewhere leaves the
    // index as it was.
    if (IsComSource(c.source))
        SerialPorts.NavtexReceiverPortIndex = c.source;
    // Each accepted NRM puts the next mask query off by a full hour.
    DispatcherHandlers.NavtexMaskQueryCountdown = 3600;
    if (DispatcherHandlers.InputHooks.refreshNavtexWindow)
        DispatcherHandlers.InputHooks.refreshNavtexWindow();
    return 0;
}

int HandleAutopilotAlert(const SentenceContext& c)
{
    if (c.code == 31 || c.code == 34)
        MarkSensorData(kAgeAutopilotAlerts, 35);
    // A code other than these three gives a null pointer and is ignored. ARC (35) is passed on
    // without renewing the age above.
    bool (*passOn)(std::string_view) = c.code == 31   ? DispatcherHandlers.SensorAlerts.alf
                                       : c.code == 34 ? DispatcherHandlers.SensorAlerts.alc
                                       : c.code == 35 ? DispatcherHandlers.SensorAlerts.arc
                                                      : nullptr;
    if (passOn && !passOn(c.raw))
        NoteRefused(kRefusedField);
    return 0;
}

int HandleAcn(const SentenceContext& c)
{
    if (FromAlarmPort(c) && DispatcherHandlers.SensorAlerts.acn &&
        !DispatcherHandlers.SensorAlerts.acn(c.raw))
        NoteRefused(kRefusedField);
    return 0;
}

void ResetDispatcherState()
{
    // Hooks, navigation status and sentence counts are left alone, so what the owners set up
    // survives a reset.
    DispatcherHandlers.AisSentences.Reset();
    DispatcherHandlers.AisTransponderSource = -1;
    DispatcherHandlers.NavtexMaskQueryCountdown = 0;
    ResetNavtexCollection();
}
