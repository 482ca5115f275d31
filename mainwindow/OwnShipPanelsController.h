// The own-ship panels' controller: what the read-outs, the sensor status, the depth and the wind showed
// last, the wind unit, and the depth samples with the six-minute depth history. The main window owns one;
// its read-out steps, the panels' buttons and the timers' depth steps forward here. The steps that write
// the panels are given the window; the rules over values need none, so tests make the controller alone.
#pragma once

#include "sensors/SensorStatusPanel.h"

class TForm1;

class OwnShipPanelsController {
public:
    // Five-second averages in the depth history: six minutes and the one in progress.
    static constexpr int kDepthHistorySize = 73;
    // The expanded panel the column shows (ArrangeInfoPanels): none, depth, wind or drift.
    enum ExpandedPanel { kNoPanelExpanded = 0, kDepthExpanded = 1, kWindExpanded = 2, kDriftExpanded = 3 };

    // The read-outs of each own-ship update.
    void ShowReadouts(TForm1& form);
    // Sensor status and depth, every main-cycle tick.
    void UpdateSensorPanel(TForm1& form);
    // The one-second step: wind read-out, sensors that fell silent (the data ages in `expired`), the
    // dead-reckoning panel, the validity countdowns of heading and speed through the water.
    void SecondTick(TForm1& form, unsigned expired);
    // The dead-reckoning panel follows heading and log validity.
    void DeadReckoningPanelTick(TForm1& form);
    // The wind rose between true and relative, the wind speed between m/s and knots.
    void ToggleWindReference(TForm1& form);
    void ToggleWindUnit(TForm1& form);
    // The expanded panels hidden and the column stacked with `panel` expanded.
    void ExpandPanel(TForm1& form, ExpandedPanel panel);
    // The 5 s step: the samples' average enters the history and the shown graph is drawn again.
    void DepthHistoryStep(TForm1& form);

    // A depth sample of the 200 ms timer.
    void AddDepthSample(double depth);
    // The samples' average enters the history as its newest entry, the oldest drops out; false (nothing
    // changed) without samples.
    bool AverageDepthSamples();
    // True when the wind read-out is written again: the sum of wind and heading moved, or for a relative
    // wind the own speeds did; the sums are then remembered.
    bool WindReadoutDue(float windSum, float speedSum, bool relativeWind);
    // True when the depth read-out is written again: validity changed, or a valid depth did; both are
    // then remembered.
    bool DepthReadoutDue(bool valid, float depth);

    bool WindSpeedInKnots = false;
    float LastWindSum = -1.0f;  // wind speed + direction + heading last shown; -1 forces a refresh
    float LastSpeedSum = -1.0f; // SOG + STW last shown
    float LastDepthShown = -1.0f;
    bool LastDepthValid = false;
    bool LongitudeShifted = false;     // txLon moved right for a western longitude
    bool ContinuousSourceShown = true; // the position source is not dead reckoning
    SensorStatusPanel sensorStatus;    // what the sensor status showed last
    double DepthSampleSum = 0.0;
    int DepthSampleCount = 0;
    double DepthHistory[kDepthHistorySize] = {}; // oldest first
};
