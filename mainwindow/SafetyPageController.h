// The "Safe" page's controller: the entries of draught, safety contour and depth, the look-ahead lists,
// standby (harbour) mode and what it keeps for its end, and the page's step of the one-second tick. The
// main window owns one; the page's handlers forward here.
#pragma once

class TForm1;

// Seconds after a change of the safety contour until the loaded routes are checked again.
constexpr int kRouteRecheckDelaySeconds = 3;

class SafetyPageController {
public:
    explicit SafetyPageController(TForm1& form) : form_(form) {}

    // The up-downs of draught, safety contour and safety depth.
    void DraughtChanging(int position);
    void SafetyContourChanging(int position);
    void SafetyDepthChanging(int position);
    // The look-ahead time and sector lists.
    void LookAheadChange();
    void SectorChange();
    // The "Standby Mode" box was clicked or set: standby begins or ends with the box.
    void StandbyClick();
    // The box is unticked and standby ends.
    void LeaveStandby();
    // The one-second step: entries rewritten after typing, the delayed route check.
    void SecondTick();
    void ResyncEntries();
    // Standby ends when the speed over ground passes its limit or its time runs out (main cycle, only
    // where harbour mode is allowed).
    void CheckStandbyLimits();

    // Seconds until the loaded routes are checked again after a contour change (0 idle).
    int RouteRecheckCountdown = 0;
    double StandbyStart = 0.0; // ship's time (days) standby began; kept only with a time limit
    int StandbySavedLookAhead = -1;
    int StandbySavedSector = -1;
    int StandbySavedAllContours = -1; // "all depth contours": 1, 0, -1 none
    int StandbySavedFourShades = -1;  // "four": 1, 0, -1 none
    double StandbySavedShallowContour = -1.0;
    double StandbySavedDeepContour = -1.0;

private:
    void EnterStandby();
    void EndStandby();

    TForm1& form_;
};
