// The "Log" tool page: the voyage logs of a date in the text window, the start and stop of the visual
// replay, the AIS vessel register and the screenshot list.
#include "alerts/AlarmManager.h"
#include "common/NamedControl.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "overlays/OwnShipLayer.h"
#include "routes/TextWindowRequest.h"
#include "sensors/DeadReckoning.h"
#include "state/MainWindowState.h"
#include "state/ToolWindowLookup.h"
#include "targets/TargetTable.h"
#include "voyage/VoyageLogChoices.h"
#include "voyage/VoyageLogWriting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the log page and handles its controls. The buttons for the text logs share one path:
// ToggleVoyageLog closes a visible text window, or else writes the log for the chosen date and
// hour, fills the shared TextWindow request and shows the window. The replay button switches
// mainWindowState and the alarm manager between live and replayed data. The AIS and screenshot
// buttons tie a window's visibility to their own checked state. Windows are looked up by name on
// each press and may be absent, so the handlers test for null.
QPushButton* LogButton(QWidget* parent, const char* name, const char* caption, bool holdsState = false)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // A checkable button has already changed its state when its click handler runs, so the replay,
    // AIS and screenshot handlers read isChecked() as the wanted state.
    button->setCheckable(holdsState);
    return button;
}

// Giving the group to the layout's constructor installs the layout on it. A widget holds one
// layout only, so call this once for a group and not for one that already has a grid or column.
QVBoxLayout* Stack(QWidget* group)
{
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(2, 0, 2, 2);
    return column;
}

// A second press on any log button closes the text window; otherwise the log is shown in it.
void ToggleVoyageLog(VoyageLog log, const QDate& date)
{
    QWidget* window = FindToolWindow("DlgFileEdit");
    if (window != nullptr && window->isVisible()) {
        window->hide();
        // Leaving here writes no log and keeps TextWindow as it was. Going from the noon log to
        // the detail log therefore takes two presses: the first closes the window, the second
        // opens it with the new log.
        return;
    }
    const VoyageLogView view = VoyageLogViewOf(log, date);
    // The list index serves directly as the hour, and 0 is used while the list does not exist. The
    // log is written before the window is shown.
    WriteChosenVoyageLog(log, date, Form1->cbLogHr ? Form1->cbLogHr->currentIndex() : 0);
    TextWindow.path = view.path.toStdString();
    TextWindow.width = view.width;
    TextWindow.height = view.height;
    TextWindow.readOnly = true;
    TextWindow.contentKind = view.contentKind;
    // A negative encLog means the view has no say in this flag, and the value of an earlier
    // request stays. Otherwise 1 sets it and 0 clears it.
    if (view.encLog >= 0)
        TextWindow.encLog = view.encLog == 1;
    TextWindow.secondFlag = false;
    if (window != nullptr) {
        window->resize(view.width, view.height);
        window->show();
    }
}

// A window that is visible exactly while its button is down; without the window the button stays up.
void ToggleWithButton(const char* instance, QPushButton* button)
{
    QWidget* window = FindToolWindow(instance);
    if (window == nullptr) {
        button->setChecked(false);
        return;
    }
    window->setVisible(button->isChecked());
}

} // namespace

void TForm1::CreateLogPage()
{
    auto* page = new QVBoxLayout(TabLog);
    page->setContentsMargins(2, 2, 2, 2);
    page->setSpacing(2);

    QGroupBox* logText = Named<QGroupBox>(TabLog, "gbLogText", " Log text ");
    auto* logColumn = new QVBoxLayout(logText);
    logColumn->setContentsMargins(2, 0, 2, 2);
    QGroupBox* date = Named<QGroupBox>(logText, "gbLogDate", " Date ");
    auto* grid = new QGridLayout(date);
    grid->setContentsMargins(2, 0, 2, 2);
    grid->setVerticalSpacing(2);
    dtLogDate = new QDateEdit(QDate::currentDate(), date);
    dtLogDate->setObjectName(QStringLiteral("dtLogDate"));
    dtLogDate->setCalendarPopup(true);
    dtLogDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    cbLogHr = new QComboBox(date);
    cbLogHr->setObjectName(QStringLiteral("cbLogHr"));
    FillLogHours(cbLogHr);
    btnLogLog = LogButton(date, "btnLogLog", "20 min.");
    btnLogNoon = LogButton(date, "btnLogNoon", "Noon");
    btnLogDetail = LogButton(date, "btnLogDetail", "Details");
    btn12hENC = LogButton(date, "btn12hENC", "12 hr ENC");
    btnDRfix = LogButton(date, "btnDRfix", "DR fix");
    // The grid has three columns: the date spans the first two and the hour list takes the third,
    // above the row of three log buttons.
    grid->addWidget(dtLogDate, 0, 0, 1, 2);
    grid->addWidget(cbLogHr, 0, 2);
    grid->addWidget(btnLogLog, 1, 0);
    grid->addWidget(btnLogNoon, 1, 1);
    grid->addWidget(btnLogDetail, 1, 2);
    grid->addWidget(btn12hENC, 2, 0, 1, 2);
    grid->addWidget(btnDRfix, 2, 2);
    logColumn->addWidget(date);
    page->addWidget(logText);

    QGroupBox* replay = Named<QGroupBox>(TabLog, "gbVisualReplay", " Visual replay ");
    btnReplay = LogButton(replay, "btnReplay", "Replay situation", true);
    Stack(replay)->addWidget(btnReplay);
    page->addWidget(replay);

    QGroupBox* ais = Named<QGroupBox>(TabLog, "gbAisShipData", " Ais ship data ");
    btnAisDb = LogButton(ais, "btnAisDb", "Query ais database", true);
    Stack(ais)->addWidget(btnAisDb);
    page->addWidget(ais);

    btnScreenshots = LogButton(TabLog, "btnScreenshots", "Screenshots", true);
    page->addWidget(btnScreenshots);
    // The stretch takes up the spare height, so the groups stay packed at the top of the page.
    page->addStretch(1);

    // Connected after the date edit got today's date, so building the page does not run
    // dtLogDateChange. The log buttons stay enabled until that handler first runs.
    OnSignal(this, dtLogDate, &QDateEdit::dateChanged, &TForm1::dtLogDateChange);
    OnClick(this, btnLogLog, &TForm1::btnLogLogClick);
    OnClick(this, btnLogNoon, &TForm1::btnLogNoonClick);
    OnClick(this, btnLogDetail, &TForm1::btnLogDetailClick);
    OnClick(this, btn12hENC, &TForm1::btn12hENCClick);
    OnClick(this, btnDRfix, &TForm1::btnDRfixClick);
    OnClick(this, btnReplay, &TForm1::btnReplayClick);
    OnClick(this, btnAisDb, &TForm1::btnAisDbClick);
    OnClick(this, btnScreenshots, &TForm1::btnScreenshotsClick);
}

