// The viewing-groups window from the chart page's "More": a group switched off there leaves the chart
// picture, comes back when switched on, follows the preset buttons, and is kept in the settings files.
#include "scenarios/fixture/StartupFixture.h"

#include "mainwindow/SaveSettings.h"
#include "overlays/ScaleSteps.h"
#include "platform/win/IniDocument.h"
#include "state/MainIniValues.h"
#include "windows/presentation/ViewGroupsDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr const char* kCell = "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000";
// Homer harbour: soundings, buoys, contours and land in one view.
constexpr double kLon = -151.425, kLat = 59.5875;

class ViewGroupsDlgTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        cell = testsupport::SharedDataFile(QString::fromLatin1(kCell));
        if (cell.isEmpty())
            GTEST_SKIP() << "shared data not present: " << kCell;
        started = true;
        std::string error;
        ASSERT_TRUE(demohome::Prepare(home.path(), QFileInfo(cell).absolutePath(), &error)) << error;
        ASSERT_NO_FATAL_FAILURE(PlaceShip(kLon, kLat));
        ASSERT_NO_FATAL_FAILURE(RecordShipMmsi()); // without one nothing is saved
        DetectSdkVersions(); // as the program's entry does: the display presets are read at start
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // Created after the main window, as the program creates its windows.
        new TViewGroupsDlg();
        ASSERT_TRUE(WaitForSettledChart());
        Form1->ToolDlg->setCurrentWidget(Form1->TabChart);
        // All chart objects, centred on the harbour.
        QTest::mouseClick(Form1->rbFull1, Qt::LeftButton);
        g_map->BeginUpdate();
        g_map->SetScale(ScaleSteps[4], 0);
        StartupSteps.ScaleStepIndex = 4;
        g_map->EndUpdate(false);
        ASSERT_TRUE(WaitForSettledChart());
    }
    void TearDown() override
    {
        // A test skipped for want of the shared data changed nothing of the program's state.
        if (started) {
            delete ViewGroupsDlg;
            RestoreDisplayPresets();
        }
        StartupFixture::TearDown();
    }

    // The chart as the window shows it once the display settings reached the view.
    static QImage SettledPicture()
    {
        EXPECT_TRUE(testsupport::WaitUntil([] {
            Form1->iTimers1Timer3(nullptr); // the one-second tick applies the settings
            Form1->iTimers1Timer1(nullptr);
            return Form1->displayController.DisplayApplyCountdown == 0 && ChartSettled();
        }));
        return Form1->MapPanel->grab().toImage();
    }
    static QTreeWidgetItem* NodeOf(int group)
    {
        QTreeWidgetItem* found = nullptr;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
            if (node->data(0, Qt::UserRole).toInt() == group)
                found = found ? found : node;
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        for (int i = 0; i < ViewGroupsDlg->GroupTree->topLevelItemCount(); ++i)
            walk(ViewGroupsDlg->GroupTree->topLevelItem(i));
        return found;
    }
    // A click on the node's on/off picture, as the operator switches the group.
    static void ClickIcon(QTreeWidgetItem* node, Qt::MouseButton button = Qt::LeftButton)
    {
        QTreeWidget* tree = ViewGroupsDlg->GroupTree;
        tree->scrollToItem(node);
        const QRect r = tree->visualItemRect(node);
        QTest::mouseClick(tree->viewport(), button, {}, QPoint(r.left() + 7, r.center().y()));
    }
    static int Image(QTreeWidgetItem* node) { return node->data(0, Qt::UserRole + 1).toInt(); }
    static int DifferentPixels(const QImage& a, const QImage& b)
    {
        int n = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    QString cell;
    bool started = false;
};

TEST_F(ViewGroupsDlgTest, MoreOpensTheWindowWithThePresetsTree)
{
    QTest::mouseClick(Form1->btnChartMore, Qt::LeftButton);
    ASSERT_TRUE(ViewGroupsDlg->isVisible());
    EXPECT_TRUE(Form1->btnChartMore->isChecked());
    EXPECT_EQ(ViewGroupsDlg->windowTitle(), QStringLiteral("Chart viewing groups"));
    EXPECT_EQ(ViewGroupsDlg->ButtonReset->text(), QStringLiteral("Reset to Other"));
    // The mariner's selections and the display base's children are never shown; the base is always on.
    EXPECT_EQ(NodeOf(2000), nullptr);
    EXPECT_EQ(NodeOf(12410), nullptr);
    QTreeWidgetItem* base = ViewGroupsDlg->GroupTree->topLevelItem(0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(Image(base), 1);
    ClickIcon(base);
    EXPECT_EQ(Image(base), 1);
    ViewGroupsDlg->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("view_groups_dlg.png")));

    // The Standard preset: its own tree and reset caption.
    QTest::mouseClick(Form1->rbStd, Qt::LeftButton);
    EXPECT_EQ(ViewGroupsDlg->ButtonReset->text(), QStringLiteral("Reset to Standard"));
    EXPECT_EQ(Image(NodeOf(33010)), 0) << "soundings are not in the standard display";
    // "Std" on the tool bar brings the open window to the Standard tree as well.
    QTest::mouseClick(Form1->rbFull1, Qt::LeftButton);
    ASSERT_EQ(Image(NodeOf(33010)), 1);
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->StdBtn2 : Form1->StdBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->rbStd->isChecked());
    EXPECT_EQ(ViewGroupsDlg->ButtonReset->text(), QStringLiteral("Reset to Standard"));
    EXPECT_EQ(Image(NodeOf(33010)), 0);

    // Closing releases "More".
    QTest::mouseClick(ViewGroupsDlg->ButtonClose, Qt::LeftButton);
    EXPECT_FALSE(ViewGroupsDlg->isVisible());
    EXPECT_FALSE(Form1->btnChartMore->isChecked());
}

