// The started program switched to dusk and night as the operator does it: the target window's six colour
// panels take the target colours of the scheme instead of keeping the bright day colours.
#include "StartupFixture.h"
#include "app/ChartRedrawSteps.h"
#include "app/FormCreation.h"
#include "app/UiColours.h"
#include "targets/ArpaDlg.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>

#include <cstring>

namespace {

// Starts the program in a demo home, creates the window registered as "ArpaDlg" from its creation
// entry, and compares the faces of its colour buttons with the user colours of the chosen scheme.
// The test switches schemes through ChooseScheme, which returns only once the palette work has
// settled, so Face must be read after it. SetUp keeps the created windows in made, and TearDown
// deletes them before the base fixture shuts down.
class TargetWindowNightColoursTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        for (const FormCreationEntry& e : FormCreationOrder)
            if (std::strcmp(e.instance, "ArpaDlg") == 0 && e.create)
                made.push_back(e.create());
        ASSERT_NE(ArpaDlg, nullptr);
    }
    void TearDown() override
    {
        // A QPointer turns null when its widget has already been destroyed, so this delete cannot
        // hit a window twice.
        for (const QPointer<QWidget>& w : made)
            delete w.data();
        StartupFixture::TearDown();
    }
    static void ChooseScheme(int scheme)
    {
        ChooseByKeys(Form1->Daylight, scheme);
        ASSERT_TRUE(TickUntil([] { return !PaletteChangePending && !UiPaletteRefreshPending; }));
        QCoreApplication::processEvents();
    }
    static QColor Face(const char* panel)
    {
        auto* b = ArpaDlg->findChild<QPushButton*>(QString::fromLatin1(panel));
        // A missing panel yields an invalid colour, which equals no valid one, so the scheme
        // comparison fails and names the panel.
        return b ? b->palette().color(QPalette::Button) : QColor();
    }
    std::vector<QPointer<QWidget>> made;
};

TEST_F(TargetWindowNightColoursTest, ColourPanelsFollowTheScheme)
{
    const struct {
        const char* panel;
        int colour;
    } panels[] = {{"pnRed", 1},    {"pnBlue", 2},    {"pnGreen", 3},
                  {"pnYellow", 4}, {"pnMagenta", 5}, {"pnBlack", 6}};
    // Ending on scheme 1 makes the later choice of 2 a real change again.
    for (int scheme : {2, 1}) {
        ASSERT_NO_FATAL_FAILURE(ChooseScheme(scheme));
        for (const auto& p : panels)
            EXPECT_EQ(Face(p.panel), ToQColor(UserColours[p.colour])) << p.panel << " in scheme " << scheme;
    }
    // At night no panel keeps a bright day colour.
    ASSERT_NO_FATAL_FAILURE(ChooseScheme(2));
    for (const auto& p : panels)
        EXPECT_LT(Face(p.panel).value(), 200) << p.panel;
    ArpaDlg->show();
    QCoreApplication::processEvents();
    ArpaDlg->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("target_window_night.png")));
    Form1->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("main_window_night.png")));
    ArpaDlg->hide();
    ASSERT_NO_FATAL_FAILURE(ChooseScheme(0));
}

} // namespace
