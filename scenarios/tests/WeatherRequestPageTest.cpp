// The weather window's download request set-up page on the started program: without a subscription only
// the subscription itself is offered; with one, a model's periods, time steps and parameters are offered,
// the size is estimated over the chart's area, and "Start" writes the request, which fills the page again.
#include "scenarios/fixture/StartupFixture.h"
#include "state/MainIniValues.h"
#include "common/ScaleControls.h"
#include "common/ButtonPairs.h"
#include "windows/weather/WeatherDlg2.h"
#include "weather/WeatherRequestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Two products: one expired; the other with two objects, two time steps and two periods.
const char* kSubscriptionWeatherRequestPageTest =
    "<Saved_Weather_Download_Subscription><Weather_Subscription>"
    "<Product Description=\"Wind and waves\" Name=\"NAtl\" Scheduled=\"1\" Valid=\"99999\" id=\"7\">"
    "<Coverage Area=\"1000\" Name=\"North Atlantic\" East=\"0\" North=\"70\" South=\"20\" West=\"-80\"/>"
    "<Object Description=\"Wind\" HeaderWeight=\"1024\" Name=\"WIND\" Weight=\"2\" id=\"1\"/>"
    "<Object Description=\"Waves\" HeaderWeight=\"0\" Name=\"WAVE\" Weight=\"1\" id=\"2\"/>"
    "<TimeStep Value=\"3\"/><TimeStep Value=\"6\"/><Period Value=\"1\"/><Period Value=\"5\"/></Product>"
    "<Product Name=\"Old\" Description=\"Expired\" Scheduled=\"1\" Valid=\"100\" id=\"8\"><Coverage "
    "Name=\"Med\" Area=\"1\"/>"
    "<Object Description=\"P\" HeaderWeight=\"0\" Name=\"PRES\" Weight=\"0\" id=\"3\"/>"
    "<TimeStep Value=\"12\"/><Period Value=\"3\"/></Product>"
    "</Weather_Subscription></Saved_Weather_Download_Subscription>";

// Both tests call StartUp first and OpenSetup afterwards, since OpenSetup clicks through the
// window pointer that StartUp fills in.
class WeatherRequestPageTest : public StartupFixture {
protected:
    // The ASSERT macros only return from the function they stand in, so a test has to wrap this
    // call in ASSERT_NO_FATAL_FAILURE; otherwise it would run on with a null or hidden window. It
    // ends with a click on the data button, which leads to the page where OpenSetup finds the
    // download button.
    void StartUp()
    {
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        window = Form1->WeatherWindow;
        ASSERT_NE(window, nullptr);
        // The settings decide which of the two toolbars is in use, so the click goes to the
        // weather button of that one.
        QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
        QTest::mouseClick(window->sbtData, Qt::LeftButton);
    }
    // Also called a second time after a request is cancelled, to see how the page fills once a
    // previous request exists.
    void OpenSetup()
    {
        QTest::mouseClick(window->WDLbtnDownload, Qt::LeftButton);
        ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataSetupReq);
    }
    QStringList Items(QComboBox* box) const
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // The result of the save is ignored, so a picture that can't be written does not fail the
    // test.
    static void Shot(QWidget* w, const char* file)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
    }
    TWeatherDlg2* window = nullptr;
};

TEST_F(WeatherRequestPageTest, WithoutSubscriptionOnlyTheSubscriptionIsOffered)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(OpenSetup());
    EXPECT_EQ(Items(window->WDScmbModel), QStringList{QStringLiteral("Subscription")});
    // The single entry is selected at once, unlike the list with a product in the second test,
    // which starts with no selection.
    EXPECT_EQ(window->WDScmbModel->currentIndex(), 0);
    EXPECT_EQ(window->WDSlblModelDesc->text(), QStringLiteral("Download weather subscription data"));
    EXPECT_EQ(window->WDSlblEstimatedSize->text(), QStringLiteral("Estimated Size: 27 kb"));
    EXPECT_TRUE(window->WDSlblEstimatedSize->isVisible());
    EXPECT_FALSE(window->WDSclbParams->isVisible());
    EXPECT_FALSE(window->WDSbtnShowSub->isEnabled()) << "no subscription to show";
    QTest::mouseClick(window->WDSbtnBack, Qt::LeftButton);
    EXPECT_EQ(window->PageControlClient->currentWidget(), window->TabSheetData);
}

