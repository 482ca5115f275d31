// The tide and tidal-stream window opened from the main window: the depth panel's "Tide" button opens it
// for the tide port nearest to the chart's centre, with the day's curve, the high and low waters and the
// present height; the window's controls step the day and switch the time base; the button closes it.
#include "chartengine/MapManager.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "engine/store/ChartStore.h"
#include "engine/store/ObjectId.h"
#include "engine/tide/TideLayer.h"
#include "scenarios/fixture/StartupFixture.h"
#include "tools/TideDiagram.h"
#include "tools/TideWin.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include <memory>

namespace {

// The stations of the harmonics set carry no tides for the fictional demo harbour: the test gives it the
// constants of a real station, moved into the harbour.
const ce::tide::TideStation* RealStation(const std::string& name)
{
    static const auto stations = ce::tide::ReadStationFile(ce::tide::DefaultStationFile());
    if (!stations)
        return nullptr;
    for (const ce::tide::TideStation& s : *stations)
        if (s.name == name)
            return &s;
    return nullptr;
}

class TideWindowTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        if (ce::tide::DefaultStationFile().isEmpty())
            GTEST_SKIP() << "no harmonic constants file installed";
        PrepareDemoHome();
        const ce::tide::TideStation* seldovia = RealStation("Seldovia, Cook Inlet, Alaska");
        ASSERT_TRUE(seldovia);
        ce::tide::TideStation harbour = *seldovia;
        harbour.name = "Demo Harbour";
        harbour.longitude = demochart::kSectorLight.lon;
        harbour.latitude = demochart::kSectorLight.lat;
        // A second, farther port that the button must not choose.
        ce::tide::TideStation far = *seldovia;
        far.name = "Demo Approach";
        far.longitude = demochart::kApproachCellBox.west + 0.01;
        far.latitude = demochart::kApproachCellBox.south + 0.01;
        // A tidal-stream station with flood and ebb directions, by the island.
        const ce::tide::TideStation* baltimore =
            RealStation("Baltimore Harbor Approach (off Sandy Point), Maryland Current");
        ASSERT_TRUE(baltimore);
        ce::tide::TideStation stream = *baltimore;
        stream.name = "Demo Island Stream";
        stream.longitude = demochart::kIslandLight.lon;
        stream.latitude = demochart::kIslandLight.lat;
        std::string error;
        auto store = ce::ChartStore::Open(
            home.file(QStringLiteral("Charts/") + QString::fromLatin1(demohome::kDemoDatabase)), false,
            &error);
        ASSERT_TRUE(store) << error;
        ASSERT_EQ(ce::WriteTideLayer(*store, {far, harbour, stream}, &error), 3) << error;
    }
    void TearDown() override
    {
        window.reset();
        StartupFixture::TearDown();
    }

    std::unique_ptr<TTideWin> window;
};

