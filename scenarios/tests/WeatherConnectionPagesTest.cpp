// The weather window's subscription and connection pages on the started program, reached from the request
// set-up page: the subscription's products in words, and the transport settings edited and written to the
// configuration file through the download manager.
#include "scenarios/fixture/StartupFixture.h"
#include "state/MainIniValues.h"
#include "common/ScaleControls.h"
#include "common/ButtonPairs.h"
#include "senc/SdkVersions.h"
#include "windows/weather/WeatherDlg2.h"
#include "weather/WeatherRequestFiles.h"
#include "weatherdl/DCAMControl.h"
#include "weatherdl/WeatherDLConfig.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDLManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// One world-wide product (one period and step), one whose bounds are the default ones but not world-wide.
const char* kSubscription =
    "<Saved_Weather_Download_Subscription><Weather_Subscription>"
    "<Product Description=\"Global winds\" Name=\"World\" Scheduled=\"1\" Valid=\"99999\" id=\"7\">"
    "<Coverage Area=\"5000\" Name=\"World\" GUID=\"{00000000-0000-0000-0000-000000000001}\"/>"
    "<Object Description=\"Wind\" HeaderWeight=\"0\" Name=\"WIND\" Weight=\"1\" id=\"2\"/>"
    "<Object Description=\"Pressure\" HeaderWeight=\"0\" Name=\"PRMSL\" Weight=\"1\" id=\"1\"/>"
    "<TimeStep Value=\"1\"/><Period Value=\"1\"/></Product>"
    "<Product Description=\"Atlantic waves\" Name=\"Atlantic\" Scheduled=\"1\" Valid=\"100\" id=\"8\">"
    "<Coverage Area=\"400\" Name=\"Atl\" GUID=\"{11111111-0000-0000-0000-000000000001}\" North=\"80\" "
    "South=\"-80\" East=\"180\" West=\"-180\"/>"
    "<Object Description=\"Waves\" HeaderWeight=\"0\" Name=\"WAVE\" Weight=\"1\" id=\"3\"/>"
    "<TimeStep Value=\"6\"/><TimeStep Value=\"3\"/><TimeStep Value=\"12\"/><Period Value=\"3\"/>"
    "<Period Value=\"10\"/></Product>"
    "</Weather_Subscription></Saved_Weather_Download_Subscription>";

// Fixture for the subscription and connection pages. Files a test needs are written into the demo
// home before StartUp, which leaves the weather window on the request set-up page; the tests go
// from there to a page and come back to it.
class WeatherConnectionPagesTest : public StartupFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, and the demo home has to exist before the weather
        // folders are made in it.
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_TRUE(MakeWeatherFolders()) << "as the installation makes them";
    }
    void StartUp(int kitVersion)
    {
        // Set before the main window starts, because the form of the configuration, flat or
        // grouped, goes by the chart kit version.
        sdkVersions.ChartKitVersion = kitVersion;
        // A fatal assertion ends just the function it stands in, so the wrapper is needed to stop
        // here too when the start fails.
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        window = Form1->WeatherWindow;
        ASSERT_NE(window, nullptr);
        ASSERT_NE(Form1->WeatherWindow->WeatherDL, nullptr);
        // Both pages work on the download manager's data, so a failed initialization ends the test
        // here with the manager's own error text.
        ASSERT_TRUE(Form1->WeatherWindow->WeatherDL->Initialized)
            << Form1->WeatherWindow->WeatherDL->LastError;
        QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
        QTest::mouseClick(window->sbtData, Qt::LeftButton);
        QTest::mouseClick(window->WDLbtnDownload, Qt::LeftButton);
        // The two clicks lead over the data page to the request set-up page, the starting point
        // that WDSbtnConfig and WDSbtnShowSub need.
        ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataSetupReq);
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        // QFile creates a file but no folders, so the path is made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Radio buttons and check boxes take clicks only on their mark and text, not on the rest of a stretched row.
    static void Click(QAbstractButton* b)
    {
        // The click goes 6 pixels in from the left edge at half height, which lies on the mark.
        // For other buttons the null QPoint makes QTest click the centre.
        const bool marked = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, marked ? QPoint(6, b->height() / 2) : QPoint());
    }
    static void Type(QLineEdit* edit, const QString& text)
    {
        // With the old text selected, the first typed key replaces it; otherwise "500" would be
        // added to the "1000" already there.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void Shot(QWidget* w, const char* file)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
    }
    // Expects the request set-up page to be showing, since the button clicked is on it. Tests that
    // open the page twice leave it by "Save" or "Back" in between.
    void OpenConfig()
    {
        Click(window->WDSbtnConfig);
        ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataConfig);
    }
    TWeatherDlg2* window = nullptr;
};

