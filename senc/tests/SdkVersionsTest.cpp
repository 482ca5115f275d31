// Versions found at start: the SDK's from its configuration, the chart kit's from its product entry, and
// the stale SDK error log removed.
#include "senc/SdkVersions.h"

#include "devtools/testsupport/TestSupport.h"
#include "engine/sdk/SdkConfiguration.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Registry.h"
#include "senc/SdkConfig.h"
#include "state/MainIniValues.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SdkVersionsTest : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(home_.file("ChartSDK")); }
    void TearDown() override
    {
        // These are globals that outlive the fixture. They are put back so that one test's
        // findings cannot pass for the next one's.
        sdkVersions.SdkVersionCode = 0;
        sdkVersions.ChartKitVersion = kUnknownChartKitVersion;
        MainIniValues.ChartKitVersionText.clear();
        MainIniValues.ChartServiceKitVersionText.clear();
    }
    void Config(const char* section, const char* key, const std::string& value)
    {
        IniFile(chartsdk::ConfigurationFile()).WriteString(section, key, value);
    }
    static void Product(const char* name, const char* value)
    {
        // With a null name only the key itself is created, which stands for a product registered
        // without any version values.
        HKEY key = nullptr;
        // A fatal failure leaves only this helper, not the test that called it.
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\Product", 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &key, nullptr),
                  0);
        // The size of REG_SZ data includes the terminating NUL, hence the + 1.
        if (name)
            RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                           static_cast<DWORD>(std::strlen(value) + 1));
        RegCloseKey(key);
    }

    testsupport::TempProgramFolder home_;
};

TEST_F(SdkVersionsTest, VersionCodesOfTexts)
{
    struct Case {
        const char* text;
        int code;
    };
    // A 1.5 version gives 150 plus the first digit of its third part: "1.5.4" is 154, "1.5.10" is
    // 151 and "1.5." is 150. The number may stand inside other text, as in "V1.5.3-beta". The
    // other versions here give 199 and an empty text 0.
    for (const Case& c : {Case{"1.5.4", 154}, Case{"1.5.0", 150}, Case{"1.6.2", 199}, Case{"2.0", 199},
                          Case{"", 0}, Case{"1.5.10", 151}, Case{"V1.5.3-beta", 153}, Case{"1.5.", 150}}) {
        EXPECT_EQ(SdkVersionCodeOf(c.text), c.code) << c.text;
    }
    struct Kit {
        const char* major;
        const char* minor;
        int version;
    };
    // Each part falls back by itself, major to 4 and minor to 2: "x" and "1" give 401, "6" and
    // nothing give 602. A major too large for a 32-bit int counts as unreadable, so the last case
    // is 4 * 100 + 0 = 400.
    for (const Kit& k : {Kit{"5", "3", 503}, Kit{"", "", 402}, Kit{"x", "1", 401}, Kit{"6", "", 602},
                         Kit{"99999999999", "0", 400}}) {
        EXPECT_EQ(ChartKitVersionOf(k.major, k.minor), k.version) << k.major << "." << k.minor;
    }
}

TEST_F(SdkVersionsTest, TheSdkCountsOnlyWithItsConverter)
{
    DetectSdkVersions();
    EXPECT_EQ(sdkVersions.SdkVersionCode, 154); // our SDK with GDAL's S-57 catalogue
    EXPECT_EQ(MainIniValues.ChartServiceKitVersionText, chartsdk::kSdkVersionText);

    Config("global/version", "sdk_version", "1.6.2");
    DetectSdkVersions();
    EXPECT_EQ(sdkVersions.SdkVersionCode, 199);
    EXPECT_EQ(MainIniValues.ChartServiceKitVersionText, "1.6.2");

    // The path is set but no file is there. The code drops to 0 while the version text keeps what
    // the previous detection found.
    Config("tools", "s57_senc_converter", home_.file("missing-converter").toStdString());
    DetectSdkVersions();
    EXPECT_EQ(sdkVersions.SdkVersionCode, 0);
    EXPECT_EQ(MainIniValues.ChartServiceKitVersionText, "1.6.2"); // unchanged

    // An empty file is enough to count as a converter. With it in place, the 0 that follows can
    // only come from the empty version text.
    QFile converter(home_.file("converter"));
    ASSERT_TRUE(converter.open(QIODevice::WriteOnly));
    converter.close();
    Config("tools", "s57_senc_converter", home_.file("converter").toStdString());
    Config("global/version", "sdk_version", "");
    DetectSdkVersions();
    EXPECT_EQ(sdkVersions.SdkVersionCode, 0);

    // The other way round: a good version, but no converter path.
    Config("tools", "s57_senc_converter", "");
    Config("global/version", "sdk_version", "1.5.4");
    DetectSdkVersions();
    EXPECT_EQ(sdkVersions.SdkVersionCode, 0);
}

TEST_F(SdkVersionsTest, TheChartKitIsTheEngineUnlessAProductIsRegistered)
{
    DetectSdkVersions();
    EXPECT_EQ(sdkVersions.ChartKitVersion, 600);
    EXPECT_EQ(MainIniValues.ChartKitVersionText, "6.0");

    // A marker: if detection touched the text at all, it would no longer read "before".
    MainIniValues.ChartKitVersionText = "before";
    // The key alone is enough to switch from the engine's 600 to the registered product, whose
    // missing parts then give 4 * 100 + 2 = 402.
    Product(nullptr, nullptr); // a product without its version texts
    DetectSdkVersions();
    EXPECT_EQ(sdkVersions.ChartKitVersion, 402);
    EXPECT_EQ(MainIniValues.ChartKitVersionText, "before");

    // The number comes from major and minor, 5 * 100 + 3 = 503, while the text is taken as it
    // stands from VersionString.
    Product("VersionMajor", "5");
    Product("VersionMinor", "3");
    Product("VersionString", "5.3.1");
    DetectSdkVersions();
    EXPECT_EQ(sdkVersions.ChartKitVersion, 503);
    EXPECT_EQ(MainIniValues.ChartKitVersionText, "5.3.1");
}

TEST_F(SdkVersionsTest, AStaleErrorLogIsDeletedAtEveryStart)
{
    // The order matters: clearing the converter path lasts for the rest of the test, so the pass
    // with the SDK present has to come first.
    for (const bool installed : {true, false}) {
        if (!installed)
            Config("tools", "s57_senc_converter", "");
        QFile log(home_.file("base_library_error.log"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("old");
        log.close();
        DetectSdkVersions();
        EXPECT_EQ(sdkVersions.SdkVersionCode > 0, installed);
        EXPECT_FALSE(QFile::exists(home_.file("base_library_error.log")));
    }
}

TEST_F(SdkVersionsTest, ConfigurationReadersReportOrFallBack)
{
    EXPECT_EQ(ReadSdkVersionConfig("no/such", "fallback"), "fallback");
    // The last slash parts the section "global/version" from the key "sdk_version". A value that
    // exists wins over the fallback.
    EXPECT_EQ(ReadSdkVersionConfig("global/version/sdk_version", "fallback"), chartsdk::kSdkVersionText);
    std::string value = "kept";
    EXPECT_EQ(SdkConfigValue(nullptr, "global/version/sdk_version", value), static_cast<SDKResult>(0x80000004u));
    // A failed read leaves the caller's string untouched, so a default placed there beforehand
    // survives.
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(ReadSdkConfigWide("enc_storage/root_path"), QDir(home_.path()).filePath("ChartSDK/ENC").toStdWString());
    EXPECT_EQ(ReadSdkConfigWide("no/such"), L"");
}

} // namespace