TEST_F(TideWindowTest, TideButtonOpensTheNearestPortWithItsCurveAndWaters)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NO_FATAL_FAILURE(WaitForSettledChart());
    ASSERT_TRUE(g_MapManager);
    ASSERT_EQ(g_MapManager->TidePorts().size(), 2u)
        << "the tide ports of the demo database: no stream station";

    window = std::make_unique<TTideWin>();
    // A fixed present time: 2024-03-10 12:30 GMT.
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 30), Qt::UTC);
    window->Clock = [now] { return now; };

    QPushButton* tide = Form1->btnTide;
    ASSERT_TRUE(tide->isEnabled());
    QTest::mouseClick(tide, Qt::LeftButton);
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(tide->isChecked());
    EXPECT_EQ(window->PageControlTide->currentWidget(), window->TabSheetTide);
    EXPECT_EQ(window->m_stationName, "Demo Harbour");
    // The caption names the station, how far off and where it lies from the chart's centre.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Demo Harbour  \\d+\\.\\d NM \\d{3}\u00b0  \\(GMT\\)$"))
                    .match(window->windowTitle())
                    .hasMatch())
        << window->windowTitle().toStdString();
    EXPECT_EQ(window->m_dtpDate->date(), QDate(2024, 3, 10));
    EXPECT_EQ(window->m_pnlCurTime->text(), QStringLiteral("12:30"));
    EXPECT_TRUE(window->m_pnlCurTide->text().endsWith(QStringLiteral(" m.")));
    // Seldovia's waters: a range of several metres, two highs and two lows a day.
    EXPECT_EQ(window->m_axTide->Samples().size(), 24u * 6u + 1u);
    EXPECT_GE(window->m_axTide->Marks().size(), 3u);
    EXPECT_TRUE(window->m_pnlMaxTide->text().contains(QStringLiteral(" m.")));
    EXPECT_TRUE(window->m_pnlMinTide->text().contains(QStringLiteral(" m.")));
    // The height shown is the curve's at the present time.
    const double shown = window->m_pnlCurTide->text().section(QLatin1Char(' '), 0, 0).toDouble();
    EXPECT_NEAR(shown, window->m_axTide->ValueAt(12.5), 0.02);
    window->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("tide_window.png")));

    // Next day on the tide page: both pickers move on and the curve is the other day's.
    const std::vector<QPointF> today = window->m_axTide->Samples();
    QTest::mouseClick(window->m_btnNextDate, Qt::LeftButton);
    EXPECT_EQ(window->m_dtpDate->date(), QDate(2024, 3, 11));
    EXPECT_EQ(window->m_dtpDate2->date(), QDate(2024, 3, 11));
    EXPECT_NE(window->m_axTide->Samples()[0], today[0]);
    EXPECT_LT(window->m_axTide->NowHours(), 0.0) << "no present-time line on another day";
    QTest::mouseClick(window->m_btnPrevDate, Qt::LeftButton);
    EXPECT_EQ(window->m_dtpDate->date(), QDate(2024, 3, 10));

    // Local time (Anchorage, GMT - 9 h): 03:30, same day; the caption loses "(GMT)".
    QTest::mouseClick(window->m_rbTimeLocal, Qt::LeftButton);
    EXPECT_FALSE(window->m_gmtMode);
    EXPECT_TRUE(window->m_rbTimeLocal2->isChecked());
    EXPECT_EQ(window->m_pnlCurTime->text(), QStringLiteral("03:30"));
    EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("(GMT)")));
    EXPECT_NEAR(window->m_pnlCurTide->text().section(QLatin1Char(' '), 0, 0).toDouble(), shown, 0.005)
        << "the same instant";
    QTest::mouseClick(window->m_rbTimeGMT, Qt::LeftButton);
    EXPECT_TRUE(window->m_gmtMode);
    // A language file that names local time adds its word.
    {
        QFile file(home.file(QStringLiteral("english.lng")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(text.contains("[AuxText]"));
        text.replace("[AuxText]", "[AuxText]\r\n10=(local time)");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QTest::mouseClick(window->m_rbTimeLocal, Qt::LeftButton);
    // The station's name, its distance and bearing, then the language file's name of local time.
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral(" Demo Harbour  ")));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral(" NM ")));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("  (local time)")))
        << window->windowTitle().toStdString();
    QTest::mouseClick(window->m_rbTimeGMT, Qt::LeftButton);

    // A click on the curve shows its values in the cursor colour; the next second puts the present back.
    const QPointF at = window->m_axTide->PointOf(6.0, window->m_axTide->ValueAt(6.0));
    QTest::mouseClick(window->m_axTide, Qt::LeftButton, {}, at.toPoint());
    EXPECT_FALSE(window->m_currentShown);
    EXPECT_EQ(window->m_pnlCurTime->palette().color(QPalette::WindowText), window->m_cursorColor);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(window->m_currentShown);
    EXPECT_EQ(window->m_pnlCurTime->text(), QStringLiteral("12:30"));

    // The button closes the window and lets go of the calculators.
    QTest::mouseClick(tide, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tide->isChecked());
    EXPECT_FALSE(window->HoldsCalculators());
}

// Values read off the curve under the pointer give way to the present ones as soon as the pointer moves
// over the chart.
TEST_F(TideWindowTest, ThePointerOverTheChartBringsBackThePresentValues)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    window = std::make_unique<TTideWin>();
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 30), Qt::UTC);
    window->Clock = [now] { return now; };
    QTest::mouseClick(Form1->btnTide, Qt::LeftButton);
    ASSERT_TRUE(window->isVisible());
    const QPointF at = window->m_axTide->PointOf(6.0, window->m_axTide->ValueAt(6.0));
    QTest::mouseClick(window->m_axTide, Qt::LeftButton, {}, at.toPoint());
    ASSERT_FALSE(window->m_currentShown);
    ASSERT_NE(window->m_pnlCurTime->text(), QStringLiteral("12:30"));

    const QPoint onChart(Form1->MapBox->width() / 3, Form1->MapBox->height() / 3);
    QTest::mouseMove(Form1->MapBox, onChart);
    QTest::mouseMove(Form1->MapBox, onChart + QPoint(10, 0));
    EXPECT_TRUE(window->m_currentShown);
    EXPECT_EQ(window->m_pnlCurTime->text(), QStringLiteral("12:30"));
    EXPECT_NE(window->m_pnlCurTime->palette().color(QPalette::WindowText), window->m_cursorColor);
}

