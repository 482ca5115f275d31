// The dispatch table and the dispatcher's own handlers: AIS addressed-message results, alert sentences,
// INS status, NAVTEX masks and received object sentences.
#include "sensors/DispatcherHandlers.h"
#include "sensors/AutopilotStatus.h"

#include "routes/ObjectSentences.h"
#include "sensors/FieldScan.h"
#include "sensors/MotionSentences.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSentences.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "sensors/SerialPortTable.h"
#include "sensors/TargetSentenceHandlers.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <cstdio>
#include <cstring>

int AisTransponderSource = -1;
int NavtexMaskQueryCountdown = 0;
AisSentenceAssembly AisSentences;

namespace {

bool FromInsSource(const SentenceContext& c)
{
    return InsSourceSetting() == c.source + 1;
}

bool FromAlarmPort(const SentenceContext& c)
{
    return IsComSource(c.source) && SetupParameters.port_alarm == c.source;
}

int RunTargetHandler(TargetSentenceHandler handler, const SentenceContext& c)
{
    return handler ? handler(c) : 0;
}

int HandleRsd(const SentenceContext& c)
{
    const bool accepted = SlotTakes(kSlotRadarCursor1, c.source, c.queueIndex) ||
                          SlotTakes(kSlotRadarCursor2, c.source, c.queueIndex) || c.source == kSourceLan5 ||
                          c.source == kSourceLan6;
    return accepted ? HandleRadarCursorSentence(c) : 0;
}

int HandleAbk(const SentenceContext& c)
{
    if (!SlotTakes(kSlotAis, c.source, c.queueIndex))
        return 0;
    MarkSensorData(kAgeAis, 180);
    int mmsi = 0, type = 0;
    ScanFields(c.line, "%*6s%d%*s%*s%*s%d", &mmsi, &type);
    if ((type == 1 || type == 2) && InputHooks.warningBox) {
        char text[64];
        std::snprintf(text, sizeof text, "to MMSI %d unsuccessful", mmsi);
        InputHooks.warningBox("Send AIS message", text);
    }
    return 0;
}

int HandleAck(const SentenceContext& c)
{
    if (!FromAlarmPort(c) || SetupParameters.alarm_com_type == 0)
        return 0;
    int number = -1;
    ScanFields(c.line, "%*s%d", &number);
    if (number == -1 && !SensorInputSettings.alarm_receive_ack_silence)
        MarkSensorData(kAgeAlarmKeepAlive, 59);
    else if (SensorAlerts.ack && !SensorAlerts.ack(number))
        NoteRefused(kRefusedField);
    return 0;
}

int HandleHbt(const SentenceContext& c)
{
    if (FromInsSource(c)) {
        char status = 0;
        int interval = 0;
        if (ParseHbt(c.raw, status, interval)) {
            NavigationStatusRecord& n = NavigationStatus;
            if (n.heartbeatCountdown < 1 && n.integrityCountdown >= 1)
                ClearSensorAlert(2038, 1038);
            n.heartbeatCountdown = interval + 10;
        }
    }
    if (FromAlarmPort(c)) {
        float interval = 0.0f;
        char status[2] = {};
        int sequence = 0;
        ScanFields(c.line, "%*6s%f%1s%d", &interval, status, &sequence);
        if (SensorAlerts.hbt && !SensorAlerts.hbt(interval, status[0], sequence))
            NoteRefused(kRefusedField);
    }
    return 0;
}

int HandleNsr(const SentenceContext& c)
{
    if (!FromInsSource(c))
        return 0;
    const bool integrityRanOut = NavigationStatus.integrityCountdown <= 0;
    if (ParseNsr(c.raw, NavigationStatus) && integrityRanOut)
        ClearSensorAlert(2038, 1038);
    return 0;
}

int HandleNrm(const SentenceContext& c)
{
    if (!SlotTakes(kSlotNavtex, c.source, c.queueIndex) || !ParseNrm(c.raw))
        return 0;
    if (IsComSource(c.source))
        NavtexReceiverPortIndex = c.source;
    NavtexMaskQueryCountdown = 3600;
    if (InputHooks.refreshNavtexWindow)
        InputHooks.refreshNavtexWindow();
    return 0;
}

int HandleAutopilotAlert(const SentenceContext& c)
{
    if (!SlotTakes(kSlotAutopilot, c.source, c.queueIndex))
        return 0;
    if (c.code == 31 || c.code == 34)
        MarkSensorData(kAgeAutopilotAlerts, 35);
    bool (*passOn)(std::string_view) = c.code == 31   ? SensorAlerts.alf
                                       : c.code == 34 ? SensorAlerts.alc
                                       : c.code == 35 ? SensorAlerts.arc
                                                      : nullptr;
    if (passOn && !passOn(c.raw))
        NoteRefused(kRefusedField);
    return 0;
}

int HandleObjectSentence(const SentenceContext& c)
{
    std::snprintf(ObjectSentenceBuffer, sizeof ObjectSentenceBuffer, "%s", c.raw);
    ReceiveObjectSentence();
    ObjectRedrawCountdown = 2;
    return 0;
}

} // namespace

