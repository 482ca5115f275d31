// The ETA display's controller: the waypoint check panel's refresh with the clock's minute, the ETA
// caption's time mode, the swap of the ETA and CPA info panels, the route monitoring panel's second step
// and the ETA list's refresh. The main window owns one; its ETA handlers and ticks forward here.
#pragma once

class QObject;
class TForm1;

class EtaDisplayController {
public:
    explicit EtaDisplayController(TForm1& form) : form_(form) {}

    // The ETA caption's next time mode of three.
    static int NextEtaTimeMode(int mode);
    // A shown waypoint check panel is refreshed once the clock's minute differs from the one it shows.
    static bool WaypointPanelDue(bool shown, int minute, int shownMinute);
    // After a swap of the ETA and CPA info panels the ETA one shows when the CPA one did, or when the
    // bearing line's origin is fixed.
    static bool EtaPanelAfterSwap(bool wasCpa, bool fixedOrigin);

    // The waypoint check panel at a speed in tenths of a knot (-1: the up-down's).
    void UpdateWaypointPanel(int speedTenths);
    // The ETA list window, when shown, takes the changed values.
    void RefreshEtaList();
    // With a sender steps the ETA time mode; always sets the "ETA:" caption.
    void EtaCaptionClick(QObject* sender);
    // The ETA and CPA info panels change places; from the ETA caption not while the origin is fixed.
    void SwapBearingPanels(bool fromEtaCaption);
    // A critical point of the monitored route within its warning distance is alerted and shown.
    void CheckCriticalPoints(int slot, bool isWaypoint);
    void SecondTick();
    void TenSecondTick();

    int WaypointPanelMinute = -1; // minute of the clock the panel was last refreshed in

private:
    TForm1& form_;
};
