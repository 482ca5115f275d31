// The operator switches day, dusk and night on the running window: panels, tool pages, glyphs, cursors
// and the chart take the scheme's colours from the chart palette.
#include "common/CustomCursors.h"
#include "common/GlyphImages.h"
#include "common/ScaleControls.h"
#include "common/SystemValues.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "engine/present/S52Colours.h"
#include "mainwindow/MessagePanel.h"
#include "mainwindow/SaveSettings.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/ImageList.h"
#include "scenarios/fixture/CalibratedColours.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/SystemColours.h"
#include "state/UiColours.h"
#include "windows/targets/TrackDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>

#include <iterator>
#include <map>

namespace {

namespace dc = demochart;

// The engine's scheme of each colour mode: Day Bright, Dusk, Night.
constexpr int kEngineScheme[3] = {0, 3, 4};

// A token's colour in the view's (calibrated) colour table of the mode, and as the chart picture shows it.
TColor TableColour(int scheme, present::ColourToken token)
{
    const QRgb c = calibrated::TableColour(kEngineScheme[scheme], token);
    return RgbColour(qRed(c), qGreen(c), qBlue(c));
}
TColor PictureColour(int scheme, present::ColourToken token)
{
    const QRgb c = calibrated::PictureColour(kEngineScheme[scheme], token);
    return RgbColour(qRed(c), qGreen(c), qBlue(c));
}

QRgb Opaque(TColor c)
{
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

// The colour most pixels of the area show.
QRgb MostCommon(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            best = colour;
            most = count;
        }
    return best;
}

std::string Text(QRgb c)
{
    return "(" + std::to_string(qRed(c)) + ", " + std::to_string(qGreen(c)) + ", " +
           std::to_string(qBlue(c)) + ")";
}

// What the style paints a tool page in when button face is `face`: the style shades the page from it.
QRgb StylePageColour(QRgb face)
{
    QTabWidget tabs;
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(face));
    palette.setColor(QPalette::Button, QColor(face));
    tabs.setPalette(palette);
    auto* page = new QWidget();
    tabs.addTab(page, QStringLiteral("Page"));
    tabs.resize(200, 150);
    const QImage image = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return MostCommon(image, QRect(page->mapTo(&tabs, QPoint(0, 0)), page->size()));
}

class ColourSchemeTest : public StartupFixture {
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
    void StartUp() { ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow()); }
    // The box of the tool bar in use.
    static QComboBox* DaylightInUse()
    {
        return MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
    }
    // The operator picks the first (0) or the last (2) mode of the box with the keyboard.
    static void SelectMode(int mode)
    {
        QComboBox* box = DaylightInUse();
        box->setFocus();
        QTest::keyClick(box, mode == 0 ? Qt::Key_Home : Qt::Key_End);
        ASSERT_EQ(box->currentIndex(), mode);
    }
    // Runs the main cycle until the scheme is applied everywhere and the chart shows it.
    static bool WaitForScheme(int scheme)
    {
        return testsupport::WaitUntil([scheme] {
            Form1->iTimers1Timer1(nullptr);
            return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending &&
                   Form1->colourSchemes.UiPaletteScheme[1] == scheme && ChartSettled();
        });
    }
    static QPoint ChartPixel(dc::GeoPoint p)
    {
        GeoPoint g{deg2nrm(p.lon), deg2nrm(p.lat)};
        TPoint at;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &at));
        return Form1->MapPanel->mapTo(Form1, QPoint(at.x, at.y));
    }
};

// A colour-mode box that lost its items gets "Day", "Dusk", "Night" back once the pointer rests in the chart's
// top-left corner, set to the mode in use.
TEST_F(ColourSchemeTest, DaylightBoxesRefilledFromTheTopLeftCorner)
{
    StartUp();
    SelectMode(2);
    ASSERT_TRUE(WaitForScheme(2));
    for (QComboBox* box : {Form1->Daylight, Form1->Daylight2})
        box->removeItem(1);
    QTest::mouseMove(Form1->MapPanel, QPoint(250, 5));
    Form1->iTimers1Timer1(nullptr);
    EXPECT_EQ(Form1->Daylight->count(), 2) << "only in the corner";

    QTest::mouseMove(Form1->MapPanel, QPoint(50, 5));
    Form1->iTimers1Timer1(nullptr);
    for (QComboBox* box : {Form1->Daylight, Form1->Daylight2}) {
        ASSERT_EQ(box->count(), 3);
        EXPECT_EQ(box->itemText(0), QStringLiteral("Day"));
        EXPECT_EQ(box->itemText(1), QStringLiteral("Dusk"));
        EXPECT_EQ(box->itemText(2), QStringLiteral("Night"));
        EXPECT_EQ(box->currentIndex(), 2);
    }
    EXPECT_EQ(UiColours.CurrentColourScheme, 2) << "refilling changes no mode";
}

