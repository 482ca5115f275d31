// The target rows of the main window's live layer.
#include "overlays/LiveTargets.h"

#include "targets/ArpaDlg.h"

#include "overlays/PaletteColours.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "targets/TargetCpaAlert.h"
#include "targets/TargetHooks.h"
#include "targets/TargetTable.h"

#include <QCheckBox>
#include <QCursor>
#include <QWidget>

namespace {

// The drawing colours are taken once from the view's table, for the scheme saved at exit, as soon as the
// view has a table.
bool paletteTaken = false;

TPoint CursorOn(const QWidget* panel)
{
    if (panel == nullptr || !panel->underMouse())
        return {-10000, -10000};
    const QPoint p = panel->mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
}

} // namespace

void SyncTargetOwnShip(const OwnShipLayerInput& ship)
{
    TargetTable.TargetClock.ownPositionValid = ship.positionValid;
    if (ship.positionValid)
        TargetTable.TargetClock.ownPosition = ship.position;
    TargetTable.TargetClock.now = static_cast<std::int32_t>(ship.now);
    TargetTable.TargetClock.minute = ship.minute;
}

void TargetsSecondTick(const QWidget* panel)
{
    TargetTable.TargetClock.now = tickClock.TickTime;
    TargetTable.TargetClock.minute = tickClock.TickLocalTime.tm_min;
    TargetHooks.insideChartArea = [panel](const TPoint& p) {
        return panel == nullptr || panel->rect().contains(p.x, p.y);
    };
    AgeTargets();
    TargetHooks.insideChartArea = nullptr; // the panel may go before the next tick
    RecordTargetTracks();
}

void FillTargetWindowInputs(TargetDrawInputs& in)
{
    if (!ArpaDlg || !ArpaDlg->isVisible() || TargetTable.ShownTarget < 0 ||
        TargetTable.ShownTarget > kOwnAisSlot)
        return;
    in.dialogVisible = true;
    in.dialogSlot = TargetTable.ShownTarget;
    in.dialogSecondSlot = ArpaDlg->ShownAisTwin;
    in.dialogShowsCpa = ArpaDlg->ckCPA->isVisible() && ArpaDlg->ckCPA->isChecked();
}

TargetLayerSources CurrentTargetSources()
{
    TargetLayerSources b;
    b.arpa1 = SetupParameters.arpa1_btn_down;
    b.arpa2 = SetupParameters.arpa2_btn_down;
    b.ais = SetupParameters.ais_btn_down || TargetTable.TargetSettings.AisDisplayOn;
    return b;
}

bool OwnShipUsableForCpa()
{
    if (mainWindowState.ReplayActive)
        return true;
    for (int age : {kAgePosition1, kAgePosition2, kAgeCogSog1, kAgeCogSog2})
        if (SensorData.SensorDataAge[age] >= 1)
            return true;
    return false;
}

void PaintLiveTargets(QPainter& canvas, const OverlayContext& view, const OwnShipLayerInput& ship,
                      MapView* mainView, const QWidget* panel)
{
    // Targets are drawn also while the own ship's position source is not known.
    if (!paletteTaken)
        paletteTaken = ApplyPaletteColoursOfView(SetupParameters.colour_scheme, mainView);

    // The chart may have moved since the reports came in: every target's pixel of this picture.
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (t.id != -1)
            t.screen = view.Screen(t.pos);
    }

    TargetDrawInputs in;
    in.cursor = CursorOn(panel);
    in.ownPosition = ship.position;
    in.ownShipScreen = view.Screen(ship.position);
    in.ownCog = ship.cog;
    in.ownSog = ship.sog;
    in.colourScheme = SetupParameters.colour_scheme;
    FillTargetWindowInputs(in);
    const TargetLayerSources sources = CurrentTargetSources();

    DrawAisActivationRing(canvas, view, ship.positionValid, ship.position, sources.ais,
                          TargetTable.TargetSettings.ActivationRange, 0, 0);
    DrawTargetLayer(canvas, view, in, sources, OwnShipUsableForCpa(), 0, 0);
    if (UpdateTargetCpaAlerts(CpaAlertLimitsFromSettings()))
        mainWindowState.ChartScreenRefreshPending = true;
}
