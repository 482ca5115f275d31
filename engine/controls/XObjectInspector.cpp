// The object inspector control.
#include "engine/controls/XObjectInspector.h"

#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabase.h"
#include "engine/controls/AttributeTexts.h"
#include "engine/store/CellFiles.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/com/SafeArray.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>

#include <cstring>

namespace {

// Holds the object id on the object's row and on its attribute rows alike, so that choosing an
// attribute selects its object.
constexpr int kIdRole = Qt::UserRole;

// Null when any link from object to dataset to database is missing; AddObject then passes a null
// dictionary on to the text functions.
RefPtr<IGeoDatabaseDictionary> DictionaryOf(IGeoObject* object)
{
    RefPtr<IGeoDataSet> dataset;
    RefPtr<IGeoDatabase> database;
    if (!object || FAILED(object->GetDataSet(dataset.Put())) || !dataset ||
        FAILED(dataset->GetDatabase(database.Put())) || !database)
        return {};
    return database.As<IGeoDatabaseDictionary>();
}

// An empty id marks an object that cannot be selected: CurrentChanged ignores rows carrying one.
std::string IdText(IGeoObject* object)
{
    GUID id{};
    return object && SUCCEEDED(object->GetGuid(&id)) ? id.ToString() : std::string();
}

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The folder where the object's database keeps the files of its cell; empty when unknown.
QString CellFolderOf(IGeoObject* object)
{
    RefPtr<IGeoDataSet> dataset;
    RefPtr<IGeoDatabase> database;
    std::u16string name;
    Variant header;
    // The tests run from left to right and each relies on the ones before it; the size check comes
    // last and guards the index into the header below.
    if (!object || FAILED(object->GetDataSet(dataset.Put())) || !dataset ||
        FAILED(dataset->GetDatabase(database.Put())) || !database || FAILED(database->GetName(&name)) ||
        FAILED(dataset->GetHeader(&header)) || header.vt != (VT_ARRAY | VT_VARIANT) || !header.parray ||
        header.parray->variants.size() <= static_cast<std::size_t>(kDataSetHeaderName))
        return {};
    const std::optional<ce::InstalledDatabase> installed =
        ce::DatabaseRegistry::Find(QString::fromStdU16String(name).toStdString());
    const QString cellFile = QString::fromStdU16String(header.parray->variants[kDataSetHeaderName].bstrVal);
    // Drops just the last suffix, so a cell file named X1.000 gives X1.
    const QString cell = QFileInfo(cellFile).completeBaseName();
    if (!installed || cell.isEmpty())
        return {};
    return ce::StoredCellFolder(installed->folder, cell.toStdString());
}

// The first file the attribute value names that the database keeps in `folder`; empty when none.
QString KeptFile(const QString& folder, const Variant& value, QString* name)
{
    // An empty path makes QDir mean the working directory, where a file of the same name could be
    // picked up by mistake.
    if (folder.isEmpty())
        return {};
    for (const QString& named : ce::NamedFiles(value)) {
        const QString path = QDir(folder).filePath(named);
        // name is set only together with a returned path. Folders do not count, so an empty name,
        // which resolves to the folder itself, is not taken.
        if (QFileInfo(path).isFile()) {
            *name = named;
            return path;
        }
    }
    return {};
}

} // namespace

TXObjectInspector::TXObjectInspector(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    header()->hide();
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Serves changes made by keyboard; presses of the mouse are reported by mousePressEvent
    // instead.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { CurrentChanged(current); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // The path is set only on picture rows whose file was found, so a double click elsewhere
        // does nothing.
        const QString path = item ? item->data(0, kFilePathRole).toString() : QString();
        if (!path.isEmpty() && OnOpenPicture)
            OnOpenPicture(path, item->data(0, kFileNameRole).toString());
    });
}

bool TXObjectInspector::SetFonts(const QFont& heading, const QFont& caption, const QFont& text)
{
    header()->setFont(heading);
    setFont(text);
    // Kept for the object rows that later rebuilds create; the loop below changes those already
    // there.
    objectFont_ = caption;
    objectFontSet_ = true;
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setFont(0, caption);
    return true;
}

