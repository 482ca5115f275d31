// The information overlay on the started program, in the demo folder as scripts/run prepares it (the build's
// overlay set, signed by the build's demo data server whose certificate is trusted in that folder only,
// checked and built as the Chart Loader builds it): the main chart view makes its renderers; switched on, the
// notices appear in their colours where the overlay has them and their names are written; switched on by the
// operator in the "Layers" dialog over the demo cells' database, a query click on a notice lists the drawn
// notices in the notices window; switched off, the chart is as before.
#include "DemoOverlayHome.h"
#include "aio/inspector/EcsAioInspectorPanel.h"
#include "aio/inspector/OstrelAIOInspector.h"
#include "aio/render/OstrelAIOLayerRenderer.h"
#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "overlays/AutoMode.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/ToolWindowLookup.h"
#include "tools/SupplementaryDlg.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The temporary dredging notice (no ENCAFF: shown wherever it lies).
constexpr double kWest = 10.650, kSouth = 58.895, kEast = 10.660, kNorth = 58.902;

class InformationOverlayTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        savedSdkVersion = sdkVersions.SdkVersionCode;
        // The chart-service SDK is present.
        sdkVersions.SdkVersionCode = 154;
        ASSERT_NO_FATAL_FAILURE(testsupport::InstallDemoOverlay(home.path()));
        ASSERT_NO_FATAL_FAILURE(testsupport::UseDemoChartsAsOverlayDatabase(home.path()));
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        sdkVersions.SdkVersionCode = savedSdkVersion;
    }
    // The notice's box on the chart window.
    static QRect NoticeBox()
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        g_map->GeoToScreenDeg(kNorth, kWest, &x0, &y0);
        g_map->GeoToScreenDeg(kSouth, kEast, &x1, &y1);
        return QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)));
    }
    // The overlay switched as the supplementary layer switch does, and the chart drawn again.
    QImage Shown(bool on)
    {
        g_map->SetAIOShown(on);
        // A picture in flight may have started before the switch: the second one certainly after it.
        for (int i = 0; i < 2; ++i) {
            const int before = g_map->PublishedCount();
            g_map->Refresh();
            EXPECT_TRUE(TickUntil([&] { return g_map->PublishedCount() > before && ChartSettled(); }));
        }
        double scale = 0, rotation = 0;
        std::uint32_t selScale = 0;
        g_map->GetState(&scale, &shownAt.lon, &shownAt.lat, &rotation, &selScale);
        return ChartPicture();
    }
    // Pixels inside the box that differ between the pictures, and how many of them are reddish.
    static std::pair<int, int> Changed(const QImage& a, const QImage& b, const QRect& box)
    {
        int changed = 0, red = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!a.rect().contains(x, y) || a.pixel(x, y) == b.pixel(x, y))
                    continue;
                ++changed;
                const QColor c(a.pixel(x, y));
                if (c.red() > c.green() + 40 && c.red() > c.blue() + 40)
                    ++red;
            }
        return {changed, red};
    }
    int savedSdkVersion = 0;
    GeoPoint centre{deg2nrm((kWest + kEast) / 2), deg2nrm((kSouth + kNorth) / 2)};
    GeoPoint shownAt{}; // the view's centre in the last picture
};

} // namespace

TEST_F(InformationOverlayTest, NoticesAreDrawnWhileTheOverlayIsOnAndGoWhenItIsOff)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_TRUE(g_map->AIOAvailable()) << "the main view made its overlay renderers";
    ASSERT_TRUE(g_map->AIOLayerRenderer().Get());
    // Centre the chart on the notice; it stays there (pictures are compared pixel by pixel).
    SetAutoMode(false);
    g_map->SetCentre(&centre);
    ASSERT_TRUE(WaitForSettledChart());

    const QImage off = Shown(false);
    const GeoPoint offAt = shownAt;
    const QImage on = Shown(true);
    EXPECT_TRUE(g_map->AIOLayerDrawn());
    EXPECT_TRUE(g_map->AIOTextDrawn());
    on.save(QDir(testsupport::TestOutputDir()).filePath("information_overlay_day.png"));
    const QRect box = NoticeBox();
    ASSERT_GT(box.width(), 4);
    const auto [changed, red] = Changed(on, off, box);
    EXPECT_GT(changed, 0) << "the temporary notice is drawn over its area";
    EXPECT_GT(red, 0) << "in the temporary notices' red";
    // The features of the pass are published for picking.
    std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>> drawn;
    sdk::gdb::ObjectID id;
    EXPECT_TRUE(g_map->GetAIOFeaturesAt(0, 0, &drawn, &id));
    EXPECT_FALSE(drawn.empty());

    // Without texts the notice's name goes; without areas and fill only the names stay.
    bool t = true, p = true, ep = true, ni = true, areas = true, fill = true, texts = false;
    ASSERT_TRUE(g_map->SetAIOVisibility(t, p, ep, ni, areas, fill, texts));
    const QImage noTexts = Shown(true);
    EXPECT_GT(Changed(on, noTexts, box).first, 0) << "the name was written in the notice";

    // Off again: the chart is as it was.
    const QImage again = Shown(false);
    ASSERT_EQ(shownAt.lon, offAt.lon);
    ASSERT_EQ(shownAt.lat, offAt.lat);
    EXPECT_EQ(Changed(again, off, box).first, 0);
}

