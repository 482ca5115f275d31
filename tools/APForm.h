// The autopilot panel: the heading, a knob that sets the course to steer within 60 degrees of the course
// the autopilot reports, and a slider for the rate of turn. Each setting goes to the autopilot as one
// command once the operator has finished with it (a countdown of 100 ms ticks).
#pragma once

#include "tools/SkinnedPanel.h"

#include <QColor>

class QLabel;
class TiAnalogDisplay;
class TiKnob;
class TiLedArrow;
class TiSlider;
class TiTimers;

class TAPForm : public TSkinnedPanel {
public:
    explicit TAPForm(QWidget* owner = nullptr);
    ~TAPForm() override;

    void ApplyColourScheme() override;
    void SetBrightness(int brightness);
    void SetLabelColour(const QColor& colour);
    void Update() {}

    // The heading of a heading sentence on the autopilot's port.
    void ShowHeading(float heading);
    // What the autopilot reports: shown while the panel is up and nothing is being edited, else kept as
    // the set value.
    void ReportCourse(float course);
    void ReportRot(float rot);
    // The start-up's settings: the slider's range and ticks from the autopilot's greatest rate of turn.
    void ApplyRotMaximum(int rotMax);

    // Event handlers.
    void iKnobPositionChange();
    void iSlider1PositionChange();
    void iSlider1PositionChangeFinished();
    void iLedStbdMouseDown();
    void iLedPortMouseDown();
    void iTimers1Timer1();
    void iTimers1Timer2();
    void iTimers1Timer3();

    bool NoControlHeld() const { return noControlHeld; }
    bool CourseEditPending() const { return courseEditPending; }
    bool RateEditInProgress() const { return rateEditInProgress; }
    int Countdown() const { return countdown; }
    QColor IndicatorColour() const { return indicatorColour; }
    QColor CommittedColour() const { return committedColour; }

    QLabel* iLabel1 = nullptr;
    TiAnalogDisplay* iHdg = nullptr;
    QLabel* iLabel2 = nullptr;
    TiAnalogDisplay* iSetCourse = nullptr;
    TiKnob* iKnob = nullptr;
    TiLedArrow* iLedPort = nullptr;
    TiLedArrow* iLedStbd = nullptr;
    QLabel* iLabel3 = nullptr;
    TiAnalogDisplay* iSetRot = nullptr;
    TiSlider* iSlider1 = nullptr;
    TiTimers* iTimers1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CommitRate();
    void HoldControl(bool held);
    // A press on a course arrow steps the set course once and starts its repeat timer; the release stops it.
    void StartCourseStep(int timer, int step);
    void EndCourseStep(int timer);

    bool noControlHeld = true;
    bool courseEditPending = false;
    bool rateEditInProgress = false;
    bool rateFromReport = false; // the slider follows a report: no edit starts
    int countdown = 0;
    int paintedScheme = -1;
    QColor indicatorColour, committedColour, digitColour;
};

// The panel; null until created.
extern TAPForm* APForm;
