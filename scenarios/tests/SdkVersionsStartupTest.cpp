// The splash finds the SDK's and the chart kit's versions as it is shown; the main ini file records them.
#include "engine/sdk/SdkConfiguration.h"
#include "platform/vcl/IniFile.h"
#include "presentation/MainIni.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "senc/Splash.h"
#include "state/MainIniValues.h"

#include <QDir>
#include <QFile>

namespace {

class SdkVersionsStartupTest : public StartupFixture {
protected:
    // The versions live in globals that outlast a test, so a 154 found by one test would otherwise
    // still be there when the next one starts.
    void TearDown() override
    {
        sdkVersions.SdkVersionCode = 0;
        MainIniValues.ChartKitVersionText.clear();
        MainIniValues.ChartServiceKitVersionText.clear();
        StartupFixture::TearDown();
    }
    // The splash is destroyed on return; the tests read what it found from the globals.
    void ShowSplash()
    {
        TfrmSplash splash;
        splash.show();
    }
};

TEST_F(SdkVersionsStartupTest, TheSplashFindsOurSdkAndTheIniRecordsTheVersions)
{
    // A log is planted first, so its absence after the splash shows that it was removed, not
    // merely never written.
    QFile log(home.file("base_library_error.log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("left by an earlier run");
    log.close();

    ShowSplash();
    EXPECT_EQ(sdkVersions.SdkVersionCode, 154);
    EXPECT_EQ(sdkVersions.ChartKitVersion, 600);
    EXPECT_FALSE(QFile::exists(home.file("base_library_error.log")));

    ASSERT_TRUE(WriteMainIni());
    const IniFile ini(home.file("Corvana.ini"));
    EXPECT_EQ(ini.ReadString("Info", "Ostrel SDK", "(missing)"), chartsdk::kSdkVersionText);
    // The kit version checked above as 600 is expected here as the text "6.0"; "(missing)" would
    // mean the key was not written.
    EXPECT_EQ(ini.ReadString("Info", "C-Map SDK", "(missing)"), "6.0");
}

TEST_F(SdkVersionsStartupTest, WithoutTheConverterTheSdkIsAbsent)
{
    QDir().mkpath(home.file("ChartSDK"));
    // An empty converter entry stands for an SDK without its converter.
    IniFile(chartsdk::ConfigurationFile()).WriteString("tools", "s57_senc_converter", "");
    ShowSplash();
    EXPECT_EQ(sdkVersions.SdkVersionCode, 0);
}

} // namespace
