// Auto-hiding of the tool bars and the side panel as the pointer moves over the chart.
#pragma once

struct AutoHideState {
    bool hideTop = false;  // ckHide: the top (or, in the vertical layout, the side) tool bar
    bool hideSide = false; // ckHide2: the side tool bar and the logo
    bool hideX = false;    // ckHideX: the side panel MainPanel, replaced by SlavePanel
    bool verticalLayout = false;
    bool toolBar1Shown = true;
    int toolBar1Height = 0;
    bool toolBar2Shown = true;
    int toolBar2Width = 0;
    bool logoShown = true;
    bool mainPanelShown = true;
    bool slavePanelShown = false;
    int slavePanelTop = 0;
    bool alarmKeepsPanel = false;    // a pending alarm keeps MainPanel up
    bool waypointPanelHolds = false; // track control available and route monitoring shows its waypoint panel
    int screenWidth = 0;
    int screenHeight = 0;
};

// Shows or hides for a pointer at (x, y) of the chart window; returns the number of shows and hides, each
// of which is followed by arranging the tool windows.
int ApplyAutoHide(AutoHideState& s, int x, int y);
