// The one-second tick's refresh of the edit fields the operator types values into: once the typing has
// paused, each field shows the value it set, rewritten only where the text differs, and the keyboard goes
// back to the chart.
#include "mainwindow/Form1.h"
#include "mainwindow/DeadReckoningCorrections.h"
#include "routes/WpDlg.h"
#include "windows/routes/SarDlg.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ManualEblVrm.h"
#include "state/MainWindowState.h"
#include "state/NumericEntry.h"
#include "windows/targets/TrackDlg.h"

#include <QLineEdit>
#include <QSpinBox>

#include <initializer_list>
#include <string>

namespace {

void Refresh(QLineEdit* edit, const std::string& text)
{
    ResyncEntryText(edit, QString::fromStdString(text));
}

// The keyboard leaves any of the fields for the chart.
void LeaveFields(QWidget* chart, std::initializer_list<QLineEdit*> fields)
{
    for (QLineEdit* edit : fields)
        if (edit && edit->hasFocus() && chart) {
            chart->setFocus();
            return;
        }
}

} // namespace

void TForm1::EditRefreshSecondTick()
{
    // The countdown runs out at this tick (it is counted down later in the tick).
    if (mainWindowState.entryTyping.EntryResyncCountdown != 1)
        return;
    ShowChartSettings();
    if (pnDR && pnDR->isVisible()) {
        Refresh(edDRcrs, DeadReckoningCourseText(OwnShipState.courseSource, udDRcrs->value()));
        Refresh(edDRspd, DeadReckoningSpeedText(OwnShipState.speedSource, udDRspd->value()));
        LeaveFields(MapPanel, {edDRcrs, edDRspd});
    }
    if (pnChkWp && pnChkWp->isVisible()) {
        ResyncEntryText(edChkWp, QString::asprintf("%.1f kn", udChkWp->value() * 0.1));
        LeaveFields(MapPanel, {edChkWp});
    }
    // The tool windows' fields, while they are shown.
    if (SarDlg && SarDlg->isVisible())
        SarDlg->ResyncFields();
    if (TrackDlg && TrackDlg->isVisible())
        TrackDlg->ResyncFields();
    if (WpDlg && WpDlg->isVisible())
        WpDlg->ResyncFields();
}
