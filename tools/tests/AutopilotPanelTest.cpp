// The autopilot panel on the started program: the knob, its lamps and the slider set the course and the
// rate of turn, the commit countdown sends them once the operator is done, the reports of the autopilot
// are shown, the colour schemes change its face, and the start-up sizes its slider.
#include "tools/tests/ConningPanelsFixture.h"

#include "common/NmeaChecksum.h"
#include "platform/vcl/Instruments.h"
#include "platform/vcl/Timers.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceDispatcher.h"
#include "state/UiColours.h"
#include "tools/PanelColours.h"
#include "tools/SkinArchive.h"

#include <QComboBox>
#include <QLabel>
#include <QWheelEvent>

namespace {

class AutopilotPanelTest : public ConningPanelsFixture {
protected:
    void SetUp() override
    {
        ConningPanelsFixture::SetUp();
        if (HasFatalFailure())
            return;
        ap = APForm;
        // The autopilot status handling shows the panel while the autopilot reports external steering.
        ap->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ap));
    }
    // One notch of the mouse wheel on the knob.
    void Wheel(int notches)
    {
        const QPointF at(ap->iKnob->width() / 2.0, ap->iKnob->height() / 2.0);
        QWheelEvent e(at, ap->iKnob->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ap->iKnob, &e);
    }
    // Timer 1's firings, as its 100 ms ticks would come.
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            ap->iTimers1->Fire(1);
    }
    TAPForm* ap = nullptr;
};

TEST_F(AutopilotPanelTest, KnobSetsTheCourseFromTheReportedOne)
{
    struct Case {
        float reported;
        int notches;
        float course;
    };
    const Case cases[] = {{350.0f, 15, 5.0f}, {10.0f, -15, 355.0f}, {180.0f, 60, 240.0f}, {0.0f, -1, 359.0f}};
    for (const Case& c : cases) {
        TrackControl.AutopilotReportedCourse = c.reported;
        TrackControl.AutopilotSetCourse = -1.0f;
        // The first step after a pause only starts the countdown.
        Wheel(c.notches > 0 ? 1 : -1);
        EXPECT_EQ(TrackControl.AutopilotSetCourse, -1.0f) << c.reported;
        EXPECT_EQ(ap->Countdown(), 7);
        EXPECT_TRUE(ap->CourseEditPending());
        EXPECT_EQ(ap->iSetCourse->FontColour(), ap->IndicatorColour());
        for (int i = 1; i < std::abs(c.notches); ++i)
            Wheel(c.notches > 0 ? 1 : -1);
        if (std::abs(c.notches) > 1) {
            EXPECT_EQ(TrackControl.AutopilotSetCourse, c.course) << c.reported;
        }
        // Sent and done: the commit puts the knob back, the pending mark clears after 0.5 s.
        Tick(7);
        EXPECT_EQ(ap->iKnob->Position(), 0.0);
        EXPECT_EQ(ap->iSetCourse->FontColour(), ap->CommittedColour());
        EXPECT_EQ(ap->iKnob->IndicatorInactiveColour(), QColor(Qt::red));
        Tick(7 + 5);
        EXPECT_FALSE(ap->CourseEditPending());
        EXPECT_EQ(ap->Countdown(), -5);
        Tick(3);
        EXPECT_EQ(ap->Countdown(), -5) << "stays there";
    }
}

TEST_F(AutopilotPanelTest, HoldingALampStepsTheKnobAndHoldsTheCommit)
{
    TrackControl.AutopilotReportedCourse = 100.0f;
    QTest::mousePress(ap->iLedStbd, Qt::LeftButton);
    EXPECT_EQ(ap->iKnob->Position(), 1.0);
    EXPECT_FALSE(ap->NoControlHeld());
    EXPECT_TRUE(ap->iTimers1->Enabled(2));
    ap->iTimers1->Fire(2);
    ap->iTimers1->Fire(2);
    EXPECT_EQ(ap->iKnob->Position(), 3.0);
    EXPECT_EQ(TrackControl.AutopilotSetCourse, 103.0f);
    // Nothing is committed while the lamp is held.
    Tick(20);
    EXPECT_EQ(ap->Countdown(), 7);
    EXPECT_EQ(ap->iKnob->Position(), 3.0);
    QTest::mouseRelease(ap->iLedStbd, Qt::LeftButton);
    EXPECT_TRUE(ap->NoControlHeld());
    EXPECT_FALSE(ap->iTimers1->Enabled(2));
    Tick(6);
    EXPECT_EQ(ap->iKnob->Position(), 3.0);
    Tick(1);
    EXPECT_EQ(ap->iKnob->Position(), 0.0);
    EXPECT_EQ(TrackControl.AutopilotSetCourse, 103.0f) << "putting the knob back keeps the set course";

    // The port lamp the other way.
    QTest::mousePress(ap->iLedPort, Qt::LeftButton);
    EXPECT_EQ(ap->iKnob->Position(), -1.0);
    EXPECT_TRUE(ap->iTimers1->Enabled(3));
    QTest::mouseRelease(ap->iLedPort, Qt::LeftButton);
    EXPECT_FALSE(ap->iTimers1->Enabled(3));
}

