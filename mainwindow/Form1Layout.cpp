// The main window's layout: the tool bars, the right-hand information column with its tool pages, the chart
// panel between them, and the routines that place the tool windows and stack the information panels.
#include "mainwindow/Form1.h"

#include "alerts/AlarmList.h"
#include "alerts/AlertStep.h"
#include "chartengine/ChartPanel.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/SystemValues.h"
#include "mainwindow/AlertButtonFit.h"
#include "mainwindow/AutoHide.h"
#include "mainwindow/FilledPanel.h"
#include "mainwindow/Form1Handlers.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/MiniMapOverlay.h"
#include "overlays/WidgetBoxes.h"
#include "platform/vcl/Timers.h"
#include "platform/win/Cp1252.h"
#include "routes/RouteMonitoringState.h"
#include "routing/SWRoutingDlg.h"
#include "senc/SdkVersions.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "tools/SupplementaryDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Design sizes of the bars, the information column and what it holds.
constexpr int kToolBar1Height = 44;
constexpr int kToolBar2Width = 64;
constexpr int kMainPanelWidth = 236;
constexpr int kToolDlgHeight = 300;
constexpr int kNoticeHeight = 60;
constexpr int kAlertCounterWidth = 26;
constexpr int kChartButtonTop = 2;
constexpr int kChartButtonHeight = 24;

QWidget* Bevel(QWidget* parent, const char* name)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(0, 0, kMainPanelWidth, kBevelHeight);
    return bevel;
}

QCheckBox* HideBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(QStringLiteral("Hide"), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A panel of the main window by its name; a dialog by its instance name among the top-level windows.
QWidget* FindLayoutWidget(const QWidget* form, const char* name, bool dialog)
{
    const QString wanted = QString::fromLatin1(name);
    if (!dialog)
        return form->findChild<QWidget*>(wanted);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted)
            return w;
    if (wanted == QLatin1String("AlarmList"))
        return AlarmList;
    return nullptr;
}

// The tool pages' tabs all show in the column's width: their font gets smaller until the row fits (a row
// wider than the pages would hide tabs behind scroll arrows).
void FitTabs(QTabWidget& pages)
{
    QTabBar* tabs = pages.tabBar();
    QFont font = pages.font();
    for (int points = font.pointSize();; --points) {
        font.setPointSize(points);
        if (tabs->font() != font)
            tabs->setFont(font);
        if (tabs->sizeHint().width() <= pages.width() || points <= 6)
            return;
    }
}

// Tabs with little room beside their captions.
class NarrowTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 6;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class TabFitWatcher : public QObject {
public:
    explicit TabFitWatcher(QTabWidget* pages) : QObject(pages), pages_(pages)
    {
        pages->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
            // Each font tried raises another layout request: fit again only when the room, the captions or
            // the pages' own font changed.
            QString captions;
            for (int i = 0; i < pages_->count(); ++i)
                captions += pages_->tabText(i) + QLatin1Char('\n');
            const QFont font = pages_->font();
            if (pages_->width() != fittedWidth_ || captions != fittedCaptions_ || font != fittedFont_) {
                fittedWidth_ = pages_->width();
                fittedCaptions_ = captions;
                fittedFont_ = font;
                FitTabs(*pages_);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTabWidget* pages_;
    int fittedWidth_ = -1;
    QString fittedCaptions_;
    QFont fittedFont_;
};

} // namespace

void TForm1::CreateMainWindowLayout()
{
    ToolBar1 = FilledPanel(this, "ToolBar1");
    ToolBar2 = FilledPanel(this, "ToolBar2");
    MainPanel = FilledPanel(this, "MainPanel");
    MainPanel->resize(kMainPanelWidth, height());

    // The information column's separators; the panels between them are stacked by ArrangeInfoPanels.
    BearingBevel = Bevel(MainPanel, "BearingBevel");
    CursorBevel = Bevel(MainPanel, "CursorBevel");
    EblBevel = Bevel(MainPanel, "EblBevel");
    RouteBevel = Bevel(MainPanel, "RouteBevel");
    DepthBevel = Bevel(MainPanel, "DepthBevel");
    WindBevel = Bevel(MainPanel, "WindBevel");
    DriftBevel = Bevel(MainPanel, "DriftBevel");
    PelmoraBevel = Bevel(MainPanel, "PelmoraBevel");

    // The overview map sits in the column below the last bevel, fitted by the main cycle.
    MiniPanel->setParent(MainPanel);
    MiniPanel->show();
    // The message area at the foot of the column.
    if (AlarmPanel) {
        if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            bar->removeWidget(AlarmPanel);
            AlarmPanel->setParent(MainPanel);
            setStatusBar(nullptr);
        } else {
            AlarmPanel->setParent(MainPanel);
        }
        AlarmPanel->setMinimumWidth(0);
        AlarmPanel->setWordWrap(true);
        AlarmPanel->show();
    }

