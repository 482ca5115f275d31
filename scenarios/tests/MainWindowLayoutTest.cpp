// The laid-out main window after start-up on the demo folder: the chart between the bars and the
// information column, the panels stacked in the column, the overview map fitted above the tool pages, the
// "Chart" tab's settings panel and a change there reaching the main view; the side panel's "Hide" switch.
#include "alerts/AlarmList.h"
#include "alerts/AlarmManager.h"
#include "alerts/AlertStep.h"
#include "chartengine/MapView.h"
#include "common/SystemValues.h"
#include "mainwindow/AutoHide.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/ManagerEvents.h"
#include "overlays/MiniMapOverlay.h"
#include "platform/vcl/Timers.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "mainwindow/MessagePanel.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Display parameter of simplified symbols in the main view.
constexpr int kSimplifiedSymbolsParam = 5;
// "Refer to paper charts".
constexpr int kPaperChartAlert = 1026;

class MainWindowLayoutTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        DetectSdkVersions();
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        RestoreDisplayPresets();
    }

    // A panel of the information column; one of the panel helpers' own when it exists, else a stand-in of
    // its design size.
    QWidget* ColumnPanel(const char* name, int height)
    {
        if (QWidget* own = Form1->MainPanel->findChild<QWidget*>(QString::fromLatin1(name)))
            return own;
        auto* panel = new QLabel(QString::fromLatin1(name), Form1->MainPanel);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setFrameShape(QFrame::Panel);
        panel->setGeometry(0, 0, Form1->MainPanel->width(), height);
        return panel;
    }

    // Starts the program with its timers running, as it runs on the bridge.
    void StartUp()
    {
        Form1 = new TForm1();
        gps = ColumnPanel("GpsPanel", 179);
        ColumnPanel("CursPanel", 72);
        ColumnPanel("BrgPanel", 52);
        depth = ColumnPanel("DepthPanel", 28);
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
    }

    static QRect In(const QWidget* w) { return w->geometry(); }
    // The first shown of the column's panels of these names, else the fallback (shown or not).
    static const QWidget* FirstShown(std::initializer_list<const char*> names, const char* fallback)
    {
        for (const char* name : names)
            if (const QWidget* w = Form1->MainPanel->findChild<QWidget*>(QString::fromLatin1(name));
                w && !w->isHidden())
                return w;
        return fallback ? Form1->MainPanel->findChild<QWidget*>(QString::fromLatin1(fallback)) : nullptr;
    }
    // Whether the window covers the screen and the main cycle has fitted the overview map since.
    static bool Settled()
    {
        return Form1->isMaximized() &&
               Form1->frameGeometry().size() == Form1->screen()->availableGeometry().size() &&
               !ChartRedraw.MiniPanelResizePending &&
               Form1->MiniPanel->y() == In(Form1->PelmoraBevel).bottom() + 1 + 4 &&
               Form1->MiniPanel->height() > 0;
    }
    static std::string State()
    {
        const QRect fr = Form1->frameGeometry(), av = Form1->screen()->availableGeometry();
        return QStringLiteral("frame %12,%13 %14x%15 avail %16x%17 max %18 window %1x%2 screen %3x%4 pending "
                              "%5 mini %6,%7 %8x%9 bevel %10 timer1 %11")
            .arg(Form1->width())
            .arg(Form1->height())
            .arg(SystemValues.ScreenWidth)
            .arg(SystemValues.ScreenHeight)
            .arg(ChartRedraw.MiniPanelResizePending)
            .arg(Form1->MiniPanel->x())
            .arg(Form1->MiniPanel->y())
            .arg(Form1->MiniPanel->width())
            .arg(Form1->MiniPanel->height())
            .arg(In(Form1->PelmoraBevel).bottom())
            .arg(Form1->iTimers1->Enabled(1))
            .arg(fr.x())
            .arg(fr.y())
            .arg(fr.width())
            .arg(fr.height())
            .arg(av.width())
            .arg(av.height())
            .arg(Form1->isMaximized())
            .toStdString();
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

    QWidget* gps = nullptr;
    QWidget* depth = nullptr;
};