void ResetDispatcherState()
{
    AisSentences.Reset();
    AisTransponderSource = -1;
    NavtexMaskQueryCountdown = 0;
    ResetNavtexCollection();
}

int DispatchSentence(const SentenceContext& c)
{
    switch (c.code) {
    case 1:
        return HandleGga(c);
    case 2:
        return HandleGll(c);
    case 3:
        return HandleVtg(c);
    case 4:
        return HandleRmc(c);
    case 5:
        return RunTargetHandler(TargetSentences.ttm, c);
    case 6:
    case 27:
        return HandleHdt(c);
    case 7:
        return HandleGns(c);
    case 8:
        return HandleDpt(c);
    case 9:
        return HandleDbt(c);
    case 10:
        return HandleMtw(c);
    case 11:
        return HandleRsd(c);
    case 12:
        RunTargetHandler(TargetSentences.radarOsd, c);
        return HandleOsdOwnShip(c);
    case 13:
        return HandleVhw(c);
    case 14:
        return HandleZda(c);
    case 15:
        return HandleMwv(c);
    case 16:
        return HandleRot(c);
    case 17:
    case 18:
        return SlotTakes(kSlotRoute, c.source, c.queueIndex) ? HandleReceivedRouteSentence(c) : 0;
    case 19:
        return HandleVbw(c);
    case 20:
        return RunTargetHandler(TargetSentences.aisAlarm, c);
    case 21:
        return HandleAbk(c);
    case 22:
    case 23:
        return RunTargetHandler(TargetSentences.aisMessage, c);
    case 24:
        return HandleDtm(c);
    case 25:
        return HandleRsa(c);
    case 26:
    case 87:
    case 92:
    case 93:
        return HandleBearingSentence(c);
    case 28:
        return SlotTakes(kSlotNavtex, c.source, c.queueIndex) && SetupParameters.show_navtex
                   ? HandleNavtexSentence(c)
                   : 0;
    case 29:
        return HandleAck(c);
    case 30:
        return HandleVdr(c);
    case 31:
    case 34:
    case 35:
        return HandleAutopilotAlert(c);
    case 32:
        if (FromAlarmPort(c) && SensorAlerts.acn && !SensorAlerts.acn(c.raw))
            NoteRefused(kRefusedField);
        return 0;
    case 33:
        return HandleHbt(c);
    case 36:
    case 37:
        return RunTargetHandler(TargetSentences.ttdTlb, c);
    case 38:
        return HandleNsr(c);
    case 39:
        return HandleNrm(c);
    case 88:
    case 96:
    case 97:
    case 98:
    case 99:
        // Identification gives these codes only on the autopilot port for the configured autopilot type.
        return HandleAutopilotSentence(c);
    case 90:
        return HandleObjectSentence(c);
    case 91:
        return HandlePvrkc(c);
    case 94:
    case 95:
        return RunTargetHandler(TargetSentences.externalObject, c);
    default:
        return 0;
    }
}
