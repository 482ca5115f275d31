// Steps of the start-up that depend on what is configured or was left by the last run: the target and NAVTEX
// buttons only where an input feeds them, and the routes held at exit.
#include "mainwindow/Form1.h"
#include "common/ButtonPairs.h"
#include "common/GlyphImages.h"
#include "common/ScaleControls.h"
#include "sensors/SensorSlot.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "userdb/StoredRouteLoad.h"

#include <QAbstractButton>
#include <QFrame>

namespace {

// Loads stored route `id` into the slot in the order the flag records (set: as stored). A route deleted
// since the last run leaves the slot empty rather than naming a route that is not there.
bool RestoreSlot(R_typ& slot, std::int32_t id, bool forward)
{
    RequestStoredRoute(slot, id, !forward, {});
    // Restored as it was held, not as a fresh choice from the selection.
    slot.loadFromSelection = false;
    if (!LoadStoredRoute(slot, id, nullptr)) {
        slot.id = 0;
        slot.loadRequest = slot.loadReversed = slot.recheck = slot.append = false;
        return false;
    }
    slot.inUse = 1;
    return true;
}

// Hides a pair of tool-bar buttons that is shown; true when it was.
bool HidePair(QWidget* top, QWidget* side)
{
    if (top->isHidden())
        return false;
    top->hide();
    side->hide();
    return true;
}

} // namespace

void TForm1::ArrangeToolBarForInputs()
{
    const TSetupParameters& s = SetupParameters;
    const auto unfed = [](int targets, int cursor) {
        return SetupParameters.sensor_port[targets] == 0 && SetupParameters.sensor_port[cursor] == 0;
    };
    int shown = 30;
    if (unfed(kSlotRadarTargets1, kSlotRadarCursor1) && HidePair(Arpa1Btn, Arpa1Btn2))
        --shown;
    if (unfed(kSlotRadarTargets2, kSlotRadarCursor2) && HidePair(Arpa2Btn, Arpa2Btn2))
        --shown;
    if (!s.show_navtex && HidePair(NavtexBtn, NavtexBtn2))
        --shown;
    toolBarController.VisibleToolButtonCount = shown;
    ArrangeForScreenSize();
    // The radar whose cursor the display uses carries the selected picture.
    const bool second = s.radar_cursor2;
    for (QAbstractButton* b : {Arpa1Btn, Arpa1Btn2})
        SetToolBarGlyph(b, second ? kGlyphRadar : kGlyphRadarSelected);
    for (QAbstractButton* b : {Arpa2Btn, Arpa2Btn2})
        SetToolBarGlyph(b, second ? kGlyphRadarSelected : kGlyphRadar);
    // The line bar offers lines, areas, circles, rectangles and position lines.
    for (const char* name : {"btnCurrent1", "btnCurrent2"})
        if (auto* b = LineBar->findChild<QAbstractButton*>(QString::fromLatin1(name)))
            b->hide();
}

void TForm1::RestoreActiveRoutes()
{
    const TSetupParameters& s = SetupParameters;
    if (s.route1_number != 0) {
        SetPair(RouteBtn, RouteBtn2, true);
        cursorModes.RouteForward = s.route1_flag != 0;
        CurrentRoute = &PrimaryRoute;
        // The main cycle activates it as a route chosen by the operator.
        if (RestoreSlot(PrimaryRoute, s.route1_number, cursorModes.RouteForward))
            routeBarController.RouteRefreshRequest = true;
    }
    if (s.route2_number != 0) {
        SetPair(RouteBtn, RouteBtn2, true);
        RestoreSlot(SecondaryRoute, s.route2_number, s.route2_flag != 0);
    }
    ChartRedrawPending = true;
}