TEST_F(InformationOverlayTest, AQueryClickOnANoticeListsTheDrawnNoticesInTheNoticesWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_TRUE(g_map->AIOAvailable()) << "the main view made its overlay renderers";
    // Made as program start makes it; the chart cursor finds it by its name.
    auto notices = std::make_unique<TOstrelAIOInspector>();
    ASSERT_EQ(FindToolWindow("OstrelAIOInspector"), notices.get());
    SetAutoMode(false);
    g_map->SetCentre(&centre);
    ASSERT_TRUE(WaitForSettledChart());
    const QImage off = Shown(false);
    // The operator switches the overlay on: "Layers", then the overlay's line of the demo chart database.
    TSupplementaryDlg layers; // made as program start makes it
    QTest::mouseClick(Form1->btnSupData, Qt::LeftButton);
    ASSERT_TRUE(layers.isVisible());
    ASSERT_GT(layers.cklSuppData->count(), 0);
    QListWidgetItem* line = layers.cklSuppData->item(0);
    ASSERT_EQ(line->text(), QStringLiteral("Admiralty Information Overlay (AIO)"));
    ASSERT_TRUE(line->flags() & Qt::ItemIsEnabled);
    const QRect r = layers.cklSuppData->visualItemRect(line);
    QTest::mouseClick(layers.cklSuppData->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() + 10, r.center().y()));
    ASSERT_TRUE(g_map->AIOShown());
    layers.hide();
    for (int i = 0; i < 3; ++i)
        Form1->iTimers1Timer3(nullptr);
    for (int i = 0; i < 2; ++i) {
        const int before = g_map->PublishedCount();
        g_map->Refresh();
        ASSERT_TRUE(TickUntil([&] { return g_map->PublishedCount() > before && ChartSettled(); }));
    }
    EXPECT_GT(Changed(ChartPicture(), off, NoticeBox()).first, 0) << "the notice is drawn once switched on";

    AlarmMgr->AcknowledgeAll(); // a left click would acknowledge a pending alert instead
    QTest::mouseClick(Form1->QueryBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->QueryBtn->isChecked());
    const QPoint at = NoticeBox().center();
    QTest::mouseMove(Form1->MapBox, at);
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    ASSERT_TRUE(notices->isVisible()) << "a click on a notice opens the notices window";
    const auto& chosen = notices->Panel()->CurrentFeature();
    ASSERT_GE(chosen.nameAttributeIndex, 0);
    ASSERT_LT(static_cast<std::size_t>(chosen.nameAttributeIndex), chosen.attributes.size());
    EXPECT_EQ(chosen.attributes[static_cast<std::size_t>(chosen.nameAttributeIndex)].text,
              L"T 12/26 Dredging works");
    EXPECT_GE(notices->FeatureGrid->rowCount(), 1);
    const QString folder = testsupport::TestOutputDir();
    Form1->grab().save(QDir(folder).filePath("information_overlay_demo_chart.png"));
    notices->grab().save(QDir(folder).filePath("information_overlay_demo_notices.png"));

    // With Query down, a double click on the overlay's line lists the notices at the view's centre and
    // leaves Query down.
    notices->hide();
    for (int i = 0; i < 2 && !layers.isVisible(); ++i)
        QTest::mouseClick(Form1->btnSupData, Qt::LeftButton);
    ASSERT_TRUE(layers.isVisible());
    layers.cklSuppData->setCurrentRow(0);
    const QRect aio = layers.cklSuppData->visualItemRect(layers.cklSuppData->item(0));
    const QPoint onText(aio.left() + 60, aio.center().y());
    QTest::mouseClick(layers.cklSuppData->viewport(), Qt::LeftButton, {}, onText);
    QTest::mouseDClick(layers.cklSuppData->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_TRUE(notices->isVisible());
    EXPECT_FALSE(layers.isVisible());
    EXPECT_TRUE(Form1->QueryBtn->isChecked());
    QTest::mouseClick(Form1->QueryBtn, Qt::LeftButton);
}