TEST_F(ColourSchemeTest, DayDuskNightSwitchTheWholeWindow)
{
    StartUp();
    ASSERT_TRUE(WaitForScheme(0));
    ASSERT_NE(Form1->Daylight, nullptr);
    ASSERT_NE(Form1->Daylight2, nullptr);
    EXPECT_EQ(Form1->Daylight->count(), 3);

    std::map<int, QRgb> panelColours;
    int waterShade = -1;
    for (int scheme : {0, 1, 2}) {
        if (scheme > 0) {
            // The operator steps the colour-mode box on to the next mode.
            QComboBox* box = DaylightInUse();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            ASSERT_EQ(box->currentIndex(), scheme);
            ASSERT_TRUE(WaitForScheme(scheme)) << "scheme " << scheme;
        }
        EXPECT_EQ(UiColours.CurrentColourScheme, scheme);
        EXPECT_EQ(Form1->Daylight->currentIndex(), Form1->Daylight2->currentIndex()) << "the twins agree";
        Form1->RefreshChartScreen(false);
        const QImage shot = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shot.save(QDir(testsupport::TestOutputDir())
                      .filePath(QStringLiteral("colour_scheme_%1.png")
                                    .arg(scheme == 0   ? "day"
                                         : scheme == 1 ? "dusk"
                                                       : "night")));

        // Button face, window and window text of the scheme, from the chart palette's colours.
        const TColor nodta = TableColour(scheme, present::NODTA);
        const float face[3] = {1.25f, 0.25f, 0.3f};
        const QRgb buttonFace = Opaque(ScaleColor(nodta, face[scheme]));
        EXPECT_EQ(Opaque(SystemColours[kColorBtnFace]), buttonFace);
        EXPECT_EQ(Opaque(SystemColours[kColorWindow]),
                  Opaque(ScaleColor(TableColour(scheme, present::DEPDW), 1.05f, 1.0f, 1.0f)));
        EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), buttonFace);

        // The panels of the information column and the tool page show button face (the column's own
        // page control and overview map take much of it: its own-ship panel is sampled).
        QWidget* const gps = Form1->GpsPanel->isVisible() ? Form1->GpsPanel : Form1->GpsPanelX;
        const QRect column(gps->mapTo(Form1, QPoint(0, 0)), gps->size());
        EXPECT_EQ(Text(MostCommon(shot, column)), Text(buttonFace)) << "MainPanel, scheme " << scheme;
        QWidget* page = Form1->ToolDlg->currentWidget();
        const QRect pageArea(page->mapTo(Form1, QPoint(0, 0)), page->size());
        EXPECT_EQ(Text(MostCommon(shot, pageArea)), Text(StylePageColour(buttonFace)))
            << "tool page, scheme " << scheme;
        panelColours[scheme] = buttonFace;

        // Open water of the demo chart: the depth shade found by day keeps its token in every scheme.
        const QPoint water = ChartPixel(dc::kHarbourDeepWater);
        const QRect chartArea(Form1->MapPanel->mapTo(Form1, QPoint(0, 0)), Form1->MapPanel->size());
        ASSERT_TRUE(chartArea.adjusted(8, 8, -8, -8).contains(water)) << water.x() << "," << water.y();
        const QRgb shown = shot.pixel(water) | 0xFF000000u;
        if (scheme == 0) {
            for (present::ColourToken t :
                 {present::DEPIT, present::DEPVS, present::DEPMS, present::DEPMD, present::DEPDW})
                if (shown == Opaque(PictureColour(0, t)))
                    waterShade = t;
            ASSERT_GE(waterShade, 0) << "a depth shade of the day table, not " << Text(shown);
        } else {
            EXPECT_EQ(Text(shown),
                      Text(Opaque(PictureColour(scheme, static_cast<present::ColourToken>(waterShade)))))
                << "chart, scheme " << scheme;
        }

        // The tool-bar glyphs: the chart picture's blue sea became the glyph blue of the scheme.
        const QImage glyph = Form1->colourSchemes.ImageList1->Image(kGlyphStd);
        EXPECT_EQ(Text(glyph.pixel(10, 24) | 0xFF000000u), Text(Opaque(UiColours.GlyphColours[10])));
        EXPECT_EQ(CursorOfSlot(11 + scheme).shape(), Qt::BitmapCursor) << "the scheme's chart cursor";
        EXPECT_EQ(CursorOfSlot(14 + scheme).shape(), Qt::BitmapCursor);
    }
    EXPECT_NE(panelColours[0], panelColours[1]);
    EXPECT_NE(panelColours[1], panelColours[2]);
    const int kept = SetupParameters.colour_scheme;
    EXPECT_EQ(kept, 2) << "kept for the next start";
}

