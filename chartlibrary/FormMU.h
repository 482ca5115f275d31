// "Manual Update": the operator's manual updates of a chart database. The history side lists the updates
// of the chosen database by cell, with their information and standing against the cell as imported now;
// the pages add a new object (type, geometry by chart clicks, attributes), change the attributes or the
// geometry of the object chosen in the history or with the object inspector, delete, hide or show it.
// Rejecting an update is a service function. Docked over the bottom of the chart panel. The window owns the
// one ManualUpdateManager, which does the work its events ask for.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <QWidget>

#include <memory>
#include <vector>

class ManualUpdateManager;
struct ShownCharts;
struct IGeoObject;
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
    // The vertices into the grid of the Metrics page; Save only with enough vertices for the geometry.
    void SetMetrics(const std::vector<GeoPoint>& vertices);
    // The Metrics page's save button: "Continue" while a new object is added (its attributes come next),
    // "Save" when an object's metrics are changed.
    void CaptionMetricsSave(bool adding);
    // The object inspector shows the objects at its pick again (after an update changed them).
    void RefreshInspector();
    // The object picked with the object inspector, for the manager to choose its database.
    void SelectInspectedObject(IGeoObject* object);

    // Chart clicks (button 0 left, 1 right) while the Metrics page is shown: place, pick, drop, insert on an
    // edge or remove a vertex. False when the form had no use for the click.
    bool MetricsTabActive() const;
    bool MetricsPointClick(int button, const GeoPoint& at);
    // The picked vertex follows the mouse until a left click drops it.
    bool VertexSelected() const;
    bool MoveSelectedVertex(const GeoPoint& at);

    // The vertex grid: row r shows vertex r - 1, the last row ("*") adds one; column 1 latitude, 2 longitude.
    void AppendVertex(const GeoPoint& p);
    void InsertVertex(int row, const GeoPoint& p);
    void DeleteVertex(int row);
    void EditMetricsCell(int row, int column, bool openEditor);
    void SelectMetricsRow(int row);
    bool IsMetricsRowComplete(int row) const;
    void LayoutMetricsGrid();
    void RemoveEmptyVertices();
    void MakeAreaClockwise();
    // The typed text of the edited cell, recorded as the operator types and applied when another cell is
    // fetched (row and column 0 force it).
    void GridMUMetricsSetEditText(int column, int row, const QString& text);
    void GridMUMetricsGetEditText(int column, int row);

    // Positions as the grid shows them (degrees, minutes, thousandths, hemisphere); parsing gives 0 for a
    // text without a value; the zero text is a typed 0 degrees 00.000 minutes.
    static QString LatitudeText(std::int32_t lat);
    static QString LongitudeText(std::int32_t lon);
    static std::int32_t ParseLatitudeText(const QString& text);
    static std::int32_t ParseLongitudeText(const QString& text);
    static bool IsZeroPositionText(const QString& text);

    // The caption naming the chosen object; the window's own caption (as translated) stays BaseCaption.
    void SetCaption(const QString& caption);

    bool ServiceMode = false;
    // What the main view shows, from the main window that made this window; nothing when null.
    const ShownCharts* shownCharts = nullptr;
    // Set while the value editor takes numbers.
    bool NumericValue = false;
    QString BaseCaption;
    // The geometry being edited: 0 point, 1 line, 2 area.
    // An entry with both coordinates 0 (or both 95, a typed zero) is empty; lines and areas end with one.
    std::vector<GeoPoint> Vertices{GeoPoint{}};
    int SelectedVertex = -1;
    int GeometryKind = 0;
    QString EditText;
    int EditRow = 0;
    int EditCol = 0;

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildInitialPage(QWidget* page);
    void BuildAttributesPage(QWidget* page);
    void BuildMetricsPage(QWidget* page);
    void BuildAddPage(QWidget* page);
    void BuildFromMarinerPage(QWidget* page);
    void BuildMultiAttributePage(QWidget* page);
    void Place();
    void Guarded(void (ManualUpdateManager::*entry)());
    void TabMUMetricsShow();
    void TabMUMetricsHide();
    void GridMUMetricsMouseDown(int row, int column);
    bool GridMUMetricsKeyDown(int key);
    void BtnMUMetricsSaveClick();
    void BtnMUMetricsCancelClick();
    void SetMetricsCell(int row, int column, const QString& text);
    QString MetricsCell(int row, int column) const;
    bool NearOnScreen(const GeoPoint& a, const TPoint& click) const;
    int MetricsSelectionRow(int* column) const;

    bool metricsPageShown_ = false;

    std::unique_ptr<ManualUpdateManager> manager_;
    bool rereadingHistory_ = false; // the history selection is being read again
    bool settingCaption_ = false;
};

extern TFormMU* FormMU;

// A chart click, offered first to the Metrics page of the manual update window.
bool ManualUpdateChartClick(int button, const GeoPoint& at);
