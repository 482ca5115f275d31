// The "Boat" and "Log" pages' controller: the one-second step and the wheel-over up-down's direction. The
// window's step forwards here.
#include "mainwindow/BoatPagesController.h"

#include "mainwindow/Form1.h"
#include "mainwindow/WheelOverEntry.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ManualEblVrm.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A replay may only be started with the ship practically stopped.
constexpr float kReplaySpeedLimitKn = 1.0f;

} // namespace

void TForm1::BoatPagesSecondTick()
{
    boatPages.SecondTick(*this);
}

void BoatPagesController::SecondTick(TForm1& form)
{
    // Once the typing has paused, the wheel-over edit shows the distance taken from it.
    const QString stored = QString::fromStdString(WheelOverText(SetupParameters.wol_dist));
    if (mainWindowState.entryTyping.EntryResyncCountdown == 0 && form.edWheelover->text() != stored) {
        form.edWheelover->setText(stored);
        if (form.edWheelover->hasFocus())
            form.MapPanel->setFocus();
    }
    // A running replay can always be stopped.
    if (form.ToolDlg->currentWidget() == form.TabLog)
        form.btnReplay->setEnabled(OwnShipState.sog < kReplaySpeedLimitKn || form.btnReplay->isChecked());
}

int BoatPagesController::WheeloverStep(int position)
{
    const int direction = position > WheeloverShown ? 1 : position < WheeloverShown ? -1 : 0;
    WheeloverShown = position;
    return direction;
}
