// A stop message over the running main window: the timers stop, the flag is set, the window closes.
#include "windows/settings/tests/TranslatedMessageFixture.h"

#include "mainwindow/Form1.h"
#include "platform/vcl/Timers.h"

namespace {

// Puts a stop message up over a live main window and looks at the state twice: from the message
// box handler, while the operator has yet to answer, and again once the call has returned.
class StopMessageTest : public TranslatedMessageTest {
protected:
    void TearDown() override
    {
        delete Form1;
        TranslatedMessageTest::TearDown();
    }
};

TEST_F(StopMessageTest, StopDisablesTheTimersSetsTheFlagAndClosesTheMainWindow)
{
    Form1 = new TForm1();
    Form1->show();
    // Switched on first, so that finding it off in the handler proves the stop did it.
    Form1->iThreadTimers1->SetEnabled(2, true);
    bool timersOffDuringBox = false;
    SetMessageBoxHandler([&](const QString&, const QString&, unsigned flags) {
        timersOffDuringBox =
            !Form1->iTimers1->Enabled(3) && !Form1->iThreadTimers1->Enabled(2) && startupState.FatalStop;
        EXPECT_EQ(flags, unsigned(MB_ICONERROR | MB_TOPMOST | MB_SYSTEMMODAL));
        return IDOK;
    });
    ShowTranslatedMessage("C-Map", 104, kMessageStop);
    EXPECT_TRUE(timersOffDuringBox);
    EXPECT_TRUE(startupState.FatalStop);
    EXPECT_FALSE(Form1->isVisible());
}

} // namespace
