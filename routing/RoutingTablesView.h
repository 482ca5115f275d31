// The table page of the routing window: the summary of both routes' answers, the leg table of the active
// one with the values over the limits marked, the positions of both routes at a selected waypoint's time,
// the limit controls of both pages, and the tables saved as a semicolon-separated file.
#pragma once

#include <QObject>
#include <QString>

class QTableWidget;
class TSWRoutingDlg;
class RoutingGraphView;

class RoutingTablesView : public QObject {
public:
    RoutingTablesView(TSWRoutingDlg* dlg, RoutingGraphView* graph);

    void UpdateSummaryTable();
    void UpdateLegTable();
    // Both routes' markers at the time of the leg table's current row.
    void MarkSelectedRow();
    void LimitsClick(bool down);
    // A step of a wind (or wave) limit up-down of the table page or of the graph page's twin.
    void LimitStep(int position, bool fromGraph, bool wind);
    bool SaveTablesToCsv(const QString& fileName);
    void btnTabSaveClick();

private:
    bool TablePageShown() const;
    void ColourSummaryCells();
    TSWRoutingDlg* dlg_;
    RoutingGraphView* graph_;
};

// Mark kept in a cell of the routing tables (0 plain, 1 over a limit, 2 better value, 5 section).
int RoutingCellMark(const QTableWidget* grid, int row, int col);
