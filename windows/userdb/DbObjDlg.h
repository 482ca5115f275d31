// "Select by name/id": the stored routes, tracks or lines in a list, sorted or searched, chosen into the
// route slot, the track selection or the important line; routes are imported and exported from here.
#pragma once

#include "common/ShowHideSteps.h"
#include "userdb/RouteSelectRows.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TDbObjDlg : public ShowHideSteps<QDialog> {
public:
    explicit TDbObjDlg(QWidget* owner = nullptr);
    ~TDbObjDlg() override;

    QLabel* txTxt;
    QComboBox* cmbSort;
    QComboBox* cmbSearch;
    QLineEdit* edTxt;
    QComboBox* lbListObj;
    QPushButton* btnSelect;
    QPushButton* btnRetour;
    QPushButton* btnImport;
    QPushButton* btnExport;
    QPushButton* btnOK;
    QRadioButton* rbSort;
    QRadioButton* rbSearch;

    void FormShow() override;
    void FormHide() override;
    void FillObjectList();
    void UpdateFilterControls();
    void rbSortClick();
    void rbSearchClick();
    void cmbSortSelect(int index);
    void cmbSearchSelect(int index);
    void edTxtChange();
    // The list opened: with routes listed, a route in the slot is given up for a new choice.
    void lbListObjDropDown();
    void lbListObjSelect(int index);
    // Select (forward) and Retour (reversed).
    void btnSelectClick(bool reversed);
    void btnOKClick();
    void btnImportClick();
    void btnExportClick();

    const std::vector<RouteSelectRow>& Rows() const { return rows_; }
    // A line chosen in the list and not yet taken with Select or Retour.
    bool HasChosenLine() const;
    // Sorted (rbSort) and listing something: the list follows the chart centre.
    bool FollowsChartCentre() const;
    // A route list's rows measured again from the chart centre, and the list refilled in their order.
    void FollowChartCentre();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillObjectLines();
    void RouteRepaired(const UserObjectRecord& route);
    void PointerOverList() const;
    void HighlightRoute(std::int32_t id);
    QWidget* lbListPopup_ = nullptr; // the list's drop-down
    std::vector<RouteSelectRow> rows_;
    bool listDirty_ = false;
    int sortMode_ = kSortName;
};

// Whether the user-object list window is shown and follows the chart centre.
bool UserObjectListFollowsCentre();
// After a finished drawing: the list asked to follow the chart centre (the list-refresh flag) does so.
void TakeUserObjectListRefresh();