// The type is checked before anything is stored, so a refused value leaves the old property and
// the tree as they were.
HRESULT TXObjectInspector::PutProperty(std::int32_t n, const Variant& value)
{
    switch (n) {
    case kInspectorSingleObject:
    case kInspectorReset:
        if (value.vt != VT_I4 && value.vt != VT_I2 && value.vt != VT_INT)
            return E_INVALIDARG;
        properties_[n] = value;
        if (n == kInspectorSingleObject) {
            single_ = value.ToInt64() != 0;
            Rebuild();
        }
        return S_OK;
    case kInspectorObject:
        if (value.vt != VT_UNKNOWN && value.vt != VT_DISPATCH && value.vt != VT_EMPTY)
            return E_INVALIDARG;
        properties_[n] = value;
        // In list mode the object is only remembered. It appears once kInspectorSingleObject is
        // switched on, since Rebuild reads it from properties_.
        if (single_)
            Rebuild();
        return S_OK;
    case kInspectorValueFormat:
        if (value.vt != VT_BSTR && value.vt != VT_EMPTY)
            return E_INVALIDARG;
        properties_[n] = value;
        format_ = QString::fromStdU16String(value.bstrVal).toStdString();
        Rebuild();
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT TXObjectInspector::GetProperty(std::int32_t n, Variant* value) const
{
    if (!value)
        return E_POINTER;
    // Cleared before the range check, so a refused number also leaves the caller with an empty
    // value. A property without a value answers S_FALSE.
    value->Clear();
    if (n < 0 || n > kInspectorValueFormat)
        return E_INVALIDARG;
    *value = properties_[n];
    return value->IsEmpty() ? S_FALSE : S_OK;
}

// Replaces the list with packed records of a database pointer and an object GUID. The pointers are
// used directly, so the databases must be alive in this process during the call. An empty value
// just clears the list; any other type clears it too and returns E_INVALIDARG.
HRESULT TXObjectInspector::SetInfo(const Variant& objects)
{
    list_.clear();
    if (objects.vt == (VT_ARRAY | VT_UI1) && objects.parray) {
        constexpr std::size_t kRecord = sizeof(IGeoDatabase*) + sizeof(GUID);
        const std::vector<std::uint8_t>& bytes = objects.parray->data;
        // A record is 24 bytes with 64-bit pointers, so 60 bytes give two records and the last 12
        // are ignored. The fields are copied out because the bytes need not be aligned.
        for (std::size_t offset = 0; offset + kRecord <= bytes.size(); offset += kRecord) {
            IGeoDatabase* database = nullptr;
            GUID id{};
            std::memcpy(&database, bytes.data() + offset, sizeof database);
            std::memcpy(&id, bytes.data() + offset + sizeof database, sizeof id);
            Shown s;
            // An object the database no longer finds is left out and the rest of the list goes on.
            if (!database || FAILED(database->GetObject(id, s.object.Put())) || !s.object)
                continue;
            s.dictionary = RefPtr<IGeoDatabase>(database).As<IGeoDatabaseDictionary>();
            s.id = id.ToString();
            list_.push_back(std::move(s));
        }
    } else if (!objects.IsEmpty()) {
        Rebuild();
        return E_INVALIDARG;
    }
    Rebuild();
    return S_OK;
}

// Fills the tree anew from the single object or from list_, which is kept while single mode hides
// it.
void TXObjectInspector::Rebuild()
{
    shown_.clear();
    if (single_) {
        RefPtr<IGeoObject> object;
        if (properties_[kInspectorObject].punkVal)
            object = properties_[kInspectorObject].punkVal.As<IGeoObject>();
        if (object)
            shown_.push_back({object, DictionaryOf(object.Get()), IdText(object.Get())});
    } else {
        shown_ = list_;
    }
    // clear and setCurrentItem emit currentItemChanged. The flag makes CurrentChanged ignore
    // these, otherwise selectedId_ would be overwritten before it is looked up below and the owner
    // would be told of selections nobody made.
    rebuilding_ = true;
    clear();
    setCurrentItem(nullptr);
    for (const Shown& s : shown_)
        AddObject(s);
    // The operator's object stays selected while it is listed.
    int current = -1;
    // AddObject makes one top row for each entry in order, so the index here is also the row. Of
    // equal ids the last one is taken.
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i].id == selectedId_)
            current = static_cast<int>(i);
    if (current >= 0)
        setCurrentItem(topLevelItem(current));
    else
        selectedId_.clear();
    rebuilding_ = false;
}

