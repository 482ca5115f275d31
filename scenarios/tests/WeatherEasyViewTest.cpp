// The weather window's easy view on the started program: its eight buttons follow the loaded parameters,
// the area buttons exclude one another, and the pressed buttons together decide every parameter's forms.
#include "scenarios/fixture/WeatherWindowFixture.h"

#include <QComboBox>
#include <QToolButton>

namespace {

// The helpers drive the window through real mouse clicks and read the result back from
// WeatherManager, so a test compares the state of the buttons with the settings of the layers
// behind them.
class WeatherEasyViewTest : public WeatherWindowFixture {
protected:
    // The GFS forecast with the 2 m temperature and the wave heights of the two small files beside it.
    bool PutMixedForecast(const QString& name)
    {
        const QString dir = testsupport::SharedDataDir();
        QFile out(QDir(WeatherFolder()).filePath(name));
        if (!out.open(QIODevice::WriteOnly))
            return false;
        // GRIB messages stand on their own, so files written one after another form one valid file
        // holding the messages of all three. A part that cannot be opened ends the copy with
        // false, which stops the test.
        for (const char* part :
             {kGfs, "grib/pygrib/regular_latlon_surface.grib2", "grib/pygrib/reduced_latlon_surface.grib2"}) {
            QFile in(QDir(dir).filePath(QString::fromLatin1(part)));
            if (!in.open(QIODevice::ReadOnly))
                return false;
            out.write(in.readAll());
        }
        return true;
    }
    static std::int32_t Forms(int paramClass)
    {
        // An inactive parameter gives -1, which no combination of form bits yields, so switched
        // off stays distinct from active with no form set.
        if (!WeatherManager->IsParamActive(paramClass))
            return -1;
        std::int32_t metrics = 0;
        WeatherManager->GetParamMetrics(paramClass, &metrics);
        return metrics;
    }
    std::vector<QToolButton*> Buttons() const
    {
        // The main test collects the pressed buttons in this order, so a case lists its expected
        // buttons the same way: rain clicked before clouds is still expected as clouds, rain.
        return {window->sbtEasyPres,   window->sbtEasyWind, window->sbtEasyWaves,  window->sbtEasyTemp,
                window->sbtEasyClouds, window->sbtEasyRain, window->sbtEasyAlarms, window->sbtEasyCyclones};
    }
    // Clicks buttons until exactly these are down.
    void PressOnly(std::initializer_list<QToolButton*> wanted)
    {
        // Releasing comes before pressing, so a leftover button cannot affect what the new ones
        // do. A click toggles, hence the check of the present state before each one. With an empty
        // list the second loop does nothing and all buttons end up released.
        for (QToolButton* b : Buttons())
            if (b->isChecked() && std::find(wanted.begin(), wanted.end(), b) == wanted.end())
                QTest::mouseClick(b, Qt::LeftButton);
        for (QToolButton* b : wanted)
            if (!b->isChecked())
                QTest::mouseClick(b, Qt::LeftButton);
    }
    static std::string Down(const std::vector<QToolButton*>& buttons)
    {
        std::string s;
        for (QToolButton* b : buttons)
            if (b->isChecked())
                s += b->text().toStdString() + " ";
        return s;
    }
};

// The forms are bits and are combined with |; kOff is the value Forms returns for an inactive
// parameter.
constexpr std::int32_t kArea = kFormArea, kLines = kFormLines, kPoints = kFormPoints, kOff = -1;

TEST_F(WeatherEasyViewTest, ButtonsCombineTheFormsOfTheLoadedParameters)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(PutMixedForecast(QStringLiteral("mixed.grb")));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    // Checked before the import, so that the enabled buttons further down are known to come from
    // the loaded file.
    for (QToolButton* b : Buttons())
        EXPECT_FALSE(b->isEnabled()) << "nothing loaded: " << b->text().toStdString();
    EXPECT_EQ(window->sbtEasyRain->text(), QStringLiteral("Rain/Snow"));
    EXPECT_EQ(window->sbtEasyTemp->text(), QStringLiteral("Temp."));

    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("mixed.grb")));
    ASSERT_TRUE(WeatherManager->IsDataLoaded());
    for (QToolButton* b : {window->sbtEasyPres, window->sbtEasyWind, window->sbtEasyWaves,
                           window->sbtEasyTemp, window->sbtEasyClouds, window->sbtEasyRain})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    EXPECT_FALSE(window->sbtEasyCyclones->isEnabled()) << "no cyclone data";
    EXPECT_TRUE(window->sbtEasyAlarms->isEnabled()) << "the alarm zone is a layer of every forecast";

    // The first list is the order of the clicks, the second the buttons left down. The six values
    // after them go by position: pressure, temp, wind, rain, waves, clouds, read below from
    // classes 1, 3, 4, 6, 10 and 12. In the case of pressure, rain, clouds, the last click
    // releases rain, so class 6 is kOff, class 12 has kArea, and pressure keeps kLines without its
    // fill.
    const struct {
        const char* what;
        std::vector<QToolButton*> press;
        std::vector<QToolButton*> down;
        std::int32_t pressure, temp, wind, rain, waves, clouds;
    } cases[] = {
        {"pressure alone: isobars over its fill",
         {window->sbtEasyPres},
         {window->sbtEasyPres},
         kArea | kLines,
         kOff,
         kOff,
         kOff,
         kOff,
         kOff},
        {"with wind: the isobars lose their fill, wind keeps its own",
         {window->sbtEasyPres, window->sbtEasyWind},
         {window->sbtEasyPres, window->sbtEasyWind},
         kLines,
         kOff,
         kArea | kPoints,
         kOff,
         kOff,
         kOff},
        {"rain then clouds, nothing else down: both fills",
         {window->sbtEasyRain, window->sbtEasyClouds},
         {window->sbtEasyClouds, window->sbtEasyRain},
         kOff,
         kOff,
         kOff,
         kArea,
         kOff,
         kArea},
        {"with pressure down, clouds releases rain",
         {window->sbtEasyPres, window->sbtEasyRain, window->sbtEasyClouds},
         {window->sbtEasyPres, window->sbtEasyClouds},
         kLines,
         kOff,
         kOff,
         kOff,
         kOff,
         kArea},
        {"waves release temperature; with wind up they keep lines and arrows",
         {window->sbtEasyTemp, window->sbtEasyWaves},
         {window->sbtEasyWaves},
         kOff,
         kOff,
         kOff,
         kOff,
         kArea | kLines | kPoints,
         kOff},
        {"wind with waves: wind has no fill under an area button, waves no arrows",
         {window->sbtEasyWaves, window->sbtEasyWind},
         {window->sbtEasyWind, window->sbtEasyWaves},
         kOff,
         kOff,
         kPoints,
         kOff,
         kArea | kLines,
         kOff},
        {"temperature with pressure: its fill without isolines",
         {window->sbtEasyPres, window->sbtEasyTemp},
         {window->sbtEasyPres, window->sbtEasyTemp},
         kLines,
         kArea,
         kOff,
         kOff,
         kOff,
         kOff},
        {"temperature releases clouds and rain",
         {window->sbtEasyClouds, window->sbtEasyRain, window->sbtEasyTemp},
         {window->sbtEasyTemp},
         kOff,
         kArea | kLines,
         kOff,
         kOff,
         kOff,
         kOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with all buttons up. Otherwise the first case would leave pressure
        // down, and the click on pressure in the second case would release it instead of pressing
        // it.
        PressOnly({});
        for (QToolButton* b : c.press)
            QTest::mouseClick(b, Qt::LeftButton);
        std::vector<QToolButton*> down;
        for (QToolButton* b : Buttons())
            if (b->isChecked())
                down.push_back(b);
        EXPECT_EQ(Down(down), Down(c.down));
        EXPECT_EQ(Forms(1), c.pressure);
        EXPECT_EQ(Forms(3), c.temp);
        EXPECT_EQ(Forms(4), c.wind);
        EXPECT_EQ(Forms(6), c.rain);
        EXPECT_EQ(Forms(10), c.waves);
        EXPECT_EQ(Forms(12), c.clouds);
        // Starting from 0 makes sure that the 2 was delivered by the call. Class 4 is wind, and
        // its symbol is checked in the cases without wind too.
        std::int32_t symbol = 0;
        WeatherManager->GetParamPointSymbol(4, &symbol);
        EXPECT_EQ(symbol, 2) << "the easy view draws arrows, never numbers";
    }
    Shot(window, "weather_easy_view.png");

    // Switching to the custom view and back applies nothing; the easy view shows the settings it left.
    PressOnly({window->sbtEasyPres, window->sbtEasyWind});
    QTest::mouseClick(window->btnViewMode, Qt::LeftButton);
    ASSERT_EQ(window->PageControlVisibility->currentWidget(), window->TabSheetVisCustom);
    // These are the same settings seen from the custom view: pressure has kLines, so it stands in
    // a lines list, and wind has kArea, so it stands in the area list. Wind's kPoints is the check
    // box used further down.
    EXPECT_EQ(window->cmbCustomLines1->currentText(), QStringLiteral("Pressure"));
    EXPECT_EQ(window->cmbCustomArea->currentText(), QStringLiteral("Wind"));
    QTest::mouseClick(window->btnViewMode, Qt::LeftButton);
    ASSERT_EQ(window->PageControlVisibility->currentWidget(), window->TabSheetVisEasy);
    EXPECT_EQ(Down(Buttons()), Down({window->sbtEasyPres, window->sbtEasyWind}));
    // The same values as in the table's case of pressure with wind, so the trip to the custom view
    // and back changed neither parameter.
    EXPECT_EQ(Forms(1), kLines);
    EXPECT_EQ(Forms(4), kArea | kPoints);

    // The easy view shows what the custom view set, as far as its buttons can say it.
    QTest::mouseClick(window->btnViewMode, Qt::LeftButton);
    // Entry 0 is "Off". With the next changes this removes the isobars, moves the fill from wind
    // to temperature and takes away the wind arrows, which leaves temperature's fill as the one
    // setting among them.
    window->cmbCustomLines1->setCurrentIndex(0);
    window->cmbCustomArea->setCurrentIndex(window->cmbCustomArea->findText(QStringLiteral("Temperature")));
    // The click toggles the box, so it must be checked beforehand; from the unchecked state the
    // click would switch the arrows on.
    ASSERT_TRUE(window->chbCustomWind->isChecked());
    QTest::mouseClick(window->chbCustomWind, Qt::LeftButton);
    QTest::mouseClick(window->btnViewMode, Qt::LeftButton);
    EXPECT_EQ(Down(Buttons()), Down({window->sbtEasyTemp}));
    // Pressing the temperature button alone gives kArea | kLines, as in the table's last case.
    // Here the lines are absent because the button was put down to show the custom setting, not to
    // apply its own forms.
    EXPECT_EQ(Forms(3), kArea);
    EXPECT_EQ(Forms(1), kOff);
}

