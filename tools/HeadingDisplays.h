// The heading read-outs of the autopilot and docking windows that the heading input updates.
#pragma once

// The autopilot window: shown flag and its heading display.
struct TAPForm {
    bool visible = false;
    float headingShown = -1.0f; // the heading display; negative while nothing was shown
};

// The docking window: shown flag and its heading display.
struct TDockingForm {
    bool visible = false;
    float headingShown = -1.0f;
};

// The windows; null until created.
extern TAPForm* APForm;
extern TDockingForm* DockingForm;
