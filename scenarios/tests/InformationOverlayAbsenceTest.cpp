// The started program tells the operator why the information overlay cannot be switched on: in the "Layers"
// dialog, over the chart database that would carry it, a line after the layers names the reason (here: no
// overlay database installed); with the demo overlay installed there is no such line.
#include "DemoOverlayHome.h"
#include "chartengine/MapView.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "tools/SupplementaryDlg.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

const QString kOverlayLine = QStringLiteral("Admiralty Information Overlay (AIO)");
const QString kNoDatabase =
    QStringLiteral("Information overlay not available: no overlay database installed");

class InformationOverlayAbsenceTest : public StartupFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        savedSdkVersion = sdkVersions.SdkVersionCode;
        sdkVersions.SdkVersionCode = 154; // the chart-service SDK is present
        if (GetParam()) {
            ASSERT_NO_FATAL_FAILURE(testsupport::InstallDemoOverlay(home.path()));
        }
        ASSERT_NO_FATAL_FAILURE(testsupport::UseDemoChartsAsOverlayDatabase(home.path()));
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        sdkVersions.SdkVersionCode = savedSdkVersion;
    }
    int savedSdkVersion = 0;
};

TEST_P(InformationOverlayAbsenceTest, TheLayersDialogSaysWhyTheOverlayIsMissing)
{
    const bool installed = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_EQ(g_map->AIOAvailable(), installed);

    // The operator opens "Layers".
    TSupplementaryDlg layers; // made as program start makes it
    ASSERT_TRUE(Form1->btnSupData->isVisible()) << "the overlay's database offers a layer";
    QTest::mouseClick(Form1->btnSupData, Qt::LeftButton);
    ASSERT_TRUE(layers.isVisible());
    QCoreApplication::processEvents();
    layers.grab().save(QDir(testsupport::TestOutputDir())
                           .filePath(installed ? QStringLiteral("layers_overlay_installed.png")
                                               : QStringLiteral("layers_overlay_missing.png")));

    ASSERT_GT(layers.cklSuppData->count(), 0);
    const QListWidgetItem* overlay = layers.cklSuppData->item(0);
    EXPECT_EQ(overlay->text(), kOverlayLine);
    EXPECT_EQ(static_cast<bool>(overlay->flags() & Qt::ItemIsEnabled), installed);
    QStringList reasons;
    for (int i = 0; i < layers.cklSuppData->count(); ++i)
        if (layers.cklSuppData->item(i)->text().contains(QStringLiteral("not available")))
            reasons << layers.cklSuppData->item(i)->text();
    if (installed) {
        EXPECT_TRUE(reasons.isEmpty()) << reasons.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(layers.cklSuppData->count(), static_cast<int>(layers.m_layers.size()));
    } else {
        ASSERT_EQ(reasons, QStringList{kNoDatabase});
        const QListWidgetItem* reason = layers.cklSuppData->item(layers.cklSuppData->count() - 1);
        EXPECT_EQ(reason->text(), kNoDatabase) << "after the layers";
        EXPECT_FALSE(reason->flags() & (Qt::ItemIsSelectable | Qt::ItemIsUserCheckable));
        // The whole reason shows: the line is tall enough for its wrapped text.
        const QRect place = layers.cklSuppData->visualItemRect(reason);
        EXPECT_GE(place.height(), 2 * layers.cklSuppData->fontMetrics().height());
        // A click or a double click on it switches and opens nothing.
        QTest::mouseClick(layers.cklSuppData->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(layers.cklSuppData->viewport(), Qt::LeftButton, {}, place.center());
        EXPECT_FALSE(g_map->AIOShown());
        EXPECT_TRUE(layers.isVisible());
    }
    layers.hide();
}

INSTANTIATE_TEST_SUITE_P(Overlay, InformationOverlayAbsenceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Installed" : "Missing"; });

} // namespace
