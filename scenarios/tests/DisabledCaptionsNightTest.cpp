// Disabled captions on the started program switched to dusk and night through the tool bar's scheme list: the
// side bar's usage-band buttons without charts and the autopilot panel's "Track" and "Heading" stay readable
// on the scheme's button face. By day they keep the scheme's grey text.
#include "overlays/ChartRedrawSteps.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/SystemColours.h"

#include <QDir>
#include <QPushButton>
#include <QToolButton>

#include <cstdlib>
#include <vector>

namespace {

class DisabledCaptionsNightTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    }
    static void ChooseScheme(int scheme)
    {
        ChooseByKeys(Form1->Daylight, scheme);
        ASSERT_TRUE(TickUntil(
            [] { return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending; }));
        ASSERT_TRUE(WaitForSettledChart());
        QCoreApplication::processEvents();
    }
    static int Brightness(const QColor& c) { return qGray(c.rgb()); }
    // Pixels inside the button's frame that stand out from its face: its caption as drawn.
    static int CaptionPixels(QWidget* button, const QColor& face)
    {
        const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inside = image.rect().adjusted(4, 4, -4, -4);
        int n = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                n += std::abs(qGray(image.pixel(x, y)) - Brightness(face)) >= 32 ? 1 : 0;
        return n;
    }
};

TEST_F(DisabledCaptionsNightTest, DisabledCaptionsStayReadableInEveryScheme)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    TForm1& f = *Form1;
    // The demo chart has only approach and harbour charts: the other bands' buttons are disabled.
    std::vector<QWidget*> buttons{f.btnApTrack, f.btnApHdg};
    for (int band : {0, 1, 2, 3, 4, 7})
        buttons.push_back(f.BandBtn2[band]);
    for (int scheme : {0, 1, 2}) {
        ASSERT_NO_FATAL_FAILURE(ChooseScheme(scheme));
        const QColor face = ToQColor(SystemColours[kColorBtnFace]);
        for (QWidget* button : buttons) {
            const std::string name = button->objectName().toStdString();
            ASSERT_TRUE(button->isVisible()) << name;
            ASSERT_FALSE(button->isEnabled()) << name;
            const QColor text = button->palette().color(QPalette::Disabled, QPalette::ButtonText);
            EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::Button), face) << name;
            if (scheme == 0) {
                EXPECT_EQ(text, ToQColor(SystemColours[kColorGrayText])) << name;
            }
            EXPECT_GE(std::abs(Brightness(text) - Brightness(face)), 32)
                << name << " scheme " << scheme << ": " << text.name().toStdString() << " on "
                << face.name().toStdString();
            EXPECT_GT(CaptionPixels(button, face), 20) << name << " scheme " << scheme;
        }
    }
    f.grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("disabled_captions_night.png")));
    ASSERT_NO_FATAL_FAILURE(ChooseScheme(0));
}

} // namespace
