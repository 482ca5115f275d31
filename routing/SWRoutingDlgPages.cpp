// Entry of the routing window's graph and table pages: the page chosen, the window sized and placed,
// shown, and the page's content refreshed from the active slot's answer.
#include "routing/SWRoutingDlg.h"

#include "routing/RoutingGraphView.h"
#include "routing/RoutingTablesView.h"
#include "routing/SWRoutingManager.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"

#include <QScreen>
#include <QStackedWidget>
#include <QWidget>

namespace {

// The graph and table pages need 332 pixels; the request page's own height does not carry over.
constexpr int kResultPageHeight = 332;

} // namespace

void TSWRoutingDlg::FitResultPage(QWidget* page)
{
    if (height() < kResultPageHeight || IsRequestPageActive())
        resize(width(), kResultPageHeight);
    PageControlMain->setCurrentWidget(page);
    // At the bottom of the monitor that holds the window, frame included.
    if (const QScreen* monitor = screen())
        move(x(), monitor->geometry().height() - frameGeometry().height());
}

void TSWRoutingDlg::ShowGraph()
{
    FitResultPage(TabSheetGraph);
    if (MainWindow())
        MainWindow()->ArrangeToolWindows();
    mainWindowState.ChartRedrawRequest = true;
    if (!isVisible())
        show();
    graphView->Refresh();
}

void TSWRoutingDlg::ShowTables()
{
    if (!RoutingManager() || !RoutingManager()->HasRoute(0))
        return;
    FitResultPage(TabSheetTable);
    if (MainWindow())
        MainWindow()->ArrangeToolWindows();
    mainWindowState.ChartRedrawRequest = true;
    tablesView->UpdateSummaryTable();
    tablesView->UpdateLegTable();
    if (!isVisible())
        show();
    tablesView->MarkSelectedRow();
}
