// The sensor input tests' start state for sentences that feed the target table: the target table's globals
// reset too and its sentence handlers connected.
#pragma once

#include "alerts/tests/SensorInputAlerts.h"

namespace targettest {

class TargetInputState : public alerttest::AlertInputState {
public:
    TargetInputState();
    ~TargetInputState();
};

} // namespace targettest