// Keeps each entry's index equal to its hour, for example index 7 for "07:00". ToggleVoyageLog
// passes the index on as the hour, so an extra or reordered entry would select the wrong one.
void TForm1::FillLogHours(QComboBox* list)
{
    list->clear();
    for (int hour = 0; hour < 24; ++hour)
        list->addItem(QString::asprintf("%02d:00", hour));
    list->setCurrentIndex(0);
}

// Enables the log buttons by what LogsOffered reports for the date: the DR fix button by its own
// flag, the other three together by fromReplay. The 12 hour ENC button is left as it is.
void TForm1::dtLogDateChange(QObject*)
{
    const LogsOfDate offered = LogsOffered(dtLogDate->date());
    btnDRfix->setEnabled(offered.drFix);
    for (QPushButton* b : {btnLogLog, btnLogNoon, btnLogDetail})
        b->setEnabled(offered.fromReplay);
}

void TForm1::btnLogLogClick(QObject*)
{
    ToggleVoyageLog(VoyageLog::TwentyMinutes, dtLogDate->date());
}

void TForm1::btnLogNoonClick(QObject*)
{
    ToggleVoyageLog(VoyageLog::Noon, dtLogDate->date());
}

void TForm1::btnLogDetailClick(QObject*)
{
    ToggleVoyageLog(VoyageLog::Detail, dtLogDate->date());
}

void TForm1::btn12hENCClick(QObject*)
{
    ToggleVoyageLog(VoyageLog::Enc12h, dtLogDate->date());
}

void TForm1::btnDRfixClick(QObject*)
{
    ToggleVoyageLog(VoyageLog::DrFix, dtLogDate->date());
}

// Brings the replay into line with the button's checked state, for both start and end. The sender
// is ignored, so code that calls this directly must set the button first.
void TForm1::btnReplayClick(QObject*)
{
    QWidget* replayWindow = FindToolWindow("ReplayDlg");
    // Live input is ignored during a replay: without the replay window none may start.
    const bool down = btnReplay->isChecked() && replayWindow != nullptr;
    // Raises the button again when there is no replay window. Setting the state from code emits no
    // clicked signal, so this does not call the handler again.
    btnReplay->setChecked(down);
    // Nothing to do when no replay is wanted and none runs. If one is running, the code goes on
    // even without a window, so that alarms and live data come back.
    if (!down && !mainWindowState.ReplayActive)
        return;

    // The targets of the live picture do not belong to the replayed day, nor those of the replay to now.
    ResetTargetTable();
    ClearPastTrack();
    if (replayWindow != nullptr)
        replayWindow->setVisible(down);
    if (down) {
        // Suspension is paired: the start sets it and the end branch lifts it. A new way out
        // between the two would leave the alarms suspended.
        if (AlarmMgr != nullptr)
            AlarmMgr->SetSuspended(true);
        pnDR->hide();
        ArrangeToolWindows();
    } else {
        if (AlarmMgr != nullptr)
            AlarmMgr->SetSuspended(false);
        // The replayed fixes do not carry on as the own ship (by dead reckoning); new input places it again.
        ClearSensorFixes();
    }
    mainWindowState.ChartRedrawRequest = true;
    // Set only now, because the early return above needs the old value to tell an ending replay
    // from one that never ran. The redraw requested just before is only a flag and happens later,
    // so it already sees the new value.
    mainWindowState.ReplayActive = down;
    mainWindowState.OverlaySettleSeconds = 5;
}

void TForm1::btnAisDbClick(QObject*)
{
    ToggleWithButton("AisDbDlg", btnAisDb);
}

void TForm1::btnScreenshotsClick(QObject*)
{
    ToggleWithButton("ScreenDlg", btnScreenshots);
}
