// Entry of the routing window's graph and table pages: the page chosen, the window sized and placed,
// shown. The pages' content (graph, parameter list, summary and leg tables) is filled by their own code.
#include "routing/SWRoutingDlg.h"

#include "app/Form1.h"
#include "routing/SWRoutingManager.h"

#include <QStackedWidget>

void TSWRoutingDlg::ShowGraph()
{
    resize(760, 430);
    PageControlMain->setCurrentWidget(TabSheetGraph);
    if (Form1)
        Form1->ArrangeToolWindows();
    if (!isVisible())
        show();
}

void TSWRoutingDlg::ShowTables()
{
    resize(760, 300);
    PageControlMain->setCurrentWidget(TabSheetTable);
    if (Form1)
        Form1->ArrangeToolWindows();
    if (!isVisible())
        show();
}