// A tidal-stream station picked on the chart opens the stream page: the day's stream, its present speed,
// direction and flood or ebb; a tide station afterwards switches to the tide page.
TEST_F(TideWindowTest, PickedStreamStationShowsTheStream)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NO_FATAL_FAILURE(WaitForSettledChart());
    window = std::make_unique<TTideWin>();
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 30), Qt::UTC);
    window->Clock = [now] { return now; };

    ASSERT_TRUE(Form1->ShowTideStation(ce::MakeObjectGuid(0, 3, 0, ce::kTideLayerCell)));
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->PageControlTide->currentWidget(), window->TabSheetStream);
    EXPECT_EQ(window->m_stationName, "Demo Island Stream");
    EXPECT_EQ(window->m_pnlCurTime2->text(), QStringLiteral("12:30"));
    EXPECT_TRUE(window->m_pnlStreamSpeed->text().endsWith(QStringLiteral(" kn")));
    const QString direction = window->m_pnlStreamDirection->text();
    EXPECT_TRUE(direction == QStringLiteral("25 \u00b0") || direction == QStringLiteral("190 \u00b0"))
        << direction.toStdString();
    EXPECT_EQ(window->m_btnFloodEbb->text(),
              direction.startsWith(QStringLiteral("25")) ? QStringLiteral("Flood") : QStringLiteral("Ebb"));
    EXPECT_TRUE(window->m_btnFloodEbb->isVisible());
    // Flood and ebb both happen in a day: the curve crosses zero.
    const auto& samples = window->m_axStream->Samples();
    ASSERT_FALSE(samples.empty());
    const auto [low, high] = std::minmax_element(
        samples.begin(), samples.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    EXPECT_LT(low->y(), 0.0);
    EXPECT_GT(high->y(), 0.0);
    window->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("tide_window_stream.png")));

    // The next day on the stream page shows on the tide page too.
    QTest::mouseClick(window->m_btnNextDate2, Qt::LeftButton);
    EXPECT_EQ(window->m_dtpDate->date(), QDate(2024, 3, 11));

    // A tide station while the window is open: the tide page, the day kept.
    ASSERT_TRUE(Form1->ShowTideStation(ce::MakeObjectGuid(0, 2, 0, ce::kTideLayerCell)));
    EXPECT_EQ(window->PageControlTide->currentWidget(), window->TabSheetTide);
    EXPECT_EQ(window->m_stationName, "Demo Harbour");
    EXPECT_EQ(window->m_dtpDate->date(), QDate(2024, 3, 11));

    // An object that is no station changes nothing.
    GUID other{};
    ASSERT_TRUE(Form1->ShowTideStation(other));
    EXPECT_EQ(window->m_stationName, "Demo Harbour");
    QTest::mouseClick(window->m_btnClose, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// The tide page is built with Norwegian texts and the stream page with English ones; the chosen language
// file gives both pages its words, English too.
TEST_F(TideWindowTest, TheLanguageFileGivesBothPagesTheirTexts)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    window = std::make_unique<TTideWin>();
    struct Case {
        QWidget* control;
        const char* built;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {window->m_lblDate, "Startdato", "Startdatum", "Start Date"},
        {window->m_lblMaxTide, "Neste H\u00f8y", "N\u00e4chstes Hochwasser", "Next High"},
        {window->m_lblMinTide, "Neste Lav", "N\u00e4chstes Niedrigwasser", "Next Low"},
        {window->m_lblTime, "Tid", "Zeit", "Time"},
        {window->m_lblTide, "Tidevann", "Gezeit", "Tide"},
        {window->m_btnClose, "Lukk", "Schlie\u00dfen", "Close"},
        {window->m_lblDate2, "Start Date", "Startdatum", "Start Date"},
        {window->m_lblTime2, "Time", "Zeit", "Time"},
        {window->m_lblStreamDirection, "Direction", "Richtung", "Direction"},
        {window->m_lblStreamSpeed, "Speed", "Geschwindigkeit", "Speed"},
        {window->m_lblFloodEbb, "Type", "Art", "Type"},
        {window->m_btnClose2, "Close", "Schlie\u00dfen", "Close"},
    };
    const auto expectTexts = [&cases](const char* Case::*text) {
        for (const Case& c : cases)
            EXPECT_EQ(c.control->property("text").toString(), QString::fromUtf8(c.*text))
                << c.control->objectName().toStdString();
    };
    expectTexts(&Case::built);
    const int german = Form1->cmbLanguage->findText(QStringLiteral("deutsch"));
    ASSERT_GE(german, 0);
    ChooseByKeys(Form1->cmbLanguage, german);
    expectTexts(&Case::german);
    ChooseByKeys(Form1->cmbLanguage, Form1->cmbLanguage->findText(QStringLiteral("english")));
    expectTexts(&Case::english);
}

