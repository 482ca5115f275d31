// The controller of the operator panel and the two operator keyboards: what the window's keys switch, the
// modifier bits of the last key and the EBL/VRM line the panel's knobs act on; the 20 ms drain of the
// devices' input, the panel's keys and knobs, the keyboards' keys and lamps. The main window owns one; its
// key handlers forward here.
#pragma once

#include "state/KeyboardFlags.h"

#include <array>

class TForm1;

// The line the knobs act on once an EBL (vrm false) or VRM line key switched a line on: the first of the
// two lines while hidden, else the second while hidden, else the other of the two.
int EblVrmSelectionAfterLineOn(int selection, bool vrm, bool firstHidden, bool secondHidden);
// The line selected once the line key switched the selected one off: the first still shown of EBL 1, 2,
// VRM 1, 2 (shown by selection 1..4), the key's own kind first; 0 when none is shown.
int EblVrmSelectionAfterLineOff(bool vrm, const std::array<bool, 4>& shown);
// An EBL bearing turned by `knob` knob steps (a tenth of a degree times the steps squared, signed), kept
// in 0..360.
float SteppedEblBearing(float bearing, int knob);
// A VRM range turned by `knob` knob steps (the steps squared, signed, in chart pixels), never below 0.
float SteppedVrmRange(float range, int knob, float pixelsPerMile);

class OperatorPanelController {
public:
    explicit OperatorPanelController(TForm1& form) : form_(form) {}

    // The 20 ms drain: every waiting panel record, the panel's click timing, then each keyboard's keys.
    void DrainInput();
    // One record of the panel: a knob turn or a key. False when none waits.
    bool PollOperatorPanel();
    void DispatchPanelKey(int code, int value);
    // One key of keyboard n (1 or 2). False when none waits.
    bool ExecutePanelKey(int n);
    // The keyboards' lamps follow the window.
    void KeyboardLedStep();

    int LastKeyShift = 0;    // passed on by the operator panels to the cursor action
    KeyboardFlags keyboard;  // what the keys switch
    int EblVrmSelection = 0; // the line the panel's knobs act on: 0 none, 1/2 EBL, 3/4 VRM

private:
    void LineOn(bool vrm);
    void LineOff(bool vrm);
    void StepEbl(int knob);
    void StepVrm(int knob);
    void StepBrilliance(int knob);
    void StepRadarTransparency(int knob);
    void EnterOrTab();
    void ChartDigit(int code);
    // A key while the external video shows brings the chart back; the standard-display key also selects
    // that display and the automatic key, once a live position came, the automatic chart moving.
    void ReturnFromVideo(bool standardKey, bool autoKey);

    TForm1& form_;
};