TEST_F(MainWindowLayoutTest, PanelsStackInTheColumnAndTheOverviewFillsTheRoomAboveTheToolPages)
{
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor(Settled, 20000)) << State();
    TForm1& f = *Form1;
    const QWidget* column = f.MainPanel;

    // The chart lies between the bars and the column.
    const QRect chart = f.MapPanel->geometry();
    EXPECT_EQ(chart.right() + 1, column->x());
    EXPECT_EQ(column->x() + column->width(), f.width());
    EXPECT_EQ(chart.top(), MainIniValues.UseToolBar2 ? 0 : f.ToolBar1->height());
    EXPECT_EQ(chart.left(), MainIniValues.UseToolBar2 ? f.ToolBar2->width() : 0);
    EXPECT_EQ(column->y(), chart.top());
    EXPECT_EQ(f.MainWindowCentreX, (f.width() + 1) / 2);

    // Stacked from the GPS panel down, each right below the one above it: the first shown of each kind of
    // panel (the panel helpers' variants, where they exist), the bevels between them.
    const QWidget* gpsX = f.MainPanel->findChild<QWidget*>(QStringLiteral("GpsPanelX"));
    int y = gpsX && !gpsX->isHidden() ? In(gpsX).bottom() + 1 : In(gps).bottom() + 1;
    if (!gpsX || gpsX->isHidden()) {
        EXPECT_EQ(gps->height(), 179); // a screen higher than 1024
    }
    const auto follows = [&y](const QWidget* w, const char* what) {
        EXPECT_EQ(w->y(), y) << what;
        y = w->y() + w->height();
    };
    follows(f.BearingBevel, "BearingBevel");
    const QWidget* cursorPanel = FirstShown({"CursPanel", "CursPanelB", "CursPanelX"}, "CursPanelY");
    ASSERT_NE(cursorPanel, nullptr);
    follows(cursorPanel, "cursor panel");
    follows(f.CursorBevel, "CursorBevel");
    if (const QWidget* brg = FirstShown({"BrgPanel", "BrgPanelX", "BrgPanelY"}, nullptr)) {
        follows(brg, "bearing panel");
        EXPECT_FALSE(f.EblBevel->isHidden());
        follows(f.EblBevel, "EblBevel");
    }
    if (const QWidget* route = FirstShown({"RoutePanel"}, nullptr)) {
        follows(route, "RoutePanel");
        follows(f.RouteBevel, "RouteBevel");
    } else {
        EXPECT_TRUE(f.RouteBevel->isHidden());
    }
    EXPECT_FALSE(depth->isHidden());
    EXPECT_EQ(depth->y(), y);
    EXPECT_EQ(f.DepthBevel->y(), depth->y() + 28);
    // No wind or drift data yet: their bevels fold onto the depth bevel, and so does the last one.
    EXPECT_TRUE(f.WindBevel->isHidden());
    EXPECT_TRUE(f.DriftBevel->isHidden());
    EXPECT_EQ(f.PelmoraBevel->y(), f.DepthBevel->y());

    // The overview map between the last bevel and the tool pages, which stand on the message area.
    const QWidget* notice = f.findChild<QWidget*>(QStringLiteral("Notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parentWidget(), column);
    EXPECT_EQ(In(notice).bottom() + 1, column->height());
    // The tool pages stand on the autopilot panel, which stands on the message area.
    const QWidget* autopilot = f.ApPanel;
    ASSERT_TRUE(autopilot && autopilot->isVisible());
    EXPECT_EQ(In(f.ToolDlg).bottom() + 1, autopilot->y() - 2);
    EXPECT_EQ(f.MiniPanel->parentWidget(), column);
    EXPECT_TRUE(f.MiniPanel->isVisible());
    EXPECT_EQ(In(f.MiniPanel), QRect(1, In(f.PelmoraBevel).bottom() + 1 + 4, column->width() - 2,
                                     f.ToolDlg->y() - (In(f.PelmoraBevel).bottom() + 1 + 4)));

    // The overview view draws at the fitted size.
    ASSERT_TRUE(QTest::qWaitFor([] { return g_mini->PictureIsCurrent(); }, 20000));
    TRect client;
    ASSERT_TRUE(g_mini->ClientRect(&client));
    EXPECT_EQ(client.right, f.MiniPanel->width());
    EXPECT_EQ(client.bottom, f.MiniPanel->height());

    f.grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("main_window_layout.png")));
}