void TXObjectInspector::AddObject(const Shown& s)
{
    IGeoDatabaseDictionary* d = s.dictionary.Get();
    std::int32_t classCode = 0;
    s.object->GetClassCode(&classCode);
    auto* top = new QTreeWidgetItem(this);
    if (objectFontSet_)
        top->setFont(0, objectFont_);
    const std::string name = ClassName(d, classCode);
    // Without a name in the dictionary the bare code is shown, as for attributes below.
    top->setText(0, Text(name.empty() ? std::to_string(classCode) : name));
    top->setText(1, Text(ClassAcronym(d, classCode)));
    top->setData(0, kIdRole, Text(s.id));
    RefPtr<IEnumGeoAttributes> attributes;
    QString folder;
    // Remembers that the folder was looked up, even when none was found, so several picture
    // attributes cost one lookup for the object.
    bool folderKnown = false;
    if (SUCCEEDED(s.object->EnumAttributes(attributes.Put())) && attributes) {
        IGeoAttribute* attribute = nullptr;
        while (attributes->Next(1, &attribute, nullptr) == S_OK && attribute) {
            RefPtr<IGeoAttribute> held = RefPtr<IGeoAttribute>::Attach(attribute);
            // Reset so that the loop condition cannot see the previous pointer, whose reference
            // held now has.
            attribute = nullptr;
            std::int32_t code = 0;
            Variant value;
            // Tested before the row is made, so an unreadable attribute leaves no blank line.
            if (FAILED(held->GetCode(&code)) || FAILED(held->GetValue(&value)))
                continue;
            auto* row = new QTreeWidgetItem(top);
            const std::string attributeName = AttributeName(d, code);
            row->setText(0, Text(attributeName.empty() ? std::to_string(code) : attributeName));
            row->setText(1, Text(AttributeAcronym(d, code)));
            row->setText(2, Text(AttributeValueText(value) +
                                 FormatMeaning(format_, AttributeValueMeaning(d, code, value))));
            row->setData(0, kIdRole, Text(s.id));
            if (code == ce::kPicrepAttribute) {
                if (!folderKnown) {
                    folder = CellFolderOf(s.object.Get());
                    folderKnown = true;
                }
                QString name;
                const QString path = KeptFile(folder, value, &name);
                if (!path.isEmpty()) {
                    row->setData(0, kFilePathRole, path);
                    row->setData(0, kFileNameRole, name);
                    row->setToolTip(2, path);
                }
            }
        }
    }
    top->setExpanded(true);
}

void TXObjectInspector::mousePressEvent(QMouseEvent* event)
{
    // A press selects the object under it, even the one selected already.
    pressing_ = true;
    QTreeWidget::mousePressEvent(event);
    pressing_ = false;
    // Only the left button reports. Beside the rows itemAt gives null, which CurrentChanged
    // ignores.
    if (event->button() == Qt::LeftButton)
        CurrentChanged(itemAt(event->position().toPoint()));
}

void TXObjectInspector::CurrentChanged(QTreeWidgetItem* item)
{
    if (rebuilding_ || pressing_ || !item)
        return;
    const std::string id = item->data(0, kIdRole).toString().toStdString();
    if (id.empty())
        return;
    // Stored before the callback, so a rebuild started from inside it already finds the new
    // selection. The id is a copy and outlives the row.
    selectedId_ = id;
    if (OnSelectObject)
        OnSelectObject(id);
}