TEST_F(WeatherEasyViewTest, CycloneDataAloneOffersOnlyTheCyclonesButton)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    Put(QDir(WeatherFolder()).filePath(QStringLiteral("storm.cyclones.xml")),
        QByteArrayLiteral(
            "<Cyclones><Cyclone name=\"ALBA\" wmo=\"WTPQ20 RJTD\">"
            "<Point time=\"2026-09-10T00:00:00Z\" lat=\"20\" lon=\"130\" status=\"3\" category=\"4\" "
            "course=\"45\" speed=\"6\" wind=\"45\" gust=\"60\"/>"
            "<Point time=\"2026-09-10T12:00:00Z\" lat=\"21\" lon=\"131\" status=\"2\" category=\"4\" "
            "course=\"45\" speed=\"6\" wind=\"50\" gust=\"65\"/>"
            "</Cyclone></Cyclones>"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("storm.cyclones.xml")));
    ASSERT_TRUE(WeatherManager->IsDataLoaded());
    // One comparison covers both directions: the cyclones button must be enabled and the other
    // seven disabled, alarms included, although a loaded forecast enables that one.
    for (QToolButton* b : Buttons())
        EXPECT_EQ(b->isEnabled(), b == window->sbtEasyCyclones) << b->text().toStdString();
    QTest::mouseClick(window->sbtEasyCyclones, Qt::LeftButton);
    // One button governs two parameters: class 16 with lines and class 17 with points.
    EXPECT_EQ(Forms(16), kLines) << "the track";
    EXPECT_EQ(Forms(17), kPoints) << "the storm symbol";

    QTest::mouseClick(window->btnViewMode, Qt::LeftButton);
    // A count of 1 is the "Off" entry by itself, so cyclone data adds no choice to the four lists;
    // it is reached through its own check box.
    for (QComboBox* list :
         {window->cmbCustomArea, window->cmbCustomLines1, window->cmbCustomLines2, window->cmbCustomValues})
        EXPECT_EQ(list->count(), 1) << list->objectName().toStdString() << ": only \"Off\"";
    EXPECT_TRUE(window->chbCustomCyclones->isEnabled());
    EXPECT_TRUE(window->chbCustomCyclones->isChecked());
    QTest::mouseClick(window->btnViewMode, Qt::LeftButton);
    EXPECT_TRUE(window->sbtEasyCyclones->isChecked());
    // The button came back pressed from the custom view, so this click releases it, and both
    // cyclone classes must go off together.
    QTest::mouseClick(window->sbtEasyCyclones, Qt::LeftButton);
    EXPECT_EQ(Forms(16), kOff);
    EXPECT_EQ(Forms(17), kOff);
}

} // namespace