TEST_F(MainWindowLayoutTest, ChartTabShowsTheFirstPageAndAClickThereRedrawsTheChart)
{
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor(Settled, 20000)) << State();
    TForm1& f = *Form1;
    TChartSettingsPanel* panel = f.pnCSMain;
    QTabBar* tabs = f.ToolDlg->tabBar();
    EXPECT_EQ(f.ToolDlg->currentWidget(), f.TabChart);
    EXPECT_EQ(panel->parentWidget(), f.TabChart);
    EXPECT_EQ(panel->y(), 28);
    EXPECT_FALSE(f.btnChartMore->isHidden());
    EXPECT_TRUE(f.btnSupData->isHidden()); // the demo chart has no supplementary layers

    // Page 2, then away to "Setup" and back: the "Chart" tab opens on page 1.
    Click(panel->rbCSPage2);
    EXPECT_TRUE(panel->pnCSPage1->isHidden());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(f.ToolDlg->indexOf(f.TabSetup)).center());
    EXPECT_EQ(f.ToolDlg->currentWidget(), f.TabSetup);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(f.ToolDlg->currentWidget(), f.TabChart);
    EXPECT_FALSE(panel->pnCSPage1->isHidden());
    EXPECT_TRUE(panel->pnCSPage2->isHidden());
    EXPECT_TRUE(panel->rbCSPage1->isChecked());

    // A tick on page 2 goes to the settings table and, a countdown later, to the main view.
    Click(panel->rbCSPage2);
    ASSERT_TRUE(panel->ckCSSimpleSymb->isVisible());
    const bool was = MapConfigs.CurrentMapConfig->GetBool(kCfgSimplifiedSymbols);
    ASSERT_TRUE(QTest::qWaitFor([] { return g_map->PictureIsCurrent(); }, 20000));
    const int pictures = g_map->PublishedCount();
    Click(panel->ckCSSimpleSymb);
    EXPECT_EQ(panel->ckCSSimpleSymb->isChecked(), !was);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetBool(kCfgSimplifiedSymbols), !was);
    EXPECT_GT(f.displayController.DisplayApplyCountdown, 0);
    const auto viewHasIt = [was] {
        Variant v;
        return g_map->GetDisplayParam(kSimplifiedSymbolsParam, &v) == S_OK && (v.ToDouble(-1) != 0.0) == !was;
    };
    ASSERT_TRUE(QTest::qWaitFor(viewHasIt, 20000));
    ASSERT_TRUE(QTest::qWaitFor([pictures] { return g_map->PublishedCount() > pictures; }, 20000));
    f.ToolDlg->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("chart_tab_page2.png")));
}

