// Entry of the routing window's graph and table pages: the page chosen, the window sized and placed,
// shown, and the page's content refreshed from the active slot's answer.
#include "routing/SWRoutingDlg.h"

#include "app/Form1.h"
#include "app/MainWindowState.h"
#include "routing/RoutingGraphView.h"
#include "routing/RoutingTablesView.h"
#include "routing/SWRoutingManager.h"

#include <QStackedWidget>

void TSWRoutingDlg::ShowGraph()
{
    resize(760, 430);
    PageControlMain->setCurrentWidget(TabSheetGraph);
    if (Form1)
        Form1->ArrangeToolWindows();
    ChartRedrawRequest = true;
    if (!isVisible())
        show();
    graphView->Refresh();
}

void TSWRoutingDlg::ShowTables()
{
    if (!SWRoutingMgr || !SWRoutingMgr->HasRoute(0))
        return;
    resize(760, 300);
    PageControlMain->setCurrentWidget(TabSheetTable);
    if (Form1)
        Form1->ArrangeToolWindows();
    ChartRedrawRequest = true;
    tablesView->UpdateSummaryTable();
    tablesView->UpdateLegTable();
    if (!isVisible())
        show();
    tablesView->MarkSelectedRow();
}
