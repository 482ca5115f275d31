// The autopilot panel.
#include "tools/APForm.h"

#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/Instruments.h"
#include "platform/vcl/Timers.h"
#include "routes/RouteMonitoring.h"
#include "sensors/SensorDataAge.h"
#include "sensors/TrackControlState.h"
#include "state/MainWindowLink.h"
#include "state/UiColours.h"
#include "tools/PanelColours.h"
#include "tools/PanelParts.h"
#include "tools/SkinArchive.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <cmath>

// Lets the operator edit the course and the rate of turn, and sends the result through
// SendTrackControl. Knob and arrow movements write the new course to TrackControl and restart a
// countdown, which timer 1 runs down only while no control is held; at zero the course is sent.
// The rate goes out when the slider movement ends, or just ahead of a course if it is still open.
// Reports from the autopilot pass through the same read-outs, but are held off while an edit is
// running. The read-outs take the indicator colour during an edit and the committed colour once it
// is sent.
TAPForm* APForm = nullptr;

namespace {

constexpr int kCountdownStart = 7; // 0.7 s of timer 1 after the last change
constexpr int kCountdownEnd = -5;  // 0.5 s after the commit the edit is over

} // namespace

TAPForm::TAPForm(QWidget* owner) : TSkinnedPanel(QSize(137, 370), {}, owner)
{
    setObjectName(QStringLiteral("APForm"));
    face->setObjectName(QStringLiteral("imgAP"));
    ApplySkinShape(SkinArchivePath(), "skin3CM.bmp");

    iLabel1 = PanelCaption(this, "iLabel1", "Heading", QRect(8, 20, 121, 16));
    iHdg = PanelReadOut(this, "iHdg", QRect(10, 40, 117, 30), 1, "°");
    iLabel2 = PanelCaption(this, "iLabel2", "Set Course", QRect(8, 76, 121, 16));
    iSetCourse = PanelReadOut(this, "iSetCourse", QRect(10, 96, 117, 30), 0, "°");
    iLedPort = new TiLedArrow(TiLedArrow::Direction::Left, this);
    iLedPort->setObjectName(QStringLiteral("iLedPort"));
    iLedPort->setGeometry(8, 150, 24, 24);
    iKnob = new TiKnob(this);
    iKnob->setObjectName(QStringLiteral("iKnob"));
    iKnob->setGeometry(35, 130, 67, 67);
    // The knob holds an offset from the reported course, not a course.
    iKnob->SetRange(-60, 60);
    iKnob->SetRotation(1800, 270);
    iLedStbd = new TiLedArrow(TiLedArrow::Direction::Right, this);
    iLedStbd->setObjectName(QStringLiteral("iLedStbd"));
    iLedStbd->setGeometry(105, 150, 24, 24);
    iLabel3 = PanelCaption(this, "iLabel3", "Set ROT", QRect(8, 206, 121, 16));
    iSetRot = PanelReadOut(this, "iSetRot", QRect(10, 228, 117, 30), 0, "°/m");
    iSlider1 = new TiSlider(Qt::Horizontal, this);
    iSlider1->setObjectName(QStringLiteral("iSlider1"));
    iSlider1->setGeometry(6, 268, 125, 40);
    iSlider1->SetRange(0, 100);

    iTimers1 = new TiTimers(3, this);
    iTimers1->SetInterval(1, 100);
    iTimers1->SetInterval(2, 400);
    iTimers1->SetInterval(3, 400);
    iTimers1->SetHandler(1, [this] { iTimers1Timer1(); });
    iTimers1->SetHandler(2, [this] { iTimers1Timer2(); });
    iTimers1->SetHandler(3, [this] { iTimers1Timer3(); });
    // Only timer 1 is switched on here; timers 2 and 3 repeat the arrow steps and run while an
    // arrow is pressed.
    iTimers1->SetEnabled(1, true);

    // The knob and the slider are held while pressed; the timers wait for their release.
    const auto press = [this] {
        NoteOperatorActivity(0);
        HoldControl(true);
    };
    const auto release = [this] { HoldControl(false); };
    // Connected after the ranges are set, so that setting up the controls cannot start an edit.
    iKnob->onPositionChange = [this] { iKnobPositionChange(); };
    iKnob->onMouseDown = press;
    iKnob->onMouseUp = release;
    iSlider1->onPositionChange = [this] { iSlider1PositionChange(); };
    iSlider1->onPositionChangeFinished = [this] { iSlider1PositionChangeFinished(); };
    iSlider1->onMouseDown = press;
    iSlider1->onMouseUp = release;
    iLedStbd->onMouseDown = [this] { iLedStbdMouseDown(); };
    iLedStbd->onMouseUp = [this] { EndCourseStep(2); };
    iLedPort->onMouseDown = [this] { iLedPortMouseDown(); };
    iLedPort->onMouseUp = [this] { EndCourseStep(3); };
    // Needs the read-outs, the knob and the slider, so it follows their creation.
    SetBrightness(10);
}