TEST_F(MainWindowLayoutTest, HidingTheSidePanelGivesTheChartTheFullWidthUnlessAnAlertKeepsItUp)
{
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor(Settled, 20000)) << State();
    TForm1& f = *Form1;
    QTabBar* tabs = f.ToolDlg->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(f.ToolDlg->indexOf(f.TabSetup)).center());
    ASSERT_TRUE(f.ckHideX->isVisible());
    EXPECT_EQ(f.ckHideX->text(), QStringLiteral("Hide"));
    // The operator cannot hide the side panel: the box starts unticked and disabled.
    EXPECT_FALSE(f.ckHideX->isEnabled());
    Click(f.ckHideX);
    EXPECT_FALSE(f.ckHideX->isChecked());
    // The layout behind the box, as the screen test uses it.
    f.ckHideX->setEnabled(true);
    EXPECT_FALSE(f.ckHide->isVisible());
    EXPECT_FALSE(f.ckHide2->isVisible());
    const int fullWidth = f.width() - f.MapPanel->x();
    const int besideColumn = f.MainPanel->x() - f.MapPanel->x();
    const auto chartWidth = [&f](int width) { return [&f, width] { return f.MapPanel->width() == width; }; };

    // An active alert keeps the column on screen over the chart.
    ASSERT_NE(AlarmMgr, nullptr);
    AlarmMgr->Raise(kPaperChartAlert + 1000, kPaperChartAlert);
    RefreshAlertStep();
    ASSERT_GT(AlarmMgr->AlertStep.alarms + AlarmMgr->AlertStep.warnings + AlarmMgr->AlertStep.cautions, 0);
    Click(f.ckHideX);
    ASSERT_TRUE(f.ckHideX->isChecked());
    EXPECT_FALSE(f.MainPanel->isHidden());
    EXPECT_TRUE(f.SlavePanel->isHidden());
    ASSERT_TRUE(QTest::qWaitFor(chartWidth(fullWidth), 5000));
    Click(f.ckHideX);
    ASSERT_TRUE(QTest::qWaitFor(chartWidth(besideColumn), 5000));

    // Without alerts the column goes and the small cursor panel takes its place.
    std::vector<TAlarm> alerts;
    AlarmMgr->CopyList(&alerts);
    for (const TAlarm& alert : alerts)
        AlarmMgr->Clear(alert.Key, alert.Id);
    RefreshAlertStep();
    Click(f.ckHideX);
    ASSERT_TRUE(f.ckHideX->isChecked());
    EXPECT_TRUE(f.MainPanel->isHidden());
    EXPECT_FALSE(f.SlavePanel->isHidden());
    EXPECT_EQ(f.SlavePanel->y(), f.MapPanel->y());
    EXPECT_EQ(f.SlavePanel->toolTip(), QStringLiteral("Cursor position, Bearing and distanse"));
    ASSERT_TRUE(QTest::qWaitFor(chartWidth(fullWidth), 5000));
    // The pointer at the right edge brings the column back; back over the chart, it goes again.
    const int limit = SystemValues.ScreenWidth - 30 -
                      (MainIniValues.UseToolBar2 && !f.ckHide2->isChecked() ? f.ToolBar2->width() : 0);
    ASSERT_GT(f.MapBox->width(), limit + 12);
    QTest::mouseMove(f.MapBox, QPoint(limit + 5, 300));
    EXPECT_TRUE(f.MainPanel->isHidden()) << "within the margin the column stays away";
    QTest::mouseMove(f.MapBox, QPoint(limit + 11, 300));
    EXPECT_FALSE(f.MainPanel->isHidden());
    EXPECT_TRUE(f.SlavePanel->isHidden());
    // The column now lies over the chart; the pointer back on the chart left of it sends it away.
    const int besideIt =
        f.MainPanel->mapTo(&f, QPoint(0, 0)).x() - f.MapBox->mapTo(&f, QPoint(0, 0)).x() - 20;
    ASSERT_LT(besideIt, limit);
    QTest::mouseMove(f.MapBox, QPoint(besideIt, 300));
    EXPECT_TRUE(f.MainPanel->isHidden());
    EXPECT_FALSE(f.SlavePanel->isHidden());
    // A move the main window itself receives reaches the chart's handler in chart coordinates.
    const QPointF atForm(f.MapBox->mapTo(&f, QPoint(limit + 11, 300)));
    QMouseEvent move(QEvent::MouseMove, atForm, f.mapToGlobal(atForm), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &move);
    EXPECT_EQ(chartCursor.CursorPoint.x, limit + 11);
    EXPECT_FALSE(f.MainPanel->isHidden());
    f.grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("main_window_side_panel_hidden.png")));

    // The pointer at the right edge brings the column back; here the switch is cleared instead.
    f.ckHideX->setChecked(false);
    f.ckHideXClick(f.ckHideX);
    ASSERT_TRUE(QTest::qWaitFor(chartWidth(besideColumn), 5000));
    EXPECT_FALSE(f.MainPanel->isHidden());
    EXPECT_TRUE(f.SlavePanel->isHidden());
}

// With the side bar's "Hide" ticked on a tall screen, the logo at the bar's foot goes with the bar when the
// pointer leaves it and comes back with it at the left edge.
TEST_F(MainWindowLayoutTest, HidingTheSideBarTakesTheLogoWithIt)
{
    StartUp();
    TForm1& f = *Form1;
    struct Restore {
        bool side = MainIniValues.UseToolBar2;
        int height = SystemValues.ScreenHeight;
        ~Restore()
        {
            MainIniValues.UseToolBar2 = side;
            SystemValues.ScreenHeight = height;
        }
    } restore;
    MainIniValues.UseToolBar2 = true;
    SystemValues.ScreenHeight = 1200;
    f.ArrangeForScreenSize();
    ASSERT_TRUE(f.pnLogo->isVisible());
    ASSERT_FALSE(f.ToolBar2->isHidden());
    f.ckHide2->click();
    ASSERT_TRUE(f.ckHide2->isChecked());

    QTest::mouseMove(f.MapBox, QPoint(f.ToolBar2->width() + 40, 300));
    EXPECT_TRUE(f.ToolBar2->isHidden());
    EXPECT_TRUE(f.pnLogo->isHidden());
    QTest::mouseMove(f.MapBox, QPoint(10, 300));
    EXPECT_FALSE(f.ToolBar2->isHidden());
    EXPECT_FALSE(f.pnLogo->isHidden());
}

