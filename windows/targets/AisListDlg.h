// The target list window: the AIS and radar-tracked targets shown on the chart with their distance, CPA
// distance and time to CPA, sorted by the column the operator picks.
#pragma once

#include "targets/TargetTable.h"

#include <QDateTime>
#include <QWidget>

#include <vector>

class QPushButton;
class QTableWidget;

// One listed target: a copy of its table record taken at the last refresh and the slot it came from.
struct ListedTarget {
    Arpa_typ record;
    int slot = -1;
};

// True when a goes before b in the list sorted by column 0 name, 1 distance, 2 CPA distance, 3 time to CPA.
bool CompareListedTargets(const ListedTarget& a, const ListedTarget& b, int column);
// The texts of the four columns of an entry.
QString ListedTargetCell(const ListedTarget& entry, int column);

class TAisListDlg : public QWidget {
public:
    explicit TAisListDlg(QWidget* owner = nullptr);
    ~TAisListDlg() override;

    QTableWidget* Grid = nullptr;
    QPushButton* btnSimTarget = nullptr;
    std::vector<ListedTarget> Entries;
    int SortColumn = 1;
    bool ListSorted = true;
    QDateTime ListTime;
    QDateTime TouchTime;

    void RebuildList();
    // The main window's 10-second refresh: in place while the operator works in a scrolled list.
    void UpdateList();
    void FillGrid();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GridMouseDown(int row, Qt::MouseButton button);
};

extern TAisListDlg* AisListDlg;
