// Standby (harbour) mode: the "Standby Mode" box, its banner over the chart, and its limits; what standby
// keeps for its end is the "Safe" page controller's.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "mainwindow/FilledPanel.h"
#include "mainwindow/ReadoutPanelEvents.h"
#include "mainwindow/SafetySettings.h"
#include "overlays/ChartSettingsPanel.h"
#include "presentation/MapConfig.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Ticks a chart settings box the way the operator does, so its setting follows.
void TickChartSetting(QCheckBox* box, bool ticked)
{
    // click toggles rather than sets, so without this test a box already in the wanted state would
    // be turned the wrong way.
    if (box && box->isChecked() != ticked)
        box->click();
}

// The -1 for a missing box is the same mark that the kept values use for nothing to restore, so
// EndStandby skips it.
int BoxState(const QCheckBox* box)
{
    return box ? (box->isChecked() ? 1 : 0) : -1;
}

} // namespace

void TForm1::CreateHarbourModeBanner()
{
    AlarmOffPanel = FilledPanel(this, "AlarmOffPanel");
    AlarmOffPanel->setToolTip(QStringLiteral("Click to turn harbour mode Off"));
    AlarmOffPanel->setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(AlarmOffPanel);
    layout->setContentsMargins(8, 4, 8, 4);
    AlarmOffHdr = new QLabel(QStringLiteral("HARBOUR MODE"), AlarmOffPanel);
    AlarmOffHdr->setObjectName(QStringLiteral("AlarmOffHdr"));
    QFont bold = AlarmOffHdr->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    AlarmOffHdr->setFont(bold);
    AlarmOffTxt = new QLabel(AlarmOffPanel);
    AlarmOffTxt->setObjectName(QStringLiteral("AlarmOffTxt"));
    layout->addWidget(AlarmOffHdr);
    layout->addWidget(AlarmOffTxt);
    AlarmOffPanel->adjustSize();
    AlarmOffPanel->hide();
    auto* events = new ReadoutPanelEvents(this);
    // The labels lie over the panel, so they get the handler too and a click on the text works
    // like one beside it.
    for (QWidget* w : {AlarmOffPanel, static_cast<QWidget*>(AlarmOffHdr), static_cast<QWidget*>(AlarmOffTxt)})
        events->OnClick(w, [this] { AlarmOffPanelClick(AlarmOffPanel); });
}

void TForm1::AlarmOffPanelClick(QObject*)
{
    if (ckNoAlarm->isChecked())
        safetyPage.LeaveStandby();
}

void TForm1::ckNoAlarmClick(QObject*)
{
    safetyPage.StandbyClick();
}

// setChecked emits no clicked, so ckNoAlarmClick does not run; StandbyClick is called here to
// carry out the end.
void SafetyPageController::LeaveStandby()
{
    form_.ckNoAlarm->setChecked(false);
    StandbyClick();
}

void SafetyPageController::StandbyClick()
{
    QCheckBox* box = form_.ckNoAlarm;
    // Above the speed limit the tick is taken back before it is read, so the click ends in
    // EndStandby instead of EnterStandby.
    if (StandbySpeedExceeded(MainIniValues.HarbourModeMaxSpeed, OwnShipState.sog))
        box->setChecked(false);
    // Set before either branch, since CurrentDisplayPresetInputs takes harbourMode from this flag
    // and whatever the branches set off must see the new mode.
    RouteCommand.StandbyModeTicked = box->isChecked();
    if (RouteCommand.StandbyModeTicked)
        EnterStandby();
    else
        EndStandby();
    form_.RefreshChartSoon();
}

