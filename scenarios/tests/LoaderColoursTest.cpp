// The Chart Loader's result colours follow the main window's colour mode: light by day, the window colour at
// dusk and night, once the chart manager has calibrated colours for the mode; the folder tree in the mode's
// dialog colours.
#include "scenarios/fixture/StartupFixture.h"

#include "chartengine/MapManager.h"
#include "windows/chartloader/TCIMainWin.h"
#include "exchangeset/S63Manager.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPalette>
#include <QTreeView>

namespace {

class LoaderColoursTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
    }
    void TearDown() override
    {
        if (g_s63Manager == &exchangeSets)
            g_s63Manager = nullptr;
        delete CIMainWin;
        CIMainWin = nullptr;
        StartupFixture::TearDown();
        UiColours.CurrentColourScheme = 0;
        SetupParameters.colour_scheme = 0;
    }
    // Chooses a colour mode as the operator does and runs the main cycle until its palette step is done.
    static bool ChooseMode(int mode)
    {
        QComboBox* box = MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
        box->setFocus();
        while (box->currentIndex() != mode)
            QTest::keyClick(box, box->currentIndex() < mode ? Qt::Key_Down : Qt::Key_Up);
        return testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending;
        });
    }

    S63Manager exchangeSets;
};

TEST_F(LoaderColoursTest, ResultColoursTurnToTheWindowColourAtDuskAndNightAndBackByDay)
{
    CIMainWin = new TCIMainWin();
    g_s63Manager = &exchangeSets;
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    const QColor red(255, 180, 180), yellow(255, 255, 180), green(180, 255, 180);
    // The window starts in the day colours.
    EXPECT_EQ(CIMainWin->ErrorColour, red);
    EXPECT_EQ(CIMainWin->WarningColour, yellow);
    EXPECT_EQ(CIMainWin->GoodColour, green);

    // Each mode: the light colours by day; at dusk and night the window colour of the mode's interface
    // colours; the text always in the window-text colour of the mode.
    struct Case {
        int mode;
        bool dark;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, true}, Case{0, false}}) {
        // A mark that only the palette step can take away.
        CIMainWin->ErrorColour = CIMainWin->GoodColour = CIMainWin->WarningColour = Qt::magenta;
        CIMainWin->ErrorTextColour = CIMainWin->GoodTextColour = CIMainWin->WarningTextColour = Qt::magenta;
        QPalette marked = CIMainWin->DirListCD->palette();
        marked.setColor(QPalette::Base, Qt::magenta);
        marked.setColor(QPalette::Text, Qt::magenta);
        CIMainWin->DirListCD->setPalette(marked);
        ASSERT_TRUE(ChooseMode(c.mode)) << c.mode;
        const QPalette system = QGuiApplication::palette();
        const QColor window = system.color(QPalette::Base);
        const QColor text = system.color(QPalette::WindowText);
        ASSERT_NE(window, red);
        EXPECT_EQ(CIMainWin->ErrorColour, c.dark ? window : red) << c.mode;
        EXPECT_EQ(CIMainWin->WarningColour, c.dark ? window : yellow) << c.mode;
        EXPECT_EQ(CIMainWin->GoodColour, c.dark ? window : green) << c.mode;
        for (const QColor& t :
             {CIMainWin->ErrorTextColour, CIMainWin->WarningTextColour, CIMainWin->GoodTextColour})
            EXPECT_EQ(t, text) << c.mode;
        // The folder tree draws in the mode's window and text colours.
        EXPECT_EQ(CIMainWin->DirListCD->palette().color(QPalette::Base), window) << c.mode;
        EXPECT_EQ(CIMainWin->DirListCD->palette().color(QPalette::Text), text) << c.mode;
    }
}

} // namespace
