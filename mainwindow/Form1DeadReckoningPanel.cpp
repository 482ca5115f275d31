// The dead-reckoning panel (course and speed that dead reckoning runs on) and the navigation position
// offset panel, both at the right edge of the chart.
#include "common/ScaleControls.h"
#include "mainwindow/DeadReckoningCorrections.h"
#include "mainwindow/FilledPanel.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/OwnShipUpdate.h"
#include "sensors/DeadReckoning.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/TrackControlState.h"
#include "state/MainWindowState.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// The box is 18 pixels wide, so only its arrows are of use; the value is shown in the separate
// edit beside it.
QSpinBox* UpDown(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* ud = new QSpinBox(parent);
    ud->setObjectName(QString::fromLatin1(name));
    ud->setRange(minimum, maximum);
    ud->setFixedWidth(18);
    ud->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    return ud;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(80);
    return edit;
}

// Writes only when the text differs, because setText moves the text cursor and drops the selection
// even when the new text is the same.
void SetEdit(QLineEdit* edit, const std::string& text)
{
    const QString t = QString::fromLatin1(text.c_str());
    if (edit->text() != t)
        edit->setText(t);
}

// Sets an up-down's position without running its change handler.
void Place(QSpinBox* ud, int position)
{
    // setValue emits valueChanged, and the connected handler would take the new position as a step
    // by the operator; the blocker lasts until this function returns.
    const QSignalBlocker block(ud);
    ud->setValue(position);
}

} // namespace

