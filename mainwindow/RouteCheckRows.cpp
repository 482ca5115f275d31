#include "mainwindow/RouteCheckRows.h"

#include "safety/AlarmDlg.h"

int RouteCheckRowCount(int route)
{
    return AlarmDlg ? AlarmDlg->RouteResultCount(route) : 0;
}

void ClearRouteCheckRows(int route)
{
    if (AlarmDlg)
        AlarmDlg->ClearRouteResultCount(route);
}
