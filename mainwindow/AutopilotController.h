// The autopilot track control's controller: the counts of the heading and position sensor comparisons and
// of the minutes with missing sensors in track mode, and the minutes its once-a-minute steps last ran in.
// The main window owns one; its one-second track-control step forwards here. The step is given the window;
// the counting rules need none, so tests make the controller alone.
#pragma once

class TForm1;

class AutopilotController {
public:
    // The track-control steps of the one-second tick, with the data ages that ran out in this count.
    void SecondTick(TForm1& form, unsigned expired);

    // Counts a sensor difference against its limit: above it up, below 80 % of it back to 0, between kept.
    static void CountDifference(int& count, double difference, double limit);
    // The once-a-minute count of track mode with a sensor missing; true at the tenth minute in a row, when
    // the ship goes back to heading control.
    bool CountMissingSensorMinute(bool missing);

    int TrackControlMissCount = 0;
    int HeadingDiffCount = 0;
    int PositionDiffCount = 0;
    int AutopilotTickMinute = -1;
    // Minute the route sentences' link to the radar was last maintained in.
    int RouteToRadarMinute = -1;
};
