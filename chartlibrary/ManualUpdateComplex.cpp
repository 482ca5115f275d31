// Complex objects in manual updates: an object whose catalogue entry has parts (a buoy with its light and
// topmark) is edited as a small tree of the object and its parts, each with its own attributes. Saving
// writes the object, then each part with the same operation (a part added while editing is added), and
// relates each part's update to the object's; a part taken off an object in the chart is deleted. Taking
// back the object's update takes back its parts' updates.
#include "chartlibrary/FormMU.h"
#include "chartlibrary/HtmlParser.h"
#include "chartlibrary/ManualUpdateHelpers.h"
#include "chartlibrary/ManualUpdateManager.h"
#include "common/IntGeoObject.h"
#include "engine/IEnumGeoObjectRelations.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/IGeoObject.h"
#include "engine/import/S57Dictionary.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

constexpr int kFeatureRole = Qt::UserRole;     // index of the node's object among the edited ones
constexpr int kPictureRole = Qt::UserRole + 1; // 2 the object itself, 3 a part
constexpr int kObjectPicture = 2;
constexpr int kPartPicture = 3;

QString ClassNameOf(std::int32_t objl)
{
    const ce::S57ClassInfo* c = ce::S57Dictionary::Instance().ClassByCode(objl);
    return c ? QString::fromStdString(c->name) : QString::number(objl);
}

// The catalogue row of an entry, or null.
const CatalogueRow* EntryRow(const cHtmlParser& catalogue, const std::string& entry)
{
    int row = -1;
    const CatalogueTable* list = entry.empty() ? nullptr : catalogue.FindByName(entry, &row);
    return list ? &list->rows[static_cast<std::size_t>(row)] : nullptr;
}

} // namespace

void ManualUpdateManager::ResetEdit()
{
    features_.assign(1, EditedFeature{});
    listed_ = 0;
    ComplexEntryName.clear();
    if (form_) {
        QSignalBlocker block(form_->TreeComplexAttributes);
        form_->TreeComplexAttributes->clear();
    }
}

bool ManualUpdateManager::IsComplexEntry(const std::string& entry) const
{
    const CatalogueRow* row = EntryRow(*catalogue_, entry);
    return row && row->table && row->child && !row->child->rows.empty();
}

void ManualUpdateManager::LoadParts(IGeoObject* object, const std::string& entry)
{
    RefPtr<IEnumGeoObjectRelations> related;
    if (!object || object->EnumRelations(related.Put()) != S_OK || !related)
        return;
    RefPtr<IGeoObject> part;
    while (related->Next(1, part.Put(), nullptr) == S_OK) {
        IntGeoObject::CGeoFeature loaded;
        if (FAILED(loaded.LoadFromObject(part.Get())))
            continue;
        EditedFeature f;
        CatalogueFeature described;
        f.id = loaded.id;
        f.classCode = loaded.classCode;
        described.classCode = f.classCode;
        for (const IntGeoObject::CAttributeEntry* a = loaded.attributes.First(); a; a = a->link.next)
            if (a->value.vt != VT_EMPTY) {
                f.attributes[a->code] = a->value;
                described.attributes.push_back({a->code, a->value});
            }
        if (!entry.empty() && catalogue_->FindBestEntryUnder(&f.part, entry, described, Dictionary().Get()))
            f.codes = CodesOf(entry, f.part);
        else
            f.part.clear();
        features_.push_back(std::move(f));
    }
}

// The attribute list of the object, beside the tree of its parts when it has or may have any.
void ManualUpdateManager::ShowAttributes(const std::string& entry)
{
    const bool complex = IsComplexEntry(entry);
    form_->ShowComplexAttributes(complex);
    if (complex) {
        if (!BeginComplexObject(entry))
            form_->ShowComplexAttributes(false);
        return;
    }
    ComplexEntryName.clear();
    listed_ = 0;
    SetAttributeCodes(entry);
    FillAttributeList();
}

bool ManualUpdateManager::BeginComplexObject(const std::string& entry)
{
    QTreeWidget* tree = form_->TreeComplexAttributes;
    const CatalogueRow* entryRow = EntryRow(*catalogue_, entry);
    if (!entryRow) {
        ShowMessage(ManualUpdateText(83, "Couldn't find object"));
        return false;
    }
    ComplexEntryName = entry;
    features_[0].codes = CodesOf(entry, {});
    QTreeWidgetItem* root = nullptr;
    {
        QSignalBlocker block(tree);
        tree->clear();
        root = new QTreeWidgetItem(tree, {QString::fromStdString(entry)});
        root->setData(0, kFeatureRole, 0);
        root->setData(0, kPictureRole, kObjectPicture);
        // Parts of the chart the catalogue knows under the entry; others go with the object unseen.
        for (std::size_t i = 1; i < features_.size(); ++i) {
            if (features_[i].part.empty() || features_[i].removed)
                continue;
            auto* node = new QTreeWidgetItem(root, {ClassNameOf(features_[i].classCode)});
            node->setData(0, kFeatureRole, static_cast<int>(i));
            node->setData(0, kPictureRole, kPartPicture);
        }
        QComboBox* parts = form_->ComboMUAttrComplex;
        parts->clear();
        if (entryRow->child)
            for (const CatalogueRow& part : entryRow->child->rows)
                parts->addItem(QString::fromStdString(part.name).trimmed());
        if (parts->count() > 0)
            parts->setCurrentIndex(0);
        tree->setCurrentItem(root);
        root->setExpanded(true);
    }
    AttributeIndex = -1;
    ShowComplexPart();
    return true;
}

