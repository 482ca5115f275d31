// The "Boat" and "Log" tool pages: their creation, their settings at start and their one-second step.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "mainwindow/WheelOverEntry.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartViews.h"
#include "state/ManualEblVrm.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

namespace {

// A replay may only be started with the ship practically stopped.
constexpr float kReplaySpeedLimitKn = 1.0f;

} // namespace

void TForm1::CreateBoatPages()
{
    CreateBoatPage();
    CreateLogPage();
}

// The stored settings into the page's controls; the course-vector choice is applied, the track bars' and
// the up-down's values are already taken where they act.
void TForm1::LoadBoatPageInitials()
{
    const TSetupParameters& s = SetupParameters;
    {
        const QSignalBlocker quietOff(tbBoatOff), quietSens(tbBoatSens);
        tbBoatOff->setValue(s.boat_off);
        tbBoatSens->setValue(s.boat_sens);
    }
    cbBoatVector->setCurrentIndex(s.boat_vector);
    cbBoatVectorChange(nullptr);
    ckShipsign->setChecked(s.shipsign);
    ckShipoutline->setChecked(s.shipoutline);
    ckCurvedVector->setChecked(s.curved_vector);
    ckRouteActivate->setChecked(s.rt_activate);

    {
        const QSignalBlocker quiet(udWheelover);
        udWheelover->setMaximum(s.tc_max_wol);
        udWheelover->setValue(std::min<int>(s.wol_dist, s.tc_max_wol));
        WheeloverShown = udWheelover->value();
    }
    SetupParameters.wol_dist = static_cast<std::int16_t>(WheeloverShown);
    edWheelover->setText(QString::fromStdString(WheelOverText(WheeloverShown)));

    dtLogDateChange(nullptr);
}

void TForm1::BoatPagesSecondTick()
{
    // Once the typing has paused, the wheel-over edit shows the distance taken from it.
    const QString stored = QString::fromStdString(WheelOverText(SetupParameters.wol_dist));
    if (entryTyping.EntryResyncCountdown == 0 && edWheelover->text() != stored) {
        edWheelover->setText(stored);
        if (edWheelover->hasFocus())
            MapPanel->setFocus();
    }
    // A running replay can always be stopped.
    if (ToolDlg->currentWidget() == TabLog)
        btnReplay->setEnabled(OwnShipState.sog < kReplaySpeedLimitKn || btnReplay->isChecked());
}
