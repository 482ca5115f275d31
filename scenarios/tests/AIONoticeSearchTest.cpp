// "Find notice" of the information overlay's notices window on the started program, over an overlay with
// notices of its own: the chart goes to the middle of a notice that crosses 180 degrees, and the "(P)" and
// "(EP)" markers in a name count with their option boxes whatever the notice's class.
#include "aio/inspector/EcsAioInspectorPanel.h"
#include "aio/inspector/OstrelAIOInspector.h"
#include "devtools/demohome/DemoOverlay.h"
#include "platform/geodesy/cmgbase.h"
#include "scenarios/fixture/AIOAvcsHome.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "state/ToolWindowLookup.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

class AIONoticeSearchTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        overlayset::SetOptions options;
        options.notices = {
            {"aiotmp", "T 90/26 Dateline works", "XX4DEMO1", 179.0, 10.0, -179.5, 10.5, {}},
            {"aiotmp", "T 91/26 (P) Buoy moved", "XX4DEMO1", 10.70, 58.86, 10.71, 58.865, {}},
            {"aiopre", "P 92/26 Shoal reported", "XX4DEMO1", 10.72, 58.86, 10.73, 58.865, {}},
            {"aiopre", "P 93/26 (EP) Depths", "XX4DEMO1", 10.70, 58.87, 10.71, 58.875, {}},
        };
        // Over the AVCS database, whose cells give the scale of a found notice.
        ASSERT_NO_FATAL_FAILURE(InstallOverlayOverAvcsDatabase(home, options));
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        savedSdk_ = sdkVersions.SdkVersionCode;
        sdkVersions.SdkVersionCode = 154; // the chart-service SDK present
        // Made as program start makes it.
        owned_ = std::make_unique<TOstrelAIOInspector>();
        window = dynamic_cast<TOstrelAIOInspector*>(FindToolWindow("OstrelAIOInspector"));
        ASSERT_EQ(window, owned_.get());
        ListOverlayNotices(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        owned_.reset();
        sdkVersions.SdkVersionCode = savedSdk_;
        StartupFixture::TearDown();
    }
    // The name found for `text` with the option box `off` unticked meanwhile; empty when none was found.
    std::string Find(const char* text, QCheckBox* off = nullptr)
    {
        const auto click = [](QCheckBox* box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        };
        if (off)
            click(off);
        ListOverlayNotices(window);
        window->EditFind->clear();
        QTest::keyClicks(window->EditFind, QString::fromLatin1(text));
        QTest::keyClick(window->EditFind, Qt::Key_Return);
        if (off)
            click(off);
        if (window->Panel()->Features().empty())
            return {};
        const QTableWidgetItem* item = window->FeatureGrid->item(0, 0);
        return item ? item->text().toStdString() : std::string();
    }

    TOstrelAIOInspector* window = nullptr;

private:
    std::unique_ptr<TOstrelAIOInspector> owned_;
    int savedSdk_ = 0;
};

} // namespace

TEST_F(AIONoticeSearchTest, ANoticeAcross180DegreesIsCentredOnItsOwnSide)
{
    // Found and placed; no cell of the chart lies there to give it a scale, so the list is not kept.
    Find("Dateline");
    // 179 E to 179.5 W: the middle is 179.75 E, not near 0.
    EXPECT_NEAR(window->PickPosition()[0], deg2nrm(179.75), 20000);
    EXPECT_NEAR(window->PickPosition()[1], deg2nrm(10.25), 20000);
    window->grab().save(QDir(testsupport::TestOutputDir()).filePath("aio_notice_across_180.png"));
}

TEST_F(AIONoticeSearchTest, PAndEPMarkersCountWithTheirBoxesForEitherClass)
{
    struct Case {
        const char* text;
        QCheckBox* off;
        const char* found; // empty: nothing found
    };
    const Case cases[] = {
        {"Buoy", nullptr, "T 91/26 (P) Buoy moved"},
        {"Buoy", window->CheckBoxP, ""},                        // a temporary notice marked "(P)"
        {"Shoal", window->CheckBoxP, "P 92/26 Shoal reported"}, // EP still on, no marker
        {"Shoal", window->CheckBoxEP, "P 92/26 Shoal reported"},
        {"Depths", window->CheckBoxEP, ""},
        {"Depths", window->CheckBoxP, "P 93/26 (EP) Depths"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) +
                     (c.off ? " with " + c.off->objectName().toStdString() + " off" : ""));
        EXPECT_EQ(Find(c.text, c.off), c.found);
    }
}
