// The weather window's legend and units pages on the started program: the legend list follows the loaded
// parameters and shows the picture of the chosen one in its unit; each units list sets its group of classes.
#include "platform/win/ProgramFolder.h"
#include "scenarios/fixture/WeatherWindowFixture.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QToolButton>

namespace {

// Drives the legend and units pages through button clicks and list choices, then compares the
// picture on screen with the delivered file and the unit codes with those the weather manager
// holds. The helpers dereference window, so a test runs StartUp and OpenWindow before using them.
// Both tests work on the same two stores: what is picked on the units page goes into
// WeatherManager, and the legend page takes its picture from there when it is opened again.
class WeatherLegendUnitsTest : public WeatherWindowFixture {
protected:
    // The legend picture shown is the delivered file of that name.
    ::testing::AssertionResult Shows(const char* file) const
    {
        // Both sides are compared as RGB32, so a different pixel format or alpha channel in the
        // label's pixmap does not count as a different picture.
        const QImage expected(ProgramPath(QStringLiteral("Weatherlegend/") + QLatin1String(file)));
        // Without this check a missing file and an empty label would compare as two equal null
        // images and pass.
        if (expected.isNull())
            return ::testing::AssertionFailure() << file << " is not delivered";
        const QImage shown = window->ImageLegend->pixmap().toImage();
        if (shown.convertToFormat(QImage::Format_RGB32) != expected.convertToFormat(QImage::Format_RGB32))
            return ::testing::AssertionFailure() << "the picture is not " << file;
        return ::testing::AssertionSuccess();
    }
    void OpenLegend()
    {
        // The button toggles its page. If the page is already open, the first click closes it and
        // the second opens it afresh, so the list is filled from the current data and units.
        if (window->sbtLegend->isChecked())
            QTest::mouseClick(window->sbtLegend, Qt::LeftButton);
        QTest::mouseClick(window->sbtLegend, Qt::LeftButton);
        ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabSheetLegend);
    }
    void OpenUnits()
    {
        // Closing first matters when the page is already open: a single click would then leave it
        // closed instead of making the lists read the stored units again.
        if (window->sbtUnits->isChecked())
            QTest::mouseClick(window->sbtUnits, Qt::LeftButton);
        QTest::mouseClick(window->sbtUnits, Qt::LeftButton);
        ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabSheetUnits);
    }
    QStringList LegendItems() const
    {
        QStringList items;
        for (int i = 0; i < window->cmbLegend->count(); ++i)
            items << window->cmbLegend->itemText(i);
        return items;
    }
    static std::int32_t Units(int paramClass)
    {
        // Starts at 0, so if the call stores nothing the comparison with an expected code fails
        // rather than reading an undefined value.
        std::int32_t code = 0;
        WeatherManager->GetParamUnits(paramClass, &code);
        return code;
    }
};

TEST_F(WeatherLegendUnitsTest, LegendShowsThePictureOfTheChosenParameterInItsUnit)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());

    // Nothing loaded: every parameter that has a picture, pressure first.
    ASSERT_NO_FATAL_FAILURE(OpenLegend());
    EXPECT_EQ(LegendItems(), QStringList({"Pressure", "Temperature", "Wind", "Current", "Rain/Snow",
                                          "Ice Consentr.", "Swell Waves", "Total Waves", "Cloud Cover",
                                          "Sea Temp.", "Water Level", "Cyclones"}));
    EXPECT_TRUE(Shows("pressure.png"));
    window->cmbLegend->setCurrentIndex(window->cmbLegend->findText(QStringLiteral("Cyclones")));
    EXPECT_TRUE(Shows("cyclones.png"));
    // OpenLegend left the button checked, so this one click closes the page.
    QTest::mouseClick(window->sbtLegend, Qt::LeftButton);
    EXPECT_EQ(window->width(), 481) << "closing the page brings back the compact window";

    // A forecast: its parameters alone, in the order of its layers (temperature first in this file).
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.grb")));
    ASSERT_NO_FATAL_FAILURE(OpenLegend());
    const QStringList items = LegendItems();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front(), QStringLiteral("Temperature"));
    EXPECT_TRUE(items.contains(QStringLiteral("Pressure")));
    EXPECT_TRUE(items.contains(QStringLiteral("Wind")));
    // The list without data has 12 entries, so fewer than 12 shows that it was cut down to the
    // forecast's parameters.
    EXPECT_LT(items.size(), 12);
    EXPECT_TRUE(Shows("temp.png"));
    Shot(window, "weather_legend_page.png");

    // Wind in Beaufort, then as detailed knots arrows whatever the unit.
    ASSERT_NO_FATAL_FAILURE(OpenUnits());
    // findText gives -1 for a text the list lacks, which would clear the choice; the check of code
    // 256 on the next line catches that.
    window->WUcmbSpeedWind->setCurrentIndex(window->WUcmbSpeedWind->findText(QStringLiteral("Beaufort")));
    ASSERT_EQ(Units(4), 256);
    ASSERT_NO_FATAL_FAILURE(OpenLegend());
    window->cmbLegend->setCurrentIndex(window->cmbLegend->findText(QStringLiteral("Wind")));
    EXPECT_TRUE(Shows("wind_bft.png"));
    ASSERT_NO_FATAL_FAILURE(OpenUnits());
    // The unit stays at Beaufort, so the knots picture expected below can only come from this
    // check box.
    QTest::mouseClick(window->WUchbWindKnots, Qt::LeftButton);
    ASSERT_TRUE(WeatherManager->GetWindInKnots());
    ASSERT_NO_FATAL_FAILURE(OpenLegend());
    window->cmbLegend->setCurrentIndex(window->cmbLegend->findText(QStringLiteral("Wind")));
    EXPECT_TRUE(Shows("wind_kn.png"));

    // A picture that is missing leaves the one shown.
    ASSERT_TRUE(QFile::remove(ProgramPath(QStringLiteral("Weatherlegend/pressure.png"))));
    window->cmbLegend->setCurrentIndex(window->cmbLegend->findText(QStringLiteral("Pressure")));
    EXPECT_TRUE(Shows("wind_kn.png"));
}

