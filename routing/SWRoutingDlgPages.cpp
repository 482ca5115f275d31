// Entry of the routing window's graph and table pages: the page chosen, the window sized and placed,
// shown, and the page's content refreshed from the active slot's answer.
#include "routing/SWRoutingDlg.h"

#include "routing/RoutingGraphView.h"
#include "routing/RoutingTablesView.h"
#include "routing/SWRoutingManager.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"

#include <QStackedWidget>
#include <QWidget>

void TSWRoutingDlg::ShowGraph()
{
    resize(760, 430);
    PageControlMain->setCurrentWidget(TabSheetGraph);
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
    resize(760, 300);
    PageControlMain->setCurrentWidget(TabSheetTable);
    if (MainWindow())
        MainWindow()->ArrangeToolWindows();
    mainWindowState.ChartRedrawRequest = true;
    tablesView->UpdateSummaryTable();
    tablesView->UpdateLegTable();
    if (!isVisible())
        show();
    tablesView->MarkSelectedRow();
}
