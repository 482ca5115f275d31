// The one-second tick's refresh of the edit fields the operator types values into: once the typing has
// paused, each field shows the value it set, rewritten only where the text differs, and the keyboard goes
// back to the chart.
#include "app/Form1.h"
#include "app/TickSteps.h"
#include "mainwindow/DeadReckoningCorrections.h"
#include "routes/windows/SarDlg.h"
#include "routes/WpDlg.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ManualEblVrm.h"
#include "state/NumericEntry.h"
#include "targets/windows/TrackDlg.h"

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
void LeaveFields(TForm1& f, std::initializer_list<QLineEdit*> fields)
{
    for (QLineEdit* edit : fields)
        if (edit && edit->hasFocus() && f.MapPanel) {
            f.MapPanel->setFocus();
            return;
        }
}

} // namespace

void EditRefreshSecondTick(TForm1& f)
{
    // The countdown runs out at this tick (it is counted down later in the tick).
    if (EntryResyncCountdown != 1)
        return;
    f.ShowChartSettings();
    if (f.pnDR && f.pnDR->isVisible()) {
        Refresh(f.edDRcrs, DeadReckoningCourseText(OwnShipState.courseSource, f.udDRcrs->value()));
        Refresh(f.edDRspd, DeadReckoningSpeedText(OwnShipState.speedSource, f.udDRspd->value()));
        LeaveFields(f, {f.edDRcrs, f.edDRspd});
    }
    if (f.pnChkWp && f.pnChkWp->isVisible()) {
        ResyncEntryText(f.edChkWp, QString::asprintf("%.1f kn", f.udChkWp->value() * 0.1));
        LeaveFields(f, {f.edChkWp});
    }
    // The tool windows' fields, while they are shown.
    if (SarDlg && SarDlg->isVisible())
        SarDlg->ResyncFields();
    if (TrackDlg && TrackDlg->isVisible())
        TrackDlg->ResyncFields();
    if (WpDlg && WpDlg->isVisible())
        WpDlg->ResyncFields();
}