TEST_F(ColourSchemeTest, SwitchingBackTakesTheGlyphsFromTheCache)
{
    StartUp();
    ASSERT_TRUE(WaitForScheme(0));
    TImageList* const* cache = Form1->colourSchemes.UiPaletteCache;
    auto slot = [](int scheme) { return 0 * 21 + 1 * 3 + scheme; };
    TImageList* day = cache[slot(0)];
    ASSERT_NE(day, nullptr);
    const QImage dayGlyph = Form1->colourSchemes.ImageList1->Image(kGlyphAuto);

    for (int index : {2, 0}) {
        SelectMode(index);
        ASSERT_TRUE(WaitForScheme(index));
    }
    ASSERT_NE(cache[slot(2)], nullptr);
    EXPECT_EQ(cache[slot(0)], day) << "day was recoloured once";
    EXPECT_EQ(Form1->colourSchemes.ImageList1->Image(kGlyphAuto), dayGlyph);
    EXPECT_EQ(cache[slot(1)], nullptr) << "dusk never shown";

    // A second call for the same group and scheme changes nothing.
    Form1->colourSchemes.ImageList1->Replace(kGlyphAuto, QImage(32, 32, QImage::Format_RGB32), 0xFFFFFF);
    Form1->SetUiPalette(1);
    EXPECT_NE(Form1->colourSchemes.ImageList1->Image(kGlyphAuto), dayGlyph);
}

// The symbol bar's pictures take the scheme's object colours: the delete cross is the scheme's red.
TEST_F(ColourSchemeTest, SymbolBarGlyphsTakeTheSchemesObjectColours)
{
    StartUp();
    ASSERT_TRUE(WaitForScheme(0));
    Form1->OpenSymbolBar();
    ASSERT_TRUE(Form1->SymbBar->isVisible());
    auto* del = Form1->SymbBar->findChild<QAbstractButton*>(QStringLiteral("btnSyDel"));
    ASSERT_NE(del, nullptr);
    const auto holds = [del](TColor colour) {
        const QImage picture = del->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) == 255 &&
                    (picture.pixel(x, y) & 0xFFFFFF) == (ToQColor(colour).rgb() & 0xFFFFFF))
                    return true;
        return false;
    };
    for (int mode : {2, 0}) {
        SelectMode(mode);
        ASSERT_TRUE(WaitForScheme(mode));
        EXPECT_EQ(Form1->colourSchemes.UiPaletteScheme[2], mode);
        EXPECT_TRUE(holds(ObjectColours[1])) << mode;
    }
    EXPECT_FALSE(holds(RgbColour(255, 0, 0))) << "the design red is gone";
}

// Whether a button's picture holds an opaque pixel of the colour.
bool IconHolds(const QAbstractButton* button, int size, TColor colour)
{
    const QImage picture = button->icon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255 &&
                (picture.pixel(x, y) & 0xFFFFFF) == (ToQColor(colour).rgb() & 0xFFFFFF))
                return true;
    return false;
}

// The route bar's buttons show pictures above their captions, in the scheme's object colours: the route
// of "R1" in the scheme's red, the tick of "OK" in its green.
TEST_F(ColourSchemeTest, RouteBarGlyphsTakeTheSchemesObjectColours)
{
    StartUp();
    ASSERT_TRUE(WaitForScheme(0));
    QAbstractButton* route = MainIniValues.UseToolBar2 ? Form1->RouteBtn2 : Form1->RouteBtn;
    QTest::mouseClick(route, Qt::LeftButton);
    ASSERT_TRUE(Form1->RouteBar->isVisible());
    for (QAbstractButton* button : Form1->RouteBar->findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
    EXPECT_EQ(Form1->btnR1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << "the caption stays";
    for (int mode : {2, 0}) {
        SelectMode(mode);
        ASSERT_TRUE(WaitForScheme(mode));
        EXPECT_EQ(Form1->colourSchemes.UiPaletteScheme[4], mode);
        EXPECT_TRUE(IconHolds(Form1->btnR1, 16, ObjectColours[1])) << mode;
        EXPECT_TRUE(IconHolds(Form1->btnRtOk, 16, ObjectColours[3])) << mode;
    }
    Form1->RouteBar->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("colour_scheme_route_bar.png")));
    EXPECT_FALSE(IconHolds(Form1->btnR1, 16, RgbColour(255, 0, 0))) << "the design red is gone";
    EXPECT_NE(Form1->colourSchemes.UiPaletteCache[0 * 21 + 4 * 3 + 2], nullptr) << "night kept for later";
}

