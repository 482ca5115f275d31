// Calls of the sensor input into windows and into the bridge monitor handling. Each hook may be empty;
// the windows set them when they are created.
#pragma once

#include <functional>

struct ObservedBearing;

struct SensorInputHooks {
    // The dead-reckoning panel is hidden after a fix of the selected sensor (then ArrangeToolWindows).
    std::function<void()> hideDeadReckoningPanel;
    // Bytes read from the bridge monitor port (fromForward false) or the monitor-forward port (true).
    std::function<void(int port, bool fromForward, const char* bytes, int count)> handleMonitorReply;
    // A short beep (frequency in Hz, duration in ms).
    std::function<void(int hz, int ms)> beep;
    // A warning box with caption and text.
    std::function<void(const char* caption, const char* text)> warningBox;
    // The NAVTEX window refreshes its list.
    std::function<void()> refreshNavtexWindow;
    // A bearing line of position observed by other equipment ($POLOP).
    std::function<void(const ObservedBearing& bearing)> observedBearing;
    // The docking window shows the own heading just stored, the autopilot window the heading its
    // sentence reports (each while it is shown).
    std::function<void(float heading)> dockingHeading;
    std::function<void(float heading)> autopilotHeading;
    // The radar whose picture the chart shows reported a new range scale or display rotation ('C' course
    // up, 'H' head up, 'N' north up); with course up, `heading` is the course-up reference.
    std::function<void(float rangeScale, char rotation, float heading)> radarViewChanged;
    // A direction-finder bearing the chart draws at once ($POBLN): the chart screen is recomposed.
    std::function<void()> finderBearingShown;
};
