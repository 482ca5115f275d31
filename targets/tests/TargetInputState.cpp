/*
 * Puts the globals behind target sentence input into a known state for the life of a test's
 * object, connects the table's handlers to the dispatcher, and undoes both afterwards.
 */
#include "targets/tests/TargetInputState.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/TargetSentenceHandlers.h"
#include "targets/AisMessage.h"
#include "targets/RadarTargetSentences.h"
#include "targets/TargetConnector.h"
#include "targets/TargetReport.h"
#include "targets/TargetSentenceInput.h"
#include "targets/TargetTable.h"

#include <algorithm>

namespace targettest {

namespace {

void ResetTargetInput()
{
    aisDecoder.AisAlarm = AisAlarmDisplay{};
    std::fill(std::begin(aisDecoder.AisMessagesDecoded), std::end(aisDecoder.AisMessagesDecoded), 0);
    for (RadarOwnShipRecord& r : TargetTable.RadarOwnShip)
        r = RadarOwnShipRecord{};
    TargetTable.TargetConnector.Clear();
    // Off at the start; a test that needs association switches it on after constructing the
    // object.
    TargetTable.TargetConnector.associationEnabled = false;
    ResetTargetTable();
}

} // namespace

TargetInputState::TargetInputState()
{
    ResetTargetInput();
    ConnectTargetSentences();
}

TargetInputState::~TargetInputState()
{
    DispatcherHandlers.TargetSentences = TargetSentenceHandlers{};
    ResetTargetInput();
}

} // namespace targettest
