// The sensor input tests' start state for sentences that feed the target table: the target table's globals
// reset too and its sentence handlers connected.
#pragma once

#include "sensors/tests/SensorTestSupport.h"

namespace targettest {

class TargetInputState : public sensortest::InputState {
public:
    TargetInputState();
    ~TargetInputState();
};

} // namespace targettest