TEST_F(WeatherRequestPageTest, StartWritesTheRequestThatFillsThePageAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    // The page reads the subscription each time it fills.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SubscriptionFile()).absolutePath()));
    {
        // The inner block closes the file at its end, so the text is flushed to disk before the
        // page reads it.
        QFile f(SubscriptionFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSubscriptionWeatherRequestPageTest);
    }
    // A request left from before could preselect a model, and could also be mistaken below for the
    // one that "Start" writes.
    QFile::remove(PreviousRequestFile());
    // A known chart area of 10 by 20 degrees at a scale the request allows.
    window->chartArea = [](double& n, double& s, double& w, double& e, double& scale) {
        n = 60, s = 50, w = -30, e = -10, scale = 3000000;
        return true;
    };
    ASSERT_NO_FATAL_FAILURE(OpenSetup());
    EXPECT_EQ(Items(window->WDScmbModel), (QStringList{QStringLiteral("NAtl"), QStringLiteral("Subscription")}))
        << "the expired product is left out";
    EXPECT_EQ(window->WDScmbModel->currentIndex(), -1);
    EXPECT_TRUE(window->WDSbtnShowSub->isEnabled());

    window->WDScmbModel->setCurrentIndex(0);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand to fill the page for the product.
    emit window->WDScmbModel->activated(0);
    EXPECT_EQ(window->WDSlblModelDesc->text(), QStringLiteral("Wind and waves"));
    EXPECT_EQ(Items(window->WDScmbPeriod), (QStringList{QStringLiteral("1 day"), QStringLiteral("5 days")}));
    EXPECT_EQ(Items(window->WDScmbTimeStep), (QStringList{QStringLiteral("3 hours"), QStringLiteral("6 hours")}));
    // The longest period and the shortest step are preselected: 5 days of 24 hours at 3-hour steps
    // give the 40 fields counted in the estimate below.
    EXPECT_EQ(window->WDScmbPeriod->currentIndex(), 1);
    EXPECT_EQ(window->WDScmbTimeStep->currentIndex(), 0);
    ASSERT_EQ(window->WDSclbParams->count(), 2);
    EXPECT_FALSE(window->WDSbtnStart->isEnabled()) << "no parameter checked";
    window->WDSclbParams->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(window->WDSbtnStart->isEnabled());
    // 200 square degrees x weight 2 x 40 fields + 1024 bytes of header: 17024 bytes, 17 kb.
    EXPECT_EQ(window->WDSlblEstimatedSize->text(), QStringLiteral("Estimated Size: 17 kb"));
    window->WDSchbCyclones->click();
    EXPECT_EQ(window->WDSlblEstimatedSize->text(), QStringLiteral("Estimated Size: 73 kb"));
    // Moves the step away from its preselected index 0, so that finding index 1 after reopening
    // proves it was restored and not just preselected again.
    window->WDScmbTimeStep->setCurrentIndex(1);
    Shot(window, "weather-request-setup.png");
    QTest::mouseClick(window->WDSbtnStart, Qt::LeftButton);

    WeatherRequest written;
    ASSERT_TRUE(written.LoadFromFile(PreviousRequestFile()));
    // Fatal on a wrong size, because the next lines index both entries.
    ASSERT_EQ(written.products.size(), 2u);
    // In order: 5 days, 6-hour step, product id 7, then north, south, west and east of the chart
    // area, and the id of the one checked object, Wind.
    EXPECT_EQ(written.products[0], (WeatherRequestProduct{5, 6, 7, 60, 50, -30, -10, {1}}));
    EXPECT_EQ(written.products[1], CycloneProduct());
    QFile raw(PreviousRequestFile());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.read(2) == QByteArray("\xff\xfe", 2)) << "UTF-16 with its byte order mark";

    // The request went to the download manager; given up, the page opens again with the choices restored.
    ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataReqActive);
    QTest::mouseClick(window->WDAbtnCancel, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(OpenSetup());
    EXPECT_EQ(window->WDScmbModel->currentText(), QStringLiteral("NAtl"));
    EXPECT_EQ(window->WDScmbPeriod->currentIndex(), 1);
    EXPECT_EQ(window->WDScmbTimeStep->currentIndex(), 1);
    EXPECT_EQ(window->WDSclbParams->item(0)->checkState(), Qt::Checked);
    // Waves was not in the written request, so only the listed parameter may come back checked.
    EXPECT_EQ(window->WDSclbParams->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(window->WDSchbCyclones->isChecked());

    // Checks before anything is written: no parameter.
    window->WDSclbParams->item(0)->setCheckState(Qt::Unchecked);
    // Start is disabled while no parameter is checked, and a disabled button ignores clicks.
    // Enabling it by hand lets the click reach the check that Start makes itself.
    window->WDSbtnStart->setEnabled(true);
    QTest::mouseClick(window->WDSbtnStart, Qt::LeftButton);
    EXPECT_EQ(window->StaticTextMessage->text(), QStringLiteral("No parameters were selected!"));
}

} // namespace