// Builds both panels hidden and fills their edits before any signal is connected, so no handler
// runs during construction. MainPanel and the layout of TabSetup may be absent.
void TForm1::CreateDeadReckoningPanels()
{
    pnDR = FilledPanel(this, "pnDR");
    {
        auto* g = new QGridLayout(pnDR);
        g->setContentsMargins(4, 2, 4, 4);
        auto* caption = new QLabel(QStringLiteral("Dead Reckon "), pnDR);
        caption->setObjectName(QStringLiteral("lbDRCaption"));
        txDRcrs = new QLabel(QStringLiteral("COG"), pnDR);
        txDRcrs->setObjectName(QStringLiteral("txDRcrs"));
        txDRspd = new QLabel(QStringLiteral("SOG"), pnDR);
        txDRspd->setObjectName(QStringLiteral("txDRspd"));
        edDRcrs = Edit(pnDR, "edDRcrs", QStringLiteral("+0.0"));
        edDRspd = Edit(pnDR, "edDRspd", QStringLiteral("+0.0"));
        udDRcrs = UpDown(pnDR, "udDRcrs", -30, 360);
        // One step beyond each end, so that the course can wrap round.
        udDRcrs->setRange(-31, 360);
        // Speed positions are tenths: -100 to 999 stands for -10.0 to 99.9.
        udDRspd = UpDown(pnDR, "udDRspd", -100, 999);
        g->addWidget(caption, 0, 0, 1, 3);
        g->addWidget(txDRcrs, 1, 0);
        g->addWidget(edDRcrs, 1, 1);
        g->addWidget(udDRcrs, 1, 2);
        g->addWidget(txDRspd, 2, 0);
        g->addWidget(edDRspd, 2, 1);
        g->addWidget(udDRspd, 2, 2);
    }
    // The size must be settled here, since the placing at the end of this method uses the panel's
    // width and height.
    pnDR->adjustSize();
    pnDR->hide();
    // A value keyed into an edit becomes its up-down's position.
    OnSignal(this, edDRcrs, &QLineEdit::editingFinished, &TForm1::edDRcrsKeyUp);
    OnSignal(this, edDRspd, &QLineEdit::editingFinished, &TForm1::edDRspdKeyUp);
    // These fire for the arrows and for setValue from the keyed edits alike, so both inputs take
    // the same path; only Place gets past them.
    connect(udDRcrs, &QSpinBox::valueChanged, this, [this](int p) { udDRcrsChangingEx(udDRcrs, p); });
    connect(udDRspd, &QSpinBox::valueChanged, this, [this](int p) { udDRspdChangingEx(udDRspd, p); });
    // The hook outlives a window that tests delete; it goes through the global.
    DispatcherHandlers.InputHooks.hideDeadReckoningPanel = [] {
        if (Form1 && Form1->pnDR) {
            Form1->pnDR->hide();
            Form1->ArrangeToolWindows();
        }
    };

    OffsetPanel = FilledPanel(this, "OffsetPanel");
    {
        auto* g = new QGridLayout(OffsetPanel);
        g->setContentsMargins(4, 2, 4, 4);
        auto* title = new QLabel(QStringLiteral("Nav. position offset"), OffsetPanel);
        title->setObjectName(QStringLiteral("txPosOffset"));
        g->addWidget(title, 0, 0, 1, 2);
        mePosOffsN = Edit(OffsetPanel, "mePosOffsN", QStringLiteral("0.000' N"));
        mePosOffsE = Edit(OffsetPanel, "mePosOffsE", QStringLiteral("0.000' E"));
        for (QLineEdit* me : {mePosOffsN, mePosOffsE}) {
            // The mask takes one digit, three decimals and a letter, which it turns into a
            // capital, so 9.999' is the largest offset that can be keyed.
            me->setInputMask(QStringLiteral("9.999' >A"));
            me->setFixedHeight(25);
        }
        udLatOffs = UpDown(OffsetPanel, "udLatOffs", -9999, 9999);
        udLonOffs = UpDown(OffsetPanel, "udLonOffs", -9999, 9999);
        g->addWidget(mePosOffsN, 1, 0);
        g->addWidget(udLatOffs, 1, 1);
        g->addWidget(mePosOffsE, 2, 0);
        g->addWidget(udLonOffs, 2, 1);
    }
    OffsetPanel->adjustSize();
    OffsetPanel->hide();
    // textEdited reports only the operator's typing. The text that the up-down handlers write with
    // setText therefore does not come back here as a keyed offset.
    for (QLineEdit* me : {mePosOffsN, mePosOffsE})
        connect(me, &QLineEdit::textEdited, this, [this, me] { mePosOffsNChange(me); });
    mePosOffsN->installEventFilter(new ClickWatcher(mePosOffsN, [this] { mePosOffsNClick(mePosOffsN); }));
    mePosOffsE->installEventFilter(new ClickWatcher(mePosOffsE, [this] { mePosOffsEClick(mePosOffsE); }));
    // The up-downs only say the direction of a step.
    auto direction = [](QSpinBox* ud, int value) {
        // The first change finds no "last" property, which reads as 0, the position both boxes
        // start from. Going 0 to 1 gives +1, then 1 to 0 gives -1. An equal value cannot arrive,
        // as valueChanged reports changes only.
        const int d = value > ud->property("last").toInt() ? 1 : -1;
        ud->setProperty("last", value);
        return d;
    };
    connect(udLatOffs, &QSpinBox::valueChanged, this,
            [this, direction](int v) { udLatOffsChangingEx(udLatOffs, direction(udLatOffs, v)); });
    connect(udLonOffs, &QSpinBox::valueChanged, this,
            [this, direction](int v) { udLonOffsChangingEx(udLonOffs, direction(udLonOffs, v)); });

    btnPosOffset = new QPushButton(QStringLiteral("Nav. position offset"), TabSetup);
    btnPosOffset->setObjectName(QStringLiteral("btnPosOffset"));
    btnPosOffset->setCheckable(true);
    if (TabSetup && TabSetup->layout())
        TabSetup->layout()->addWidget(btnPosOffset);
    OnClick(this, btnPosOffset, &TForm1::btnPosOffsetClick);

    // Until the tool windows are placed, both sit at the right edge of the chart.
    const int right = MainPanel ? MainPanel->x() : width();
    // The offset panel takes the top edge and the dead-reckoning panel goes straight below it,
    // even while the offset panel is hidden.
    OffsetPanel->move(right - OffsetPanel->width(), 0);
    pnDR->move(right - pnDR->width(), OffsetPanel->height());
}