TEST_F(AutopilotPanelTest, SliderSetsTheRateAndTheCourseCommitSendsAnOpenRate)
{
    TiSlider* s = ap->iSlider1;
    const int maximum = s->Maximum();
    ASSERT_GT(maximum, 0);
    // The operator drags the pointer to the middle and lets go: the rate is sent at once.
    const QPoint from = s->PointAt(s->Position());
    const QPoint to = s->PointAt(maximum / 2.0);
    QTest::mousePress(s, Qt::LeftButton, {}, from);
    QTest::mouseMove(s, to);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), s->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &move);
    EXPECT_TRUE(ap->RateEditInProgress());
    EXPECT_FALSE(ap->NoControlHeld());
    EXPECT_EQ(ap->iSetRot->FontColour(), ap->IndicatorColour());
    EXPECT_EQ(TrackControl.AutopilotSetRot, static_cast<float>(ap->iSetRot->Value()));
    EXPECT_NEAR(ap->iSetRot->Value(), maximum / 2.0, 1.0);
    QTest::mouseRelease(s, Qt::LeftButton, {}, to);
    EXPECT_FALSE(ap->RateEditInProgress());
    EXPECT_EQ(ap->iSetRot->FontColour(), ap->CommittedColour());

    // A rate changed without the pointer being let go goes out with the course commit.
    s->SetPosition(3.7);
    EXPECT_TRUE(ap->RateEditInProgress());
    EXPECT_EQ(TrackControl.AutopilotSetRot, 3.0f);
    Wheel(1);
    Wheel(1);
    Tick(7);
    EXPECT_FALSE(ap->RateEditInProgress());
    EXPECT_EQ(ap->iSetRot->FontColour(), ap->CommittedColour());
}

// The operator keypad's knob keys (codes 12 and 13) turn the knob while the panel is up.
TEST_F(AutopilotPanelTest, KeypadKnobKeysTurnTheKnob)
{
    // A press, then the panel's 20 ms ticks until the key may be taken again.
    const auto press = [](int code) {
        Form1->DispatchPanelKey(code, 0);
        while (OperatorKeypad.PanelKeyGuard > 0)
            PanelClickTiming();
    };
    press(13);
    press(13);
    EXPECT_EQ(ap->iKnob->Position(), 2.0);
    EXPECT_TRUE(ap->CourseEditPending());
    press(12);
    EXPECT_EQ(ap->iKnob->Position(), 1.0);
    ap->hide();
    press(12);
    EXPECT_EQ(ap->iKnob->Position(), 1.0);
}

TEST_F(AutopilotPanelTest, ReportsOfTheAutopilot)
{
    // Shown and nothing edited: the displays follow; a report of the rate starts no edit.
    TrackControl.AutopilotSetCourse = 10.0f;
    Tick(12); // the countdown below 0
    ap->ReportCourse(123.0f);
    EXPECT_EQ(ap->iSetCourse->Value(), 123.0);
    EXPECT_EQ(TrackControl.AutopilotSetCourse, 10.0f);
    ap->ReportRot(4.9f);
    EXPECT_EQ(ap->iSlider1->Position(), 4.0);
    EXPECT_EQ(ap->iSetRot->Value(), 4.0);
    EXPECT_FALSE(ap->RateEditInProgress());
    // While a course is edited its display stays.
    Wheel(1);
    ap->ReportCourse(200.0f);
    EXPECT_EQ(ap->iSetCourse->Value(), 123.0);
    // Hidden: the reports become the set values.
    ap->hide();
    ap->ReportCourse(77.0f);
    ap->ReportRot(6.0f);
    EXPECT_EQ(TrackControl.AutopilotSetCourse, 77.0f);
    EXPECT_EQ(TrackControl.AutopilotSetRot, 6.0f);
}

// The autopilot's course to steer and ordered rate of turn, read by the sensor input on the autopilot's
// port, reach the open panel's course display and rate slider.
TEST_F(AutopilotPanelTest, ReportedCourseAndRateReachTheOpenPanel)
{
    SetupParameters.tc_ap_type = 0;
    SetupParameters.sensor_port[kSlotAutopilot] = 1;
    TrackControl.AutopilotSetCourse = 10.0f;
    Tick(12); // the countdown below 0
    for (const char* body : {"$IICTS,123.4", "$PADRT,12.7"}) {
        std::string sentence = body;
        AppendNmeaChecksum(sentence);
        FeedSentenceSource(0, -1, sentence.data(), static_cast<int>(sentence.size()));
    }
    EXPECT_EQ(ap->iSetCourse->Value(), static_cast<double>(123.4f));
    EXPECT_EQ(ap->iSlider1->Position(), 12.0);
    EXPECT_EQ(TrackControl.AutopilotSetCourse, 10.0f) << "the open panel's course stays the operator's";
    SetupParameters.sensor_port[kSlotAutopilot] = 0;
}

