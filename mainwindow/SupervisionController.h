// The controller of the sensor supervision on the main window's one-second tick and of the hourly
// housekeeping on its ten-second tick: the minute last stepped, whether an ENC dataset covers the own ship,
// the state of the bridge watch alarm line and the ten-second ticks counted towards the hour. The main
// window owns one; its ticks call it.
#pragma once

class TForm1;

class SupervisionController {
public:
    explicit SupervisionController(TForm1& form) : form_(form) {}

    // Back to the start values when the initials are loaded.
    void LoadInitials();
    // One-second tick: the sensor date and the radar cursor expire, the own-ship update cadence, the bridge
    // watch alarm line, and the minute step when the minute changed.
    void SecondTick();
    // The minute step's display dates, ENC coverage and watchdog check.
    void MinuteStep();
    // The alarm line is held in break while the operator is active.
    void SignalBridgeWatchAlarm();
    // Ten-second tick: counts the tick; past an hour, on the first tick with no main-view redraw
    // outstanding, re-applies the display settings to the views and saves the settings and the NAVTEX
    // store.
    void HourlyHousekeeping();

    int LastTickMinute = -1;        // -1 forces a minute step; -999 one without the display dates
    bool OwnShipOnEnc = false;      // an ENC dataset covers the own ship
    bool ActivityBreakArmed = true; // the alarm line is released and set again at the next operator input
    int HousekeepingTicks = 0;      // ten-second ticks since the last hourly step

private:
    TForm1& form_;
};
