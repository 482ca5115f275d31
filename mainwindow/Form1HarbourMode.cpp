// Standby (harbour) mode: the "Standby Mode" box, its banner over the chart, and its limits.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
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
    if (box && box->isChecked() != ticked)
        box->click();
}

int BoxState(const QCheckBox* box)
{
    return box ? (box->isChecked() ? 1 : 0) : -1;
}

} // namespace

void TForm1::CreateHarbourModeBanner()
{
    AlarmOffPanel = new QWidget(this);
    AlarmOffPanel->setObjectName(QStringLiteral("AlarmOffPanel"));
    AlarmOffPanel->setAutoFillBackground(true);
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
    for (QWidget* w : {AlarmOffPanel, static_cast<QWidget*>(AlarmOffHdr), static_cast<QWidget*>(AlarmOffTxt)})
        events->OnClick(w, [this] { AlarmOffPanelClick(AlarmOffPanel); });
}

void TForm1::AlarmOffPanelClick(QObject* sender)
{
    if (!ckNoAlarm->isChecked())
        return;
    ckNoAlarm->setChecked(false);
    ckNoAlarmClick(sender);
}

void TForm1::ckNoAlarmClick(QObject*)
{
    if (StandbySpeedExceeded(MainIniValues.HarbourModeMaxSpeed, OwnShipState.sog))
        ckNoAlarm->setChecked(false);
    RouteCommand.StandbyModeTicked = ckNoAlarm->isChecked();
    TSetupParameters& s = SetupParameters;
    TChartSettingsPanel* panel = pnCSMain;
    if (RouteCommand.StandbyModeTicked) {
        edSafetyContour->setText(QString::asprintf(" %d m", MainIniValues.HarbourModeSafetyContour));
        AlarmOffTxt->setText(
            QString::asprintf("Safety contour %d m", MainIniValues.HarbourModeSafetyContour));
        AlarmOffPanel->adjustSize();
        AlarmOffPanel->move(MainPanel->x() - AlarmOffPanel->width(), AlarmOffPanel->y());
        AlarmOffPanel->show();
        AlarmOffPanel->raise();
        ArrangeToolWindows();
        if (MainIniValues.HarbourModeMaxTime > 0)
            StandbyStart = ShipTime();
        StandbySavedLookAhead = cbFwd->currentIndex();
        cbFwd->setCurrentIndex(0);
        cbFwdChange(nullptr);
        StandbySavedSector = cbSector->currentIndex();
        cbSector->setCurrentIndex(0);
        cbSectorChange(nullptr);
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
            ShowChartSettings();
        }
        if (g_map)
            g_map->SetStandbyMode(true);
    } else {
        edSafetyContour->setText(QString::asprintf(" %d m", s.safety));
        // Only what the operator has not changed meanwhile comes back; each kept value is used once.
        if (cbFwd->currentIndex() == 0 && StandbySavedLookAhead >= 0) {
            cbFwd->setCurrentIndex(StandbySavedLookAhead);
            cbFwdChange(nullptr);
        }
        if (cbSector->currentIndex() == 0 && StandbySavedSector >= 0) {
            cbSector->setCurrentIndex(StandbySavedSector);
            cbSectorChange(nullptr);
        }
        StandbySavedLookAhead = StandbySavedSector = -1;
        if (panel) {
            if (StandbySavedAllContours >= 0)
                TickChartSetting(panel->ckCSAllContours, StandbySavedAllContours == 1);
            if (StandbySavedFourShades >= 0)
                TickChartSetting(panel->ckCSFourShades, StandbySavedFourShades == 1);
        }
        StandbySavedAllContours = StandbySavedFourShades = -1;
        if (MapConfigs.CurrentMapConfig) {
            if (StandbySavedShallowContour >= 0.0)
                MapConfigs.CurrentMapConfig->SetFloat(kCfgShallowContour, StandbySavedShallowContour);
            if (StandbySavedDeepContour >= 0.0)
                MapConfigs.CurrentMapConfig->SetFloat(kCfgDeepContour, StandbySavedDeepContour);
            ShowChartSettings();
        }
        StandbySavedShallowContour = StandbySavedDeepContour = -1.0;
        AlarmOffPanel->hide();
        ArrangeToolWindows();
        if (g_map)
            g_map->SetStandbyMode(false);
    }
    RefreshChartSoon();
}

void TForm1::CheckStandbyLimits()
{
    if (!ckNoAlarm)
        return;
    if (SetupParameters.alarm_lane && MainIniValues.HarbourModeMaxSpeed > 0.0) {
        const bool tooFast = StandbySpeedExceeded(MainIniValues.HarbourModeMaxSpeed, OwnShipState.sog);
        ckNoAlarm->setEnabled(!tooFast);
        if (tooFast && ckNoAlarm->isChecked()) {
            ckNoAlarm->setChecked(false);
            ckNoAlarmClick(nullptr);
        }
    }
    if (ckNoAlarm->isChecked() &&
        StandbyTimeExpired(MainIniValues.HarbourModeMaxTime, StandbyStart, ShipTime())) {
        ckNoAlarm->setChecked(false);
        ckNoAlarmClick(nullptr);
    }
}