    ToolDlg = new QTabWidget(MainPanel);
    ToolDlg->setObjectName(QStringLiteral("ToolDlg"));
    TabChart = new QWidget();
    TabChart->setObjectName(QStringLiteral("TabChart"));
    btnSupData = new QPushButton(QStringLiteral("Layers"), TabChart);
    btnSupData->setObjectName(QStringLiteral("btnSupData"));
    btnSupData->setToolTip(QStringLiteral("Select chart supplementary data"));
    btnSupData->setGeometry(4, kChartButtonTop, 75, kChartButtonHeight);
    btnSupData->hide();
    btnChartMore = new QPushButton(QStringLiteral("More"), TabChart);
    btnChartMore->setObjectName(QStringLiteral("btnChartMore"));
    btnChartMore->setGeometry(4, kChartButtonTop, 153, kChartButtonHeight);
    pnCSMain->setParent(TabChart);
    pnCSMain->setGeometry(0, 28, kMainPanelWidth - 6, 259);
    pnCSMain->show();
    ToolDlg->addTab(TabChart, QStringLiteral("Chart"));
    // Narrow tabs: all the pages' tabs share the column's width.
    auto* narrow = new NarrowTabStyle();
    narrow->setParent(ToolDlg->tabBar());
    ToolDlg->tabBar()->setStyle(narrow);
    ToolDlg->tabBar()->setExpanding(false);
    new TabFitWatcher(ToolDlg);
    // Opening the "Chart" tab shows the first settings page.
    connect(ToolDlg, &QTabWidget::currentChanged, this, [this](int index) {
        if (ToolDlg->widget(index) == TabChart)
            ShowChartSettingsPage(1);
    });

    // The pages between "Chart" and "Setup", filled by their commands.
    const auto page = [this](QWidget*& tab, const char* name, const char* caption) {
        tab = new QWidget();
        tab->setObjectName(QString::fromLatin1(name));
        ToolDlg->addTab(tab, QString::fromLatin1(caption));
    };
    page(TabBoat, "TabBoat", "Boat");
    page(TabSafety, "TabSafety", "Safe");
    page(TabAis, "TabAis", "TGT");

    // The page's commands lay it out (CreateSetupPageCommands).
    TabSetup = SetupTab;
    ckHideX = HideBox(TabSetup, "ckHideX");
    TabSetup->show();
    ToolDlg->addTab(TabSetup, QStringLiteral("Setup"));
    page(TabLog, "TabLog", "Log");

    // The tool bars' switches only hold their state.
    ckHide = HideBox(this, "ckHide");
    ckHide2 = HideBox(this, "ckHide2");
    ckHide->hide();
    ckHide2->hide();
    OnClick(this, ckHide, &TForm1::ckHideClick);
    OnClick(this, ckHide2, &TForm1::ckHideXClick);
    OnClick(this, ckHideX, &TForm1::ckHideXClick);

    FitChartPanel();
}

