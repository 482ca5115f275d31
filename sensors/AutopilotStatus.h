// The autopilot's status sentences on the autopilot port: its mode as the state letter of the track
// control, the autopilot panel of the main window, its ordered heading, rate of turn and rudder.
#pragma once

#include "sensors/SentenceContext.h"

#include <functional>

// What the status handling changes on the main window; each hook may be empty.
struct AutopilotStatusHooks {
    // The mode panel's caption (null: unchanged) in the colours of AutopilotPanelHighlight.
    std::function<void(const char* caption)> showMode;
    std::function<void(bool enabled)> enableTrack;
    std::function<void(bool enabled)> enableHeading;
    // The Heading command as the program gives it (no operator click).
    std::function<void()> headingCommand;
    std::function<void(bool shown)> showAutopilotWindow;
    // The operator's wheel-over distance (hundredths of NM), and the start of the settings' apply and save
    // after the status changed it.
    std::function<int()> wheelOverSetting;
    std::function<void()> wheelOverChanged;
    // Route monitoring: a route is monitored (only then does the panel offer Track), and the ship is in a
    // turn of it.
    std::function<bool()> routeMonitored;
    std::function<bool()> inTurn;
    // The course to steer ($IICTS) and the ordered rate of turn ($PADRT) as the autopilot window takes
    // them: as its values while it is closed, on its course display and rate slider while it is open.
    std::function<void(float course)> reportCourse;
    std::function<void(float rate)> reportRot;
};

// $PESSD (88), $PANZR (96), $IICTS (97), $PADRT (98), $PANZS (99) from the autopilot port.
int HandleAutopilotSentence(const SentenceContext& c);

// The autopilot's state letter: TrackControlMode and AutopilotSteeringMode together.
void SetAutopilotState(char letter);