TEST_F(WeatherConnectionPagesTest, SubscriptionPageDescribesTheProducts)
{
    // Written before the program starts, so the subscription is already there when the download
    // manager is set up.
    WriteFile(QDir(home.path()).filePath(QStringLiteral("Weather/Subscription/Subscription.xml")),
              kSubscription);
    ASSERT_NO_FATAL_FAILURE(StartUp(kUnknownChartKitVersion));
    Click(window->WDSbtnShowSub);
    ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataSubscription);
    const QStringList lines = window->WDSSmemSub->toPlainText().split(QLatin1Char('\n'));
    // The first product takes 9 lines, with its two parameters last, then comes a blank one, then
    // 8 for the second with its single parameter: 9 + 1 + 8 = 18. The check also keeps the indexes
    // below in range.
    ASSERT_GE(lines.size(), 18) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(lines[0], QStringLiteral("World"));
    EXPECT_EQ(lines[1], QStringLiteral("Global winds"));
    // Just the start of the line is compared, so the date's format stays open. The Valid value
    // 99999 lies in the future, while the second product's 100 is long past and gives "Expired".
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Valid until "))) << qPrintable(lines[2]);
    EXPECT_EQ(lines[3], QStringLiteral("Subscription limited to 5000 sq. degrees"));
    EXPECT_EQ(lines[4], QStringLiteral("Area: Worldwide"));
    // One period of 1 and one step of 1 also check the singular forms "day" and "hour".
    EXPECT_EQ(lines[5], QStringLiteral("Forecast period up to 1 day with 1 hour resolution"));
    EXPECT_EQ(lines[6], QStringLiteral("Available Parameters:"));
    // The file lists WIND (id 2) before PRMSL (id 1), so this order shows that the page sorts by
    // id and does not keep the file's order.
    EXPECT_EQ(lines[7], QStringLiteral("    - PRMSL  (Pressure)")) << "objects in ascending id order";
    EXPECT_EQ(lines[8], QStringLiteral("    - WIND  (Wind)"));
    EXPECT_EQ(lines[9], QString());
    EXPECT_EQ(lines[10], QStringLiteral("Atlantic"));
    EXPECT_TRUE(lines[12].startsWith(QStringLiteral("Expired "))) << qPrintable(lines[12]);
    EXPECT_EQ(lines[14], QStringLiteral("Area:")) << "default bounds without the world-wide mark";
    // The longest period and the finest step are named, whatever their order in the file: periods
    // 3 and 10 give 10 days, steps 6, 3 and 12 give 3 hours.
    EXPECT_EQ(lines[15], QStringLiteral("Forecast period up to 10 days with 3 hours resolution"));
    Shot(window, "weather-subscription-page.png");
    Click(window->WDSSbtnBack);
    EXPECT_EQ(window->PageControlClient->currentWidget(), window->TabDataSetupReq);
}

