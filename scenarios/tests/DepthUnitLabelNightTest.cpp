// The depth-unit label "meter" in the chart's bottom right corner, on the started program switched to dusk
// and night as the operator does it, and started at night as the last run ended: the label is filled with the
// button face of the scheme in force, not with the bright one of the day. (Its frame and letters are in user
// colour 6, the palette's deep-sounding colour, which is light at night.)
#include "overlays/ChartRedrawSteps.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"
#include "state/SystemColours.h"
#include "state/UiColours.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace {

class DepthUnitLabelNightTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
    }
    // The scheme the last run ended in, as the settings keep it.
    void RecordScheme(int scheme)
    {
        const QString file = home.file(QStringLiteral("dta4.res"));
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.colour_scheme = static_cast<std::uint8_t>(scheme);
        ASSERT_TRUE(WriteSettingsFile(file, record));
    }
    // The scheme chosen in the tool bar's day/dusk/night list; the chart is drawn again in it.
    static void ChooseScheme(int scheme)
    {
        ChooseByKeys(Form1->Daylight, scheme);
        ASSERT_TRUE(TickUntil(
            [] { return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending; }));
        ASSERT_TRUE(WaitForSettledChart());
        QCoreApplication::processEvents();
    }
    // The colour the label is filled with: inside the box that its frame and letters (user colour 6) span in
    // the chart's bottom right corner, the commonest colour other than theirs.
    static QColor LabelFill(const QImage& chart)
    {
        const QRgb ink = ToQColor(UiColours.UserColours[6]).rgb();
        const QRect corner(chart.width() - 80, chart.height() - 30, 80, 30);
        QRect box;
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x)
                if (chart.pixel(x, y) == ink)
                    box |= QRect(x, y, 1, 1);
        std::map<QRgb, int> count;
        for (int y = box.top() + 1; y < box.bottom(); ++y)
            for (int x = box.left() + 1; x < box.right(); ++x)
                if (chart.pixel(x, y) != ink)
                    ++count[chart.pixel(x, y)];
        if (count.empty())
            return {};
        const auto most = std::max_element(count.begin(), count.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        return QColor::fromRgb(most->first);
    }
};

TEST_F(DepthUnitLabelNightTest, LabelIsDrawnOnTheButtonFaceOfTheScheme)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ChooseScheme(0));
    const QColor dayFace = ToQColor(SystemColours[kColorBtnFace]);
    EXPECT_EQ(LabelFill(ChartPicture()), dayFace) << dayFace.name().toStdString();
    for (int scheme : {1, 2}) {
        ASSERT_NO_FATAL_FAILURE(ChooseScheme(scheme));
        const QColor face = ToQColor(SystemColours[kColorBtnFace]);
        ASSERT_NE(face, dayFace);
        const QImage chart = ChartPicture();
        chart.save(QDir(testsupport::TestOutputDir())
                       .filePath(QStringLiteral("depth_unit_label_scheme_%1.png").arg(scheme)));
        EXPECT_EQ(LabelFill(chart), face)
            << "scheme " << scheme << ": " << LabelFill(chart).name().toStdString() << " for "
            << face.name().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(ChooseScheme(0));
}

TEST_F(DepthUnitLabelNightTest, NightOfTheLastRunDrawsTheLabelOnTheNightFace)
{
    ASSERT_NO_FATAL_FAILURE(RecordScheme(2));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(
        TickUntil([] { return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending; }));
    ASSERT_TRUE(WaitForSettledChart());
    const QColor face = ToQColor(SystemColours[kColorBtnFace]);
    const QImage chart = ChartPicture();
    chart.save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("depth_unit_label_start_night.png")));
    EXPECT_EQ(LabelFill(chart), face)
        << LabelFill(chart).name().toStdString() << " for " << face.name().toStdString();
    ASSERT_NO_FATAL_FAILURE(ChooseScheme(0));
}

} // namespace
