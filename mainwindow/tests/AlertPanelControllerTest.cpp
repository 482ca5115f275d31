// The alert panel's colours: the shown alert's priority and acknowledgement pick the alert row's pair for
// the blink phase; a shown panel without text is a caution's; with nothing shown the scheme's face and text.
#include "mainwindow/AlertPanelController.h"

#include "alerts/AlarmManager.h"
#include "state/SystemColours.h"

#include <gtest/gtest.h>

namespace {

// The checks below write EXPECT_TRUE(a == b) because gtest's EXPECT_EQ would not find an operator
// that lives in this unnamed namespace.
bool operator==(const AlertColourPair& a, const AlertColourPair& b)
{
    return a.text == b.text && a.background == b.background;
}

TEST(AlertPanelControllerTest, TheShownAlertPicksTheRowColoursOfItsPriorityAndPhase)
{
    struct Case {
        const char* what;
        bool alarm, caution, acknowledged;
        int priority;
    };
    // A warning has neither the alarm nor the caution flag set. The last case sets both flags and
    // expects the alarm's colours.
    const Case cases[] = {
        {"unacknowledged alarm", true, false, false, kPriorityAlarm},
        {"acknowledged alarm", true, false, true, kPriorityAlarm},
        {"unacknowledged warning", false, false, false, kPriorityWarning},
        {"caution", false, true, true, kPriorityCaution},
        {"an alarm wins over a caution", true, true, false, kPriorityAlarm},
    };
    for (const Case& c : cases) {
        // Panel and row are filled from the same case, so the test ties two functions together and
        // fixes no colour: if AlertRowColours changes, the panel must follow.
        AlarmPanelResult panel;
        panel.shown = true;
        panel.text = "alert";
        panel.AlarmShown = c.alarm;
        panel.CautionShown = c.caution;
        panel.ShownAcknowledged = c.acknowledged;
        TAlarm row;
        row.Priority = c.priority;
        row.Acknowledged = c.acknowledged;
        for (int phase : {0, 1})
            EXPECT_TRUE(AlertPanelController::PanelColours(panel, phase) == AlertRowColours(row, phase))
                << c.what << " phase " << phase;
    }
}

TEST(AlertPanelControllerTest, WithoutAnAlertTheSchemeOrACautionColoursThePanel)
{
    // The text stays empty, which is what makes a shown panel take the caution colours.
    AlarmPanelResult panel;
    panel.shown = true;
    EXPECT_TRUE(AlertPanelController::PanelColours(panel, 1) == CautionColours()) << "shown without text";

    // The colour table is shared by the whole test program, so it is put back at the end. EXPECT
    // checks do not leave the test early, so a failure still reaches that line.
    const SystemColourValues saved = SystemColours;
    panel.shown = false;
    SystemColours.fill(0);
    EXPECT_TRUE(AlertPanelController::PanelColours(panel, 0) ==
                (AlertColourPair{RgbColour(0, 0, 0), RgbColour(240, 240, 240)}))
        << "no scheme yet";
    // Text and background get different values, so swapping the two would fail.
    SystemColours[kColorBtnFace] = RgbColour(10, 20, 30);
    SystemColours[kColorWindowText] = RgbColour(200, 0, 0);
    EXPECT_TRUE(AlertPanelController::PanelColours(panel, 0) ==
                (AlertColourPair{RgbColour(200, 0, 0), RgbColour(10, 20, 30)}))
        << "the scheme's window text on its button face";
    SystemColours = saved;
}

} // namespace
