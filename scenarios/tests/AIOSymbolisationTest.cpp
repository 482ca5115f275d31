// The information overlay's symbols in the running program: the symbol sets found through the SDK's
// default configuration, the main chart view's S-52 colours in the palettes, and the palette following the
// colour mode the operator picks.
#include "aio/AIOFeatureSymbolisation.h"
#include "aio/AIOSymbolSets.h"
#include "overlays/ChartRedrawSteps.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QComboBox>
#include <QDir>
#include <QPainter>

namespace {

// The view's colour (0x00BBGGRR) as a picture colour.
QRgb ViewColour(int index, int scheme)
{
    const std::uint32_t c = g_map->GetColorEntry(index, scheme);
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

class AIOSymbolisationTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        SetupParameters.pres_mode = 0;
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        UiColours.CurrentColourScheme = 0;
        SetupParameters.colour_scheme = 0;
    }
    static QComboBox* DaylightInUse()
    {
        return MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
    }
    // The operator picks the first (day) or the last (night) mode of the box with the keyboard, and the
    // main cycle applies it.
    static bool SelectMode(int mode)
    {
        QComboBox* box = DaylightInUse();
        box->setFocus();
        QTest::keyClick(box, mode == 0 ? Qt::Key_Home : Qt::Key_End);
        return box->currentIndex() == mode && testsupport::WaitUntil([mode] {
                   Form1->iTimers1Timer1(nullptr);
                   return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending &&
                          Form1->colourSchemes.UiPaletteScheme[1] == mode && ChartSettled();
               });
    }
};

} // namespace

TEST_F(AIOSymbolisationTest, PalettesTakeTheMainViewColoursAndFollowTheColourMode)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(SelectMode(0));
    ASSERT_NE(g_map, nullptr);

    aio::AIOSymbolSets sets; // over the program's own configuration, chart manager and main view
    std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
    ASSERT_EQ(sets.GetSymbolSetCatalog(&catalogue), sdkr::kOk) << sets.LastError();
    const std::pair<const char*, int> palettes[] = {{"DAY", 0}, {"DUSK", 3}, {"NIGHT", 4}};
    for (const auto& [palette, scheme] : palettes) {
        const std::pair<const char*, int> tokens[] = {{"CHRED", 5}, {"CHMGD", 8}, {"RESBL", 37}};
        for (const auto& [token, index] : tokens) {
            QRgb c = 0;
            ASSERT_TRUE(catalogue->GetPaletteManager().Color(palette, "s52", token, &c));
            EXPECT_EQ(c, ViewColour(index, scheme)) << palette << " " << token;
        }
    }

    QPainterPath notice;
    notice.addRect(QRectF(30, 30, 100, 100));
    const std::pair<int, const char*> modes[] = {{0, "DAY"}, {2, "NIGHT"}};
    for (const auto& [mode, palette] : modes) {
        SCOPED_TRACE(palette);
        ASSERT_TRUE(SelectMode(mode));
        std::shared_ptr<sdl::Symbolizer> symbolizer;
        ASSERT_EQ(sets.GetSymbolizer(&symbolizer), sdkr::kOk);
        EXPECT_EQ(symbolizer->CurrentPalette(), palette);

        QImage picture(160, 160, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            ASSERT_EQ(
                aio::SymbolizeAIOFeature(sets, aio::kClassAIOTemporary, "NM 1/26", true, notice, painter),
                sdkr::kOk);
        }
        picture.save(
            QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("aio_notice_%1.png").arg(palette)));
        EXPECT_EQ(picture.pixel(30, 80) | 0xFF000000u, ViewColour(5, -1)) << "the view's CHRED of the mode";
    }
}