// Charts without a tide layer (the demo harbour, cells loaded through the chart loader): the "Tide"
// button takes the station of the installed harmonics set nearest to the chart's centre, when one is near.
struct InstalledTideCase {
    const char* name;
    const char* placeAt; // the ship (and so the chart's centre) at this station; null: where the demo starts
};

class InstalledTideStationsTest : public StartupFixture,
                                  public testing::WithParamInterface<InstalledTideCase> {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        if (ce::tide::DefaultStationFile().isEmpty())
            GTEST_SKIP() << "no harmonic constants file installed";
        PrepareDemoHome();
    }
    void TearDown() override
    {
        window.reset();
        StartupFixture::TearDown();
    }
    // Great-circle distance in radians.
    static double Distance(double lat1, double lon1, double lat2, double lon2)
    {
        const double r = M_PI / 180.0;
        const double a =
            std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
            std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
        return 2 * std::asin(std::sqrt(a));
    }

    std::unique_ptr<TTideWin> window;
};

TEST_P(InstalledTideStationsTest, TideButtonOpensTheNearestInstalledStation)
{
    if (const char* station = GetParam().placeAt) {
        const ce::tide::TideStation* at = RealStation(station);
        ASSERT_TRUE(at);
        ASSERT_NO_FATAL_FAILURE(PlaceShip(at->longitude, at->latitude));
    }
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NO_FATAL_FAILURE(WaitForSettledChart());
    ASSERT_TRUE(g_MapManager);
    ASSERT_TRUE(g_MapManager->TidePorts().empty()) << "no station of the set lies in the demo charts";
    window = std::make_unique<TTideWin>();

    QPushButton* tide = Form1->btnTide;
    ASSERT_TRUE(tide->isEnabled());
    QTest::mouseClick(tide, Qt::LeftButton);
    if (!GetParam().placeAt) {
        // The nearest station of the set lies on another ocean: the operator is told, nothing opens.
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(tide->isChecked());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("No tide station within 50 NM of the chart centre."));
        return;
    }
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(tide->isChecked());
    // The caption says how far off and where the station lies: the chart's centre is by the ship on it.
    const QRegularExpressionMatch range =
        QRegularExpression(QStringLiteral(" (\\d+\\.\\d) NM \\d{3}\u00b0 ")).match(window->windowTitle());
    ASSERT_TRUE(range.hasMatch()) << window->windowTitle().toStdString();
    EXPECT_LT(range.captured(1).toDouble(), 2.0);
    EXPECT_EQ(window->PageControlTide->currentWidget(), window->TabSheetTide);
    EXPECT_TRUE(window->m_pnlCurTide->text().endsWith(QStringLiteral(" m.")));
    EXPECT_TRUE(window->m_pnlMaxTide->text().contains(QStringLiteral(" m.")));

    // The station shown is a tide station of the set, none nearer to the chart's centre.
    std::int32_t lat = 0, lon = 0;
    ASSERT_TRUE(SUCCEEDED(
        g_map->ScreenToGeo(Form1->MapPanel->width() / 2, Form1->MapPanel->height() / 2, &lat, &lon)));
    const double centreLat = nrm2deg(lat), centreLon = nrm2deg(lon);
    const auto stations = ce::tide::ReadStationFile(ce::tide::DefaultStationFile());
    ASSERT_TRUE(stations);
    double nearest = 10.0, shown = 10.0;
    for (const ce::tide::TideStation& s : *stations) {
        if (s.stream)
            continue;
        const double d = Distance(centreLat, centreLon, s.latitude, s.longitude);
        nearest = std::min(nearest, d);
        if (s.name == window->m_stationName)
            shown = std::min(shown, d);
    }
    EXPECT_LE(shown, nearest * 1.001 + 1e-6) << window->m_stationName;
    if (const char* station = GetParam().placeAt) {
        EXPECT_EQ(window->m_stationName, station);
    }
    window->grab().save(
        QDir(testsupport::TestOutputDir())
            .filePath(QStringLiteral("tide_window_%1.png").arg(QString::fromLatin1(GetParam().name))));

    QTest::mouseClick(tide, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tide->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Places, InstalledTideStationsTest,
                         testing::Values(InstalledTideCase{"demo_harbour", nullptr},
                                         InstalledTideCase{"noaa_port", "Seldovia, Cook Inlet, Alaska"}),
                         [](const testing::TestParamInfo<InstalledTideCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