// Each setting that EndStandby restores is kept before it is overwritten. Swapping such a pair
// would keep standby's own value and lose the operator's.
void SafetyPageController::EnterStandby()
{
    TForm1& f = form_;
    const TSetupParameters& s = SetupParameters;
    TChartSettingsPanel* panel = f.pnCSMain;
    f.edSafetyContour->setText(QString::asprintf(" %d m", MainIniValues.HarbourModeSafetyContour));
    f.AlarmOffTxt->setText(QString::asprintf("Safety contour %d m", MainIniValues.HarbourModeSafetyContour));
    f.AlarmOffPanel->adjustSize();
    // Placed after adjustSize, because the text sets the width: a 180 wide banner beside a main
    // panel at x 1000 goes to 820. Its y stays.
    f.AlarmOffPanel->move(f.MainPanel->x() - f.AlarmOffPanel->width(), f.AlarmOffPanel->y());
    f.AlarmOffPanel->show();
    f.AlarmOffPanel->raise();
    f.ArrangeToolWindows();
    if (MainIniValues.HarbourModeMaxTime > 0)
        StandbyStart = ShipTime();
    StandbySavedLookAhead = f.cbFwd->currentIndex();
    f.cbFwd->setCurrentIndex(0);
    // The list was changed from code, so its handler is called by hand; likewise for the sector.
    LookAheadChange();
    StandbySavedSector = f.cbSector->currentIndex();
    f.cbSector->setCurrentIndex(0);
    SectorChange();
    if (panel) {
        StandbySavedAllContours = BoxState(panel->ckCSAllContours);
        TickChartSetting(panel->ckCSAllContours, true);
        StandbySavedFourShades = BoxState(panel->ckCSFourShades);
        TickChartSetting(panel->ckCSFourShades, true);
    }
    if (MapConfigs.CurrentMapConfig) {
        StandbySavedShallowContour = MapConfigs.CurrentMapConfig->GetFloat(kCfgShallowContour);
        StandbySavedDeepContour = MapConfigs.CurrentMapConfig->GetFloat(kCfgDeepContour);
        MapConfigs.CurrentMapConfig->SetFloat(kCfgShallowContour, s.safety);
        MapConfigs.CurrentMapConfig->SetFloat(kCfgDeepContour, s.safety);
        f.ShowChartSettings();
    }
    if (g_map)
        g_map->SetStandbyMode(true);
}

void SafetyPageController::EndStandby()
{
    TForm1& f = form_;
    TChartSettingsPanel* panel = f.pnCSMain;
    f.edSafetyContour->setText(QString::asprintf(" %d m", SetupParameters.safety));
    // Only what the operator has not changed meanwhile comes back; each kept value is used once.
    if (f.cbFwd->currentIndex() == 0 && StandbySavedLookAhead >= 0) {
        f.cbFwd->setCurrentIndex(StandbySavedLookAhead);
        LookAheadChange();
    }
    if (f.cbSector->currentIndex() == 0 && StandbySavedSector >= 0) {
        f.cbSector->setCurrentIndex(StandbySavedSector);
        SectorChange();
    }
    // Cleared even where nothing was restored, so a later untick does not bring back an old
    // choice. -1 is the mark because 0 is a valid list index.
    StandbySavedLookAhead = StandbySavedSector = -1;
    if (panel) {
        // 0 is a real kept state: it unticks a box that standby had ticked, while -1 leaves the
        // box alone.
        if (StandbySavedAllContours >= 0)
            TickChartSetting(panel->ckCSAllContours, StandbySavedAllContours == 1);
        if (StandbySavedFourShades >= 0)
            TickChartSetting(panel->ckCSFourShades, StandbySavedFourShades == 1);
    }
    StandbySavedAllContours = StandbySavedFourShades = -1;
    if (MapConfigs.CurrentMapConfig) {
        // Negative means nothing kept; a contour of 0.0 still comes back.
        if (StandbySavedShallowContour >= 0.0)
            MapConfigs.CurrentMapConfig->SetFloat(kCfgShallowContour, StandbySavedShallowContour);
        if (StandbySavedDeepContour >= 0.0)
            MapConfigs.CurrentMapConfig->SetFloat(kCfgDeepContour, StandbySavedDeepContour);
        f.ShowChartSettings();
    }
    StandbySavedShallowContour = StandbySavedDeepContour = -1.0;
    f.AlarmOffPanel->hide();
    f.ArrangeToolWindows();
    if (g_map)
        g_map->SetStandbyMode(false);
}

void SafetyPageController::CheckStandbyLimits()
{
    QCheckBox* box = form_.ckNoAlarm;
    // With alarm_lane off neither limit is checked and the box keeps its enabled state.
    if (!box || !SetupParameters.alarm_lane)
        return;
    if (MainIniValues.HarbourModeMaxSpeed > 0.0) {
        const bool tooFast = StandbySpeedExceeded(MainIniValues.HarbourModeMaxSpeed, OwnShipState.sog);
        // The box is disabled while the ship is too fast and enabled again once she is not, so the
        // operator cannot tick standby above the limit.
        box->setEnabled(!tooFast);
        if (tooFast && box->isChecked())
            LeaveStandby();
    }
    // The box is read again because the speed test may just have ended standby; LeaveStandby then
    // does not run twice.
    if (box->isChecked() && StandbyTimeExpired(MainIniValues.HarbourModeMaxTime, StandbyStart, ShipTime()))
        LeaveStandby();
}