// Every refresh of the alerts writes their counts beside the alert button, which is offered only while
// there is an alert; an alarm brings the hidden side panel back, and with "auto_safe_haz" a chart alarm
// shows all dangers while it lasts.
TEST_F(MainWindowLayoutTest, AlertCountsButtonSidePanelAndDangersFollowTheAlerts)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NE(AlarmMgr, nullptr);
    ASSERT_NE(MapConfigs.CurrentMapConfig, nullptr);
    TMapConfig& config = *MapConfigs.CurrentMapConfig;
    config.SetBool(kCfgDangersAll, false);
    SetupParameters.auto_safe_haz = 2;
    // The start leaves alerts of its own (sensors not heard yet); they would keep the panel up.
    std::vector<TAlarm> alerts;
    AlarmMgr->CopyList(&alerts);
    for (const TAlarm& alert : alerts)
        AlarmMgr->Clear(alert.Key, alert.Id);
    f.UpdateAlarmState();
    EXPECT_EQ(f.txAlarms->text(), QStringLiteral("0"));
    EXPECT_FALSE(f.btnAlert->isEnabled()) << "nothing to list";

    f.ckHideX->setEnabled(true); // the screen test's switch
    Click(f.ckHideX);
    ASSERT_TRUE(f.ckHideX->isChecked());
    ASSERT_TRUE(f.MainPanel->isHidden());
    AlarmMgr->Raise(1257, 257); // crossing the safety contour: an alarm from the chart
    f.UpdateAlarmState();
    EXPECT_EQ(f.txAlarms->text(), QStringLiteral("1"));
    EXPECT_EQ(f.txCautions->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txMessages->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.btnAlert->isEnabled());
    EXPECT_FALSE(f.MainPanel->isHidden()) << "the alarm is shown";
    EXPECT_TRUE(config.GetBool(kCfgDangersAll)) << "all dangers while the chart alarm lasts";

    // Gone but not acknowledged, the alarm is still listed; acknowledged, it leaves the list.
    AlarmMgr->Clear(1257, 257);
    f.UpdateAlarmState();
    EXPECT_FALSE(config.GetBool(kCfgDangersAll)) << "auto_safe_haz 2 switches them off again";
    EXPECT_EQ(f.txAlarms->text(), QStringLiteral("1"));
    EXPECT_TRUE(f.btnAlert->isEnabled());
    AlarmMgr->Acknowledge(1257, 257);
    f.UpdateAlarmState();
    EXPECT_EQ(f.txAlarms->text(), QStringLiteral("0"));
    EXPECT_FALSE(f.btnAlert->isEnabled());
    SetupParameters.auto_safe_haz = 0;
}

TEST_F(MainWindowLayoutTest, AToolWindowDraggedOverTheColumnComesBackIntoTheChartArea)
{
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor(Settled, 20000)) << State();
    TForm1& f = *Form1;
    // The first colour scheme is applied and the alert displays refreshed (an alert list with nothing to
    // list closes then).
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending &&
                   !ManagerEvents.AlarmStatePending;
        },
        30000));
    AlarmList = new TAlarmList();
    AlarmList->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AlarmList));
    const QPoint column = f.MainPanel->mapToGlobal(QPoint(0, 0));
    const QPoint chart = f.MapPanel->mapToGlobal(QPoint(0, 0));
    AlarmList->move(column.x() + 20, chart.y() - 30);
    // The five-second timer pulls it back: below the chart's top, its right edge against the column.
    const auto inChartArea = [column, chart] {
        const QRect frame = AlarmList->frameGeometry();
        return frame.top() == chart.y() && frame.right() + 1 == column.x();
    };
    EXPECT_TRUE(QTest::qWaitFor(inChartArea, 15000)) << AlarmList->frameGeometry().x() << " " << column.x();
    delete AlarmList;
    AlarmList = nullptr;
}