void TForm1::FitChartPanel()
{
    if (!MainPanel)
        return;
    const bool side = MainIniValues.UseToolBar2;
    // Only the tool bar in use shows; while its "Hide" switch is on, the pointer shows and hides it.
    QWidget* inUse = side ? ToolBar2 : ToolBar1;
    (side ? ToolBar1 : ToolBar2)->hide();
    if (!(side ? ckHide2 : ckHide)->isChecked())
        inUse->show();
    ToolBar1->setGeometry(0, 0, width(), kToolBar1Height);
    ToolBar2->setGeometry(0, 0, kToolBar2Width, height());

    ChartPanelInputs in;
    in.useToolBar2 = side;
    in.hideTopBar = ckHide->isChecked();
    in.hideSideBar = ckHide2->isChecked();
    in.hideSidePanel = ckHideX->isChecked();
    in.screenWidth = width();
    in.screenHeight = height();
    in.toolBar1Height = kToolBar1Height;
    in.toolBar2Width = kToolBar2Width;
    in.mainPanelWidth = kMainPanelWidth;
    const LayoutBox chart = ChartPanelBox(in);
    setContentsMargins(chart.left, chart.top, width() - chart.left - chart.width,
                       height() - chart.top - chart.height);
    // At once, not only when the window lays itself out next: the tool windows are placed against it.
    MapPanel->setGeometry(chart.left, chart.top, chart.width, chart.height);

    const int top = !side && ToolBar1->isVisibleTo(this) ? kToolBar1Height : 0;
    MainPanel->setGeometry(width() - kMainPanelWidth, top, kMainPanelWidth, height() - top);
    // The message area and, at its right, the alert-list button share the foot of the column.
    const int buttonWidth =
        btnAlert && btnAlert->parentWidget() == MainPanel ? AlertButtonWidth(*btnAlert) : 0;
    if (buttonWidth > 0)
        btnAlert->setGeometry(kMainPanelWidth - 1 - buttonWidth, MainPanel->height() - kNoticeHeight,
                              buttonWidth, kNoticeHeight);
    // The alarm, warning and caution counts stand one above the other left of the button.
    const int countersWidth = buttonWidth > 0 && txAlarms ? kAlertCounterWidth + 1 : 0;
    if (countersWidth > 0) {
        const int rowHeight = kNoticeHeight / 3;
        int y = MainPanel->height() - kNoticeHeight;
        for (QLabel* counter : {txAlarms, txCautions, txMessages}) {
            counter->setGeometry(kMainPanelWidth - 1 - buttonWidth - countersWidth, y, kAlertCounterWidth,
                                 rowHeight);
            y += rowHeight;
        }
    }
    if (AlarmPanel)
        AlarmPanel->setGeometry(1, MainPanel->height() - kNoticeHeight,
                                kMainPanelWidth - 2 - (buttonWidth > 0 ? buttonWidth + 1 : 0) - countersWidth,
                                kNoticeHeight);
    ToolDlg->setGeometry(0, MainPanel->height() - kNoticeHeight - 2 - kToolDlgHeight, kMainPanelWidth,
                         kToolDlgHeight);
    if (SlavePanel)
        SlavePanel->move(width() - SlavePanel->width(), chart.top);
    for (QWidget* w : {ToolBar1, ToolBar2, MainPanel})
        w->raise();
    ArrangeToolWindows();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitChartPanel();
}

namespace {

// The pointer's auto-hiding follows the switches and the panels as they now stand.
void TellAutoHide(TForm1& f)
{
    AutoHideState& s = f.ChartAutoHide;
    s.hideTop = f.ckHide->isChecked();
    s.hideSide = f.ckHide2->isChecked();
    s.hideX = f.ckHideX->isChecked();
    s.verticalLayout = MainIniValues.UseToolBar2;
    s.mainPanelShown = !f.MainPanel->isHidden();
    s.slavePanelShown = f.SlavePanel && !f.SlavePanel->isHidden();
}

} // namespace

void TForm1::ckHideClick(QObject*)
{
    FitChartPanel();
    TellAutoHide(*this);
    if (!MainIniValues.UseToolBar2)
        PlaceStdBtnX(ckHide->isChecked(), false);
}

void TForm1::ckHideXClick(QObject* sender)
{
    // An active alert or a monitored route keeps the side panel up.
    const TAlertStep step = CurrentAlertStep();
    const bool alertActive = step.alarms + step.warnings + step.cautions > 0;
    const bool keepPanel = !ckHideX->isChecked() || alertActive || RouteMonitor.RouteMonitoringOn;
    MainPanel->setVisible(keepPanel);
    if (SlavePanel)
        SlavePanel->setVisible(!keepPanel);
    FitChartPanel();
    TellAutoHide(*this);
    if (g_map && sender && sender != this)
        g_map->Refresh();
    if (sender == ckHide2)
        PlaceStdBtnX(ckHide2->isChecked(), true);
}

void TForm1::ArrangeToolWindows()
{
    if (!iTimers1 || !iTimers1->Enabled(1))
        return;
    ToolWindowLayout layout;
    layout.mainCycleRunning = true;
    std::array<QWidget*, kToolWindowCount> widgets{};
    for (std::size_t i = 0; i < kToolWindowCount; ++i) {
        widgets[i] = FindLayoutWidget(this, kToolWindowNames[i], IsToolDialog(static_cast<Tw>(i)));
        layout.boxes[i] = ReadWidgetBox(this, widgets[i]);
    }
    layout.useToolBar2 = MainIniValues.UseToolBar2;
    layout.routingRequestPage = SWRoutingDlg && SWRoutingDlg->IsRequestPageActive();
    layout.screenWidth = layout.windowWidth = width();
    layout.screenHeight = layout.windowHeight = height();
    const ToolWindowLayout before = layout;
    ArrangeToolWindowBoxes(layout);
    for (std::size_t i = 0; i < kToolWindowCount; ++i)
        WriteWidgetBox(this, widgets[i], before.boxes[i], layout.boxes[i]);
    MainWindowCentreX = layout.centreX;
    MainWindowCentreY = layout.centreY;
    if (layout.miniPanelResize)
        ChartRedraw.MiniPanelResizePending = true;
}

