// Shared set-up of the sensor input tests.
#include "sensors/tests/SensorTestSupport.h"

#include "net450/Manage450Win.h"
#include "net450/SensorIecSlots.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/LanTextInput.h"
#include "sensors/MainOutput.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/PositionSentences.h"
#include "sensors/RouteSentenceHandlers.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SentenceByteSource.h"
#include "sensors/SentenceContext.h"
#include "sensors/SentenceDispatcher.h"
#include "sensors/SerialPortTable.h"
#include "sensors/TargetSentenceHandlers.h"
#include "sensors/TrackControlState.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sensortest {

// Gives the sensor tests checksummed sentences, a way to feed them, and known global state. A test
// holds an InputState, whose constructor resets the globals and replaces the computer clock, then
// configures slots and feeds text. The reset clears the slot settings, so ConfigureSlot must come
// after the InputState. The globals are shared by the whole process, and the destructor resets
// them once more for the next test.
std::string Sentence(const std::string& body, char start)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return std::string(1, start) + body + tail;
}

// Text is cut into pieces of 1024 because FeedSentenceSource ignores what lies beyond that in one
// read: 2500 characters become reads of 1024, 1024 and 452. Empty text makes no read and returns
// 0.
int Feed(int source, const std::string& text, int queueIndex)
{
    int flags = 0;
    for (std::size_t at = 0; at < text.size(); at += 1024) {
        const std::size_t n = std::min<std::size_t>(1024, text.size() - at);
        flags |= FeedSentenceSource(source, queueIndex, text.data() + at, static_cast<int>(n));
    }
    return flags;
}

// The setting is one higher than the source index used by Feed: setting 1 is source 0. Both values
// are stored in a byte, so they must lie within 0 to 255.
void ConfigureSlot(int slot, int sourceSetting, int sentenceId)
{
    SetupParameters.sensor_port[slot] = static_cast<std::uint8_t>(sourceSetting);
    SetupParameters.sensor_id[slot] = static_cast<std::uint8_t>(sentenceId);
}

namespace {

// Fields of mainWindowState not named here keep their value, so a test that depends on another one
// must set it itself.
void ResetGlobals()
{
    std::memset(&SetupParameters, 0, sizeof SetupParameters);
    SetupParameters.tc_ap_type = 3;
    SetupParameters.port_alarm = 255;
    // Zero would bind every slot to the first queue; -1 is no valid queue index.
    std::fill(std::begin(SensorIecSlots.iec_queue_data), std::end(SensorIecSlots.iec_queue_data), -1);
    Manage450Win = nullptr;
    SensorData = {};
    ResetTrackControlState();
    for (PositionSensorRecord& r : PositionSensors.PositionSensorRecords)
        r = PositionSensorRecord{};
    PositionSensors.PrimaryPositionRecord = 0;
    PositionSensors.SecondaryPositionRecord = -1;
    PositionSensors.PositionSourceChoice = kChoicePosition1;
    OwnShipState = OwnShipSensorState{};
    SensorDateTime = SensorDateTimeRecord{};
    for (PositionScratchEntry& e : DispatcherHandlers.PositionSentences.PositionScratch)
        e = PositionScratchEntry{};
    DispatcherHandlers.PositionSentences.DatumCorrect[0] =
        DispatcherHandlers.PositionSentences.DatumCorrect[1] = true;
    // A sentence left unfinished by one test would otherwise be continued by the first characters
    // of the next.
    ResetSentenceAssemblers();
    ResetDispatcherState();
    // Tests compare these counts with absolute numbers, so they must start from zero.
    std::fill(std::begin(DispatcherHandlers.SentenceCounts.SentenceRefusals),
              std::end(DispatcherHandlers.SentenceCounts.SentenceRefusals), 0UL);
    DispatcherHandlers.SentenceCounts.SentencesDispatched = 0;
    SensorInputSettings = SensorInputSettingsRecord{};
    SerialPorts.NavtexReceiverPortIndex = -1;
    SetMainOutputLinks(MainOutputLinks{});
    // Hooks and handlers may hold lambdas that refer to locals of a finished test; fresh records
    // drop them.
    DispatcherHandlers.InputHooks = SensorInputHooks{};
    DispatcherHandlers.TargetSentences = TargetSentenceHandlers{};
    DispatcherHandlers.RouteSentences = RouteSentenceHandlers{};
    DispatcherHandlers.NavigationStatus = NavigationStatusRecord{};
    // These are plain pointers to ports owned by the tests, which are gone by the time the fixture
    // is destroyed.
    std::fill(std::begin(DispatcherHandlers.SentenceByteSources),
              std::end(DispatcherHandlers.SentenceByteSources), nullptr);
    for (LanTextInputRecord& in : LanTextInput)
        in = LanTextInputRecord{};
    mainWindowState.ReplayActive = false;
    mainWindowState.InitialsLoaded = false;
    mainWindowState.LivePositionReceived = false;
    mainWindowState.DeadReckoningActive = false;
    mainWindowState.DeadReckoningPanelShown = false;
    mainWindowState.NewFixReceived = false;
    mainWindowState.TargetsChanged = false;
    mainWindowState.ObjectRedrawCountdown = 0;
    DispatcherHandlers.PositionSentences.ComputerClockDateApplied = false;
}

} // namespace

InputState::InputState()
{
    ResetGlobals();
    clockNow = ClockTimeUtc{2020, 6, 15, 12, 34, 56, 0};
    // Both lambdas capture this object, so a copy of it would still read and record through the
    // original. Changing clockNow takes effect at the next reading of the clock.
    ReadComputerClockUtc = [this] { return clockNow; };
    SetComputerClockUtc = [this](const ClockTimeUtc& t) { clockSet.push_back(t); };
}

InputState::~InputState()
{
    // The recorder stays: a test that outlives this state still cannot set the real clock.
    SetComputerClockUtc = [](const ClockTimeUtc&) {};
    // The clock functions must stop referring to this object before its members are destroyed.
    ReadComputerClockUtc = [] { return ClockTimeUtc{}; };
    ResetGlobals();
}

} // namespace sensortest
