// The splash window: version, status line, size.
#include "senc/Splash.h"
#include "scenarios/fixture/StartupFixture.h"

#include <QImage>
#include <QLabel>

namespace {

using SplashTest = StartupFixture;

TEST_F(SplashTest, ShowsTheProgramVersionWhateverKitIsInstalled)
{
    TfrmSplash splash;
    EXPECT_EQ(splash.txVer->text(), QStringLiteral("Ver. 4.7.1"));
    splash.show();
    EXPECT_EQ(splash.txVer->text(), QStringLiteral("Ver. 4.8.3.1"));
}

TEST_F(SplashTest, StatusIsWrittenOnlyWhileVisible)
{
    TfrmSplash splash;
    // A status set before show() is dropped and the label keeps its initial text. The same holds
    // after btnOKClick() has hidden the window: "Maximize" is dropped and "Run application" stays.
    splash.SetStatus("Create UI forms");
    EXPECT_EQ(splash.txInfo->text(), QStringLiteral("Process start"));
    splash.show();
    splash.SetStatus("Run application");
    EXPECT_EQ(splash.txInfo->text(), QStringLiteral("Run application"));
    splash.btnOKClick();
    EXPECT_FALSE(splash.isVisible());
    splash.SetStatus("Maximize");
    EXPECT_EQ(splash.txInfo->text(), QStringLiteral("Run application"));
}

TEST_F(SplashTest, TextsAreWrittenInCream)
{
    TfrmSplash splash;
    splash.show();
    const QImage picture = splash.grab().toImage();
    bool cream = false;
    const QRect info = splash.txInfo->geometry();
    // One pixel of exactly this colour is enough, and both loops stop at the first hit.
    for (int y = info.top(); y <= info.bottom() && !cream; ++y)
        for (int x = info.left(); x <= info.right() && !cream; ++x)
            cream = picture.pixel(x, y) == qRgb(255, 251, 240);
    EXPECT_TRUE(cream);
}

TEST_F(SplashTest, WindowIsAsHighAsItsPicture)
{
    TfrmSplash splash;
    EXPECT_EQ(splash.height(), splash.Image1->pixmap().height());
    EXPECT_EQ(splash.width(), 439);
}

TEST_F(SplashTest, GlobalHelpersDoNothingWithoutASplash)
{
    ASSERT_EQ(frmSplash, nullptr);
    SplashStatus("All Created");
    DestroySplash();
    // The calls above ran on a null pointer. This time there is a splash to destroy, and
    // DestroySplash() must also reset the pointer.
    frmSplash = new TfrmSplash(nullptr);
    DestroySplash();
    EXPECT_EQ(frmSplash, nullptr);
}

} // namespace
