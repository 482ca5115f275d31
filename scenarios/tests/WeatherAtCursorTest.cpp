// The weather read-out beside the chart cursor, through the started program: with a forecast loaded from
// the weather window's file list and its "Cursor Info" choice, the chart shows the values at the cursor in
// a box beside it; "None" takes the box away.
#include "common/Colours.h"
#include "scenarios/fixture/WeatherWindowFixture.h"
#include "windows/weather/WeatherDlg2.h"
#include "weather/WeatherManager2.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

class WeatherAtCursorTest : public WeatherWindowFixture {
protected:
    // Pixels of the box's background in the place the box takes right of the cursor.
    static int BoxPixels(const QImage& picture, QPoint cursor)
    {
        const QRgb back = ToQColor(clWindow).rgb();
        int n = 0;
        for (int y = cursor.y() - 4; y < cursor.y() + 20; ++y)
            for (int x = cursor.x() + 12; x < cursor.x() + 60; ++x)
                n += picture.valid(x, y) && picture.pixel(x, y) == back ? 1 : 0;
        return n;
    }
};

TEST_F(WeatherAtCursorTest, TheValuesAtTheCursorShowBesideIt)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(QFile::copy(gfs, QDir(WeatherFolder()).filePath(QStringLiteral("gfs.prognosis.grb"))));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ImportFromWeatherFolder(QStringLiteral("gfs.prognosis.grb")));
    ASSERT_TRUE(WeatherManager->IsOverlayVisible());
    for (int c : {1, 4}) {
        ASSERT_NE(Easy(c), nullptr) << c;
        Easy(c)->click();
    }

    const QPoint at(Form1->MapBox->width() / 3, Form1->MapBox->height() / 2);
    ASSERT_NO_FATAL_FAILURE(Choose(window->cmbCursorInfo, 0)); // "None"
    CursorTo(at);
    const int without = BoxPixels(ChartPicture(), at);

    ASSERT_NO_FATAL_FAILURE(Choose(window->cmbCursorInfo, 3)); // "All"
    CursorTo(at + QPoint(1, 0));
    CursorTo(at);
    ASSERT_TRUE(window->lblReadout->text().contains(QStringLiteral("Wind    : "))) << qPrintable(window->lblReadout->text());
    const QImage shown = ChartPicture();
    EXPECT_GT(BoxPixels(shown, at), without + 300) << "the box with the values beside the cursor";
    Shot(Form1->MapPanel, "weather_at_cursor.png");

    ASSERT_NO_FATAL_FAILURE(Choose(window->cmbCursorInfo, 0));
    CursorTo(at + QPoint(1, 0));
    CursorTo(at);
    EXPECT_LT(BoxPixels(ChartPicture(), at), without + 50);
    // The mouse leaves the place: a later test's move there must reach the chart.
    CursorTo(QPoint(5, 5));
}

} // namespace
