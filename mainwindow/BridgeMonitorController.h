// The bridge monitor's controller: the external video source it was switched to, whether the partner's
// network allows it, and the screenshot hot key the application messages answer. The main window owns one;
// its monitor commands forward here and its application messages read it.
#pragma once

class BridgeMonitorController {
public:
    // Start values of a run: the monitor shows this system's picture.
    void LoadInitials();
    // Switches the monitor to external video source 0..3 when it may.
    void SelectVideoInput(int source);
    // This system's picture back on the monitor, when its input is ever switched.
    void RestoreInput();

    // The monitor shows an external source; the operator's next press brings the picture back.
    bool ExternalVideoSelected = false;
    // A partner station's network is among this station's own; external video needs it.
    bool PartnerNetworkReachable = true;
    bool ScreenshotHotKeyRegistered = false; // Ctrl + Print Screen, from the loading of initials on
};
