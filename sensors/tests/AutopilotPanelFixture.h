// The autopilot panel of the main window as the autopilot's status sentences change it, recorded for tests.
#pragma once

#include "sensors/AutopilotStatus.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorSlot.h"
#include "sensors/TrackControlState.h"
#include "sensors/tests/SensorTestSupport.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <string>

namespace sensortest {

// What the status handling showed on the autopilot panel.
struct PanelSeen {
    std::string caption;
    int track = -1;
    int heading = -1;
    int headingCommands = 0;
};

// The autopilot on COM1, autopilot type 0, the panel recorded in `seen`. State is the input state the test
// runs on: the sensor input's own, or one with an alert manager behind it.
template <typename State> class AutopilotPanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTrackControlState();
        SetupParameters.tc_ap_type = 0;
        ConfigureSlot(kSlotAutopilot, 1, 0);
        mainWindowState.InitialsLoaded = true;
        DispatcherHandlers.AutopilotHooks.showMode = [this](const char* caption) {
            if (caption)
                seen.caption = caption;
        };
        DispatcherHandlers.AutopilotHooks.enableTrack = [this](bool on) { seen.track = on; };
        DispatcherHandlers.AutopilotHooks.enableHeading = [this](bool on) { seen.heading = on; };
        DispatcherHandlers.AutopilotHooks.headingCommand = [this] { ++seen.headingCommands; };
        DispatcherHandlers.AutopilotHooks.routeMonitored = [this] { return routeMonitored; };
    }
    void TearDown() override
    {
        DispatcherHandlers.AutopilotHooks = {};
        mainWindowState.InitialsLoaded = false;
        ResetTrackControlState();
    }
    State state;
    PanelSeen seen;
    bool routeMonitored = false;
};

} // namespace sensortest
