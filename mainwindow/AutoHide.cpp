// Auto-hiding of the tool bars and the side panel.
#include "mainwindow/AutoHide.h"

// Applies the three hiding options in turn to the state in place, so the side step sees the tool
// bar as the top step left it. Only flags that really flip are counted; a changed slavePanelTop is
// not.
int ApplyAutoHide(AutoHideState& s, int x, int y)
{
    int changes = 0;
    const auto set = [&changes](bool& shown, bool value) {
        if (shown != value) {
            shown = value;
            ++changes;
        }
    };
    if (s.hideTop) {
        if (!s.verticalLayout) {
            // The gap of 10 stops flicker at the edge: at height 60 the bar hides from y 61 and
            // returns below 50.
            if (s.toolBar1Shown && y > s.toolBar1Height)
                set(s.toolBar1Shown, false);
            else if (!s.toolBar1Shown && y < s.toolBar1Height - 10)
                set(s.toolBar1Shown, true);
        } else {
            if (s.toolBar2Shown && x > s.toolBar2Width)
                set(s.toolBar2Shown, false);
            else if (!s.toolBar2Shown && x < s.toolBar2Width - 10)
                set(s.toolBar2Shown, true);
        }
    }
    if (s.hideSide) {
        if (!s.toolBar2Shown && x < 30) {
            set(s.toolBar2Shown, true);
            if (s.screenHeight > 1199)
                set(s.logoShown, true);
        } else if (s.toolBar2Shown && x > s.toolBar2Width) {
            set(s.toolBar2Shown, false);
            set(s.logoShown, false);
        }
    }
    if (s.hideX) {
        int limit = s.screenWidth - 30;
        if (s.verticalLayout && !s.hideSide)
            limit -= s.toolBar2Width;
        // At screen width 1920 with no tool bar width taken off, the panel hides left of 1890 and
        // returns right of 1900; a pending alarm brings it back at any x.
        if (x < limit && s.mainPanelShown && !s.alarmKeepsPanel && !s.waypointPanelHolds) {
            set(s.mainPanelShown, false);
            set(s.slavePanelShown, true);
        } else if ((x > limit + 10 && !s.mainPanelShown) || s.alarmKeepsPanel) {
            set(s.mainPanelShown, true);
            set(s.slavePanelShown, false);
            if (!s.toolBar1Shown)
                s.slavePanelTop = s.toolBar1Height;
        }
    }
    return changes;
}
