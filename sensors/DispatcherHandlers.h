// The handlers the sentence input owns itself: radar cursors, AIS addressed-message results, alert
// sentences, INS status and NAVTEX masks. The AIS messages are joined here for the target table's handler.
#pragma once

#include "sensors/AisSentenceAssembly.h"
#include "sensors/AutopilotStatus.h"
#include "sensors/MainOutput.h"
#include "sensors/NavtexStore.h"
#include "sensors/PositionSentences.h"
#include "sensors/RouteSentenceHandlers.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SentenceAssembler.h"
#include "sensors/SentenceByteSource.h"
#include "sensors/SentenceContext.h"
#include "sensors/StatusSentences.h"
#include "sensors/TargetSentenceHandlers.h"

// Each returns result flags. The sentence table checks the slot a handler's row names before it runs.
int HandleRsd(const SentenceContext& c);
int HandleAbk(const SentenceContext& c); // ABK of the AIS slot
int HandleAck(const SentenceContext& c);
int HandleAcn(const SentenceContext& c);
int HandleHbt(const SentenceContext& c);
int HandleNsr(const SentenceContext& c);
int HandleNrm(const SentenceContext& c); // NRM of the NAVTEX slot
// ALF, ALC and ARC of the autopilot slot.
int HandleAutopilotAlert(const SentenceContext& c);

// The sentence input's state: what the handlers learn and keep between sentences, and the records the
// layers above fill or read; one per process.
struct DispatcherHandlerState {
    // The first source that delivered VDO on the AIS slot (the AIS transponder's), -1 none.
    int AisTransponderSource = -1;
    // Seconds to the next NAVTEX mask query of the output side.
    int NavtexMaskQueryCountdown = 0;
    // The joining of multi-sentence VDM and VDO messages before they go to the decoder.
    AisSentenceAssembly AisSentences;
    // One per sentence source 0-18.
    SentenceAssembler SentenceAssemblers[19];
    // One entry per serial port COM1-COM12 (index 0-11); null while the port is not open for input.
    // The port table sets and clears the entries; the sentence input only reads through them.
    ISentenceByteSource* SentenceByteSources[12] = {};
    SentenceCountState SentenceCounts;
    // The handlers the target table and the routes set at start-up.
    TargetSentenceHandlers TargetSentences;
    RouteSentenceHandlers RouteSentences;
    // The object sentence the routes' handler takes, and the count of those taken.
    ObjectSentenceInput ObjectSentences;
    // The position sentences' working state.
    PositionSentenceState PositionSentences;
    // The INS navigation status from NSR and HBT.
    NavigationStatusRecord NavigationStatus;
    // What the handlers ask of the alert manager, of the windows and of the main window's autopilot panel;
    // their owners fill them when they are made.
    SensorAlertHooks SensorAlerts;
    SensorInputHooks InputHooks;
    AutopilotStatusHooks AutopilotHooks;
    // The received NAVTEX messages, read by the NAVTEX window and the chart.
    NavtexStoreState NavtexStore;
    // What the handlers and the main window's tick ask of the next main output pass.
    MainOutputRequests OutputRequests;
};
extern DispatcherHandlerState DispatcherHandlers;

// Forgets a half-assembled AIS message and the learnt sources (start-up and tests).
void ResetDispatcherState();