// Flat form (older chart kits): the page fills from the configuration, the operator's changes reach the file.
TEST_F(WeatherConnectionPagesTest, ConnectionPageEditsTheTransportSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(kUnknownChartKitVersion));
    // Without a subscription there is none to show.
    EXPECT_FALSE(window->WDSbtnShowSub->isEnabled());

    ASSERT_NO_FATAL_FAILURE(OpenConfig());
    // Nothing has been edited yet, so the values checked from here on are those of a fresh
    // configuration.
    EXPECT_TRUE(window->WDCpnlCommon->isVisible());
    EXPECT_TRUE(window->WDCbtnSave->isEnabled());
    EXPECT_TRUE(window->WDCrgpHostItems->button(0)->isChecked());
    EXPECT_TRUE(window->WDCrgpHostItems->button(2)->isVisible());
    EXPECT_EQ(window->WDCledTimeout->text(), QStringLiteral("30"));
    EXPECT_EQ(window->WDCledAttSize->text(), QStringLiteral("1000"));
    EXPECT_TRUE(window->WDCrgpProtocolItems->button(0)->isChecked());
    EXPECT_TRUE(window->WDCpnlHTTP->isVisible());
    EXPECT_TRUE(window->WDCrgpProxyTypeItems->button(0)->isChecked());
    EXPECT_FALSE(window->WDCpnlHTTPManual->isVisible());

    // E-Mail hides the proxy settings, Internet shows them again.
    Click(window->WDCrgpProtocolItems->button(1));
    EXPECT_FALSE(window->WDCpnlHTTP->isVisible());
    Click(window->WDCrgpProtocolItems->button(0));
    EXPECT_TRUE(window->WDCpnlHTTP->isVisible());
    // The order of clicks matters: the third proxy kind brings up the manual panel, and the check
    // box on it brings up the user and password fields. They must be visible before anything is
    // typed into them.
    Click(window->WDCrgpProxyTypeItems->button(2));
    ASSERT_TRUE(window->WDCpnlHTTPManual->isVisible());
    EXPECT_FALSE(window->WDCpnlHTTPManualBasic->isVisible());
    Click(window->WDCchbProxyManual);
    ASSERT_TRUE(window->WDCpnlHTTPManualBasic->isVisible());
    Click(window->WDCrgpHostItems->button(2));
    // Text that is no number must not reach the configuration: after saving, the time-out is still
    // 30. The port "8o8o" is written with letters o and is refused in the same way, leaving 3128.
    Type(window->WDCledTimeout, QStringLiteral("soon"));
    Type(window->WDCledAttSize, QStringLiteral("500"));
    Type(window->WDCledProxyServer, QStringLiteral("proxy.ship.lan"));
    Type(window->WDCledProxyPort, QStringLiteral("8o8o"));
    Type(window->WDCledProxyUser, QStringLiteral("bridge"));
    Type(window->WDCledProxyPassword, QStringLiteral("harbour-secret"));
    Shot(window, "weather-connection-page.png");
    Click(window->WDCbtnSave);
    EXPECT_EQ(window->PageControlClient->currentWidget(), window->TabDataSetupReq);

    // Read back from disk into a new object, so the checks prove what the file holds and not what
    // the manager has in memory.
    WeatherDLConfig saved;
    ASSERT_TRUE(saved.LoadFromFile(WeatherConfigurationFile()));
    // In the flat form the third host button is stored as 3, and the third proxy button likewise
    // as HTTPProxyType 3.
    EXPECT_EQ(saved.Host, 3);
    EXPECT_EQ(saved.Timeout, 30) << "not a number";
    EXPECT_EQ(saved.AttachmentSize, 500);
    EXPECT_EQ(saved.HTTPProxyType, 3);
    EXPECT_EQ(saved.HTTPProxyServer, "proxy.ship.lan");
    EXPECT_EQ(saved.HTTPProxyPort, 3128) << "not a number";
    EXPECT_EQ(saved.HTTPProxyAuthType, 1);
    EXPECT_EQ(saved.HTTPProxyUser, "bridge");
    EXPECT_EQ(saved.HTTPProxyPassword, "harbour-secret");
    // Saving also has to update the manager's running Config. The one size field on the page sets
    // FileAttachmentSize as well as AttachmentSize, both to 500.
    EXPECT_EQ(Form1->WeatherWindow->WeatherDL->Config.SmtpTimeout, 30);
    EXPECT_EQ(Form1->WeatherWindow->WeatherDL->Config.FileAttachmentSize, 500);
    // The mask keeps just the read bits of group and others, and the result must be empty.
    EXPECT_EQ(QFileInfo(WeatherConfigurationFile()).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions())
        << "the file with the password is the owner's only";
    // The password reaches no log.
    QDirIterator files(home.path(), QDir::Files, QDirIterator::Subdirectories);
    // Goes through the demo home with its subfolders, leaving out the configuration file, which
    // has to hold the password. Files of 4 MiB (4194304 bytes) or more are not read.
    while (files.hasNext()) {
        const QString path = files.next();
        if (path == WeatherConfigurationFile())
            continue;
        QFile f(path);
        if (f.size() < 4 * 1024 * 1024 && f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains("harbour-secret")) << qPrintable(path);
        }
    }

    // The page shows the saved settings again.
    ASSERT_NO_FATAL_FAILURE(OpenConfig());
    // Opening the page again must turn the stored numbers back into the same choices: host 3 into
    // the third button, proxy kind 3 into the third kind.
    EXPECT_TRUE(window->WDCrgpHostItems->button(2)->isChecked());
    EXPECT_TRUE(window->WDCrgpProxyTypeItems->button(2)->isChecked());
    EXPECT_TRUE(window->WDCchbProxyManual->isChecked());
    EXPECT_EQ(window->WDCledProxyUser->text(), QStringLiteral("bridge"));
    Click(window->WDCbtnBack);
    EXPECT_EQ(window->PageControlClient->currentWidget(), window->TabDataSetupReq);
}

