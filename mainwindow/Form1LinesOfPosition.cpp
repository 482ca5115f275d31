// Lines of position taken on the chart and the dead-reckoning log of estimated positions: the chart clicks
// and overlay steps the main window hands to the calculations window's LOP page.
#include "mainwindow/Form1.h"
#include "sensors/BearingSentences.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorInputHooks.h"
#include "state/BearingToolState.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "tools/BrgList.h"
#include "tools/LopDrawing.h"
#include "tools/LopTable.h"
#include "tools/MarCalc.h"
#include "userdb/TDbObj.h"

#include <QPushButton>

void TForm1::CreateLinesOfPosition()
{
    bearingTool.BearingToolHooks.lopPageShown = LopPageShown;
    bearingTool.BearingToolHooks.setLopFromChart = [] {
        if (MarCalc)
            MarCalc->SetLopFromChart();
    };
    // The bearing tool's middle clicks add their lines to the bearing list.
    bearingTool.BearingToolHooks.addBearing = [](int kind) {
        if (BrgList)
            BrgList->AddBearing(kind, 0.0);
    };
    bearingTool.BearingToolHooks.radarCursorPoint = RadarCursorOnChart;
    SetCursorRowHandler(CursorRow::PositionLineEntry, [this](const CursorClick&) {
        if (!MarCalc)
            return false;
        const int step = MarCalc->LopTable.LopCaptureState;
        const bool firstClick = step >= 1 && step <= 6;
        MarCalc->TakeLopClick(CursorGeo);
        if (firstClick && MarCalc->LopTable.LopCaptureState >= 7) {
            // The bearing tool measures from the first point; its bearings read true.
            bearingTool.BearingFromPoint = true;
            if (readoutUnits.EblRelative) {
                btnEblTrueXClick(nullptr);
                MarkControls.edCross->setFocus();
            }
        }
        return true;
    });
    SetCursorRowHandler(CursorRow::MarCalcMoveLop, [](const CursorClick&) {
        if (!LopPageShown() || !MarCalc->IsMoveActive())
            return false;
        MarCalc->MoveLop();
        return true;
    });
    SetCursorRowHandler(CursorRow::MarCalcCancelMove, [](const CursorClick&) {
        if (!MarCalc)
            return false;
        MarCalc->CancelMove(false);
        return true;
    });
    // "Mark EP" placed its symbol: the button comes up and the log records the position.
    cursorRows.CursorServiceHooks.markEstimatedPosition = [](int lon, int lat) {
        if (!MarCalc)
            return;
        MarCalc->btnMarkEP->setChecked(false);
        MarCalc->WriteDrLogEntry(1, lon, lat);
    };
    // A query click on an EP symbol starts dead reckoning from it while "Select EP for DR" is down.
    cursorRows.CursorServiceHooks.queryPickTaken = [] {
        const UserObjectRecord picked = DbObj.PickedObjectRecord;
        if (!MarCalc || picked.kind != kObjSymbol || picked.count != 54)
            return false;
        const GeoPoint at{FileUnitsToEngine(picked.firstLon), FileUnitsToEngine(picked.firstLat)};
        return MarCalc->SelectEpForDr(at);
    };
    // An observed bearing line: a LOP while the LOP page shows, else a line of the bearing list.
    DispatcherHandlers.InputHooks.observedBearing = [](const ObservedBearing& b) {
        if (LopPageShown()) {
            MarCalc->AddBearingLop(b.lineNumber, b.timeOfDay, b.bearing);
        } else if (BrgList) {
            BrgList->bearingListState.observedBearingNumber = b.lineNumber;
            BrgList->bearingListState.observedBearing = b.bearing;
            BrgList->AddBearing(3, b.timeOfDay);
        }
    };
    InstallLopDrawing(staticOverlaySteps, liveOverlaySteps);
    staticOverlaySteps.panMarker = DrawPanMarker;
    staticOverlaySteps.bearingLines = DrawBearingListLines;
}

void TForm1::LoadLinesOfPositionInitials()
{
    // Nothing of the LOP page is a setting: its lines live from their taking to their erasing.
}