void ManualUpdateManager::ShowComplexPart()
{
    const QTreeWidgetItem* node = form_->TreeComplexAttributes->currentItem();
    if (!node)
        return;
    form_->BtnMUAttrComplexDel->setEnabled(node->data(0, kPictureRole).toInt() == kPartPicture);
    CommitAttributeValue();
    const auto index = static_cast<std::size_t>(node->data(0, kFeatureRole).toInt());
    if (index >= features_.size())
        return;
    listed_ = index;
    SetAttributeCodes(ComplexEntryName, features_[index].part);
    FillAttributeList();
}

// A part of the kind chosen in the combo, with its defaults; each kind once, but lights as often as wanted.
void ManualUpdateManager::AddComplexPart()
{
    QTreeWidget* tree = form_->TreeComplexAttributes;
    QTreeWidgetItem* root = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
    const QString name = form_->ComboMUAttrComplex->currentText().trimmed();
    if (!root || name.isEmpty())
        return;
    if (name.compare(QStringLiteral("light"), Qt::CaseInsensitive) != 0)
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return;
    EditedFeature part;
    part.part = name.toStdString();
    CatalogueFeature described;
    if (!catalogue_->LoadClassAttributes(ComplexEntryName, part.part, &described, Dictionary().Get()) ||
        described.classCode <= 0)
        return;
    part.classCode = described.classCode;
    part.codes = CodesOf(ComplexEntryName, part.part);
    ApplyDefaults(ComplexEntryName, part.part, &part.attributes);
    CommitAttributeValue();
    features_.push_back(std::move(part));
    auto* node = new QTreeWidgetItem(root, {name});
    node->setData(0, kFeatureRole, static_cast<int>(features_.size() - 1));
    node->setData(0, kPictureRole, kPartPicture);
    root->setExpanded(true);
    QSignalBlocker block(tree);
    tree->setCurrentItem(node);
    ShowComplexPart();
}

void ManualUpdateManager::DeleteComplexPart()
{
    QTreeWidget* tree = form_->TreeComplexAttributes;
    QTreeWidgetItem* node = tree->currentItem();
    if (!node || node->data(0, kPictureRole).toInt() != kPartPicture)
        return;
    if (!AskYesNo(ManualUpdateText(14, "Do you really want to delete the %1 ?").arg(node->text(0))))
        return;
    const auto index = static_cast<std::size_t>(node->data(0, kFeatureRole).toInt());
    if (index < features_.size())
        features_[index].removed = true;
    // Nothing typed goes into the part any more.
    AttributeIndex = -1;
    listed_ = 0;
    QSignalBlocker block(tree);
    delete node;
    tree->setCurrentItem(tree->topLevelItem(0));
    ShowComplexPart();
}

void ManualUpdateManager::OnComplexSelect()
{
    if (form_)
        ShowComplexPart();
}

void ManualUpdateManager::OnComplexAdd()
{
    if (form_)
        AddComplexPart();
}

void ManualUpdateManager::OnComplexDelete()
{
    if (form_)
        DeleteComplexPart();
}

// Each part after its object, related to the object's update `parent`; false (said) when one is refused.
// `updates` is the object the object itself was written to: its parts are committed with it.
bool ManualUpdateManager::RecordParts(IManualUpdate* updates, std::int32_t operation, const GUID& key,
                                      const GUID& parent, std::int32_t type, SAFEARRAY* metrics)
{
    const bool showing = operation == kUpdateHide || operation == kUpdateShow;
    for (std::size_t i = 1; i < features_.size(); ++i) {
        const EditedFeature& f = features_[i];
        const bool isNew = f.id == GUID{};
        std::int32_t op = operation == kUpdateAdd || isNew ? kUpdateAdd : operation;
        if (f.removed) {
            // Taken off an object of the chart: the part goes.
            if (isNew || operation != kUpdateAttributes)
                continue;
            op = kUpdateDelete;
        } else if (isNew && (showing || operation == kUpdateDelete)) {
            continue;
        } else if (op == kUpdateAttributes && f.part.empty()) {
            // Related objects the catalogue has no part for are not shown, so not changed.
            continue;
        }
        std::vector<std::int32_t> codes;
        std::vector<Variant> values;
        if (op == kUpdateAdd || op == kUpdateAttributes)
            for (std::int32_t code : f.codes) {
                const auto it = f.attributes.find(code);
                codes.push_back(code);
                values.push_back(it == f.attributes.end() ? Variant() : it->second);
            }
        const GeoAttributeArrays attributes{values.data(), codes.data(),
                                            static_cast<std::uint32_t>(codes.size()), 0};
        SAFEARRAY* geometry = op == kUpdateAdd || op == kUpdateGeometry ? metrics : nullptr;
        GUID child{};
        if (FAILED(updates->UpdateObject(&key, isNew ? nullptr : &f.id, op, f.classCode,
                                         codes.empty() ? nullptr : &attributes, geometry ? type : 0, geometry,
                                         &child))) {
            ShowMessage(ManualUpdateText(32, "Couldn't update the object"));
            return false;
        }
        // Related whatever was done, so that taking back the object's update takes back the parts' too.
        if (FAILED(updates->AddRelation(&key, &parent, &child, 0, 0))) {
            ShowMessage(ManualUpdateText(33, "Couldn't add relation to the updated object"));
            return false;
        }
    }
    return true;
}