TEST_F(WeatherLegendUnitsTest, EachUnitsListSetsItsGroupOfClasses)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_FALSE(WeatherManager->IsDataLoaded());
    // Without a forecast the lists still show the stored units.
    ASSERT_EQ(WeatherManager->SetParamUnits(1, 2), S_OK);
    ASSERT_NO_FATAL_FAILURE(OpenUnits());
    for (QComboBox* list :
         {window->WUcmbTemp, window->WUcmbSpeedCurrent, window->WUcmbSpeedWind, window->WUcmbCyclone,
          window->WUcmbPressure, window->WUcmbHeights, window->WUcmbRain})
        EXPECT_TRUE(list->isEnabled()) << list->objectName().toStdString();
    EXPECT_EQ(window->WUcmbPressure->currentText(), QStringLiteral("mmHg"));
    EXPECT_EQ(window->WUcmbSpeedWind->currentText(), QStringLiteral("M/s"));
    Shot(window, "weather_units_page.png");

    // One row is one choice: the list, the item picked, the classes that must follow and their
    // common code. Temperature has two rows, so classes 3, 11 and 13 go to 8 and then to 16, which
    // shows that a later choice replaces an earlier one.
    const struct {
        QComboBox* list;
        const char* item;
        std::vector<int> classes;
        std::int32_t code;
    } cases[] = {
        {window->WUcmbTemp, "Fahrenheit", {3, 11, 13}, 8}, {window->WUcmbTemp, "Kelvin", {3, 11, 13}, 16},
        {window->WUcmbHeights, "Feet", {10, 8, 9}, 2048},  {window->WUcmbCyclone, "Knots", {17, 16}, 32},
        {window->WUcmbRain, "Inches", {6}, 8192},          {window->WUcmbSpeedCurrent, "Cm/s", {5}, 512},
        {window->WUcmbPressure, "hPa", {1, 2}, 1},         {window->WUcmbSpeedWind, "Mph", {4}, 64},
    };
    for (const auto& c : cases) {
        c.list->setCurrentIndex(c.list->findText(QLatin1String(c.item)));
        for (int paramClass : c.classes)
            EXPECT_EQ(Units(paramClass), c.code) << c.item << " class " << paramClass;
    }
    // Checked after the whole table has run, so none of those choices, Feet for the heights
    // included, may have moved class 14 from 1024.
    EXPECT_EQ(Units(14), 1024) << "water level is in no group";

    // A stored unit a list does not offer leaves it on the item it showed.
    ASSERT_EQ(WeatherManager->SetParamUnits(4, 512), S_OK);
    ASSERT_NO_FATAL_FAILURE(OpenUnits());
    EXPECT_EQ(window->WUcmbSpeedWind->currentText(), QStringLiteral("Mph"));
    // Filling the lists must not write back: had the page stored the Mph it shows, class 4 would
    // read 64 here.
    EXPECT_EQ(Units(4), 512) << "opening the page changes no unit";
}

} // namespace