TEST_F(ViewGroupsDlgTest, TheWindowIsSetInTheNarrowFaceAndHintsOnlyOverTheItem)
{
    QTest::mouseClick(Form1->btnChartMore, Qt::LeftButton);
    ASSERT_TRUE(ViewGroupsDlg->isVisible());
    QTreeWidget* tree = ViewGroupsDlg->GroupTree;
    EXPECT_EQ(tree->font().family(), QStringLiteral("Haettenschweiler"));
    EXPECT_EQ(tree->font().pixelSize(), 20);

    QTreeWidgetItem* node = tree->topLevelItem(0);
    ASSERT_NE(node, nullptr);
    const QRect row = tree->visualItemRect(node);
    const int labelEnd = row.left() + 21 + tree->fontMetrics().horizontalAdvance(node->text(0));
    ASSERT_LT(labelEnd + 20, row.right()) << "a short label leaves room beside it";
    const auto moveTo = [tree](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    };
    moveTo(QPoint(labelEnd + 20, row.center().y()));
    EXPECT_EQ(ViewGroupsDlg->hintNode, nullptr) << "beside the label";
    moveTo(QPoint(row.left() + 25, row.center().y()));
    EXPECT_EQ(ViewGroupsDlg->hintNode, node) << "on the label";
}

TEST_F(ViewGroupsDlgTest, SwitchingAGroupOffRemovesItsObjectsAndIsKept)
{
    QTest::mouseClick(Form1->btnChartMore, Qt::LeftButton);
    ASSERT_TRUE(ViewGroupsDlg->isVisible());
    const QImage before = SettledPicture();
    before.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("view_groups_all.png")));

    const struct {
        int group;
        const char* name;
    } cases[] = {{33010, "soundings"}, {27010, "buoys"}, {33020, "depth contours"}, {21060, "names"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidgetItem* node = NodeOf(c.group);
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(Image(node), 1);
        // The right button and a click on the text change nothing.
        ClickIcon(node, Qt::RightButton);
        const QRect r = ViewGroupsDlg->GroupTree->visualItemRect(node);
        QTest::mouseClick(ViewGroupsDlg->GroupTree->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + 60, r.center().y()));
        EXPECT_EQ(Image(node), 1);

        ClickIcon(node);
        EXPECT_EQ(Image(node), 0);
        EXPECT_FALSE(
            DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset].IsOn(c.group, false));
        const QImage off = SettledPicture();
        off.save(QDir(testsupport::TestOutputDir())
                     .filePath(QStringLiteral("view_groups_without_%1.png").arg(c.group)));
        EXPECT_GT(DifferentPixels(before, off), 20) << "the group's objects left the picture";

        ClickIcon(node);
        EXPECT_EQ(Image(node), 1);
        EXPECT_EQ(DifferentPixels(before, SettledPicture()), 0)
            << "switched on again, the picture is as before";
    }

    // A group switched off is written to the settings files and read back at the next start.
    ClickIcon(NodeOf(27010));
    const int preset = DisplayPresets.CurrentDisplayPreset;
    SaveSettings(false);
    const IniDocument ini = LoadIniDocument(home.file(QStringLiteral("ViewGroups.ini")));
    const std::string* buoys = ini.FindValue(std::to_string(preset), "27010");
    const std::string* soundings = ini.FindValue(std::to_string(preset), "33010");
    ASSERT_TRUE(buoys && soundings);
    EXPECT_EQ(*buoys, "0");
    EXPECT_EQ(*soundings, "1");
}

TEST_F(ViewGroupsDlgTest, ResetRestoresTheCategoryDefaults)
{
    QTest::mouseClick(Form1->btnChartMore, Qt::LeftButton);
    ClickIcon(NodeOf(33010));
    ClickIcon(NodeOf(26010));
    ASSERT_EQ(Image(NodeOf(33010)), 0);
    QTest::mouseClick(ViewGroupsDlg->ButtonReset, Qt::LeftButton);
    EXPECT_EQ(Image(NodeOf(33010)), 1);
    EXPECT_EQ(Image(NodeOf(26010)), 1);
    EXPECT_TRUE(DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset].IsOn(30000, false));
}

} // namespace
