// The work behind the "Manual Update" window: the window forwards its buttons, lists and trees to the
// entries here, and the manager reads the object catalogue, builds the update history, prepares and saves
// the updates and drives the window's pages. One per process, made and deleted with the window.
#pragma once

#include "engine/IGeoDatabase.h"
#include "engine/IManualUpdate.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cHtmlParser;
class cTable;
class TFormMU;
struct IGeoDatabaseDictionary;

class ManualUpdateManager {
public:
    // What a manual update may do with an object.
    enum EditState : int { kForbidden = 0, kEditable = 1, kHidden = 2, kDeleted = 3 };
    EditState GetEditState(IGeoObject* object) const;

    // Operations of a pending edit.
    enum Pending : std::int32_t { kNone = 0, kAdd = 1, kModifyAttributes = 3, kModifyMetrics = 4 };

    ManualUpdateManager();
    ~ManualUpdateManager();
    ManualUpdateManager(const ManualUpdateManager&) = delete;
    ManualUpdateManager& operator=(const ManualUpdateManager&) = delete;

    // Takes the window's controls and reads the object catalogue again.
    void AttachControls(TFormMU* form);
    // Buttons reset, the database list and the history rebuilt.
    void Start();
    void ReloadHistory();
    // Messages and questions over the window's pages (the message form), else as message boxes.
    void ShowMessage(const QString& text);
    bool AskYesNo(const QString& text);
    // Whether Reject may take back what is chosen in the history: an update, or a dataset's updates.
    bool CanReject() const;
    // Whether Highlight has an object to show: one chosen in the history.
    bool CanHighlight() const;
    // An object picked with the object inspector is what the window works on.
    bool HasInspectedObject() const;

    // The object inspector picked an object (the window's caption names it).
    void SelectInspectedObject(IGeoObject* object);

    // Entries of the window's events.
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
    void AddCancel();
    void FindObjectTypeText();
    void OnAttributeClick();
    void SaveAttributes();
    void CancelAttributes();
    void SaveMetrics();
    void CancelMetrics();
    void EditMultiValue();
    void MultiValueOk();
    void MultiValueCancel();
    void OnAvailableValueClick(bool doubleClick);
    void OnSelectedValueClick(bool doubleClick);
    void AddSelectedValue();
    void RemoveSelectedValue();
    void MarinerContinue();
    void MarinerCancel();
    void OnMarinerDatabaseSelect();
    void OnMarinerAgencySelect();
    void MarinerShow();
    void OnComplexSelect();
    void OnComplexAdd();
    void OnComplexDelete();

    // The text of a list-valued attribute: each value's meaning, joined with ", ".
    static QString MultiValueText(std::int32_t code, const Variant& value);

private:
    // One object of the edit: the object itself first, then its parts (a buoy's light and topmark).
    struct EditedFeature {
        GUID id{}; // zero for an object or part not in the chart yet
        std::int32_t classCode = 0;
        std::string part;                // the part's entry under the complex entry; empty for the object
        std::vector<std::int32_t> codes; // the attributes its catalogue entry lists, in order
        std::map<std::int32_t, Variant> attributes;
        bool removed = false; // a part taken off the object in the panel
    };

    RefPtr<IGeoDatabase> Database() const;
    RefPtr<IManualUpdate> Updates() const;
    RefPtr<IGeoDatabaseDictionary> Dictionary() const;
    RefPtr<IGeoObject> ChosenObject() const;
    RefPtr<IGeoObject> ChosenOrTold();
    bool MayChange(IGeoObject* object, const QString& forbidden);
    RefPtr<IGeoObject> EditableObject();
    bool HasCatalogueClass(IGeoObject* object) const;
    std::string EntryOf(IGeoObject* object) const;
    void LoadCatalogue();
    void FillDatabaseList();
    void LoadObjectTypes();
    void ShowChosenObject();
    void SetAttributeCodes(const std::string& entry, const std::string& part = std::string());
    std::vector<std::int32_t> CodesOf(const std::string& entry, const std::string& part) const;
    void ApplyDefaults(const std::string& entry, const std::string& part,
                       std::map<std::int32_t, Variant>* attributes) const;
    EditedFeature& Listed();
    void ResetEdit();
    // The object's parts as the chart relates them (they are saved, moved, deleted, hidden with it).
    void LoadParts(IGeoObject* object, const std::string& entry);
    bool IsComplexEntry(const std::string& entry) const;
    void ShowAttributes(const std::string& entry);
    bool BeginComplexObject(const std::string& entry);
    void ShowComplexPart();
    void AddComplexPart();
    void DeleteComplexPart();
    bool RecordParts(IManualUpdate* updates, std::int32_t operation, const GUID& key, const GUID& parent,
                     std::int32_t type, SAFEARRAY* metrics);
    void SetCaption(const QString& kind, const QString& name);
    void FillAttributeList();
    QString AttributeLine(std::int32_t code) const;
    void ShowAttributeValue();
    void CommitAttributeValue();
    void CancelEdit();
    bool BeginNewObject();
    bool SaveUpdate(std::int32_t operation, const GUID* object, const std::vector<GeoPoint>* geometry,
                    bool withAttributes);
    bool FillMultiValueLists();
    void MoveValueToSelected(int line);
    void StoreMultiValue();
    // Notices to mariners.
    bool PrepareNoticeObject();
    void AddNoticeObject();
    bool LoadAgencyCharts();
    void FillNoticeDatabaseList();
    void FillAgencyList();
    bool FillChartList(std::int32_t code);
    void ShowAgencyCharts();
    void SelectAgency(const QString* abbreviation);
    bool FindChartGuid(std::int32_t code, const QString& chart, GUID* out) const;
    bool ShowChart(const GUID& chart);

    TFormMU* form_ = nullptr;
    std::unique_ptr<cHtmlParser> catalogue_;
    std::int32_t PendingOperation = kNone;
    std::string ObjectTypeText; // the entry of the new object's type
    std::int32_t ObjectClassCode = 0;
    GUID workObject_{};
    std::vector<EditedFeature> features_{1};
    std::size_t listed_ = 0;
    std::string ComplexEntryName;          // the entry of a complex object being edited; empty otherwise
    std::string EntryName, EntryChildName; // the entry of the listed feature
    std::vector<std::int32_t> AttributeCodes;
    int AttributeIndex = -1;
    QString shownText_;                   // the value text as shown, to tell an edit from none
    std::int32_t MultiValueAttribute = 0; // the code of the list-valued attribute on the MultiAttribute page
    GUID historyObject_{};
    GUID historyUpdate_{};
    GUID historyDataset_{};
    bool historyObjectHidden_ = false;
    bool historyOnChange_ = false; // an update of an object is chosen, not the object
    // A new object from a notice to mariners: the notice, its agency and chart, the chart's dataset.
    bool FromNotice = false;
    QString NoticeText, AgencyText, ChartText;
    GUID ChartGuid{};
    GUID TargetDataset{};
    // The notice page's agencies ("U,Agency;T,Abbr;T,Name;Tb,ds") with their charts ("G,guids;T,name").
    std::unique_ptr<cTable> agencies_;
};
