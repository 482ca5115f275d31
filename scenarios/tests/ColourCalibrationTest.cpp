// The chart of the running program in calibrated colours: the calibrated palette file holds the installed
// calibrated tables, the chart and the program's drawing colours follow them, the service key Shift+4 shows
// the standard colours and the next colour mode change brings the calibrated ones back.
#include "chartengine/MapManager.h"
#include "common/Colours.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "overlays/PaletteColours.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"
#include "scenarios/fixture/CalibratedColours.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/MainIniValues.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

namespace dc = demochart;

std::string RgbList(const std::vector<tagCALCOLOR>& table)
{
    std::string list;
    for (const tagCALCOLOR& c : table)
        list += "RGB(" + std::to_string(c.color & 0xFF) + "," + std::to_string((c.color >> 8) & 0xFF) + "," +
                std::to_string((c.color >> 16) & 0xFF) + ");";
    return list;
}

IniDocument PaletteFile(const char* name)
{
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(ProgramPath(QStringLiteral("Color/") + name), bytes), FileReadStatus::Ok) << name;
    return IniDocument::Parse(bytes);
}

TColor AsTColor(QRgb c)
{
    return RgbColour(qRed(c), qGreen(c), qBlue(c));
}

// The library's own colour as the chart picture shows it.
QRgb OwnPictureColour(int engineScheme, present::ColourToken token)
{
    const QRgb c = present::S52Colour(engineScheme, token) | 0xFF000000u;
    return c == qRgb(0, 0, 0) ? qRgb(1, 1, 1) : c == qRgb(255, 255, 255) ? qRgb(0xE0, 0xE0, 0xE0) : c;
}

class ColourCalibrationTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        SetupParameters.pres_mode = 0;
    }
    void TearDown() override
    {
        ServiceMarkers.ServiceMode = false;
        StartupFixture::TearDown();
        UiColours.CurrentColourScheme = 0;
        SetupParameters.colour_scheme = 0;
    }
    static QImage ChartPicture()
    {
        QImage image(Form1->MapPanel->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        EXPECT_EQ(g_map->Paint(&painter), 0);
        return image;
    }
    static QRgb Water()
    {
        GeoPoint g{deg2nrm(dc::kHarbourDeepWater.lon), deg2nrm(dc::kHarbourDeepWater.lat)};
        TPoint at;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &at));
        return ChartPicture().pixel(at.x, at.y) | 0xFF000000u;
    }
    // Runs the main cycle until the palette step is done and the chart's open water shows `colour`.
    static bool WaitForWater(QRgb colour)
    {
        return testsupport::WaitUntil([colour] {
            Form1->iTimers1Timer1(nullptr);
            return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending &&
                   ChartSettled() && Water() == colour;
        });
    }
    static void Screenshot(const char* name)
    {
        Form1->RefreshChartScreen(false);
        Form1->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(ColourCalibrationTest, TheChartShowsTheCalibratedColoursUntilTheServiceKeyChoosesTheStandardOnes)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_TRUE(g_MapManager->CalibratedPalette()) << "calibrated colours are on from the start";

    // The palette files: the calibrated one holds the installed calibrated tables, the standard one the
    // library's colours.
    std::vector<tagCALCOLOR> day, dusk;
    ASSERT_EQ(GetCalibratedTable(0, &day, false), 0);
    ASSERT_EQ(GetCalibratedTable(3, &dusk, false), 0);
    ASSERT_EQ(day.size(), 63u);
    const IniDocument calibratedFile = PaletteFile("Skarvon.pal");
    const IniDocument standardFile = PaletteFile("Standard.pal");
    ASSERT_TRUE(calibratedFile.FindValue("S52", "Day Bright"));
    EXPECT_EQ(*calibratedFile.FindValue("S52", "Day Bright"), RgbList(day));
    EXPECT_EQ(*calibratedFile.FindValue("S52", "Dusk"), RgbList(dusk));
    ASSERT_TRUE(standardFile.FindValue("S52", "Day Bright"));
    EXPECT_NE(*standardFile.FindValue("S52", "Day Bright"), RgbList(day));

    // The view's colour table and the program's drawing colours are the calibrated ones.
    std::uint8_t table[189] = {};
    ASSERT_TRUE(g_map->GetColorTable(0, table));
    for (std::size_t i = 0; i < day.size(); ++i)
        EXPECT_EQ(qRgb(table[3 * i], table[3 * i + 1], table[3 * i + 2]) | 0xFF000000u,
                  calibrated::TableColour(0, static_cast<present::ColourToken>(i)))
            << i;
    EXPECT_EQ(DrawingColours.CHRED, AsTColor(calibrated::TableColour(0, present::CHRED)));
    EXPECT_NE(DrawingColours.CHRED, AsTColor(present::S52Colour(0, present::CHRED)));

    // The chart's open water is one of the calibrated depth shades.
    const QRgb water = Water();
    int shade = -1;
    for (const present::ColourToken t :
         {present::DEPIT, present::DEPVS, present::DEPMS, present::DEPMD, present::DEPDW})
        if (water == calibrated::PictureColour(0, t))
            shade = t;
    ASSERT_GE(shade, 0) << "a calibrated depth shade, not " << qRed(water) << "," << qGreen(water) << ","
                        << qBlue(water);
    const auto token = static_cast<present::ColourToken>(shade);
    ASSERT_NE(OwnPictureColour(0, token), water);
    Screenshot("colour_calibration_calibrated_day.png");

    // Service mode, Shift+4: the standard colours.
    ServiceMarkers.ServiceMode = true;
    QTest::keyClick(Form1->windowHandle(), Qt::Key_4, Qt::ShiftModifier);
    EXPECT_FALSE(g_MapManager->CalibratedPalette());
    EXPECT_TRUE(Form1->operatorPanels.keyboard.StandardPaletteSelected);
    ASSERT_TRUE(WaitForWater(OwnPictureColour(0, token)));
    EXPECT_EQ(DrawingColours.CHRED, AsTColor(present::S52Colour(0, present::CHRED)));
    Screenshot("colour_calibration_standard_day.png");

    // The next colour mode brings the calibrated colours back.
    QComboBox* box = MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), 1);
    EXPECT_TRUE(g_MapManager->CalibratedPalette());
    EXPECT_FALSE(Form1->operatorPanels.keyboard.StandardPaletteSelected);
    ASSERT_TRUE(WaitForWater(calibrated::PictureColour(3, token)));
    EXPECT_EQ(DrawingColours.CHRED, AsTColor(calibrated::TableColour(3, present::CHRED)));
    Screenshot("colour_calibration_calibrated_dusk.png");
}

} // namespace
