// The tool-bar toggles: query mode, the target layers of AIS and the two radars, the track, symbol,
// calculation and NAVTEX windows and the tool pages. Each keeps its pair on the two tool bars equal first.
#include "alerts/AlarmManager.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RadarSource.h"
#include "mainwindow/ToolWindowCommands.h"
#include "overlays/ChartRedrawSteps.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "targets/TargetTable.h"
#include "userdb/UserObjectDrawing.h"

namespace {

constexpr int kVesselWatchSlots = 500;
constexpr int kVesselWatchKeyBase = 1000;

// The target window closes when the target it shows belongs to `radar`.
void CloseTargetWindowOfRadar(int radar)
{
    if (!ToolWindowVisible("ArpaDlg") || TargetTable.ShownTarget < 0 ||
        TargetTable.ShownTarget >= kTargetSlots)
        return;
    const Arpa_typ& t = TargetTable[TargetTable.ShownTarget];
    if (t.kind < kKindAisVessel && RadarOfTargetId(t.id) == radar)
        SetToolWindowVisible("ArpaDlg", false);
}

void HideInspectors()
{
    SetToolWindowVisible("CM93Inspector", false);
    SetToolWindowVisible("OstrelAIOInspector", false);
}

// Opening a tool window ends query mode on both tool bars.
void EndQueryMode(TForm1& f)
{
    if (!f.QueryBtn->isChecked())
        return;
    SetPair(f.QueryBtn, f.QueryBtn2, false);
    HideInspectors();
}

// A radar's target layer switched on either tool bar; the target window of that radar closes.
void RadarLayerToggled(TForm1& f, QObject* sender, PressButton* top, PressButton* side, int radar)
{
    MirrorTwin(sender, top, side);
    f.SyncToolButtonSettings();
    CloseTargetWindowOfRadar(radar);
    OwnShipState.radarCursorRange = 0;
    ChartRedrawPending = true;
}

// A right press on a radar's button makes that radar the source of the radar data shown.
void RadarButtonPressed(TForm1& f, int button, int radar)
{
    NoteOperatorActivity(0);
    if (button == 1)
        f.SelectRadarSource(radar);
}

} // namespace

void TForm1::QueryExecute(QObject* sender)
{
    MirrorTwin(sender, QueryBtn, QueryBtn2);
    SyncToolButtonSettings();
    if (!QueryBtn->isChecked()) {
        HideInspectors();
        SetToolWindowVisible("QueryDlg", false);
        if (QWidget* calc = FindToolWindow("MarCalc"))
            if (auto* setDr = calc->findChild<QAbstractButton*>(QStringLiteral("btnSetDR")))
                setDr->setChecked(false);
    }
    if (TrackBtn->isChecked())
        ChartRedrawPending = true;
}

void TForm1::Arpa1Execute(QObject* sender)
{
    RadarLayerToggled(*this, sender, Arpa1Btn, Arpa1Btn2, 0);
}

void TForm1::Arpa2Execute(QObject* sender)
{
    RadarLayerToggled(*this, sender, Arpa2Btn, Arpa2Btn2, 1);
}

void TForm1::Arpa1BtnMouseDown(QObject*, int button)
{
    RadarButtonPressed(*this, button, 0);
}

void TForm1::Arpa2BtnMouseDown(QObject*, int button)
{
    RadarButtonPressed(*this, button, 1);
}

void TForm1::TrackExecute(QObject*)
{
    EndQueryMode(*this);
    if (cursorModes.CursorActionMode == 1 || cursorModes.TrackCutPending || cursorModes.TrackColourMode) {
        cursorModes.CursorActionMode = 0;
        cursorModes.TrackCutPending = false;
        cursorModes.TrackColourMode = false;
    }
    // The track window's own close releases the buttons; a click only opens it.
    SetPair(TrackBtn, TrackBtn2, true);
    SyncToolButtonSettings();
    SetToolWindowVisible("TrackDlg", true);
    UpdateDataPage();
}

void TForm1::SymbolExecute(QObject*)
{
    FinishEditingBar(*this, "SymbBar", "btnSyOk", 1);
    FinishEditingBar(*this, "LineBar", "btnLiOk", 1);
    SetToolWindowVisible("DbObj", false);
    MoveDataDeleteToCopyIn();
    if (cursorModes.EditedObjectKind != 0) {
        cursorModes.EditedObjectKind = 0;
        cursorModes.ObjectFound = false;
        cursorModes.EditModeActive = false;
    }
    EndQueryMode(*this);
    SetPair(SymbolBtn, SymbolBtn2, true);
    // The button down shows the mariner's objects again.
    UserDrawing.UserDrawSettings.symbolButton = true;
    SyncToolButtonSettings();
    SetToolWindowVisible("SymbDlg", true);
    UpdateDataPage();
}

void TForm1::CalcBtnClick(QObject* sender)
{
    MirrorTwin(sender, CalcBtn, CalcBtn2);
    SyncToolButtonSettings();
    SetToolWindowVisible("MarCalc", CalcBtn->isChecked());
}

void TForm1::NavtexBtnClick(QObject* sender)
{
    toolBarController.NavtexToggled(sender);
}

void TForm1::NavtexBtnMouseDown(QObject* sender, int button)
{
    const auto* pressed = qobject_cast<const QAbstractButton*>(sender);
    if (button == 1 && pressed && pressed->isChecked())
        SetToolWindowVisible("NavtexDlg", !ToolWindowVisible("NavtexDlg"));
}

void TForm1::ToolsExecute(QObject* sender)
{
    toolBarController.ToolPagesToggled(sender);
}

void TForm1::AisExecute(QObject* sender)
{
    MirrorTwin(sender, AisBtn, AisBtn2);
    SyncToolButtonSettings();
    AisBtnMouseDown(sender, 0);
    if (MainIniValues.AisVesselWatch < 1 || AisBtn->isChecked() || !AlarmMgr)
        return;
    const int id = MainIniValues.AisVesselWatch == 1 ? 550 : 282;
    bool cleared = false;
    for (int slot = 0; slot < kVesselWatchSlots; ++slot)
        cleared |= AlarmMgr->Clear(kVesselWatchKeyBase + slot, id, nullptr, true);
    if (cleared)
        AlarmMgr->Refresh();
}

void TForm1::AisBtnMouseDown(QObject*, int button)
{
    NoteOperatorActivity(0);
    if (button == 0) {
        ChartRedrawPending = true;
        if (ToolWindowVisible("ArpaDlg") && TargetTable.ShownTarget >= 0 &&
            TargetTable.ShownTarget < kTargetSlots &&
            TargetTable[TargetTable.ShownTarget].kind == kKindAisVessel)
            SetToolWindowVisible("ArpaDlg", false);
    } else if (button == 1) {
        SetToolWindowVisible("AisListDlg", !ToolWindowVisible("AisListDlg"));
    }
}
