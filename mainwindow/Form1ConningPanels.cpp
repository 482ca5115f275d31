// Docking conning and autopilot panels with their skin images: the main window's side.
#include "common/Colours.h"
#include "common/ScreenRedraw.h"
#include "mainwindow/Form1.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/RingsAndMarks.h"
#include "overlays/StaticOverlays.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/vcl/Instruments.h"
#include "routes/RouteMonitoring.h"
#include "sensors/SentenceContext.h"
#include "sensors/TrackControlState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "tools/APForm.h"
#include "tools/DockingForm.h"
#include "tools/HeadingDisplays.h"

#include <QPainter>
#include <QPen>
#include <QPushButton>

#include <algorithm>

namespace {

// The greatest rate of turn of the autopilot; 8 without track control.
int RotMaximum()
{
    if (!TrackControlLinkActive())
        return 8;
    return std::clamp(static_cast<int>(SetupParameters.tc_rot_max), 2, 35);
}

// The anchor symbol's size inside a watch circle of radius r: its own, or smaller where the circle is smaller
// than it, so that the circle shows true to size around it. A circle too small to hold any symbol leaves it
// whole.
double AnchorSymbolSize(double pixelsPerMetre, int r, int penWidth)
{
    for (double size = pixelsPerMetre; size >= pixelsPerMetre / 16; size *= 0.9)
        if (AnchorSymbolReach(size) + penWidth / 2 + 2 < r) // clear of the circle's pen
            return size;
    return pixelsPerMetre;
}

// The watch circle of the docking window's range around the anchor, with the anchor symbol at its centre;
// red while the anchor alert is on, else blue.
// The watch circle around the anchor; `pan` shifts it with the live layer. Returns its radius.
int DrawAnchorWatchCircle(QPainter& canvas, const TDockingForm& docking, TPoint pan = {})
{
    if (!g_map)
        return 0;
    const OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
    TPoint centre = view.Screen(cursorModes.AnchorPosition);
    centre = {centre.x + pan.x, centre.y + pan.y};
    const int pixelsPerMm = static_cast<int>(view.screenPixelsPerMm);
    const int width = std::max(2, static_cast<int>(0.6 * pixelsPerMm));
    const TColor colour = UiColours.UserColours[docking.AnchorAlertActive() ? 1 : 2];
    canvas.setPen(QPen(ToQColor(colour), width, Qt::SolidLine));
    canvas.setBrush(Qt::NoBrush);
    const int r = static_cast<int>(docking.WatchRadius() * view.pixelsPerNm);
    DrawAnchorSymbol(centre, AnchorSymbolSize(view.screenPixelsPerMm * 1000.0, r, width), canvas);
    DrawGeometricEllipse(canvas, centre.x - r, centre.y - r, centre.x + r, centre.y + r);
    return r;
}

// The anchor being moved with the docking window's "Move": it follows the cursor.
bool AnchorBeingMoved()
{
    return DockingForm && DockingForm->btnMove->isChecked() && cursorModes.ChartTools.anchorMoveActive;
}

} // namespace

void TForm1::CreateConningPanels()
{
    ConnectHeadingDisplays();
    // The chart shows the watch circle while the watch is on, except while the anchor is being moved.
    staticOverlaySteps.anchorWatch = [](QPainter& canvas) {
        if (!DockingForm)
            return;
        if (AnchorBeingMoved())
            return; // the live layer shows it at the cursor
        if (!SetupParameters.anchor_up && SetupParameters.anchor_mode >= 1)
            DrawAnchorWatchCircle(canvas, *DockingForm);
    };
    // Every refresh of the live layer checks the watch while it is on, except while the anchor is being
    // moved.
    liveOverlaySteps.anchorWatch = [] {
        if (DockingForm && !AnchorBeingMoved() && SetupParameters.anchor_mode > 0)
            DockingForm->CheckAnchorWatch();
    };
    // While it is moved the anchor and its circle go with the cursor on every refresh.
    liveOverlaySteps.anchorPreview = [](QPainter& canvas, const OverlayContext&, TPoint offset) {
        if (!AnchorBeingMoved() || DockingForm->isHidden())
            return;
        cursorModes.AnchorPosition = CursorGeo;
        SetupParameters.anchor_E = cursorModes.AnchorPosition.lon;
        SetupParameters.anchor_N = cursorModes.AnchorPosition.lat;
        const int r = DrawAnchorWatchCircle(canvas, *DockingForm, offset);
        TPoint c = MakeOverlayContext(g_map, ChartRedraw.ChartRect).Screen(cursorModes.AnchorPosition);
        c = {c.x + offset.x, c.y + offset.y};
        AddToInvalidRect({c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1});
    };
    // A dragged anchor put down on the chart.
    cursorRows.CursorServiceHooks.dockingClear = [] {
        if (!DockingForm)
            return;
        DockingForm->btnClearClick();
        DockingForm->btnMove->setChecked(false);
    };
}

void TForm1::LoadConningPanelsInitials()
{
    const int rotMax = RotMaximum();
    TrackControl.AutopilotSetRot = static_cast<float>(rotMax);
    if (APForm)
        APForm->ApplyRotMaximum(rotMax);
    cursorModes.AnchorPosition = {SetupParameters.anchor_E, SetupParameters.anchor_N};
    if (DockingForm) {
        DockingForm->RecolorImages();
        DockingForm->ApplyRotMaximum(rotMax);
        DockingForm->slMode->SetActive(SetupParameters.anchor_mode != 0);
        const int range = SetupParameters.anchor_range;
        DockingForm->ssRange->SetPosition(std::clamp(range, 1, 100));
        DockingForm->ssRangePositionChange();
    }
}

void TForm1::ConningPanelsSecondTick()
{
    if (DockingForm)
        DockingForm->Update();
    if (!TrackControlLinkActive() || !APForm || !APForm->isVisible() ||
        TrackControl.AutopilotSetCourse < 0.0f)
        return;
    if (APForm->NoControlHeld()) {
        SendTrackControl(2);
        return;
    }
    // While the operator holds a control the autopilot hears the course it reports back.
    const float set = TrackControl.AutopilotSetCourse;
    TrackControl.AutopilotSetCourse = TrackControl.AutopilotReportedCourse;
    SendTrackControl(2);
    TrackControl.AutopilotSetCourse = set;
}