void TForm1::ShowDeadReckoningPanel()
{
    // The :: picks the free function; without it the name would mean this method, which returns
    // nothing.
    const DeadReckoningPanelView view = ::ShowDeadReckoningPanel();
    txDRcrs->setText(QString::fromLatin1(view.courseLabel));
    txDRspd->setText(QString::fromLatin1(view.speedLabel));
    const PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    const OwnShipSensorState& s = OwnShipState;
    const char courseSource = s.courseSource;
    const char speedSource = s.speedSource;
    // Source 'D' means the up-down holds a correction, which starts from 0; otherwise it holds the
    // whole course. The remainder keeps the rounding inside the circle: 359.6 becomes 360 and then
    // 0.
    const int course = courseSource == 'D' ? 0 : static_cast<int>(dr.cog + 0.5f) % 360;
    // Speed goes to tenths and is cut, not rounded: 12.34 gives 123.
    const int speed = speedSource == 'D' ? 0 : static_cast<int>(dr.sog * 10.0f);
    // Placed silently, so that opening the panel does not count as a course or speed step.
    Place(udDRcrs, course);
    Place(udDRspd, speed);
    SetEdit(edDRcrs, view.resetCourseCorrection ? std::string("+0.0") : DeadReckoningCourseText('X', course));
    SetEdit(edDRspd, view.resetSpeedCorrection ? std::string("+0.0") : DeadReckoningSpeedText('X', speed));
    pnDR->show();
    pnDR->raise();
    ArrangeToolWindows();
    // A track cannot be steered on dead reckoning: the next tick hands the autopilot back to heading
    // control and ends route monitoring.
    TrackControl.TrackButtonHoldOff = 3;
}

void TForm1::DeadReckoningPanelTick()
{
    ownShipPanels.DeadReckoningPanelTick(*this);
}

// The own-ship panels' step, here beside the panel's setters.
void OwnShipPanelsController::DeadReckoningPanelTick(TForm1& form)
{
    OwnShipSensorState& s = OwnShipState;
    PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    // Course and speed switch source independently. Source 'X' makes the up-down an absolute
    // value, 'D' a correction to the live sensor. The labels and positions are rewritten only when
    // the source changes, so later ticks leave the operator's edits alone.
    if (s.headingAge < 1) {
        if (s.courseSource != 'X') {
            form.txDRcrs->setText(QStringLiteral("COG"));
            s.courseSource = dr.cogSource = 'X';
            // When the heading goes, the last dead-reckoning course is carried on as the absolute
            // one: 84.6 places the up-down at 85.
            Place(form.udDRcrs, static_cast<int>(dr.cog + 0.5f));
            SetEdit(form.edDRcrs, DeadReckoningCourseText('X', form.udDRcrs->value()));
        }
    } else {
        if (s.courseSource != 'D') {
            form.txDRcrs->setText(QStringLiteral("HDT"));
            form.edDRcrs->setText(QStringLiteral("+0"));
            s.courseSource = dr.cogSource = 'D';
            Place(form.udDRcrs, static_cast<int>(dr.cog - s.heading));
        }
        // Runs on each tick with a heading, so the course follows the ship's turns: heading 90.4
        // with a correction of 5 gives 95.4.
        dr.cog = static_cast<float>(form.udDRcrs->value() + s.heading);
    }
    if (s.speedLogAge > 0) {
        if (s.speedSource != 'D') {
            form.txDRspd->setText(QStringLiteral("STW"));
            form.edDRspd->setText(QStringLiteral("+0"));
            s.speedSource = dr.sogSource = 'D';
            Place(form.udDRspd, static_cast<int>((dr.sog - s.speedThroughWater) * 10.0f));
        }
        // The up-down counts tenths: position 15 on a log speed of 10.2 gives 11.7.
        dr.sog = static_cast<float>(form.udDRspd->value() * 0.1 + s.speedThroughWater);
    } else if (s.speedSource != 'X') {
        form.txDRspd->setText(QStringLiteral("SOG"));
        s.speedSource = dr.sogSource = 'X';
        // Without the log the last speed is held as an absolute value, so 12.5 becomes position
        // 125. The text below is read back from the up-down and must come after this.
        Place(form.udDRspd, static_cast<int>(dr.sog * 10.0f));
        SetEdit(form.edDRspd, DeadReckoningSpeedText('X', form.udDRspd->value()));
    }
}