TEST_F(AutopilotPanelTest, OneSecondRepeatLeavesTheSetCourse)
{
    SetupParameters.tc_ap_type = 0;
    TrackControl.AutopilotSetCourse = 42.0f;
    TrackControl.AutopilotReportedCourse = 40.0f;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(TrackControl.AutopilotSetCourse, 42.0f);
    // With a control held the autopilot hears its own course; the set course stays.
    QTest::mousePress(ap->iLedPort, Qt::LeftButton);
    const float set = TrackControl.AutopilotSetCourse;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(TrackControl.AutopilotSetCourse, set);
    QTest::mouseRelease(ap->iLedPort, Qt::LeftButton);
}

TEST_F(AutopilotPanelTest, SliderScaleFromTheAutopilotsGreatestRate)
{
    // Without track control the start-up takes 8 degrees a minute.
    if (SetupParameters.tc_ap_type == 3) {
        EXPECT_EQ(ap->iSlider1->Maximum(), 80);
    }
    struct Case {
        int rotMax, maximum, major, minor;
    };
    const Case cases[] = {{2, 20, 3, 1}, {4, 40, 5, 1}, {5, 50, 6, 1},   {7, 70, 3, 2},
                          {8, 80, 5, 1}, {9, 90, 4, 2}, {12, 100, 3, 4}, {3, 30, 4, 1}};
    for (const Case& c : cases) {
        ap->ApplyRotMaximum(c.rotMax);
        EXPECT_EQ(ap->iSlider1->Maximum(), c.maximum) << c.rotMax;
        EXPECT_EQ(ap->iSlider1->MajorTicks(), c.major) << c.rotMax;
        EXPECT_EQ(ap->iSlider1->MinorTicks(), c.minor) << c.rotMax;
    }
}

// The operator switches day, dusk and night with the main window's box: both panels load the face of the
// scheme and dim their digits.
TEST_F(AutopilotPanelTest, ColourSchemesChangeTheFaces)
{
    QTest::mouseClick(Conning(), Qt::LeftButton);
    ASSERT_TRUE(DockingForm->isVisible());
    ASSERT_TRUE(WaitForSettledChart());
    QComboBox* box = MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
    struct Scheme {
        int index;
        const char* name;
        const char* apFace;
        const char* dockingFace;
        int apBrightness;
        int dockingBrightness;
    };
    const Scheme schemes[] = {{1, "dusk", "skin3C3.bmp", "skin3B3.bmp", 7, 6},
                              {2, "night", "skin3C3.bmp", "skin3B3.bmp", 6, 5},
                              {0, "day", "skin3C1.bmp", "skin3B1.bmp", 10, 10}};
    for (const Scheme& s : schemes) {
        ChooseByKeys(box, s.index);
        ASSERT_TRUE(testsupport::WaitUntil([&s] {
            Form1->iTimers1Timer1(nullptr);
            return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending &&
                   UiColours.CurrentColourScheme == s.index;
        }));
        ap->repaint();
        DockingForm->repaint();
        for (const auto& [panel, entry] :
             {std::pair<TSkinnedPanel*, const char*>{ap, s.apFace},
              std::pair<TSkinnedPanel*, const char*>{DockingForm, s.dockingFace}}) {
            QImage expected;
            ASSERT_EQ(LoadSkinBitmap(&expected, SkinArchivePath(), entry), kSkinOk);
            const QImage shown = panel->Face()->pixmap().toImage();
            const QPoint probe(30, 300);
            EXPECT_EQ(shown.pixel(probe), expected.pixel(probe)) << s.name << " " << entry;
        }
        EXPECT_EQ(ap->iHdg->FontColour(), ToQColor(PanelDigitColour(s.apBrightness))) << s.name;
        EXPECT_EQ(DockingForm->iHdt->FontColour(), ToQColor(PanelDigitColour(s.dockingBrightness))) << s.name;
        SaveShot(ap, QStringLiteral("autopilot_panel_%1.png").arg(QString::fromLatin1(s.name)));
        SaveShot(DockingForm, QStringLiteral("docking_panel_%1.png").arg(QString::fromLatin1(s.name)));
    }
    EXPECT_EQ(ap->iKnob->KnobStyle(), TiKnob::Style::Raised);
}

} // namespace
