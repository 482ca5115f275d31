// "Manual Update": the operator's manual updates of a chart database. The history side lists the updates
// of the chosen database by cell, with their information and standing against the cell as imported now;
// the pages add a new object (type, geometry by chart clicks, attributes), change the attributes or the
// geometry of the object chosen in the history or with the object inspector, delete, hide or show it.
// Rejecting an update is a service function. Docked over the bottom of the chart panel. The window owns the
// one ManualUpdateManager, which does the work its events ask for.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <QWidget>

#include <memory>
#include <vector>

class ManualUpdateManager;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;

class TFormMU : public QWidget {
public:
    enum Page {
        kPageInitial,
        kPageAttributes,
        kPageMetrics,
        kPageAdd,
        kPageFromMariner,
        kPageMultiAttribute
    };
    // Value editors of the Attributes page: text, list of values (changed on its own page), one value of a
    // list, number, date, date of a period (with "Ignore day" and "Ignore month").
    enum ValueEditor {
        kEditText = 0,
        kEditList = 1,
        kEditChoice = 2,
        kEditNumber = 3,
        kEditDate = 4,
        kEditPeriodDate = 5
    };

    explicit TFormMU(QWidget* parent = nullptr);
    ~TFormMU() override;

    void ShowPage(int page);
    int CurrentPage() const;
    // The history side is usable on the Initial page only; "Reject" in service mode only.
    void EnableHistoryPanel(bool enable);
    // Reads the chosen database's updates into the history tree.
    void ReloadHistory();
    void SetValueEditor(int mode);
    // The complex-object panel (the object and its parts) beside the attribute list, or the page's caption.
    void ShowComplexAttributes(bool show);
    // The vertices into the grid of the Metrics page.
    void SetMetrics(const std::vector<GeoPoint>& vertices);
    // The object inspector shows the objects at its pick again (after an update changed them).
    void RefreshInspector();

    // Chart clicks while the Metrics page is shown: the position goes to the chosen vertex (a new one after
    // the last when none is chosen). False when the page is not shown.
    bool MetricsTabActive() const;
    bool MetricsPointClick(const GeoPoint& at);

    // The caption naming the chosen object; the window's own caption (as translated) stays BaseCaption.
    void SetCaption(const QString& caption);

    bool ServiceMode = false;
    // Set while the value editor takes numbers.
    bool NumericValue = false;
    QString BaseCaption;
    // The geometry being edited: 0 point, 1 line, 2 area.
    std::vector<GeoPoint> Vertices;
    int SelectedVertex = -1;
    int GeometryKind = 0;

    QWidget* PanelMUHistory = nullptr;
    QComboBox* ComboMUDatabase = nullptr;
    QTreeWidget* TreeUpdateHistory = nullptr;
    QPushButton* BtnMUHighlight = nullptr;
    QPushButton* BtnMUReject = nullptr;
    QStackedWidget* PagesMURight = nullptr;
    // Initial
    QPushButton* BtnMUAddNew = nullptr;
    QPushButton* BtnMUAttributesEdit = nullptr;
    QPushButton* BtnMUMetricsEdit = nullptr;
    QPushButton* BtnMUDeleteObject = nullptr;
    QPushButton* BtnMUShowHideObject = nullptr;
    QPlainTextEdit* MemoMUHistory = nullptr;
    // Attributes
    QLabel* LblMUAttrCaption = nullptr;
    QPushButton* BtnMUAttrSave = nullptr;
    QPushButton* BtnMUAttrCancel = nullptr;
    QListWidget* ListMUAttributes = nullptr;
    QLabel* LabelMUAttrValues = nullptr;
    QLineEdit* EditMUAttrValue = nullptr;
    QPushButton* BtnMUAttrValueEdit = nullptr;
    QComboBox* ComboMUAttrValue = nullptr;
    QCheckBox* CheckMUAttrDateSet = nullptr; // the date's check box: no date when unchecked
    QDateEdit* DateMUAttrValue = nullptr;
    QCheckBox* CheckMUAttrDayWild = nullptr;
    QCheckBox* CheckMUAttrMonthWild = nullptr;
    QWidget* PanelMUAttributes = nullptr;
    QWidget* PanelMUAttrComplex = nullptr;
    QLabel* LblMUAttrComplexCaption = nullptr;
    QTreeWidget* TreeComplexAttributes = nullptr;
    QComboBox* ComboMUAttrComplex = nullptr;
    QPushButton* BtnMUAttrComplexAdd = nullptr;
    QPushButton* BtnMUAttrComplexDel = nullptr;
    // Metrics
    QLabel* LabelMUMetrics = nullptr;
    QPushButton* BtnMUMetricsSave = nullptr;
    QPushButton* BtnMUMetricsCancel = nullptr;
    QTableWidget* GridMUMetrics = nullptr;
    // Add
    QLabel* LabelMUAddCaption = nullptr;
    QRadioButton* RadioMUAddPoint = nullptr;
    QRadioButton* RadioMUAddLine = nullptr;
    QRadioButton* RadioMUAddArea = nullptr;
    QPushButton* BtnMUAddOk = nullptr;
    QPushButton* BtnMUAddCancel = nullptr;
    QTreeWidget* TreeObjectTypes = nullptr;
    QCheckBox* CheckMUAddFromNotice = nullptr;
    QLabel* LabelMUAddFind = nullptr;
    QLineEdit* EditMUAddFind = nullptr;
    QPushButton* BtnMUAddFind = nullptr;
    // FromMariner
    QLabel* LabelMUMarinerCaption = nullptr;
    QLabel* LabelMUMarinerDatabase = nullptr;
    QComboBox* ComboMUMarinerDatabase = nullptr;
    QLabel* LabelMUMarinerNotice = nullptr;
    QLineEdit* EditMUMarinerNotice = nullptr;
    QLabel* LabelMUMarinerAgency = nullptr;
    QComboBox* ComboMUMarinerAgency = nullptr;
    QLineEdit* EditMUMarinerAgency = nullptr;
    QLabel* LabelMUMarinerSource = nullptr;
    QComboBox* ComboMUMarinerSource = nullptr;
    QPushButton* BtnMUMarinerOk = nullptr;
    QPushButton* BtnMUMarinerCancel = nullptr;
    QPushButton* BtnMUMarinerShow = nullptr;
    // MultiAttribute
    QLabel* LblMultiAttrCaption = nullptr;
    QLabel* LabelMultiAttrAvailable = nullptr;
    QLabel* LabelMultiAttrSelected = nullptr;
    QListWidget* ListMultiAttrAvailable = nullptr;
    QListWidget* ListMultiAttrSelected = nullptr;
    QPushButton* BtnMultiAttrAdd = nullptr;
    QPushButton* BtnMultiAttrRemove = nullptr;
    QPushButton* BtnMultiAttrOk = nullptr;
    QPushButton* BtnMultiAttrCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildInitialPage(QWidget* page);
    void BuildAttributesPage(QWidget* page);
    void BuildMetricsPage(QWidget* page);
    void BuildAddPage(QWidget* page);
    void BuildFromMarinerPage(QWidget* page);
    void BuildMultiAttributePage(QWidget* page);
    void Place();
    void Guarded(void (ManualUpdateManager::*entry)());

    std::unique_ptr<ManualUpdateManager> manager_;
    bool settingCaption_ = false;
};

extern TFormMU* FormMU;

// A chart click the main window has no other use for: a vertex of the manual update being edited.
bool ManualUpdateChartClick(const GeoPoint& at);