// The step function may return another position than the one asked for, as when the course wraps.
// That one is placed silently, otherwise this handler would run again inside itself, and the edit
// shows the adjusted position.
void TForm1::udDRcrsChangingEx(QObject*, int position)
{
    PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    const char source = OwnShipState.courseSource;
    const UpDownStep step = DeadReckoningCourseStep(source, position, OwnShipState.heading, dr.cog);
    if (step.position != position)
        Place(udDRcrs, step.position);
    SetEdit(edDRcrs, DeadReckoningCourseText(source, step.position));
}

// Works as the course handler does, but in tenths and relative to the speed through water.
void TForm1::udDRspdChangingEx(QObject*, int position)
{
    PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    const char source = OwnShipState.speedSource;
    const UpDownStep step = DeadReckoningSpeedStep(source, position, OwnShipState.speedThroughWater, dr.sog);
    if (step.position != position)
        Place(udDRspd, step.position);
    SetEdit(edDRspd, DeadReckoningSpeedText(source, step.position));
}

// Rounds to whole degrees, 84.5 to 85, and uses setValue rather than Place so that the course
// handler runs. The up-down limits the value to its range; text that cannot be read changes
// nothing.
void TForm1::edDRcrsKeyUp(QObject*)
{
    double value = 0.0;
    if (ReadKeyedNumber(edDRcrs->text().toStdString(), value))
        udDRcrs->setValue(static_cast<int>(std::floor(value + 0.5)));
}

// The keyed speed is cut down to tenths: 12.34 gives 123. As with the course, setValue is what
// passes it on to the change handler.
void TForm1::edDRspdKeyUp(QObject*)
{
    double value = 0.0;
    if (ReadKeyedNumber(edDRspd->text().toStdString(), value))
        udDRspd->setValue(static_cast<int>(std::floor(value * 10.0)));
}

// Serves both offset edits and hands over only the text, not which edit it came from. Typing in an
// edit also ends the digit key entry that a click started.
void TForm1::mePosOffsNChange(QObject* sender)
{
    auto* edit = qobject_cast<QLineEdit*>(sender);
    if (edit)
        ReadPositionOffsetEdit(edit->text().toStdString(), ownShipUpdate.PositionOffset);
    OperatorKeypad.PanelEntryMode = 0;
}

// A click on an offset edit: the operator panel's digit keys now type the offset.
void TForm1::mePosOffsNClick(QObject*)
{
    OperatorKeypad.PanelEntryMode = 1;
}

// Sets the same mode as the north edit; the mode itself does not tell the two apart.
void TForm1::mePosOffsEClick(QObject*)
{
    OperatorKeypad.PanelEntryMode = 1;
}

// The flag true steps the latitude part of the shared offset, false in the handler below the
// longitude part.
void TForm1::udLatOffsChangingEx(QObject*, int direction)
{
    SetEdit(mePosOffsN, StepPositionOffset(ownShipUpdate.PositionOffset, true, direction));
}

void TForm1::udLonOffsChangingEx(QObject*, int direction)
{
    SetEdit(mePosOffsE, StepPositionOffset(ownShipUpdate.PositionOffset, false, direction));
}

// The panel's own state decides, and the button is then set to match it, since a checkable button
// has already toggled itself on the click. isHidden is used because isVisible is also false while
// the parent window is not shown.
void TForm1::btnPosOffsetClick(QObject*)
{
    OffsetPanel->setVisible(OffsetPanel->isHidden());
    ownShipUpdate.PositionOffset.shown = !OffsetPanel->isHidden();
    btnPosOffset->setChecked(ownShipUpdate.PositionOffset.shown);
    if (ownShipUpdate.PositionOffset.shown)
        OffsetPanel->raise();
    ArrangeToolWindows();
}