TAPForm::~TAPForm()
{
    // Another panel may have taken the global pointer by now; only its own entry is cleared.
    if (APForm == this)
        APForm = nullptr;
}

void TAPForm::HoldControl(bool held)
{
    noControlHeld = !held;
}

void TAPForm::ApplyColourScheme()
{
    const int scheme = UiColours.CurrentColourScheme;
    LoadFace(scheme == 0 ? "skin3C1.bmp" : "skin3C3.bmp");
    if (scheme == 0) {
        SetBrightness(10);
        SetLabelColour(Qt::black);
        iKnob->SetStyle(TiKnob::Style::Raised);
    } else {
        SetBrightness(scheme == 1 ? 7 : 6);
        SetLabelColour(ToQColor(scheme == 1 ? 0x0067CE : 0x4080FF));
        iKnob->SetStyle(TiKnob::Style::RaisedEdge);
    }
    // Recorded so that paintEvent does not load the face again at each paint.
    paintedScheme = scheme;
    for (QWidget* w :
         {static_cast<QWidget*>(iKnob), static_cast<QWidget*>(iSlider1), static_cast<QWidget*>(iLabel1),
          static_cast<QWidget*>(iLabel2), static_cast<QWidget*>(iLabel3), static_cast<QWidget*>(iLedPort),
          static_cast<QWidget*>(iLedStbd)})
        w->update();
}

// Recomputes the three state colours and puts all read-outs in the digit colour, so a caller that
// wants the committed colour must set it afterwards, as showEvent does.
void TAPForm::SetBrightness(int brightness)
{
    committedColour = ToQColor(PanelAlarmColour(brightness));
    indicatorColour = ToQColor(PanelIndicatorColour(brightness));
    digitColour = ToQColor(PanelDigitColour(brightness));
    iHdg->SetFontColour(digitColour);
    iSetRot->SetFontColour(digitColour);
    iSetCourse->SetFontColour(digitColour);
    iKnob->SetIndicatorActiveColour(indicatorColour);
    iKnob->SetIndicatorInactiveColour(digitColour);
    iSlider1->SetPointerColour(indicatorColour);
}

void TAPForm::SetLabelColour(const QColor& colour)
{
    for (QLabel* label : {iLabel1, iLabel2, iLabel3})
        SetPanelTextColour(label, colour);
    iSlider1->SetTickLabelColour(colour);
}

void TAPForm::ShowHeading(float heading)
{
    iHdg->SetValue(heading);
}

void TAPForm::ReportCourse(float course)
{
    // While hidden, the set value follows the autopilot, so the panel does not hold on to an old
    // one.
    if (!isVisible()) {
        TrackControl.AutopilotSetCourse = course;
        return;
    }
    if (!courseEditPending)
        iSetCourse->SetValue(course);
}

void TAPForm::ReportRot(float rot)
{
    if (!isVisible()) {
        TrackControl.AutopilotSetRot = rot;
        return;
    }
    // The countdown test keeps reports off the slider after the rate has been sent, too: from 7 it
    // takes eight ticks, about 0.8 s, to fall below zero.
    if (rateEditInProgress || countdown >= 0)
        return;
    // Moving the slider runs its change handler, which updates the read-out and the set value; the
    // flag stops it from opening an edit.
    rateFromReport = true;
    iSlider1->SetPosition(std::trunc(rot));
    rateFromReport = false;
}

// Ten times rotMax gives the slider's end, capped at 100, and the tick counts are chosen for that
// end. A rotMax of 4 gives 0 to 40 with 5 and 1; 15 gives 0 to 100 with 3 and 4. Ends not named
// below keep 4 and 1.
void TAPForm::ApplyRotMaximum(int rotMax)
{
    const int maximum = rotMax > 10 ? 100 : 10 * rotMax;
    int major = 4;
    if (maximum == 20 || maximum == 70 || maximum == 100)
        major = 3;
    else if (maximum == 40 || maximum == 80)
        major = 5;
    else if (maximum == 50)
        major = 6;
    int minor = 1;
    if (maximum == 70 || maximum == 90)
        minor = 2;
    else if (maximum == 100)
        minor = 4;
    iSlider1->SetRange(0, maximum);
    iSlider1->SetTicks(major, minor);
}