// Grouped form (newer chart kits): one region; a proxy kind the page does not offer cannot be saved.
TEST_F(WeatherConnectionPagesTest, GroupedFormAndUnsupportedSettings)
{
    WeatherDLConfig grouped;
    // Set ahead of StartUp because GetConfiguration is called first and has to hand out the
    // grouped form.
    sdkVersions.ChartKitVersion = kGroupedConfigVersion;
    std::string fresh;
    ASSERT_EQ(DCAMControl().GetConfiguration(fresh, true), 0);
    ASSERT_TRUE(grouped.LoadFromXml(fresh));
    // Proxy kind 2 is the one the page does not offer in this form. The size of 700 differs from
    // the 1000 of a fresh flat configuration, so it can be recognised later.
    grouped.HTTPProxyType = 2;
    grouped.FileAttachmentSize = 700;
    QDir().mkpath(QDir(home.path()).filePath(QStringLiteral("Weather/DCAM")));
    // Saved where the program looks for its configuration, and before the start, because the
    // manager reads the file then and not when the page opens.
    ASSERT_TRUE(
        grouped.SaveToFile(QDir(home.path()).filePath(QStringLiteral("Weather/DCAM/configuration.xml"))));
    ASSERT_NO_FATAL_FAILURE(StartUp(kGroupedConfigVersion));
    ASSERT_NO_FATAL_FAILURE(OpenConfig());
    // With an unsupported setting the page shows its notice in place of the fields and blocks
    // saving, so the stored configuration cannot be overwritten from here.
    EXPECT_FALSE(window->WDCpnlCommon->isVisible());
    EXPECT_FALSE(window->WDCpnlHTTP->isVisible());
    EXPECT_FALSE(window->WDCbtnSave->isEnabled());
    EXPECT_TRUE(window->WDClblNotSupported->isVisible());
    Shot(window, "weather-connection-unsupported.png");
    Click(window->WDCbtnBack);

    // Changed in memory alone; the file still holds 2. The page fills from the manager's Config
    // each time it opens, so no restart is needed.
    Form1->WeatherWindow->WeatherDL->Config.HTTPProxyType = 1;
    ASSERT_NO_FATAL_FAILURE(OpenConfig());
    EXPECT_TRUE(window->WDCpnlCommon->isVisible());
    EXPECT_TRUE(window->WDCrgpHostItems->button(0)->isChecked());
    EXPECT_FALSE(window->WDCrgpHostItems->button(1)->isVisible()) << "only Europe";
    EXPECT_EQ(window->WDCledAttSize->text(), QStringLiteral("700"));
    // Buttons and stored numbers pair up differently here than in the flat form: the stored 1
    // selects the second button, while there the stored 3 selects the third.
    EXPECT_TRUE(window->WDCrgpProxyTypeItems->button(1)->isChecked());
    Click(window->WDCbtnSave);
    WeatherDLConfig saved;
    ASSERT_TRUE(saved.LoadFromFile(WeatherConfigurationFile()));
    // The file held 2 until this save, so reading 1 proves that it was written. The 700 must come
    // through unchanged, as the field was not touched.
    EXPECT_EQ(saved.HTTPProxyType, 1);
    EXPECT_EQ(saved.FileAttachmentSize, 700);
    EXPECT_EQ(Form1->WeatherWindow->WeatherDL->Config.Host, 1);
}

} // namespace
