// The replay window and the stepping of a replay.
#include "windows/voyage/ReplayDlg.h"

#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/ClockLabels.h"
#include "common/ScaleControls.h"
#include "common/SystemValues.h"
#include "platform/win/Cp1252.h"
#include "sensors/OwnShipReadouts.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "targets/TargetTable.h"
#include "voyage/ReplayApply.h"
#include "voyage/VoyageLogChoices.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>

#include <cstdio>

// Plays a recorded day back onto the chart and into the target table, one minute of records at a
// time. btnStartClick opens the recording and shows the first minute, paused; btnSpdClick sets it
// running or halts it. SecondTick then counts ticks and calls ReplayStep each time StepSeconds is
// reached, while TakeDeadReckoningFactor tells its caller how fast to move positions in between.
// The end of the recording, damage or hiding the window leads to StopReplay, which closes Reader
// and brings the buttons back to rest.
TReplayDlg* ReplayDlg = nullptr;

TReplayDlg::TReplayDlg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ReplayDlg"));
    setWindowTitle(QStringLiteral("Replay"));
    auto* grid = new QGridLayout(this);
    dtDate = new QDateEdit(QDate::currentDate(), this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    dtDate->setCalendarPopup(true);
    dtTime = new QTimeEdit(QTime(0, 0), this);
    dtTime->setObjectName(QStringLiteral("dtTime"));
    dtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    btnStart = new QPushButton(QStringLiteral("Show positions"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnSpd = new QPushButton(QStringLiteral("Start"), this);
    btnSpd->setObjectName(QStringLiteral("btnSpd"));
    btnSpd->setCheckable(true);
    tbSpd = new QSlider(Qt::Horizontal, this);
    tbSpd->setObjectName(QStringLiteral("tbSpd"));
    // The slider position is the index handed to ReplaySpeedAt, so the range has to end one below
    // the number of speeds.
    tbSpd->setRange(0, kReplaySpeedPositions - 1);
    tbSpd->setPageStep(1);
    edSpd = new QLineEdit(this);
    edSpd->setObjectName(QStringLiteral("edSpd"));
    edSpd->setReadOnly(true);
    edSpd->setMaximumWidth(60);
    ckDR = new QCheckBox(QStringLiteral("Use DR"), this);
    ckDR->setObjectName(QStringLiteral("ckDR"));
    ckDR->setChecked(true);
    lbDamage = new QLabel(this);
    lbDamage->setObjectName(QStringLiteral("lbDamage"));
    lbDamage->setWordWrap(true);
    grid->addWidget(dtDate, 0, 0, 1, 2);
    grid->addWidget(dtTime, 0, 2);
    grid->addWidget(btnStart, 0, 3);
    grid->addWidget(tbSpd, 1, 0);
    grid->addWidget(edSpd, 1, 1);
    grid->addWidget(ckDR, 1, 2);
    grid->addWidget(btnSpd, 1, 3);
    grid->addWidget(lbDamage, 2, 0, 1, 4);

    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(btnSpd, &QPushButton::clicked, this, [this] { btnSpdClick(); });
    connect(tbSpd, &QSlider::valueChanged, this, [this] { tbSpdChange(); });
    // Only a change made while the time field has the focus counts as the operator's; a time set
    // by code from elsewhere passes without effect.
    connect(dtTime, &QTimeEdit::timeChanged, this, [this] {
        if (dtTime->hasFocus())
            dtTimeChange();
    });
    // The two handlers are run once by hand, so that speed, step length, button text and the
    // Running state match the controls from the start.
    tbSpdChange();
    btnSpdClick();
    ReplayDlg = this;
}

TReplayDlg::~TReplayDlg()
{
    // A newer window may have put itself here already; its pointer must stay.
    if (ReplayDlg == this)
        ReplayDlg = nullptr;
}

void TReplayDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* main = MainWindow()) {
        move(x(), main->Window()->geometry().bottom() - height());
        const MainControlPair arpa1 = main->Control(MainControl::Arpa1Btn);
        const MainControlPair ais = main->Control(MainControl::AisBtn);
        if (arpa1.top && ais.top) {
            SetPair(arpa1.top, arpa1.side, true);
            SetPair(ais.top, ais.side, true);
        }
    }
    dtDate->setEnabled(true);
    dtTime->setEnabled(true);
    btnStart->setEnabled(true);
    // Playing becomes possible only after btnStartClick has opened a recording.
    btnSpd->setEnabled(false);
    lbDamage->clear();
    // The heading shown comes from the replay.
    SensorData.SensorDataAge[kAgeHeading1] = 0;
    tbSpd->setFocus();
}

void TReplayDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    StopReplay();
    MainWindowLink* main = MainWindow();
    QAbstractButton* replay = main ? main->Control(MainControl::btnReplay).top : nullptr;
    // The command runs only if the button is still down, and the button is released first. A hide
    // that comes with the button already up therefore does not run it again.
    if (replay && replay->isChecked()) {
        replay->setChecked(false);
        main->Run(MainCommand::btnReplayClick, replay);
    }
}

void TReplayDlg::keyPressEvent(QKeyEvent* event)
{
    NoteOperatorActivity(0);
    // While the replay runs btnStart is disabled, so Enter cannot reopen the recording in the
    // middle of it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnStart->isEnabled()) {
        btnStartClick();
        return;
    }
    if (event->key() == Qt::Key_Space && btnSpd->isEnabled()) {
        // toggle does not emit clicked, so the handler has to be called by hand.
        btnSpd->toggle();
        btnSpdClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Old targets and the old heading are cleared before the first minute is read, so nothing from
// before mixes with the replay. On success the replay stands paused at the chosen minute.
void TReplayDlg::btnStartClick()
{
    ResetTargetTable();
    OwnShipState.heading = 0.0f;
    // The heading of the live sensors no longer holds; the replayed minute brings its own.
    if (auto* main = MainWindow())
        if (auto* heading = main->Window()->findChild<QLabel*>(QStringLiteral("txHDT")))
            heading->setText(QString::fromLatin1(kNoReadout));
    ReplayDate = dtDate->date();
    // The recording is opened by minute of the day: 14:37:20 gives 14 * 60 + 37 = 877, without the
    // seconds.
    const int minute = dtTime->time().hour() * 60 + dtTime->time().minute();
    lbDamage->clear();
    mainWindowState.NewFixReceived = true;
    if (OpenReplayAt(minute)) {
        btnSpd->setChecked(false);
        // OpenReplayAt goes through StopReplay, which disables this button, so it can be enabled
        // only afterwards.
        btnSpd->setEnabled(true);
        if (ReplayStep())
            return;
    }
    const bool damaged = Reader.damagedRecord() != 0;
    StopReplay();
    if (damaged)
        ReportDamage();
}

// StopReplay has to come first, since it closes Reader and would otherwise close the recording
// just opened.
bool TReplayDlg::OpenReplayAt(int minute)
{
    StopReplay();
    return Reader.OpenAt(ReplayRecordingPath(ReplayDate).toStdString(), minute);
}

// Returns true only when a whole minute was read; on false both callers stop the replay.
bool TReplayDlg::ReplayStep()
{
    if (!Reader.IsOpen())
        return false;
    const int m = Reader.HeldMinute();
    if (m >= 0) {
        // The time field may have the focus when the first minute is shown. Unblocked, the change
        // would pass for the operator's and disable btnSpd.
        const QSignalBlocker quiet(dtTime);
        // Minute 877 is shown as 877 / 60 = 14 hours and 877 % 60 = 37 minutes.
        dtTime->setTime(QTime(m / 60, m % 60));
        if (auto* main = MainWindow())
            ShowClockTime(*main->Window(), ReplayDate.day(), ReplayDate.month(), ReplayDate.year() - 2000,
                          m / 60, m % 60);
    }
    const ReplayRead read = Reader.ReadMinute(&minute_);
    bool targets = false;
    // The records handed over are applied before the result of the read is looked at, so those in
    // front of a damaged place can still count.
    for (const ReplayRecord& r : minute_) {
        const ReplayApplied applied = ApplyReplayRecord(r, ReplayVesselToCentre);
        targets = targets || applied.target;
        if (applied.centre && g_map && MainWindow()) {
            const MainControlPair autoPair = MainWindow()->Control(MainControl::AutoBtn);
            // The Auto button is released and its command run before the chart is centred on the
            // replayed vessel.
            SetPair(autoPair.top, autoPair.side, false);
            MainWindow()->Run(MainCommand::AutoExecute);
            GeoPoint centre{applied.centreLon, applied.centreLat};
            if (g_map->SetCentre(&centre))
                mainWindowState.ChartRedrawRequest = true;
        }
    }
    if (targets)
        mainWindowState.TargetsChanged = true;
    // Tells TakeDeadReckoningFactor that positions have just come from the recording, so that they
    // are not moved on in the same tick.
    stepRead_ = true;
    if (read == ReplayRead::Damaged)
        ReportDamage();
    if (read != ReplayRead::Minute)
        return false;
    if (auto* main = MainWindow())
        main->Run(MainCommand::iTimers1Timer1);
    mainWindowState.NewFixReceived = true;
    return true;
}

void TReplayDlg::ReportDamage()
{
    char text[96];
    // snprintf cuts a long translation to fit the buffer and still ends it with a zero.
    std::snprintf(text, sizeof text, "%s %ld",
                  LanguageText("ReplayDlg", "t3", "Replay file damaged at record").c_str(),
                  Reader.damagedRecord());
    lbDamage->setText(FromCp1252(text));
}

// Also called when nothing is open, as from hideEvent or before a first opening. Every start of a
// replay passes through here.
void TReplayDlg::StopReplay()
{
    Reader.Close();
    Running = false;
    // setChecked does not emit clicked, so btnSpdClick is called to reset the text, the date and
    // time fields and the target clock.
    btnSpd->setChecked(false);
    btnSpdClick();
    btnSpd->setEnabled(false);
    mainWindowState.ChartRedrawRequest = true;
    // The operator's dead reckoning does not carry on from a replayed position.
    mainWindowState.DeadReckoningActive = false;
}

void TReplayDlg::tbSpdChange()
{
    const ReplaySpeed speed = ReplaySpeedAt(tbSpd->value());
    // The ticks already counted are converted with the old step length, so this must come before
    // StepSeconds is overwritten.
    ReplayTickCount = CarriedTickCount(ReplayTickCount, StepSeconds, speed.stepSeconds);
    StepSeconds = speed.stepSeconds;
    SpeedFactor = speed.speedFactor;
    edSpd->setText(QStringLiteral(" x %1").arg(SpeedFactor));
    // Disabling the box leaves its check mark as it was, and the mark is what the dead reckoning
    // tests read.
    ckDR->setEnabled(tbSpd->value() == 0);
}

// Takes the state from the button, so callers set the button first. Date, time and btnStart are
// locked while the replay runs.
void TReplayDlg::btnSpdClick()
{
    Running = btnSpd->isChecked();
    btnSpd->setText(
        FromCp1252(Running ? LanguageText("AuxText", "19", "Stop") : LanguageText("AuxText", "18", "Start")));
    btnStart->setEnabled(!Running);
    dtDate->setEnabled(!Running);
    dtTime->setEnabled(!Running);
    TargetTable.TargetClock.replayPlaying = Running;
}

// Reader still stands at the earlier time, so playing is held back until btnStartClick opens the
// recording at the new one.
void TReplayDlg::dtTimeChange()
{
    btnSpd->setEnabled(false);
}

// Reading the factor uses up the stepRead_ mark, even when 0 is returned for another reason.
int TReplayDlg::TakeDeadReckoningFactor()
{
    const bool stepRead = stepRead_;
    stepRead_ = false;
    // The last tick before a new minute gets no movement, nor does the one that read a minute.
    // With StepSeconds 10, a count of 8 can still give SpeedFactor, while 9 gives 0.
    if (!Running || !ckDR->isChecked() || ReplayTickCount >= StepSeconds - 1 || stepRead)
        return 0;
    return SpeedFactor;
}

void TReplayDlg::SecondTick()
{
    TargetTable.TargetClock.replayMode = Reader.IsOpen();
    // The count goes on while the replay is paused, so the first step after Start can come sooner
    // than a full StepSeconds.
    ++ReplayTickCount;
    if (ReplayTickCount >= StepSeconds) {
        ReplayTickCount = 0;
        if (Running && !ReplayStep())
            StopReplay();
        // On this tick ReplayStep has set the clock from the recording, so it must not be advanced
        // as well.
        return;
    }
    if (Running && ckDR->isChecked()) {
        const QSignalBlocker quiet(dtTime);
        // Between two minutes the shown time runs on at replay speed: with a SpeedFactor of 6,
        // each tick adds six seconds.
        dtTime->setTime(dtTime->time().addSecs(SpeedFactor));
    }
}