// A message stands centred left of the side panel on the tool windows' bottom line: above a shown waypoint
// editor, at the window's foot without it.
TEST_F(MainWindowLayoutTest, TheMessagePanelTakesTheBottomLineOfTheToolWindows)
{
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor(Settled, 20000)) << State();
    TForm1& f = *Form1;
    f.ShowMessagePanel("Chart updates found", "", "OK", "", 1, true, -1, 2);
    ASSERT_TRUE(f.IsMessagePanelVisible());
    EXPECT_EQ(f.PanelMessage->x(), MessagePanelLeft(f.MainPanel->x(), 0, f.PanelMessage->width()));
    EXPECT_EQ(f.PanelMessage->geometry().bottom() + 1, f.height());
}

// A new size of the overview panel keeps the old picture, centred vertically, until the overview view has
// drawn at the new size: cropped when the panel got lower, on the button face where it got higher.
TEST_F(MainWindowLayoutTest, TheOverviewKeepsItsOldPictureCentredUntilItsViewDrawsAtTheNewSize)
{
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor(Settled, 20000)) << State();
    // The first colour scheme has landed: a later one would change the face under the held picture.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending; }, 30000));
    TForm1& f = *Form1;
    QWidget* mini = f.MiniPanel;
    // The second's tick places the autopilot panel on the message area as it now stands; the overview fits.
    f.iTimers1Timer3(nullptr);
    f.FitMiniPanel();
    ASSERT_TRUE(QTest::qWaitFor([] { return g_mini->PictureIsCurrent(); }, 20000));
    f.iTimers1Timer3(nullptr);
    ASSERT_NE(MiniMapPicture(), nullptr);
    const QImage before = *MiniMapPicture();
    ASSERT_EQ(before.size(), mini->size());
    const int height = mini->height();
    const int width = mini->width();

    struct Release {
        ~Release() { g_mini->HoldDrawing(false); }
    } release;
    g_mini->HoldDrawing(true);
    // The expanded depth panel leaves the overview less room.
    QTest::mouseClick(f.btnDepthDn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([mini, height] { return mini->height() != height; }, 10000));
    const int lower = mini->height();
    ASSERT_LT(lower, height);
    f.iTimers1Timer3(nullptr); // the second's overview drawing keeps the old picture
    const QImage* held = MiniMapPicture();
    ASSERT_EQ(held->size(), mini->size());
    const int cut = (height - lower) / 2;
    for (const int y : {0, lower / 2, lower - 1})
        for (const int x : {0, width / 2, width - 1})
            EXPECT_EQ(held->pixel(x, y), before.pixel(x, y + cut)) << x << "," << y;
    mini->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("overview_held_lower.png")));

    // Back to the old height: the cropped picture in the middle, button face above and below.
    QTest::mouseClick(f.btnDepthUp, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([mini, height] { return mini->height() == height; }, 10000));
    held = MiniMapPicture();
    ASSERT_EQ(held->size(), mini->size());
    // One face colour above and below (the face of the scheme in force when the picture was cut: on a slow
    // machine the start's colour scheme may land in between).
    const QRgb face = held->pixel(0, 0);
    for (const int x : {0, width / 2, width - 1}) {
        EXPECT_EQ(held->pixel(x, 0), face) << x;
        EXPECT_EQ(held->pixel(x, height - 1), face) << x;
        EXPECT_EQ(held->pixel(x, height / 2), before.pixel(x, height / 2)) << x;
    }

    // Once the view has drawn at the new size the overview shows its picture again.
    g_mini->HoldDrawing(false);
    const auto viewShown = [width, face] { return MiniMapPicture()->pixel(width / 2, 0) != face; };
    EXPECT_TRUE(QTest::qWaitFor(viewShown, 20000));
}

} // namespace

// Fitting the tool pages' tabs to the column settles: an idle window lays them out no more.
TEST_F(MainWindowLayoutTest, AnIdleWindowLaysOutTheToolPagesTabsNoMore)
{
    StartUp();
    ASSERT_TRUE(QTest::qWaitFor(Settled, 20000)) << State();
    QTest::qWait(1000);

    struct LayoutCounter : QObject {
        int passes = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest)
                ++passes;
            return false;
        }
    } counter;
    Form1->ToolDlg->installEventFilter(&counter);
    Form1->ToolDlg->tabBar()->installEventFilter(&counter);
    for (int i = 0; i < 50; ++i)
        QTest::qWait(10);
    EXPECT_EQ(counter.passes, 0);
    // The row still fits the column.
    EXPECT_LE(Form1->ToolDlg->tabBar()->sizeHint().width(), Form1->ToolDlg->width());
}
