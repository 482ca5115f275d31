// "Manual Update": the operator's manual updates of a chart database. The history side lists the updates
// of the chosen database by cell, with their information and standing against the cell as imported now;
// the pages add a new object (type, geometry by chart clicks, attributes), change the attributes or the
// geometry of the object chosen in the history or with the object inspector, delete, hide or show it.
// Rejecting an update is a service function. Docked over the bottom of the chart panel.
#pragma once

#include "platform/chartengine/IGeoDatabase.h"
#include "platform/chartengine/IManualUpdate.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class cHtmlParser;
struct IGeoDatabaseDictionary;

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TFormMU : public QWidget {
public:
    enum Page { kPageInitial, kPageAttributes, kPageMetrics, kPageAdd };

    explicit TFormMU(QWidget* parent = nullptr);
    ~TFormMU() override;

    void ShowPage(int page);
    int CurrentPage() const;
    // The history side is usable on the Initial page only; "Reject" in service mode only.
    void EnableHistoryPanel(bool enable);
    // Reads the chosen database's updates into the history tree.
    void ReloadHistory();

    // Chart clicks while the Metrics page is shown: the position goes to the chosen vertex (a new one after
    // the last when none is chosen). False when the page is not shown.
    bool MetricsTabActive() const;
    bool MetricsPointClick(const GeoPoint& at);

    bool ServiceMode = false;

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
    QLabel* LabelMUAddFind = nullptr;
    QLineEdit* EditMUAddFind = nullptr;
    QPushButton* BtnMUAddFind = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Work { None, Add, Attributes, Geometry };

    void BuildInitialPage(QWidget* page);
    void BuildAttributesPage(QWidget* page);
    void BuildMetricsPage(QWidget* page);
    void BuildAddPage(QWidget* page);
    void LoadCatalogue();
    void LoadObjectTypes();
    RefPtr<IGeoDatabaseDictionary> Dictionary() const;
    // The catalogue entry of a chart object; empty when its class may not be changed by a manual update.
    std::string EntryOf(IGeoObject* object) const;
    RefPtr<IGeoObject> EditableObject();
    void Place();
    void FillDatabases();
    RefPtr<IGeoDatabase> Database() const;
    RefPtr<IManualUpdate> Updates() const;
    RefPtr<IGeoObject> ChosenObject() const;
    void ShowChosenObject();

    void OnHistorySelect();
    void Highlight();
    void Reject();
    void AddNew();
    void ModifyAttributes();
    void ModifyMetrics();
    void DeleteSelected();
    void ShowHide();
    void OnObjectTypeSelect();
    void AddContinue();
    void FindObjectType();
    void OnAttributeClick();
    void CommitAttributeValue();
    void SaveAttributes();
    void SaveMetrics();
    void Cancel();
    void FillAttributeList();
    void SetAttributeCodes(const std::string& entry);
    void FillMetricsGrid();
    bool Record(std::int32_t operation, const GUID* object, const std::vector<GeoPoint>* geometry,
                bool withAttributes);
    void ShowMessage(const QString& text);

    std::unique_ptr<cHtmlParser> catalogue_;
    std::string objectTypeText_; // the entry of the new object's type
    Work work_ = Work::None;
    std::int32_t workClass_ = 0;
    std::int32_t geometryKind_ = 0; // kGeoMetricsNode, Line or Area
    GUID workObject_{};
    GUID workDataset_{};
    std::map<std::int32_t, Variant> attributes_;
    std::vector<std::int32_t> attributeCodes_;
    int attributeIndex_ = -1;
    std::vector<GeoPoint> vertices_;
    int selectedVertex_ = -1;
    GUID historyObject_{};
    GUID historyUpdate_{};
    bool historyObjectHidden_ = false;
};

extern TFormMU* FormMU;

// A chart click the main window has no other use for: a vertex of the manual update being edited.
bool ManualUpdateChartClick(const GeoPoint& at);