void TForm1::ArrangeInfoPanels(int expand)
{
    if (!MainPanel)
        return;
    InfoPanelLayout layout;
    std::array<QWidget*, kInfoPanelCount> widgets{};
    for (std::size_t i = 0; i < kInfoPanelCount; ++i) {
        widgets[i] = FindLayoutWidget(this, kInfoPanelNames[i], false);
        layout.boxes[i] = ReadWidgetBox(MainPanel, widgets[i]);
    }
    layout.screenHeight = SystemValues.ScreenHeight;
    layout.windAvailable = WindAvailable(SensorData.SensorDataAge);
    layout.driftAvailable = DriftAvailable(SensorData.SensorDataAge);
    const InfoPanelLayout before = layout;
    ArrangeInfoPanelBoxes(layout, expand);
    for (std::size_t i = 0; i < kInfoPanelCount; ++i)
        WriteWidgetBox(MainPanel, widgets[i], before.boxes[i], layout.boxes[i]);
    if (layout.miniPanelResize)
        ChartRedraw.MiniPanelResizePending = true;
}

void TForm1::FitMiniPanel()
{
    if (!MainPanel || !MiniPanel)
        return;
    OverviewFit fit;
    fit.mainPanel = ReadWidgetBox(MainPanel, MainPanel);
    fit.mainPanel.left = fit.mainPanel.top = 0;
    fit.pelmoraBevel = ReadWidgetBox(MainPanel, PelmoraBevel);
    fit.toolDlg = ReadWidgetBox(MainPanel, ToolDlg);
    fit.wpPanel = ReadWidgetBox(MainPanel, FindLayoutWidget(this, "WpPanel", false));
    fit.apPanel = ReadWidgetBox(MainPanel, FindLayoutWidget(this, "ApPanel", false));
    fit.notice = ReadWidgetBox(MainPanel, AlarmPanel);
    fit.screenHeight = SystemValues.ScreenHeight;
    const LayoutBox toolDlg = fit.toolDlg;
    FitOverviewBox(fit);
    WriteWidgetBox(MainPanel, ToolDlg, toolDlg, fit.toolDlg);
    if (MiniPanel->width() != fit.width || MiniPanel->height() != fit.height) {
        HoldMiniMapPicture(QSize(fit.width, fit.height), MiniPanel->palette().color(QPalette::Button));
        // The overview view draws at its panel's size: the panel takes the size first.
        MiniPanel->resize(fit.width, fit.height);
        if (g_mini)
            g_mini->Refresh();
    }
    MiniPanel->move(fit.left, fit.top);
}

void TForm1::UpdateChartSetPanel()
{
    if (!cklDataSet || !pnCSMain)
        return;
    std::vector<std::string> checked;
    for (int i = 0; i < cklDataSet->count(); ++i)
        if (const QListWidgetItem* item = cklDataSet->item(i); item->checkState() == Qt::Checked)
            checked.push_back(ToCp1252(item->text()));
    ChartSetButtons buttons;
    buttons.settingsPanel = ReadWidgetBox(TabChart, pnCSMain);
    buttons.layers = ReadWidgetBox(TabChart, btnSupData);
    buttons.more = ReadWidgetBox(TabChart, btnChartMore);
    const ChartSetButtons before = buttons;
    if (!LayOutChartSetButtons(buttons, cklDataSet->count(), checked, g_MapManager != nullptr,
                               DatabaseHasSupplementaryData, sdkVersions.ChartKitVersion))
        return;
    WriteWidgetBox(TabChart, pnCSMain, before.settingsPanel, buttons.settingsPanel);
    WriteWidgetBox(TabChart, btnSupData, before.layers, buttons.layers);
    WriteWidgetBox(TabChart, btnChartMore, before.more, buttons.more);
    btnChartMore->setEnabled(buttons.moreEnabled);
    if (!buttons.moreHint.empty())
        btnChartMore->setToolTip(QString::fromStdString(buttons.moreHint));
}