// On a screen from 1200 pixels high the side tool bar carries the logo at its foot, below the scale group;
// the logo takes the window-text colour on button face of each scheme.
TEST_F(ColourSchemeTest, LogoAtTheFootOfTheSideBarTakesTheSchemesColours)
{
    StartUp();
    ASSERT_TRUE(WaitForScheme(0));
    EXPECT_TRUE(Form1->pnLogo->isHidden()) << "not on the start-up screen";
    struct Restore {
        bool side = MainIniValues.UseToolBar2;
        int height = SystemValues.ScreenHeight;
        ~Restore()
        {
            MainIniValues.UseToolBar2 = side;
            SystemValues.ScreenHeight = height;
        }
    } restore;
    MainIniValues.UseToolBar2 = true;
    SystemValues.ScreenHeight = 1200;
    Form1->resize(1280, 1200);
    Form1->FitChartPanel();
    Form1->ArrangeForScreenSize();
    ASSERT_TRUE(Form1->pnLogo->isVisible());
    EXPECT_EQ(Form1->pnLogo->pos(), QPoint(2, 1200 - Form1->pnLogo->height() - 2));
    const QWidget* lastBand = Form1->BandBtn2[std::size(Form1->BandBtn2) - 1];
    EXPECT_LE(lastBand->mapTo(Form1, QPoint(0, lastBand->height())).y(), Form1->pnLogo->y())
        << "the band buttons stand above the logo";

    const auto holds = [](TColor colour) {
        const QImage picture = Form1->imgLogo->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) == 255 &&
                    (picture.pixel(x, y) & 0xFFFFFF) == (ToQColor(colour).rgb() & 0xFFFFFF))
                    return true;
        return false;
    };
    for (int mode : {2, 0}) {
        SelectMode(mode);
        ASSERT_TRUE(WaitForScheme(mode));
        Form1->grab(QRect(0, 1200 - 200, 80, 200))
            .save(QDir(testsupport::TestOutputDir())
                      .filePath(QStringLiteral("colour_scheme_logo_%1.png").arg(mode)));
        EXPECT_EQ(Form1->colourSchemes.UiPaletteScheme[6], mode);
        EXPECT_TRUE(holds(SystemColours[kColorWindowText])) << mode;
        EXPECT_TRUE(holds(SystemColours[kColorBtnFace])) << mode;
    }
}

// The past-track window's colour swatches show the scheme's object colours, red to black.
TEST_F(ColourSchemeTest, TrackWindowSwatchesTakeTheSchemesObjectColours)
{
    StartUp();
    if (!TrackDlg)
        new TTrackDlg(Form1); // the program makes it with its other windows; the driven window has none
    ASSERT_NE(TrackDlg, nullptr);
    for (int mode : {2, 0}) {
        SelectMode(mode);
        ASSERT_TRUE(WaitForScheme(mode));
        for (std::size_t i = 0; i < TrackDlg->swatches.size(); ++i)
            EXPECT_EQ(TrackDlg->swatches[i]->palette().color(QPalette::Button),
                      ToQColor(ObjectColours[i + 1]))
                << mode << " " << TrackDlg->swatches[i]->objectName().toStdString();
    }
}

TEST_F(ColourSchemeTest, MessagePanelKeepsItsLevelInTheNewColours)
{
    StartUp();
    ASSERT_TRUE(WaitForScheme(0));
    Form1->ShowMessagePanel("Chart updates found", "", "OK", "", 1, true, -1, kMessageChartUpdates);
    auto background = [] { return Form1->PanelMessage->palette().color(QPalette::Window).rgb(); };
    const QRgb dayCaution = Opaque(UiColours.CautionPair.background);
    EXPECT_EQ(background(), dayCaution);

    SelectMode(2);
    ASSERT_TRUE(WaitForScheme(2));
    EXPECT_NE(Opaque(UiColours.CautionPair.background), dayCaution);
    EXPECT_EQ(background(), Opaque(UiColours.CautionPair.background))
        << "the caution level in the night colours";
    EXPECT_EQ(Form1->PanelMessage->palette().color(QPalette::WindowText).rgb(),
              Opaque(UiColours.CautionPair.text));
}

TEST_F(ColourSchemeTest, ExitGivesTheDesktopColoursBack)
{
    PrepareDemoShip(); // with an MMSI the exit saves
    const QRgb desktop = QApplication::palette().color(QPalette::Window).rgb();
    StartUp();
    ASSERT_TRUE(WaitForScheme(0));
    SelectMode(2);
    ASSERT_TRUE(WaitForScheme(2));
    ASSERT_NE(QApplication::palette().color(QPalette::Window).rgb(), desktop);

    SaveSettings(false); // the hourly save keeps the scheme's colours
    EXPECT_NE(QApplication::palette().color(QPalette::Window).rgb(), desktop);
    SaveSettings(true);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), desktop);
}

} // namespace
