// The alert panel's controller: the panel drawn anew after every change of the alerts, its colours for the
// blink phase, and what the last refresh left of the panel level, blink, alarm relay and alarm line. The
// main window owns one; its alert panel handlers forward here, given the window for the panel they write.
#pragma once

#include "alerts/AlertColours.h"
#include "alerts/AlertRefresh.h"

struct AlarmPanelResult;
class TForm1;
class VolumeManager;

class AlertPanelController {
public:
    // The alerts' step refreshed: the outputs, the panel's colours, font and text, and the alert list.
    void UpdateAlarmState(TForm1& form);
    // The panel's colours for the blink phase (0 or 1) of the alert it shows; only a change restyles it.
    void SetPanelColours(TForm1& form, int blinkPhase);
    // The colours of the panel showing `panel` at `blinkPhase`; with nothing shown the scheme's button
    // face and window text, so it darkens at night.
    static AlertColourPair PanelColours(const AlarmPanelResult& panel, int blinkPhase);

    // The panel level, blink, alarm relay and alarm line as the last refresh left them.
    AlertRefresh alertRefresh;
    // The master volume of the alert sounds; made and deleted with the main window.
    VolumeManager* volume = nullptr;
};
