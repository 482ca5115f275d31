// The main window's layout: the tool bars, the right-hand information column with its tool pages, the chart
// panel between them, and the routines that place the tool windows and stack the information panels.
#include "app/Form1.h"

#include "app/MainIniValues.h"
#include "overlays/ChartSettingsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Design sizes of the bars and the information column.
constexpr int kToolBar1Height = 44;
constexpr int kToolBar2Width = 64;
constexpr int kMainPanelWidth = 236;
constexpr int kToolDlgHeight = 300;

QWidget* Bar(QWidget* parent, const char* name)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    // A plain child widget paints no background by default, so whatever lies beneath the bar would
    // show through.
    bar->setAutoFillBackground(true);
    return bar;
}

} // namespace

// Needs pnCSMain and SetupTab to exist, as neither is checked for null; setup fields that are null
// are left out of the page.
void TForm1::CreateMainWindowLayout()
{
    ToolBar1 = Bar(this, "ToolBar1");
    ToolBar2 = Bar(this, "ToolBar2");
    MainPanel = Bar(this, "MainPanel");

    ToolDlg = new QTabWidget(MainPanel);
    ToolDlg->setObjectName(QStringLiteral("ToolDlg"));
    TabChart = new QWidget();
    TabChart->setObjectName(QStringLiteral("TabChart"));
    auto* chartPage = new QVBoxLayout(TabChart);
    chartPage->setContentsMargins(2, 2, 2, 2);
    pnCSMain->setParent(TabChart);
    chartPage->addWidget(pnCSMain);
    chartPage->addStretch();
    // setParent hides a widget, so the panel has to be shown again on its new page.
    pnCSMain->show();
    ToolDlg->addTab(TabChart, QStringLiteral("Chart"));

    TabSetup = SetupTab;
    auto* setupPage = new QVBoxLayout(TabSetup);
    setupPage->setContentsMargins(2, 2, 2, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{cklDataSet, ckWorldCheck, cmbLanguage, btnTide, txAlarmVolume,
                                                      tbAlarmVolume, udTimeZone, edTimeZone})
        if (w)
            setupPage->addWidget(w);
    TabSetup->show();
    ToolDlg->addTab(TabSetup, QStringLiteral("Setup"));

    FitChartPanel();
}

void TForm1::FitChartPanel()
{
    // A resize before the layout is built ends here; MainPanel is created after both bars, so this
    // one test covers them.
    if (!MainPanel)
        return;
    const bool side = UseToolBar2;
    ToolBar1->setVisible(!side);
    ToolBar2->setVisible(side);
    // In a 1024 by 768 window the top bar puts MainPanel at 788, 44 with height 724; the side bar
    // puts it at 788, 0 with height 768.
    const int top = side ? 0 : kToolBar1Height;
    const int left = side ? kToolBar2Width : 0;
    ToolBar1->setGeometry(0, 0, width(), kToolBar1Height);
    ToolBar2->setGeometry(0, 0, kToolBar2Width, height());
    MainPanel->setGeometry(width() - kMainPanelWidth, top, kMainPanelWidth, height() - top);
    const int right = MainPanel->isVisible() || !MainPanel->isHidden() ? kMainPanelWidth : 0;
    // The bars lie outside any layout, so these margins keep the central widget clear of them.
    setContentsMargins(left, top, right, 0);
    // Placed relative to MainPanel, whose new height must already be set: 724 puts the pages at
    // 424.
    ToolDlg->setGeometry(0, MainPanel->height() - kToolDlgHeight, kMainPanelWidth, kToolDlgHeight);
    for (QWidget* w : {ToolBar1, ToolBar2, MainPanel})
        w->raise();
    ArrangeToolWindows();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitChartPanel();
}

void TForm1::ArrangeToolWindows()
{
    // Adding 1 rounds an odd size up, so a width of 1025 gives 513.
    MainWindowCentreX = (width() + 1) / 2;
    MainWindowCentreY = (height() + 1) / 2;
}

void TForm1::ArrangeInfoPanels(int) {}

void TForm1::UpdateChartSetPanel() {}
