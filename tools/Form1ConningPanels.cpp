// Docking conning and autopilot panels with their skin images: the main window's side.
#include "app/Form1.h"
#include "app/SetupParameters.h"
#include "mainwindow/ChartCursor.h"
#include "mainwindow/CursorModes.h"
#include "mainwindow/CursorRows.h"
#include "overlays/StaticOverlays.h"
#include "platform/vcl/Instruments.h"
#include "routes/RouteMonitoring.h"
#include "sensors/SentenceContext.h"
#include "sensors/TrackControlState.h"
#include "tools/APForm.h"
#include "tools/DockingForm.h"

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

} // namespace

void TForm1::CreateConningPanels()
{
    // The chart refresh runs the anchor watch while it is on, except while the anchor is being moved.
    StaticOverlaySteps.anchorWatch = [](QPainter&) {
        if (!DockingForm)
            return;
        if (DockingForm->btnMove->isChecked() && ChartTools.anchorMoveActive) {
            // The anchor being moved follows the chart cursor.
            AnchorPosition = CursorGeo;
            SetupParameters.anchor_E = AnchorPosition.lon;
            SetupParameters.anchor_N = AnchorPosition.lat;
            return;
        }
        if (SetupParameters.anchor_mode > 0)
            DockingForm->CheckAnchorWatch();
    };
    // A dragged anchor put down on the chart.
    CursorServiceHooks.dockingClear = [] {
        if (!DockingForm)
            return;
        DockingForm->btnClearClick();
        DockingForm->btnMove->setChecked(false);
    };
}

void TForm1::LoadConningPanelsInitials()
{
    const int rotMax = RotMaximum();
    AutopilotSetRot = static_cast<float>(rotMax);
    if (APForm)
        APForm->ApplyRotMaximum(rotMax);
    AnchorPosition = {SetupParameters.anchor_E, SetupParameters.anchor_N};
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
    if (!TrackControlLinkActive() || !APForm || !APForm->isVisible() || AutopilotSetCourse < 0.0f)
        return;
    if (APForm->NoControlHeld()) {
        SendTrackControl(2);
        return;
    }
    // While the operator holds a control the autopilot hears the course it reports back.
    const float set = AutopilotSetCourse;
    AutopilotSetCourse = AutopilotReportedCourse;
    SendTrackControl(2);
    AutopilotSetCourse = set;
}
