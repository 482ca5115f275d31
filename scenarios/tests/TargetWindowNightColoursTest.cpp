// The started program switched to dusk and night as the operator does it: the target window's six colour
// panels take the target colours of the scheme instead of keeping the bright day colours.
#include "app/FormCreation.h"
#include "overlays/ChartRedrawSteps.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "targets/ArpaDlg.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>

#include <cstring>

namespace {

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
        for (const QPointer<QWidget>& w : made)
            delete w.data();
        StartupFixture::TearDown();
    }
    static void ChooseScheme(int scheme)
    {
        ChooseByKeys(Form1->Daylight, scheme);
        ASSERT_TRUE(TickUntil(
            [] { return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending; }));
        QCoreApplication::processEvents();
    }
    static QColor Face(const char* panel)
    {
        auto* b = ArpaDlg->findChild<QPushButton*>(QString::fromLatin1(panel));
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
    // The S-52 presentation takes the target colours from the chart palette of the scheme.
    ASSERT_NE(Form1->btnS52, nullptr);
    Form1->btnS52->click();
    ASSERT_EQ(SetupParameters.pres_mode, 0);
    for (int scheme : {2, 1}) {
        ASSERT_NO_FATAL_FAILURE(ChooseScheme(scheme));
        for (const auto& p : panels)
            EXPECT_EQ(Face(p.panel), ToQColor(UiColours.UserColours[p.colour]))
                << p.panel << " in scheme " << scheme << ": " << Face(p.panel).name().toStdString() << " for "
                << ToQColor(UiColours.UserColours[p.colour]).name().toStdString();
    }
    // At night the red panel is the palette's night red, not the bright red of the day.
    ASSERT_NO_FATAL_FAILURE(ChooseScheme(2));
    EXPECT_NE(Face("pnRed"), QColor(Qt::red));
    ArpaDlg->show();
    QCoreApplication::processEvents();
    ArpaDlg->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("target_window_night.png")));
    Form1->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("main_window_night.png")));
    ArpaDlg->hide();
    ASSERT_NO_FATAL_FAILURE(ChooseScheme(0));
}

} // namespace