void TAPForm::iKnobPositionChange()
{
    courseEditPending = true;
    iSetCourse->SetFontColour(indicatorColour);
    // Only a running countdown lets a movement change the course. At the commit it is 0, so
    // turning the knob back to the middle does not replace the course just sent with the reported
    // one.
    if (countdown > 0) {
        // A report of 350 with the knob at +20 gives 370, shown as 10; 10 with -25 gives -15,
        // shown as 345. Wrapping follows rounding, so a value rounded up to 360 becomes 0.
        double course = round(iKnob->Position() + TrackControl.AutopilotReportedCourse, 0);
        if (course >= 360.0)
            course -= 360.0;
        if (course < 0.0)
            course += 360.0;
        iSetCourse->SetValue(course);
        TrackControl.AutopilotSetCourse = static_cast<float>(course);
    }
    countdown = kCountdownStart;
}

void TAPForm::iSlider1PositionChange()
{
    // Only the first movement of an edit starts the countdown, unlike the knob, which restarts it
    // each time. It does not send the rate by itself; it holds off reports.
    if (!rateEditInProgress && !rateFromReport) {
        rateEditInProgress = true;
        iSetRot->SetFontColour(indicatorColour);
        countdown = kCountdownStart;
    }
    const double shown = std::trunc(iSlider1->Position());
    iSetRot->SetValue(shown);
    TrackControl.AutopilotSetRot = static_cast<float>(shown);
}

void TAPForm::iSlider1PositionChangeFinished()
{
    CommitRate();
}

void TAPForm::CommitRate()
{
    iSlider1->update();
    SendTrackControl(3);
    iSetRot->SetFontColour(committedColour);
    // Cleared so that timer 1 does not send the same rate again with a following course.
    rateEditInProgress = false;
}

void TAPForm::iLedStbdMouseDown()
{
    StartCourseStep(2, +1);
}

void TAPForm::iLedPortMouseDown()
{
    StartCourseStep(3, -1);
}

void TAPForm::StartCourseStep(int timer, int step)
{
    NoteOperatorActivity(0);
    iTimers1->SetEnabled(timer, true);
    // Must be set before the knob moves, since the knob's handler computes a course only while the
    // countdown is above zero.
    countdown = kCountdownStart;
    iKnob->SetPosition(iKnob->Position() + step);
    iKnob->SetIndicatorInactiveColour(Qt::green);
    HoldControl(true);
}

// Takes the timer number given to StartCourseStep. Once the hold is off, the countdown goes on
// towards the commit.
void TAPForm::EndCourseStep(int timer)
{
    iTimers1->SetEnabled(timer, false);
    HoldControl(false);
}

void TAPForm::iTimers1Timer1()
{
    // At the end value the countdown rests until the next edit; while a control is held it stands
    // still.
    if (countdown <= kCountdownEnd || !noControlHeld)
        return;
    --countdown;
    if (countdown == 0 && courseEditPending) {
        // A rate not yet sent goes out before the course.
        if (rateEditInProgress)
            CommitRate();
        iKnob->SetIndicatorInactiveColour(Qt::red);
        SendTrackControl(2);
        iKnob->SetPosition(0);
        // Set after the knob's return to 0, because the knob's handler puts the read-out in the
        // indicator colour.
        iSetCourse->SetFontColour(committedColour);
    }
    // The edit stays pending for five ticks past the commit, so a report that still carries the
    // former course does not replace the new one on the display.
    if (countdown == kCountdownEnd)
        courseEditPending = false;
}

void TAPForm::iTimers1Timer2()
{
    iKnob->SetPosition(iKnob->Position() + 1);
    countdown = kCountdownStart;
}

void TAPForm::iTimers1Timer3()
{
    iKnob->SetPosition(iKnob->Position() - 1);
    countdown = kCountdownStart;
}

void TAPForm::showEvent(QShowEvent* event)
{
    ApplyColourScheme();
    iSetRot->SetFontColour(committedColour);
    iSetCourse->SetFontColour(committedColour);
    // Keeps the horizontal place and puts the panel at the bottom edge of the primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(x(), screen->geometry().height() - height());
    TSkinnedPanel::showEvent(event);
    if (MainWindow())
        MainWindow()->ArrangeToolWindows();
}

void TAPForm::hideEvent(QHideEvent* event)
{
    TSkinnedPanel::hideEvent(event);
    if (MainWindow())
        MainWindow()->ArrangeToolWindows();
}

void TAPForm::paintEvent(QPaintEvent* event)
{
    // The face follows the colour scheme; it is loaded again only when the scheme changed.
    if (paintedScheme != UiColours.CurrentColourScheme)
        ApplyColourScheme();
    TSkinnedPanel::paintEvent(event);
}
