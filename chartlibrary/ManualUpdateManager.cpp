// The manual update manager: catalogue, history, edits and their saving, the MultiAttribute and notice pages.
#include "chartlibrary/ManualUpdateManager.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartlibrary/ChartCatalog.h"
#include "chartlibrary/ChartDataState.h"
#include "chartlibrary/FormMU.h"
#include "chartlibrary/FormMUMessage.h"
#include "chartlibrary/FormMUModifiedBy.h"
#include "chartlibrary/HtmlParser.h"
#include "chartlibrary/ManualUpdateHelpers.h"
#include "chartlibrary/ManualUpdateHistory.h"
#include "chartlibrary/ManualUpdateValues.h"
#include "common/GeoTexts.h"
#include "common/IntGeoObject.h"
#include "common/SystemUtils.h"
#include "common/cRegistry.h"
#include "common/cRow.h"
#include "common/cTable.h"
#include "common/cText.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/core/ManualUpdate.h"
#include "engine/core/ManualUpdateOverlay.h"
#include "engine/import/S57Dictionary.h"
#include "engine/store/DatasetRecord.h"
#include "engine/store/ObjectId.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartInspectorLink.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimeZone>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Role numbers need to differ just within one widget: kUpdateRole belongs to the history tree,
// kKindRole to the object type tree and kValueRole to the MultiAttribute lists, so the three can
// share Qt::UserRole. A new role for history items must keep clear of offsets 0 to 4, which the
// roles here and kNodeKindRole and kStatusRole take.
constexpr int kUpdateRole = Qt::UserRole;      // update identifier bytes of a history line
constexpr int kObjectRole = Qt::UserRole + 1;  // identifier of the object it updated
constexpr int kDatasetRole = Qt::UserRole + 2; // dataset key of a dataset line
constexpr int kKindRole = Qt::UserRole;        // 2 for an object type line, 0 for a group
// These four codes describe the update itself, not the charted object. SaveUpdate writes the
// respondent and the information, BeginNewObject writes the source for an object from a notice,
// and CanReject and ReloadHistory read the date, which counts there just when it is a VT_DATE.
constexpr std::int32_t kUpdateInformation = 45002;
constexpr std::int32_t kUpdateSource = 45003;
constexpr std::int32_t kUpdateRespondent = 45004;
constexpr std::int32_t kUpdateDate = 45001;
// Columns of the agency/chart table and of each agency's chart table.
constexpr int kAgencyColumn = 0, kAbbrColumn = 1, kNameColumn = 2, kChartsColumn = 3;
// The column numbers follow the order of the schema strings in LoadAgencyCharts:
// "U,Agency;T,Abbr;T,Name;Tb,ds" gives 0 to 3 and "G,guids;T,name" gives 0 and 1. A change to
// either schema needs the same change here.
constexpr int kChartGuidColumn = 0, kChartNameColumn = 1;
// Outside service mode an object's updates are taken back only when its latest is this old.
constexpr double kRejectableAgeDays = 90.0;

QString TextManualUpdateManager(int number, const char* english)
{
    return ManualUpdateText(number, english);
}

// The GUID is kept as its raw memory so that it fits into an item's data role, and GuidOf turns it
// back. The bytes are meant for use within the running program, not for storage.
QByteArray Bytes(const GUID& id)
{
    return QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
}

GUID GuidOf(const QVariant& data)
{
    GUID id{};
    // Data of any other size, such as that of an item on which the role was not set, gives the
    // null GUID, which the callers read as "none". The bytes are copied because a byte array
    // promises no alignment for a GUID.
    const QByteArray bytes = data.toByteArray();
    if (bytes.size() == sizeof id)
        std::memcpy(&id, bytes.constData(), sizeof id);
    return id;
}

// The null GUID is the mark for "nothing chosen" in historyObject_, historyUpdate_,
// historyDataset_ and TargetDataset, so this test decides which branch many of the methods below
// take.
bool IsNull(const GUID& id)
{
    return id == GUID{};
}

// A code the dictionary does not know comes back as its decimal digits, for example 71 as "71", so
// the result still tells which class was meant.
QString ClassAcronym(std::int32_t objl)
{
    const ce::S57ClassInfo* c = ce::S57Dictionary::Instance().ClassByCode(objl);
    return c ? QString::fromStdString(c->acronym) : QString::number(objl);
}

QString ClassName(std::int32_t objl)
{
    const ce::S57ClassInfo* c = ce::S57Dictionary::Instance().ClassByCode(objl);
    return c ? QString::fromStdString(c->name) : QString::number(objl);
}

QString AttributeName(std::int32_t code)
{
    const ce::S57AttributeInfo* a = ce::S57Dictionary::Instance().AttributeByCode(code);
    return a ? QString::fromStdString(a->name) : QString::number(code);
}

// Kinds of the history's nodes and what they keep beside their keys.
enum NodeKind : int { kDatasetNode = 0, kObjectNode = 1, kChangeNode = 2 };
// The kind tells which other roles an item carries: a dataset node has the dataset key, an object
// node the object's identifier, and a change node the update's identifier, the object's identifier
// and the status bits. OnHistorySelect reads the kind first and the other roles by it.
constexpr int kNodeKindRole = Qt::UserRole + 3;
constexpr int kStatusRole = Qt::UserRole + 4; // an update's status bits

void SetNode(QTreeWidgetItem* item, NodeKind kind, int picture)
{
    item->setData(0, kNodeKindRole, kind);
    item->setIcon(0, muhistory::PictureIcon(picture));
}

// The words of an update's operations from its status bits, each followed by three spaces; *picture is
// that of the last word.
QString ChangeWords(std::uint32_t status, int* picture)
{
    // The gap after the last word is wanted too: ReloadHistory appends the date directly to this
    // text.
    const QString gap = QStringLiteral("   ");
    QString words;
    // The order of the table fixes the order of the words and also which picture wins. A status
    // with the added and changed bits gives "Added   Moved   " and the picture for a move, because
    // a later match overwrites an earlier one.
    const struct {
        std::uint32_t bit;
        int number;
        const char* english;
        int picture;
    } kWords[] = {{kObjectStatusAdded, 1, "Added", muhistory::kAddedPicture},
                  {kObjectStatusModified, 62, "Modified", muhistory::kModifiedPicture},
                  {kObjectStatusChanged, 4, "Moved", muhistory::kMovedPicture},
                  {kObjectStatusDeleted, 2, "Deleted", muhistory::kDeletedPicture}};
    for (const auto& w : kWords)
        if (status & w.bit) {
            words += TextManualUpdateManager(w.number, w.english) + gap;
            *picture = w.picture;
        }
    // In this case *picture keeps what the caller put there, which is why ReloadHistory sets it to
    // the modified picture before the call.
    if (words.isEmpty()) // hidden or shown again
        words = ((status & kObjectStatusRemoved) ? TextManualUpdateManager(5, "Hidden")
                                                 : TextManualUpdateManager(6, "Shown")) +
                gap;
    return words;
}

// An OLE date as the history shows it; dates outside years 100 to 9999 as numbers (the file may be damaged).
QString DateText(double date)
{
    // 25569 is the OLE day number of 1 January 1970 and 86400000 the milliseconds of a day, so
    // 25570.5 becomes 129600000 ms and is shown as 1970-01-02 12:00 in UTC. The range test has to
    // come first, because converting a double too large for the integer type is undefined; a NaN
    // fails the test as well and goes out as a number.
    if (date > -657434.0 && date < 2958466.0)
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>((date - 25569.0) * 86400000.0), Qt::UTC)
            .toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    return QString::number(date);
}

// True means that the attribute is there and its value was read. The type of the value is not
// tested, so callers must look at vt before they use a member of the variant.
bool AttributeOf(IGeoObject* record, std::int32_t code, Variant* value)
{
    RefPtr<IGeoAttribute> a;
    return record->GetAttribute(code, a.Put()) == S_OK && a && a->GetValue(value) == S_OK;
}

// The class's name from the database's dictionary; the code in decimal without one.
QString ClassNameOf(IGeoDatabaseDictionary* dictionary, std::int32_t objl)
{
    // The name is fetched in two steps, first its length and then the text. The buffer has one
    // character more for the terminating zero, and the same size is told to the dictionary. A
    // failure of either call falls through to the decimal code.
    std::int32_t length = 0;
    if (dictionary && dictionary->GetClassNameLength(objl, &length) == S_OK && length > 0) {
        std::string name(static_cast<std::size_t>(length) + 1, '\0');
        if (dictionary->GetClassName(objl, length + 1, name.data()) == S_OK)
            return QString::fromLatin1(name.c_str());
    }
    return QString::number(objl);
}

// The geometry blob of the edited vertices: a node, one line edge, or one face with one closed ring.
SAFEARRAY* BuildMetrics(std::int32_t kind, const std::vector<GeoPoint>& points)
{
    // The geometry is put together in a temporary feature, which then encodes the blob. The points
    // must not be empty, since front() is used without a test. The caller owns the returned array
    // and destroys it, as SaveUpdate does.
    IntGeoObject::CGeoFeature feature;
    feature.metrics.Reset(kind);
    try {
        if (kind == kGeoMetricsNode) {
            feature.metrics.Node()->position = points.front();
        } else if (kind == kGeoMetricsLine) {
            feature.metrics.Edges()->Append(new IntGeoObject::CEdgeEntry(
                8, static_cast<std::int32_t>(points.size()), points.data(), nullptr, nullptr, 512));
        } else {
            // Stored area rings are closed and run clockwise.
            std::vector<GeoPoint> ring(points);
            // The ring is opened first, so that closing it below does not double a point: A B C A
            // becomes A B C here and is closed again after the direction is settled. The size test
            // keeps a ring of one point from being emptied, as front() is needed later.
            if (ring.size() > 1 && ring.front() == ring.back())
                ring.pop_back();
            // The direction is settled on the open ring and the ring is closed afterwards, so the
            // closing point repeats whichever point is first by then: A B C reversed is C B A and
            // closes as C B A C.
            if (GetRingOrientation(ring.data(), ring.size()) == 0)
                std::reverse(ring.begin(), ring.end());
            ring.push_back(ring.front());
            auto* face = new IntGeoObject::CFaceEntry;
            feature.metrics.Faces()->Append(face);
            auto* r = new IntGeoObject::CRingEntry;
            face->rings.Append(r);
            r->edges.Append(new IntGeoObject::CEdgeEntry(24, static_cast<std::int32_t>(ring.size()),
                                                         ring.data(), nullptr, nullptr, 512));
            r->CalcCover();
        }
    } catch (const IntGeoObject::HResultError&) {
        // Trouble while building arrives as an exception and trouble while encoding as a failed
        // HRESULT; both reach the caller as a null array.
        return nullptr;
    }
    SAFEARRAY* a = nullptr;
    return SUCCEEDED(feature.GetMetricsBlob(&a)) ? a : nullptr;
}

// The vertices of an object's geometry as stored: a node's position, a line's points edge after edge, the
// outer rings of an area's first face without their closing points.
std::vector<GeoPoint> LoadVertices(IGeoObject* object, std::int32_t* kind)
{
    // An empty result means that no usable geometry was found, and ModifyMetrics refuses the edit
    // on it. When the load itself fails *kind is left as it was, so the caller should give it a
    // value first.
    std::vector<GeoPoint> points;
    IntGeoObject::CGeoFeature feature;
    if (feature.LoadMetrics(object) != S_OK)
        return points;
    const IntGeoObject::CMetricsEntry& m = feature.metrics;
    *kind = m.Type();
    if (m.Type() == kGeoMetricsNode && m.Node()) {
        points.push_back(m.Node()->position);
    } else if (m.Type() == kGeoMetricsLine && m.Edges()) {
        for (const IntGeoObject::CEdgeEntry* e = m.Edges()->First(); e; e = e->link.next)
            points.insert(points.end(), e->points.get(), e->points.get() + e->pointCount);
    } else if (m.Type() == kGeoMetricsArea && m.Faces() && m.Faces()->First()) {
        for (IntGeoObject::CRingEntry* r = m.Faces()->First()->rings.First(); r; r = r->link.next) {
            if (!r->IsExterior())
                continue;
            std::vector<GeoPoint> ring;
            for (const IntGeoObject::CEdgeEntry* e = r->edges.First(); e; e = e->link.next) {
                const GeoPoint* p = e->points.get();
                // Bit 0x01 of the edge word marks an edge that the ring walks against its stored
                // direction. Its points are then taken from last to first: stored 1 2 3 is added
                // as 3 2 1, so that the outline runs on without jumps.
                if (e->edgeWord & 0x01)
                    ring.insert(ring.end(), std::reverse_iterator(p + e->pointCount),
                                std::reverse_iterator(p));
                else
                    ring.insert(ring.end(), p, p + e->pointCount);
            }
            // The last point of a closed ring repeats the first. It is dropped so that each corner
            // is one vertex for the operator; BuildMetrics adds the closing point again when the
            // edit is saved.
            if (!ring.empty())
                ring.pop_back();
            points.insert(points.end(), ring.begin(), ring.end());
        }
    }
    return points;
}

// The cell of the finest compilation scale whose bounds hold the position; zeros when none does.
GUID CellAt(const ce::DatabaseState& state, const GeoPoint& at)
{
    GUID key{};
    // Starting from the largest 32-bit number lets the first suitable cell win, since a smaller
    // scale number is the finer one: after a cell at 50000, one at 12000 takes its place. The
    // comparison is strict, so of two cells with equal scales the earlier in the catalogue stays.
    std::uint32_t finest = 0xFFFFFFFFu;
    for (const ce::CatalogueEntry& e : state.catalogue->entries) {
        const GeoRect& b = e.row.bounds;
        // The unsigned subtraction tests both longitude limits at once. With west 10 and east 20
        // the width is 10: longitude 15 gives 5 and lies inside, while longitude 5 gives -5, which
        // wraps to a huge number and lies outside.
        const bool inside =
            at.lat >= b.south && at.lat <= b.north &&
            static_cast<std::uint32_t>(at.lon - b.west) <= static_cast<std::uint32_t>(b.east - b.west);
        if (inside && e.row.layer == 0 && e.row.compilationScale < finest) {
            finest = e.row.compilationScale;
            key = e.row.key;
        }
    }
    return key;
}

// An empty value, a number 0 or a list whose first value is 0.
bool IsNotDefined(const Variant& v)
{
    // The text of the value is cut at its first comma, so "0" and "0,3" count as not defined,
    // while "10" and "3,0" do not.
    return v.vt == VT_EMPTY ||
           manualupdates::EditText(v).section(QLatin1Char(','), 0, 0) == QStringLiteral("0");
}

// How an update stands against the cell as imported now; empty while it stands as made.
QString StandingText(const ce::DatabaseState& state, const GUID& key, const GUID& updateId)
{
    // Updates are kept by cell, so the cell's records are searched for the one with this
    // identifier. Both the catalogue entry and the cell's data are needed for the comparison, the
    // entry for the edition and update number the cell has now.
    const ce::CatalogueEntry* entry = state.catalogue->Find(key);
    const auto data = state.Cell(key);
    for (const ce::ManualUpdateRecord& r : state.manualUpdates->Records(ce::CellNameOf(key))) {
        if (!(r.updateId == updateId))
            continue;
        // When the cell is gone from the catalogue or its data cannot be had, the object counts as
        // gone too, and the operator reads that it is no longer in the chart.
        const auto standing = entry && data
                                  ? ce::StandingOf(r, entry->row.edition, entry->row.updateNumber, *data)
                                  : ce::ManualUpdateStanding::ObjectGone;
        if (standing == ce::ManualUpdateStanding::OlderIssue)
            return TextManualUpdateManager(7, "made on an older issue of the cell: check");
        if (standing == ce::ManualUpdateStanding::ObjectGone)
            return TextManualUpdateManager(8, "object no longer in the chart");
    }
    return {};
}

// Zero stands for a null object, a failed read and a value that is not a VT_UI4 alike. The callers
// test single bits, so in all these cases they find none set.
std::uint32_t StatusOf(IGeoObject* object)
{
    Variant v;
    return object && SUCCEEDED(object->GetProperty(kObjectPropertyStatus, &v)) && v.vt == VT_UI4 ? v.ulVal
                                                                                                 : 0;
}

} // namespace

namespace {

constexpr int kValueRole = Qt::UserRole; // the value of a line of the MultiAttribute lists

// The elements of a list value (bytes or 16-bit values), in order.
std::vector<std::int32_t> ListElements(const Variant& v)
{
    std::vector<std::int32_t> out;
    // A single number is not a list and gives no elements, and neither does an array type without
    // an array behind it.
    if (!(v.vt & VT_ARRAY) || !v.parray)
        return out;
    const std::vector<std::uint8_t>& data = v.parray->data;
    if (v.vt == (VT_ARRAY | VT_UI1)) {
        out.assign(data.begin(), data.end());
    } else {
        // Each element takes two bytes, and the bound leaves out an odd last byte, so five bytes
        // give two elements. The words are read as unsigned: 0xFFFF comes out as 65535 and not as
        // -1, which is why FillMultiValueLists compares in 16 bits.
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            std::uint16_t word = 0;
            std::memcpy(&word, data.data() + i, sizeof word);
            out.push_back(word);
        }
    }
    return out;
}

// Copies the catalogue's tree into the widget level by level by calling itself for the children; a
// null parent makes top-level nodes. An item that is skipped takes its whole branch with it, since
// its children are reached just through it.
void FillObjectTypeTree(QTreeWidget* tree, QTreeWidgetItem* parent,
                        const std::vector<std::unique_ptr<TMUTreeItem>>& items)
{
    for (const std::unique_ptr<TMUTreeItem>& item : items) {
        // The mariner's own objects are not chart objects to add here.
        if (!item || QString::fromStdString(item->text)
                             .compare(QStringLiteral("Mariner's Objects"), Qt::CaseInsensitive) == 0)
            continue;
        const QStringList text{QString::fromStdString(item->text)};
        auto* node = parent ? new QTreeWidgetItem(parent, text) : new QTreeWidgetItem(tree, text);
        // OnObjectTypeSelect reads this kind back and accepts nothing but 2, so that a group can
        // be opened but not added to the chart.
        node->setData(0, kKindRole, item->kind);
        FillObjectTypeTree(tree, node, item->children);
    }
}

// Every node of the tree in display order.
QList<QTreeWidgetItem*> AllNodes(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> all;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        all << *it;
    return all;
}

} // namespace

ManualUpdateManager::ManualUpdateManager() : catalogue_(std::make_unique<cHtmlParser>()) {}

// Defined here because deleting the members held by unique_ptr needs the complete types
// cHtmlParser and cTable, which the includes above provide.
ManualUpdateManager::~ManualUpdateManager() = default;

void ManualUpdateManager::AttachControls(TFormMU* form)
{
    // The form must be stored before the catalogue is read, since a failed read is reported
    // through ShowMessage, which works over the form. This call also has to come before Start and
    // ReloadHistory, which do nothing while form_ is null.
    form_ = form;
    LoadCatalogue();
}

void ManualUpdateManager::Start()
{
    if (!form_)
        return;
    form_->SetCaption(form_->BaseCaption);
    // The order matters here. ReloadHistory takes its database from the combo box, so the list has
    // to be filled before it, and it enables the history panel by the current page, so the initial
    // page has to be shown before it too.
    FillDatabaseList();
    PendingOperation = kNone;
    form_->ShowPage(TFormMU::kPageInitial);
    ReloadHistory();
}

// The object picked with the object inspector: the database holding it chosen, the window says its class.
void ManualUpdateManager::SelectInspectedObject(IGeoObject* object)
{
    GUID id{};
    if (!form_ || !form_->isVisible() || !object || FAILED(object->GetGuid(&id)))
        return;
    QComboBox* combo = form_->ComboMUDatabase;
    // With several databases loaded, each is asked for the object's identifier until one has it.
    // Signals of the combo box are not blocked, so a change of the index reaches its handlers just
    // as a choice by hand does. With a single database there is nothing to choose and the search
    // is left out.
    if (combo->count() > 1 && g_MapManager)
        for (int i = 0; i < combo->count(); ++i) {
            IGeoDatabase* db = nullptr; // lent by the manager
            RefPtr<IGeoObject> found;
            if (SUCCEEDED(g_MapManager->GetDatabase(combo->itemText(i).toStdString(), &db, nullptr)) && db &&
                db->GetObject(id, found.Put()) == S_OK) {
                if (i != combo->currentIndex())
                    combo->setCurrentIndex(i);
                break;
            }
        }
    // Only an object a manual update may change offers the object buttons.
    const bool editable = GetEditState(object) == kEditable;
    for (QPushButton* b : {form_->BtnMUAttributesEdit, form_->BtnMUMetricsEdit, form_->BtnMUDeleteObject,
                           form_->BtnMUShowHideObject})
        b->setEnabled(editable);
    // Sets the text of the hide button and historyObjectHidden_ for the new selection; ShowHide
    // later decides by that field whether it hides or shows.
    ShowChosenObject();
    // When the class code cannot be read or the dictionary does not know it, c stays null and the
    // caption leaves out the class name.
    std::int32_t objl = -1;
    const ce::S57ClassInfo* c =
        SUCCEEDED(object->GetClassCode(&objl)) ? ce::S57Dictionary::Instance().ClassByCode(objl) : nullptr;
    form_->SetCaption(
        c ? TextManualUpdateManager(34, "%1 - Object inspector '%2' object selected")
                .arg(form_->BaseCaption, QString::fromStdString(c->name))
          : TextManualUpdateManager(35, "%1 - Object inspector object selected").arg(form_->BaseCaption));
}

// The catalogue is read again each time the window is shown: from the program folder, else from the
// chart system's own folder.
void ManualUpdateManager::LoadCatalogue()
{
    // The copy in the program folder wins, and a good read ends the method before the registry is
    // asked at all.
    if (catalogue_->ReadFile(FromCp1252(ModuleFilePath(nullptr, "ManUpdate.htm").Text())))
        return;
    const std::string keyPath =
        cRegistry(HKEY_LOCAL_MACHINE).ReadString("CM93v3\\Enum", "KeyPath", "").Text();
    const std::string second = keyPath + "SYSTEM\\HTML\\ManUpdate.htm";
    // Qt works with forward slashes, so the folder is converted for opening the file, while the
    // path in the message keeps its Windows form.
    const QString folder = QString::fromStdString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = folder.isEmpty() ? QString() : PathUnder(folder, "SYSTEM\\HTML\\ManUpdate.htm");
    // Without a registry entry there is no folder to look in. The empty path is then not tried at
    // all but reported in the same way as a file that could not be read.
    if (path.isEmpty() || !catalogue_->ReadFile(path))
        ShowMessage(
            TextManualUpdateManager(22, "Error: Couldn't read %1").arg(QString::fromStdString(second)));
}

void ManualUpdateManager::FillDatabaseList()
{
    QComboBox* combo = form_->ComboMUDatabase;
    // The choice is remembered by name, because after a refill the same index may stand for
    // another database.
    const QString was = combo->currentText();
    // Clearing and filling would otherwise signal changes of the current entry while the list is
    // half built.
    QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& name : chartcatalog::LoadedDatabaseNames())
        combo->addItem(QString::fromStdString(name));
    const int at = combo->findText(was);
    // The former database stays chosen while it is still loaded, otherwise the first one is taken.
    // For an empty list the index remains -1, which Database and Updates test before they read the
    // text.
    combo->setCurrentIndex(at >= 0 ? at : 0);
}

RefPtr<IGeoDatabase> ManualUpdateManager::Database() const
{
    // The manager lends its database without a reference of ours.
    IGeoDatabase* db = nullptr;
    // Without a manager, a form or a chosen entry db stays null, so each caller has to test the
    // result before using it.
    if (g_MapManager && form_ && form_->ComboMUDatabase->currentIndex() >= 0)
        g_MapManager->GetDatabase(form_->ComboMUDatabase->currentText().toStdString(), &db, nullptr);
    return RefPtr<IGeoDatabase>(db);
}

RefPtr<IManualUpdate> ManualUpdateManager::Updates() const
{
    // Null means that the chosen database offers no manual updates. SaveUpdate tells the operator
    // so, Reject gives up, and ReloadHistory leaves the tree empty.
    RefPtr<IManualUpdate> updates;
    if (form_ && form_->ComboMUDatabase->currentIndex() >= 0)
        GetManualUpdate(updates.Put(), form_->ComboMUDatabase->currentText().toStdString());
    return updates;
}

RefPtr<IGeoDatabaseDictionary> ManualUpdateManager::Dictionary() const
{
    RefPtr<IGeoDatabaseDictionary> dictionary;
    // The dictionary is a second interface of the database object itself. If the database does not
    // offer it the pointer stays null, and the callers check for that.
    if (RefPtr<IGeoDatabase> db = Database())
        db->QueryInterface(IID_IGeoDatabaseDictionary, dictionary.PutVoid());
    return dictionary;
}

// A dataset's updates go back in service mode only; one update also outside it once the object's latest
// update is old enough.
bool ManualUpdateManager::CanReject() const
{
    if (!form_)
        return false;
    // OnHistorySelect sets historyDataset_ just for a dataset line and leaves it null for the
    // others, so this test separates taking back a whole dataset from taking back a single update.
    if (!IsNull(historyDataset_))
        return form_->ServiceMode;
    // An object's updates go back from the object, the latest first.
    if (IsNull(historyUpdate_) || historyOnChange_)
        return false;
    if (form_->ServiceMode)
        return true;
    const auto state = ce::EngineStateOf(Database().Get());
    if (!state || !state->manualUpdates)
        return false;
    // The latest update's date; undated updates are never old enough.
    bool dated = false;
    // The loop runs through all records of the cell and lets the last one of this object decide,
    // since its values overwrite those of the earlier ones.
    double latest = 0.0;
    for (const ce::ManualUpdateRecord& r : state->manualUpdates->Records(ce::CellNameOf(historyObject_))) {
        if (!(r.objectId == historyObject_))
            continue;
        // Cleared for each record, so that the date of an older update cannot stand in for a
        // latest one without a date. If the object was updated 100 days ago with a date and then
        // once more without one, the answer is no.
        dated = false;
        ce::BlobAttributes attributes;
        if (ce::DecodeAttributeList(r.attributes.data(), r.attributes.size(), &attributes))
            for (const ce::BlobAttribute& a : attributes)
                if (a.code == kUpdateDate && a.value.vt == VT_DATE) {
                    latest = a.value.date;
                    dated = true;
                }
    }
    // The present time is turned into an OLE date in UTC, so the difference to the stored date is
    // in days. For an update dated 45000.0 the test holds from 45090.0 on and fails at 45089.9.
    const double now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() / 86400000.0 + 25569.0;
    return dated && now - latest >= kRejectableAgeDays;
}

bool ManualUpdateManager::CanHighlight() const
{
    // An object line and a change line both set historyObject_, while a dataset line clears it, so
    // a dataset cannot be highlighted.
    return !IsNull(historyObject_);
}

// A selection counts just while the inspector's window is visible. ChosenObject applies the same
// test, so the two agree on whether the inspector supplies the object.
bool ManualUpdateManager::HasInspectedObject() const
{
    ChartInspectorLink* inspector = ChartInspector();
    return inspector && inspector->Window()->isVisible() && inspector->SelectedObject();
}

// Over the window's pages while the history side waits; message boxes when the form is missing.
void ManualUpdateManager::ShowMessage(const QString& text)
{
    if (!FormMUMessage || !form_) {
        ShowMessageBox(form_, text, QStringLiteral("Manual Update"), MB_OK | MB_ICONWARNING);
        return;
    }
    FormMUMessage->Ask(form_, text, TFormMUMessage::kOk);
}

bool ManualUpdateManager::AskYesNo(const QString& text)
{
    // Anything other than a plain yes is a no, so closing the question without an answer does not
    // start the operation.
    if (!FormMUMessage || !form_)
        return ShowMessageBox(form_, text, QStringLiteral("Manual Update"), MB_YESNO | MB_ICONQUESTION) ==
               IDYES;
    return FormMUMessage->Ask(form_, text, TFormMUMessage::kYesNo) == IDYES;
}

// The updates as the database hands them out: its updated datasets, under each the objects changed, under
// each object its updates in the order they were made.
void ManualUpdateManager::ReloadHistory()
{
    if (!form_)
        return;
    QTreeWidget* tree = form_->TreeUpdateHistory;
    // Signals stay blocked while the tree is emptied and refilled, so that OnHistorySelect does
    // not run on half-built items. For the same reason the fields that mirror the selection must
    // be cleared by hand below; they would otherwise go on naming lines that no longer exist.
    QSignalBlocker block(tree);
    tree->clear();
    historyObject_ = historyUpdate_ = historyDataset_ = GUID{};
    historyOnChange_ = false;
    RefPtr<IGeoDatabase> db = Database();
    RefPtr<IManualUpdate> updates = Updates();
    RefPtr<IGeoDataSetIterator> datasets;
    RefPtr<IGeoDatabaseDictionary> dictionary;
    if (updates)
        updates->QueryInterface(IID_IGeoDatabaseDictionary, dictionary.PutVoid());
    // The engine's state serves just to add how an update stands against the present cell. Without
    // it the history is still listed, with that remark left out.
    const auto state = ce::EngineStateOf(db.Get());
    if (updates && updates->EnumUpdatedDataSets(datasets.Put()) == S_OK && datasets) {
        GUID key;
        while (datasets->Next(1, &key, nullptr) == S_OK) {
            RefPtr<IGeoObjectIterator> records;
            if (updates->EnumUpdateObjects(&key, records.Put()) != S_OK || !records)
                continue;
            std::string cell;
            CellNameFromFileName(cell, ce::CellNameOf(key));
            auto* node = new QTreeWidgetItem(tree, {QString::fromStdString(cell)});
            SetNode(node, kDatasetNode, muhistory::kDatasetPicture);
            node->setData(0, kDatasetRole, Bytes(key));
            RefPtr<IGeoObject> record;
            while (records->Next(1, record.Put(), nullptr) == S_OK) {
                GUID updateId;
                std::int32_t objl = -1;
                Variant objectText, status;
                // The record's own GUID identifies the update, while the object it changed is
                // named as text in a property. A record that lacks one of these values, or whose
                // text is not a GUID, is passed over, because its line could be neither grouped
                // nor taken back.
                if (record->GetGuid(&updateId) != S_OK || record->GetClassCode(&objl) != S_OK || objl == -1 ||
                    record->GetProperty(kObjectPropertyGuidText, &objectText) != S_OK ||
                    objectText.vt != VT_BSTR || record->GetProperty(kObjectPropertyStatus, &status) != S_OK)
                    continue;
                const std::optional<GUID> objectId =
                    GUID::Parse(QString::fromStdU16String(objectText.bstrVal).toStdString());
                if (!objectId)
                    continue;
                // The updates of one object are gathered under one node, which is looked for by
                // the identifier stored with it. The node is made at the object's first record, so
                // its class name and its geometry picture come from that record.
                QTreeWidgetItem* object = nullptr; // the object's node made for an earlier update
                for (int i = node->childCount() - 1; i >= 0 && !object; --i)
                    if (GuidOf(node->child(i)->data(0, kObjectRole)) == *objectId)
                        object = node->child(i);
                if (!object) {
                    object = new QTreeWidgetItem(node, {ClassNameOf(dictionary.Get(), objl)});
                    std::int32_t geometry = 0;
                    record->GetGeometryType(&geometry);
                    SetNode(object, kObjectNode,
                            geometry == kGeoMetricsArea   ? muhistory::kAreaPicture
                            : geometry == kGeoMetricsLine ? muhistory::kLinePicture
                                                          : muhistory::kPointPicture);
                    object->setData(0, kObjectRole, Bytes(*objectId));
                }
                // A status of another type counts as no bits at all; ChangeWords then gives the
                // word for "Shown".
                const std::uint32_t flags = status.vt == VT_UI4 ? status.ulVal : 0;
                int picture = muhistory::kModifiedPicture;
                QString text = ChangeWords(flags, &picture);
                Variant value;
                if (AttributeOf(record.Get(), kUpdateDate, &value) && value.vt == VT_DATE)
                    text += DateText(value.date);
                if (AttributeOf(record.Get(), kUpdateRespondent, &value) && value.vt == VT_BSTR)
                    text += QStringLiteral("   ") + TextManualUpdateManager(63, "Updated by :") +
                            QLatin1Char(' ') + QString::fromStdU16String(value.bstrVal);
                const QString standing =
                    state && state->manualUpdates ? StandingText(*state, key, updateId) : QString();
                if (!standing.isEmpty())
                    text += QLatin1String(" (") + standing + QLatin1Char(')');
                auto* change = new QTreeWidgetItem(object, {text});
                SetNode(change, kChangeNode, picture);
                change->setData(0, kUpdateRole, Bytes(updateId));
                // A change line carries the object's identifier as well, so that choosing it gives
                // the window the same object as choosing the object line above it.
                change->setData(0, kObjectRole, Bytes(*objectId));
                change->setData(0, kStatusRole, flags);
                // The object's mark follows its latest update.
                const QString mark = QLatin1Char(' ') + TextManualUpdateManager(64, "(Removed from display)");
                // The mark is taken off and, if needed, put on again for each update. The text
                // therefore holds it at most once and the last record decides: an object hidden
                // and later shown again ends without the mark.
                QString objectName = object->text(0);
                objectName.remove(mark);
                if (flags & kObjectStatusRemoved)
                    objectName += mark;
                object->setText(0, objectName);
            }
        }
    }
    tree->expandAll();
    form_->MemoMUHistory->clear();
    // The history may be worked with on the initial page alone; during an edit the panel stays
    // disabled, so the selection cannot change beneath the edit.
    form_->EnableHistoryPanel(form_->CurrentPage() == TFormMU::kPageInitial);
}

// A dataset shows its details; an object, or one of its updates, the update's description, and the window
// works on the object as its latest update left it.
void ManualUpdateManager::OnHistorySelect()
{
    if (!form_)
        return;
    const QTreeWidgetItem* item = form_->TreeUpdateHistory->currentItem();
    // Without a current item the kind is -1, which matches no node kind. All the fields below then
    // become null and the object buttons are disabled.
    const int kind = item ? item->data(0, kNodeKindRole).toInt() : -1;
    historyDataset_ = kind == kDatasetNode ? GuidOf(item->data(0, kDatasetRole)) : GUID{};
    historyObject_ = kind == kDatasetNode || !item ? GUID{} : GuidOf(item->data(0, kObjectRole));
    historyOnChange_ = kind == kChangeNode;
    const QTreeWidgetItem* object = kind == kChangeNode   ? item->parent()
                                    : kind == kObjectNode ? item
                                                          : nullptr;
    // An object's updates stand below it in the order they were made, so the last child is the
    // latest. historyUpdate_ takes that one even when an older line is chosen, because an object's
    // updates are taken back from the latest on; the chosen line affects just the description
    // shown.
    const QTreeWidgetItem* latest =
        object && object->childCount() > 0 ? object->child(object->childCount() - 1) : nullptr;
    historyUpdate_ = latest ? GuidOf(latest->data(0, kUpdateRole)) : GUID{};
    const bool onObject = object != nullptr;
    for (QPushButton* b : {form_->BtnMUAttributesEdit, form_->BtnMUMetricsEdit, form_->BtnMUDeleteObject,
                           form_->BtnMUShowHideObject})
        b->setEnabled(onObject);
    form_->EnableHistoryPanel(form_->CurrentPage() == TFormMU::kPageInitial);
    form_->MemoMUHistory->clear();
    form_->SetCaption(form_->BaseCaption);
    if (kind == kDatasetNode) {
        // A dataset can be neither hidden nor shown, so the button and its flag go back to their
        // resting state and do not keep that of the object chosen before.
        form_->BtnMUShowHideObject->setText(QStringLiteral("Hide"));
        historyObjectHidden_ = false;
        form_->MemoMUHistory->setPlainText(
            muhistory::DatasetLines(Database().Get(), historyDataset_).join(QLatin1Char('\n')));
        return;
    }
    if (!object)
        return;
    form_->SetCaption(TextManualUpdateManager(36, "%1 - Manual update '%2' object selected")
                          .arg(form_->BaseCaption, object->text(0)));
    const std::uint32_t latestFlags = latest ? latest->data(0, kStatusRole).toUInt() : 0;
    // After an update that deleted or locked the object its attributes, position and deletion are
    // closed. The hide button is left alone here, so that a hidden object can still be shown
    // again.
    if ((latestFlags & kObjectStatusDeleted) || (latestFlags & kObjectStatusLocked))
        for (QPushButton* b : {form_->BtnMUAttributesEdit, form_->BtnMUMetricsEdit, form_->BtnMUDeleteObject})
            b->setEnabled(false);
    // An object whose display is fixed takes no hiding or showing, whatever else its status
    // allows.
    if (latestFlags & kObjectStatusFixedDisplay)
        form_->BtnMUShowHideObject->setEnabled(false);
    ShowChosenObject();
    // The object's description as its latest update gave it, or as the chosen update did.
    const GUID described = kind == kChangeNode ? GuidOf(item->data(0, kUpdateRole)) : historyUpdate_;
    // The caption and the buttons are settled by now, so a missing state or an object line without
    // updates costs just the description.
    const auto state = ce::EngineStateOf(Database().Get());
    if (IsNull(described) || !state || !state->manualUpdates)
        return;
    for (const ce::ManualUpdateRecord& r : state->manualUpdates->Records(ce::CellNameOf(historyObject_))) {
        if (!(r.updateId == described))
            continue;
        QStringList lines{
            ClassName(r.objl),
            TextManualUpdateManager(9, "Made on edition %1, update %2").arg(r.edition).arg(r.cellUpdate)};
        ce::BlobAttributes attributes;
        if (ce::DecodeAttributeList(r.attributes.data(), r.attributes.size(), &attributes))
            for (const ce::BlobAttribute& a : attributes) {
                // Three kinds of value need three ways to text: dates through DateText, lists
                // through the meanings of their elements, and the rest through DisplayText. The
                // date test comes first, so that a date is written here in the same form as in the
                // tree.
                const QString value = a.value.vt == VT_DATE ? DateText(a.value.date).trimmed()
                                      : manualupdates::IsListType(a.value.vt)
                                          ? MultiValueText(a.code, a.value)
                                          : manualupdates::DisplayText(a.code, a.value);
                lines << muhistory::DescriptionLabel(a.code) + QStringLiteral(" : ") + value;
            }
        form_->MemoMUHistory->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

RefPtr<IGeoObject> ManualUpdateManager::ChosenObject() const
{
    // While the inspector's window is visible its selection goes before the object chosen in the
    // history. The edit, delete and hide operations get their object through here, so this order
    // decides which object is changed.
    if (ChartInspectorLink* inspector = ChartInspector(); inspector && inspector->Window()->isVisible())
        if (RefPtr<IGeoObject> selected = inspector->SelectedObject())
            return selected;
    RefPtr<IGeoObject> object;
    if (!IsNull(historyObject_))
        if (RefPtr<IGeoDatabase> db = Database())
            db->GetObject(historyObject_, object.Put());
    return object;
}

void ManualUpdateManager::ShowChosenObject()
{
    const std::uint32_t status = StatusOf(ChosenObject().Get());
    // Both bits are required: an object taken from the display without a manual update is not one
    // that a manual update can show again. ShowHide takes its direction from this field, so it has
    // to be set anew with each change of the chosen object.
    historyObjectHidden_ = (status & kObjectStatusRemoved) != 0 && (status & kObjectStatusManualUpdate) != 0;
    form_->BtnMUShowHideObject->setText(historyObjectHidden_ ? TextManualUpdateManager(10, "Show")
                                                             : QStringLiteral("Hide"));
}

void ManualUpdateManager::Highlight()
{
    // The map view takes the object's identifier as UTF-16 text, so the GUID is written out as
    // text and converted before the call.
    if (!IsNull(historyObject_) && g_map) {
        std::string key;
        GuidToText(key, historyObject_);
        const std::u16string text = QString::fromStdString(key).toStdU16String();
        g_map->SelectObject(text.c_str(), true);
    }
}

// One update, or every update of the chosen dataset, taken back after the operator confirms.
void ManualUpdateManager::Reject()
{
    // The permission is asked again here, independently of what the window offers, since a call is
    // refused outside service mode when the latest update is too recent.
    if (!form_ || !CanReject())
        return;
    RefPtr<IManualUpdate> updates = Updates();
    if (!updates)
        return;
    bool done = false;
    // For an object or one of its updates historyUpdate_ names the object's latest update. For a
    // dataset line it is null, so the branch below then takes back the updates of the whole
    // dataset.
    if (!IsNull(historyUpdate_)) {
        if (!AskYesNo(TextManualUpdateManager(50, "Reject update ?")))
            return;
        // The dataset is derived from the object's identifier, because historyDataset_ is null
        // while an object or an update is chosen.
        const GUID key = ce::DatasetKeyOf(historyObject_);
        done = updates->RejectUpdates(kRejectOne, &key, &historyUpdate_) == S_OK;
    } else {
        if (!AskYesNo(TextManualUpdateManager(51, "Reject all updates from the DataSet?")))
            return;
        done = SUCCEEDED(updates->RejectUpdates(kRejectAllOfDataSet, &historyDataset_, nullptr));
    }
    if (!done)
        ShowMessage(TextManualUpdateManager(11, "Couldn't reject update."));
    // Done after a refusal as well. ReloadHistory clears the chosen identifiers, so none of them
    // can go on naming an update that has just been taken back.
    ReloadHistory();
    RedrawChartViews();
    form_->RefreshInspector();
}

void ManualUpdateManager::LoadObjectTypes()
{
    QTreeWidget* tree = form_->TreeObjectTypes;
    QSignalBlocker block(tree);
    tree->clear();
    // Without a dictionary the tree stays empty: OnObjectTypeSelect could not find the class code
    // of any type in it.
    if (Dictionary())
        FillObjectTypeTree(tree, nullptr, catalogue_->BuildTypeTree());
    tree->expandAll();
    // With signals blocked the tree's handler does not run, so the earlier choice is undone here
    // by hand. The class code 0 and the disabled button keep AddContinue from going on until a
    // type is chosen.
    ObjectTypeText.clear();
    ObjectClassCode = 0;
    FromNotice = false;
    form_->CheckMUAddFromNotice->setChecked(false);
    for (QRadioButton* r : {form_->RadioMUAddPoint, form_->RadioMUAddLine, form_->RadioMUAddArea})
        r->setEnabled(false);
    form_->BtnMUAddOk->setEnabled(false);
}

void ManualUpdateManager::AddNew()
{
    if (!form_)
        return;
    // SaveAttributes and FillAttributeList branch on this value, so it has to be set before the
    // pages of the new object are reached.
    PendingOperation = kAdd;
    LoadObjectTypes();
    form_->ShowPage(TFormMU::kPageAdd);
}

// A type's geometry letters (P, L, A) enable their buttons; the last letter given is the one chosen.
void ManualUpdateManager::OnObjectTypeSelect()
{
    if (!form_)
        return;
    // Everything is undone first and enabled again at the end. A group line, an entry without rows
    // or an unknown acronym leaves the method early, and in each case class code 0 and a disabled
    // button remain.
    ObjectTypeText.clear();
    ObjectClassCode = 0;
    for (QRadioButton* r : {form_->RadioMUAddPoint, form_->RadioMUAddLine, form_->RadioMUAddArea})
        r->setEnabled(false);
    form_->BtnMUAddOk->setEnabled(false);
    const QTreeWidgetItem* item = form_->TreeObjectTypes->currentItem();
    if (!item || item->data(0, kKindRole).toInt() != 2)
        return;
    const std::string name = item->text(0).toStdString();
    const CatalogueTable* table = catalogue_->EntryTable(name);
    const RefPtr<IGeoDatabaseDictionary> dictionary = Dictionary();
    if (!table || table->rows.empty() || !dictionary)
        return;
    // Column 1 of the entry's first row holds the acronym. The code is asked from the chosen
    // database's own dictionary, because the object will be written with that database's
    // numbering.
    if (dictionary->FindClassByAcronym(table->rows.front().Value(1).c_str(), &ObjectClassCode) != S_OK) {
        // Set back explicitly, so that nothing a failed lookup may have written is left;
        // AddContinue takes any positive number for a valid choice.
        ObjectClassCode = 0;
        ShowMessage(TextManualUpdateManager(23, "Couldn't find Acronym in Database Dictionary"));
        return;
    }
    const std::string& letters = table->rows.front().Value(3);
    // At most three letters are read, in either case. For "PA" both the point and the area button
    // are enabled and the area ends up checked, since it comes last.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, letters.size()); ++i) {
        QRadioButton* button = nullptr;
        switch (letters[i]) {
        case 'A':
        case 'a':
            button = form_->RadioMUAddArea;
            break;
        case 'L':
        case 'l':
            button = form_->RadioMUAddLine;
            break;
        case 'P':
        case 'p':
            button = form_->RadioMUAddPoint;
            break;
        default:
            break;
        }
        if (button) {
            button->setEnabled(true);
            button->setChecked(true);
        }
    }
    // The name is kept just after every lookup has succeeded. BeginNewObject uses it to find the
    // entry again and SaveMetrics to fetch the defaults.
    ObjectTypeText = name;
    form_->BtnMUAddOk->setEnabled(true);
}

// The next node after the chosen one whose text holds the search text, round to the start; the chosen node
// itself only when no other matches.
void ManualUpdateManager::FindObjectTypeText()
{
    if (!form_)
        return;
    QTreeWidget* tree = form_->TreeObjectTypes;
    const QString wanted = form_->EditMUAddFind->text().toLower();
    const QList<QTreeWidgetItem*> all = AllNodes(tree);
    if (wanted.isEmpty() || all.isEmpty())
        return;
    QTreeWidgetItem* start = tree->currentItem();
    // Without a current item indexOf gives -1, which is raised to 0, so the search begins at the
    // first node.
    const qsizetype from = std::max<qsizetype>(0, all.indexOf(start));
    QTreeWidgetItem* found = nullptr;
    for (qsizetype n = 0; n < all.size() && !found; ++n) {
        // The remainder carries the search over the end of the list. With five nodes and the
        // fourth chosen, the indices run 3, 4, 0, 1, 2, and index 3 is passed over because it is
        // the start.
        QTreeWidgetItem* node = all[(from + n) % all.size()];
        if (node != start && node->text(0).toLower().contains(wanted))
            found = node;
    }
    if (!found && start && start->text(0).toLower().contains(wanted))
        found = start;
    tree->setFocus();
    if (!found) {
        ShowMessage(
            TextManualUpdateManager(24, "Cannot find the item '%1' you're searching for").arg(wanted));
        return;
    }
    tree->setCurrentItem(found);
    tree->scrollToItem(found, QAbstractItemView::PositionAtTop);
}

// The attributes of a catalogue entry (of a part under it), then for the object itself the update's source
// and information.
std::vector<std::int32_t> ManualUpdateManager::CodesOf(const std::string& entry,
                                                       const std::string& part) const
{
    // The order of the codes is kept from here on: the list on the page shows them in it and
    // SaveUpdate writes them in it. The source and the information are appended just when the
    // catalogue has not listed them, so that no code appears twice.
    std::vector<std::int32_t> codes;
    CatalogueFeature feature;
    if (catalogue_->LoadClassAttributes(entry, part, &feature, Dictionary().Get()))
        for (const CatalogueFeature::Attribute& a : feature.attributes)
            codes.push_back(a.code);
    if (part.empty())
        for (std::int32_t meta : {kUpdateSource, kUpdateInformation})
            if (std::find(codes.begin(), codes.end(), meta) == codes.end())
                codes.push_back(meta);
    return codes;
}

// The catalogue's defaults of a new object or part, over what it holds (a default of 0 is "not defined").
void ManualUpdateManager::ApplyDefaults(const std::string& entry, const std::string& part,
                                        std::map<std::int32_t, Variant>* attributes) const
{
    // Values already present are kept. This is what lets the source text that BeginNewObject wrote
    // for a notice survive when SaveMetrics applies the defaults later.
    CatalogueFeature defaults;
    if (catalogue_->SetDefaultAttributes(entry, part, &defaults, Dictionary().Get()))
        for (const CatalogueFeature::Attribute& a : defaults.attributes)
            if (!IsNotDefined(a.value) && !attributes->count(a.code))
                (*attributes)[a.code] = a.value;
}

void ManualUpdateManager::SetAttributeCodes(const std::string& entry, const std::string& part)
{
    EntryName = entry;
    EntryChildName = part;
    AttributeCodes = CodesOf(entry, part);
    // The codes are kept twice on purpose: AttributeCodes drives the list on the page, and the
    // copy with the listed feature tells SaveUpdate what to write and in which order. Both must
    // change together, and the feature meant must be the listed one before this call.
    Listed().codes = AttributeCodes;
}

// Whether the catalogue names the object's class at all (skin-of-the-earth areas are never changed by
// hand; land only as a point).
bool ManualUpdateManager::HasCatalogueClass(IGeoObject* object) const
{
    std::int32_t objl = 0;
    std::int32_t geometry = 0;
    if (!object || FAILED(object->GetClassCode(&objl)))
        return false;
    // The codes of the first group are refused whatever their geometry. Code 71 goes on just as a
    // node, and if its geometry cannot be read it is refused too.
    switch (objl) {
    case 42:
    case 46:
    case 57:
    case 65:
    case 95:
    case 154:
        return false;
    case 71:
        if (FAILED(object->GetGeometryType(&geometry)) || geometry != kGeoMetricsNode)
            return false;
        break;
    default:
        break;
    }
    int row = -1;
    // The acronym is all that is looked for: the row is not used, and a table found means that the
    // class is known.
    return catalogue_->FindByAcronym(ClassAcronym(objl).toStdString(), &row) != nullptr;
}

std::string ManualUpdateManager::EntryOf(IGeoObject* object) const
{
    // The class alone may not settle the entry, so the object's attributes are collected as well
    // and handed to FindBestEntry. An empty name is the answer when the class is refused or
    // nothing fits. The two modify operations stop on it, while deleting and hiding go on.
    CatalogueFeature feature;
    if (!HasCatalogueClass(object) || FAILED(object->GetClassCode(&feature.classCode)))
        return {};
    RefPtr<IEnumGeoAttributes> attributes;
    if (SUCCEEDED(object->EnumAttributes(attributes.Put())) && attributes) {
        RefPtr<IGeoAttribute> a;
        while (attributes->Next(1, a.Put(), nullptr) == S_OK) {
            CatalogueFeature::Attribute entry;
            a->GetCode(&entry.code);
            a->GetValue(&entry.value);
            feature.attributes.push_back(std::move(entry));
        }
    }
    std::string name;
    return catalogue_->FindBestEntry(&name, feature, Dictionary().Get()) ? name : std::string();
}

// What the kept updates and the catalogue leave a manual update to do with the object.
ManualUpdateManager::EditState ManualUpdateManager::GetEditState(IGeoObject* object) const
{
    if (!object)
        return kForbidden;
    const std::uint32_t status = StatusOf(object);
    // The deleted and locked bits count here just together with the manual update bit. Without it
    // the object goes on to the catalogue test. When both bits are set the object is reported as
    // deleted.
    if ((status & kObjectStatusManualUpdate) && (status & (kObjectStatusDeleted | kObjectStatusLocked)))
        return (status & kObjectStatusDeleted) ? kDeleted : kHidden;
    return HasCatalogueClass(object) ? kEditable : kForbidden;
}

RefPtr<IGeoObject> ManualUpdateManager::ChosenOrTold()
{
    RefPtr<IGeoObject> object = ChosenObject();
    if (!object)
        ShowMessage(TextManualUpdateManager(12, "There is no selected object!") + QStringLiteral(" \n\r") +
                    TextManualUpdateManager(
                        37, "To select an object please select an update object on the history tree."));
    return object;
}

// True when the object may be changed; otherwise the operator is told why not (`forbidden` for an object
// of a class the catalogue does not name or one hidden by an update).
bool ManualUpdateManager::MayChange(IGeoObject* object, const QString& forbidden)
{
    switch (GetEditState(object)) {
    case kEditable:
        return true;
    case kDeleted:
        ShowMessage(TextManualUpdateManager(52, "Object is deleted"));
        return false;
    default:
        ShowMessage(forbidden);
        return false;
    }
}

RefPtr<IGeoObject> ManualUpdateManager::EditableObject()
{
    // A null result means that the operator has already been told the reason, so the callers
    // simply return.
    RefPtr<IGeoObject> object = ChosenOrTold();
    if (!object || !MayChange(object.Get(), TextManualUpdateManager(53, "Editing of Object is forbidden")))
        return nullptr;
    return object;
}

void ManualUpdateManager::AddContinue()
{
    // The class code is positive just after OnObjectTypeSelect has completed, so this also guards
    // against a call without a chosen type.
    if (!form_ || ObjectClassCode <= 0 || !Database())
        return;
    // The kind is 0 for a point, 1 for a line and 2 for an area. SaveMetrics relies on these
    // numbers, as the kind plus one is the least number of vertices, and SaveUpdate turns them
    // into the engine's geometry types.
    form_->GeometryKind = form_->RadioMUAddArea->isChecked() ? 2 : form_->RadioMUAddLine->isChecked() ? 1 : 0;
    FromNotice = form_->CheckMUAddFromNotice->isChecked();
    // For a notice the chart has to be picked first, so the object is not begun here;
    // AddNoticeObject begins it once the chart is known.
    if (FromNotice) {
        if (PrepareNoticeObject())
            form_->ShowPage(TFormMU::kPageFromMariner);
        return;
    }
    if (BeginNewObject()) {
        form_->CaptionMetricsSave(true);
        form_->ShowPage(TFormMU::kPageMetrics);
    }
}

void ManualUpdateManager::AddCancel()
{
    CancelEdit();
    form_->ShowPage(TFormMU::kPageInitial);
}

// A new object of the chosen type: without a notice it goes into the cell at its first vertex, from a
// notice into the chart the notice names, with the notice as its source.
bool ManualUpdateManager::BeginNewObject()
{
    // The old edit is cleared before anything is written for the new one. features_[0] is the
    // object itself and the entries after it are its parts, so ResetEdit must leave at least that
    // first entry in place.
    ResetEdit();
    features_[0].classCode = ObjectClassCode;
    int row = -1;
    const CatalogueTable* list = catalogue_->FindByName(ObjectTypeText, &row);
    if (!list) {
        ShowMessage(TextManualUpdateManager(84, "Error: Couldn't find the object!"));
        return false;
    }
    // An entry with neither parts nor attributes cannot be described.
    const CatalogueRow& entry = list->rows[static_cast<std::size_t>(row)];
    if (!entry.child && !entry.table)
        return false;
    // A null dataset makes SaveUpdate look up the cell at the first vertex. The chart of an
    // earlier notice must therefore not remain here for an object added without one.
    TargetDataset = GUID{};
    if (FromNotice) {
        TargetDataset = ChartGuid;
        // The source joins the notice, the agency and the chart. Notice "NM 12", agency "XX" and
        // chart "C1" give "NM 12  XX\C1", with two blanks before the agency.
        if (!NoticeText.isEmpty())
            features_[0].attributes[kUpdateSource] =
                Variant::Bstr((NoticeText + QStringLiteral("  ") + AgencyText + QLatin1Char('\\') + ChartText)
                                  .toStdU16String());
    }
    PendingOperation = kAdd;
    form_->Vertices.assign(1, GeoPoint{}); // the place of the first vertex
    // -1 means that no vertex is selected; the list holds just the placeholder so far.
    form_->SelectedVertex = -1;
    form_->SetMetrics(form_->Vertices);
    return true;
}

void ManualUpdateManager::ModifyAttributes()
{
    RefPtr<IGeoObject> object = EditableObject();
    if (!object)
        return;
    if (!Dictionary()) {
        ShowMessage(TextManualUpdateManager(39, "Couldn't modify the object"));
        return;
    }
    const std::string entry = EntryOf(object.Get());
    if (entry.empty()) {
        ShowMessage(TextManualUpdateManager(40, "Couldn't edit this object"));
        return;
    }
    // The refusals come before this point, so an object that cannot be edited leaves the state of
    // the window as it was.
    ResetEdit();
    // The identifier is kept because saving happens later, through SaveAttributes; by then the
    // selection in the inspector may be another one.
    object->GetGuid(&workObject_);
    object->GetClassCode(&ObjectClassCode);
    features_[0].id = workObject_;
    features_[0].classCode = ObjectClassCode;
    IntGeoObject::CGeoFeature loaded;
    // Just the attributes the catalogue lists for the entry are taken over, together with the
    // source and the information. One that is present but empty is left out and so appears on the
    // page without a value.
    if (SUCCEEDED(loaded.LoadFromObject(object.Get())))
        for (std::int32_t code : CodesOf(entry, {}))
            if (const IntGeoObject::CAttributeEntry* a = IntGeoObject::FindAttribute(loaded.attributes, code);
                a && a->value.vt != VT_EMPTY)
                features_[0].attributes[code] = a->value;
    // The parts are placed behind the object in features_, and SaveUpdate writes them after it.
    LoadParts(object.Get(), entry);
    PendingOperation = kModifyAttributes;
    ShowAttributes(entry);
    form_->ShowPage(TFormMU::kPageAttributes);
}

void ManualUpdateManager::ModifyMetrics()
{
    RefPtr<IGeoObject> object = EditableObject();
    if (!object)
        return;
    const std::string entry = EntryOf(object.Get());
    if (entry.empty()) {
        ShowMessage(TextManualUpdateManager(41, "Couldn't edit the object"));
        return;
    }
    object->GetGuid(&workObject_);
    std::int32_t type = 0;
    // The geometry is read before the old edit is cleared, so an object without usable vertices is
    // refused without changing anything but workObject_.
    std::vector<GeoPoint> vertices = LoadVertices(object.Get(), &type);
    if (vertices.empty()) {
        ShowMessage(TextManualUpdateManager(13, "Could not find geo info for the object."));
        return;
    }
    ResetEdit();
    features_[0].id = workObject_;
    LoadParts(object.Get(), entry);
    // The engine's type becomes the form's kind, the reverse of the mapping in SaveUpdate;
    // whatever is neither area nor line is handled as a point.
    form_->GeometryKind = type == kGeoMetricsArea ? 2 : type == kGeoMetricsLine ? 1 : 0;
    form_->Vertices = std::move(vertices);
    // A point keeps its single vertex, since a click can just move it, while lines and areas may
    // grow.
    if (form_->GeometryKind > 0)
        form_->Vertices.push_back(GeoPoint{}); // the place of a vertex added by a chart click
    form_->SelectedVertex = -1;
    PendingOperation = kModifyMetrics;
    form_->CaptionMetricsSave(false);
    form_->SetMetrics(form_->Vertices);
    form_->ShowPage(TFormMU::kPageMetrics);
}

void ManualUpdateManager::DeleteSelected()
{
    RefPtr<IGeoObject> object = ChosenOrTold();
    if (!object)
        return;
    GUID id;
    object->GetGuid(&id);
    // The question comes first and the permission is tested after a yes, so both the refusal and
    // the deletion follow an answer from the operator.
    if (!AskYesNo(TextManualUpdateManager(38, "Do you really want to Delete of object?")) ||
        !MayChange(object.Get(), TextManualUpdateManager(54, "Deletion of Object is forbidden")))
        return;
    // The parts are loaded although nothing is edited, because SaveUpdate carries the deletion on
    // to them and finds them in features_.
    ResetEdit();
    LoadParts(object.Get(), EntryOf(object.Get()));
    SaveUpdate(kUpdateDelete, &id, nullptr, false);
}

void ManualUpdateManager::ShowHide()
{
    RefPtr<IGeoObject> object = ChosenOrTold();
    if (!object)
        return;
    const EditState state = GetEditState(object.Get());
    if (state == kForbidden) {
        ShowMessage(TextManualUpdateManager(55, "Operations on object is forbidden"));
        return;
    }
    // historyObjectHidden_ stands for what the button offered, and the state is read from the
    // object now. The two may have drifted apart, so a request to hide an object that an update
    // already hides is refused here.
    if (!historyObjectHidden_ && state == kHidden) {
        ShowMessage(TextManualUpdateManager(56, "Update is already hidden"));
        return;
    }
    // The opposite case: the button offers to show, yet the object is neither locked by an update
    // nor marked as removed from the display. Either of these two marks is enough to let the
    // request through.
    if (historyObjectHidden_ && state != kHidden && !(StatusOf(object.Get()) & kObjectStatusRemoved)) {
        ShowMessage(TextManualUpdateManager(57, "Update is not hidden"));
        return;
    }
    GUID id;
    object->GetGuid(&id);
    ResetEdit();
    // The parts have to be hidden or shown together with their object, so they are loaded before
    // the update is recorded.
    LoadParts(object.Get(), EntryOf(object.Get()));
    SaveUpdate(historyObjectHidden_ ? kUpdateShow : kUpdateHide, &id, nullptr, false);
}

void ManualUpdateManager::SaveMetrics()
{
    const int kind = form_->GeometryKind;
    // A point needs one vertex, a line two and an area three, which is the kind plus one.
    const std::size_t needed = static_cast<std::size_t>(kind) + 1;
    if (form_->Vertices.size() < needed) {
        ShowMessage(
            form_->Vertices.empty()
                ? TextManualUpdateManager(42, "Sorry, but it's impossible to save object without coordinates")
            : kind == 1 ? TextManualUpdateManager(
                              43, "Sorry, but it's impossible to save line object with less than two "
                                  "coordinates")
                        : TextManualUpdateManager(
                              44, "Sorry, but it's impossible to save area object with less than three "
                                  "coordinates"));
        return;
    }
    // For an existing object the new position is all there is to save, so it is written at once
    // and without attributes. A new object is not written here but goes on to its attributes and
    // is saved from SaveAttributes.
    if (PendingOperation == kModifyMetrics) {
        SaveUpdate(kUpdateGeometry, &workObject_, &form_->Vertices, false);
        return;
    }
    // A new object: its attributes next, with the type's defaults.
    ApplyDefaults(ObjectTypeText, {}, &features_[0].attributes);
    // The defaults have to be in features_[0] by now, as the attribute page takes the values it
    // shows from there.
    ShowAttributes(ObjectTypeText);
    form_->ShowPage(TFormMU::kPageAttributes);
}

void ManualUpdateManager::CancelMetrics()
{
    CancelEdit();
    ReloadHistory();
    form_->ShowPage(TFormMU::kPageInitial);
}

QString ManualUpdateManager::AttributeLine(std::int32_t code) const
{
    // An index outside the list falls back to the object itself, so a line can still be built when
    // the listed part no longer exists.
    const auto& attributes = features_[listed_ < features_.size() ? listed_ : 0].attributes;
    const auto it = attributes.find(code);
    QString value;
    if (it != attributes.end())
        value = manualupdates::IsListType(it->second.vt) ? MultiValueText(code, it->second)
                                                         : manualupdates::DisplayText(code, it->second);
    // An attribute without a value shows its bare name; with one the line reads "name : value".
    return AttributeName(code) + (value.isEmpty() ? QString() : QStringLiteral(" : ") + value);
}

void ManualUpdateManager::FillAttributeList()
{
    QListWidget* list = form_->ListMUAttributes;
    // Choosing the first row below would otherwise run the click handler by signal, in addition to
    // the one direct call at the end.
    QSignalBlocker block(list);
    list->clear();
    for (std::int32_t code : AttributeCodes)
        list->addItem(AttributeLine(code));
    // This has to be reset before OnAttributeClick, which first commits the value of the attribute
    // shown last. The old index belongs to the previous list and could point to a different
    // attribute in the new one.
    AttributeIndex = -1;
    form_->EditMUAttrValue->clear();
    const QString caption =
        PendingOperation == kAdd
            ? TextManualUpdateManager(16, "Attributes of the new %1").arg(ClassName(ObjectClassCode))
            : QStringLiteral("Modify Attributes");
    form_->LblMUAttrCaption->setText(caption);
    form_->LblMUAttrComplexCaption->setText(caption);
    if (!AttributeCodes.empty())
        list->setCurrentRow(0);
    OnAttributeClick();
}

void ManualUpdateManager::OnAttributeClick()
{
    if (!form_)
        return;
    // The edit field still belongs to the attribute left behind. It must be stored before the next
    // value is shown, because that overwrites the field.
    CommitAttributeValue();
    ShowAttributeValue();
}

void ManualUpdateManager::SaveAttributes()
{
    if (!form_)
        return;
    // A value just typed has not been stored while no other line was clicked, so it is committed
    // before saving. From another page there is no such value to take over.
    if (form_->CurrentPage() == TFormMU::kPageAttributes)
        CommitAttributeValue();
    // A new object has no identifier yet and is passed with its vertices, from which the cell may
    // be found. An existing one is passed by its identifier and without geometry.
    if (PendingOperation == kAdd)
        SaveUpdate(kUpdateAdd, nullptr, &form_->Vertices, true);
    else if (PendingOperation == kModifyAttributes)
        SaveUpdate(kUpdateAttributes, &workObject_, nullptr, true);
}

void ManualUpdateManager::CancelAttributes()
{
    CancelEdit();
    ReloadHistory();
    form_->ShowPage(TFormMU::kPageInitial);
}

void ManualUpdateManager::CancelEdit()
{
    // Used after a cancel and also at the end of a save. The vertices belong to the form, so they
    // are cleared separately from the edited features and just when there is a form.
    PendingOperation = kNone;
    TargetDataset = GUID{};
    ResetEdit();
    if (form_) {
        form_->Vertices.clear();
        form_->SelectedVertex = -1;
    }
}

// Records the update and commits it; the chart and the history show it at once.
bool ManualUpdateManager::SaveUpdate(std::int32_t operation, const GUID* object,
                                     const std::vector<GeoPoint>* geometry, bool withAttributes)
{
    // Settles the dataset, collects the attributes, asks who makes the update, writes the object,
    // then its parts, and commits. False means that the edit was kept and may be tried again: no
    // manual updates, no answer about the author, or no cell at the position. True means that the
    // edit is over, even if the engine refused it and the operator was told.
    RefPtr<IGeoDatabase> db = Database();
    RefPtr<IManualUpdate> updates = Updates();
    if (!updates) {
        ShowMessage(TextManualUpdateManager(18, "This chart database takes no manual updates."));
        return false;
    }
    // A new object goes into the chart of its notice, else into the cell of the finest scale shown at its
    // first vertex.
    GUID key{};
    // An existing object stays in its own dataset, which follows from its identifier. For a new
    // one key can remain null when no cell holds the first vertex; that case is told to the
    // operator after the write has failed.
    if (object) {
        key = ce::DatasetKeyOf(*object);
    } else if (!IsNull(TargetDataset)) {
        key = TargetDataset;
    } else if (geometry && !geometry->empty()) {
        if (const auto state = ce::EngineStateOf(db.Get()))
            key = CellAt(*state, geometry->front());
    }
    // The edited object as the vendor takes it: its listed attributes in order, then who and why.
    IntGeoObject::CGeoFeature edited;
    if (withAttributes) {
        const EditedFeature& main = features_[0];
        // Each listed code is written, one without a value as an empty variant. A value the
        // operator has removed thus reaches the engine as a removal instead of being silently
        // absent.
        for (std::int32_t code : main.codes) {
            const auto it = main.attributes.find(code);
            IntGeoObject::SetAttribute(edited.attributes, code,
                                       it == main.attributes.end() ? Variant() : it->second);
        }
    }
    // Who makes the update, and why; hiding and showing are not asked about. Not answered: not saved.
    if (operation != kUpdateHide && operation != kUpdateShow) {
        if (!FormMUModifiedBy)
            return false;
        // The dialog is laid exactly over the right-hand pages. A window is placed in screen
        // coordinates, so the corner of the pages has to be converted first.
        const QRect pages(form_->PagesMURight->mapToGlobal(QPoint(0, 0)), form_->PagesMURight->size());
        FormMUModifiedBy->setGeometry(pages);
        // The former state is remembered, because the panel may already be disabled by the page in
        // use and must not be enabled just by closing the dialog.
        const bool historyEnabled = form_->PanelMUHistory->isEnabledTo(form_);
        form_->EnableHistoryPanel(false);
        const int answer = FormMUModifiedBy->exec();
        form_->EnableHistoryPanel(historyEnabled);
        if (answer != QDialog::Accepted)
            return false;
        const QString information = FormMUModifiedBy->UpdateInformation.isEmpty()
                                        ? QStringLiteral("<none>")
                                        : FormMUModifiedBy->UpdateInformation;
        // Set whatever the catalogue listed under these codes.
        const auto put = [&](std::int32_t code, const QString& text) {
            const Variant value = Variant::Bstr(text.toStdU16String());
            if (IntGeoObject::CAttributeEntry* a = IntGeoObject::FindAttribute(edited.attributes, code))
                a->value = value;
            else
                IntGeoObject::SetAttribute(edited.attributes, code, value);
        };
        put(kUpdateRespondent, FormMUModifiedBy->RespondentName);
        put(kUpdateInformation, information);
    }
    IntGeoObject::CGeoFeature::TAttributes arrays;
    // The structure passed to the engine just points into these arrays, so they must live until
    // UpdateObject has returned.
    edited.GetAttributes(&arrays);
    const GeoAttributeArrays attributes{arrays.values.get(), arrays.codes.get(),
                                        static_cast<std::uint32_t>(arrays.count), 0};
    const std::int32_t type = form_->GeometryKind == 2   ? kGeoMetricsArea
                              : form_->GeometryKind == 1 ? kGeoMetricsLine
                                                         : kGeoMetricsNode;
    // The blob is owned by this method. RecordParts still uses it after the object is written, so
    // it is destroyed just after the parts.
    SAFEARRAY* metrics = geometry && !geometry->empty() ? BuildMetrics(type, *geometry) : nullptr;
    GUID id{};
    // The engine gets either the dataset key, for a new object, or the object's identifier, never
    // both. Without geometry the type is passed as 0, and without attributes a null pointer takes
    // the place of the arrays.
    HRESULT hr =
        updates->UpdateObject(object ? nullptr : &key, object, operation, ObjectClassCode,
                              arrays.count == 0 ? nullptr : &attributes, metrics ? type : 0, metrics, &id);
    // The parts follow the object: added, changed, moved, deleted, hidden or shown with it.
    if (SUCCEEDED(hr) && features_.size() > 1) {
        if (object)
            key = ce::DatasetKeyOf(*object);
        // When just the attributes change there is no new geometry, yet the parts are recorded
        // with one, so the object's stored geometry is loaded for them. It is kept apart from
        // metrics so that each array is destroyed once.
        SAFEARRAY* own = nullptr;
        std::int32_t ownType = type;
        if (!metrics && operation == kUpdateAttributes)
            if (RefPtr<IGeoObject> o = ChosenObject()) {
                IntGeoObject::CGeoFeature feature;
                if (feature.LoadMetrics(o.Get()) == S_OK && SUCCEEDED(feature.GetMetricsBlob(&own)))
                    ownType = feature.metrics.Type();
            }
        // A refused part tells the operator itself; what was written is kept.
        RecordParts(updates.Get(), operation, key, id, metrics ? type : ownType, metrics ? metrics : own);
        if (own)
            SafeArrayDestroy(own);
    }
    if (metrics)
        SafeArrayDestroy(metrics);
    // What was written stays written, also when a part could not be.
    if (FAILED(hr)) {
        // Without a cell for the new object nothing was written: the operator may place it again.
        if (!object && IsNull(key)) {
            // Returns before CancelEdit, so the vertices and attributes entered so far remain for
            // another try.
            ShowMessage(TextManualUpdateManager(20, "There is no chart cell at this position."));
            return false;
        }
        ShowMessage(TextManualUpdateManager(32, "Couldn't update the object"));
    } else if (FAILED(updates->CommitUpdates(object ? nullptr : &key))) {
        // Kept beside the refused writes: an update that was not stored is never left untold.
        ShowMessage(TextManualUpdateManager(19, "The update could not be saved."));
    }
    // The geometry passed in may be the form's own vertex list, which is emptied here, so this
    // must follow the last use of the arguments.
    CancelEdit();
    // The page is changed before the history is read again, because ReloadHistory enables its
    // panel just when the initial page is the current one.
    form_->ShowPage(TFormMU::kPageInitial);
    ReloadHistory();
    RedrawChartViews();
    form_->RefreshInspector();
    return true;
}

// The text of each value of a list, from the dictionary; values without a text are left out.
QString ManualUpdateManager::MultiValueText(std::int32_t code, const Variant& value)
{
    // If none of the values has a text the result is empty, and AttributeLine then shows the
    // attribute like one without a value.
    QStringList texts;
    for (std::int32_t element : ListElements(value)) {
        const std::string meaning = ce::S57Dictionary::Instance().ValueText(code, element);
        if (!meaning.empty())
            texts << QString::fromStdString(meaning);
    }
    return texts.join(QStringLiteral(", "));
}

void ManualUpdateManager::EditMultiValue()
{
    if (!form_)
        return;
    // The result is not needed: false can simply mean that the attribute holds no value yet, and
    // the page opens for that case too.
    FillMultiValueLists();
    if (const QListWidgetItem* line = form_->ListMUAttributes->currentItem())
        form_->LblMultiAttrCaption->setText(TextManualUpdateManager(25, "Edit Attribute:") +
                                            QLatin1Char(' ') + line->text());
    form_->ShowPage(TFormMU::kPageMultiAttribute);
}

// Available: every allowed value of the attribute; Selected: the values it holds now, in its order.
bool ManualUpdateManager::FillMultiValueLists()
{
    QListWidget* available = form_->ListMultiAttrAvailable;
    QListWidget* selected = form_->ListMultiAttrSelected;
    available->clear();
    selected->clear();
    const ce::S57AttributeInfo* info = ce::S57Dictionary::Instance().AttributeByCode(MultiValueAttribute);
    std::vector<CatalogueValueItem> items;
    int chosen = -1;
    if (!info || !catalogue_->FillValueList(EntryName, EntryChildName, info->acronym, false, -1,
                                            Dictionary().Get(), &items, &chosen))
        return false;
    for (const CatalogueValueItem& item : items) {
        auto* line = new QListWidgetItem(item.text, available);
        line->setData(kValueRole, item.value);
    }
    const auto& attributes = Listed().attributes;
    const auto it = attributes.find(MultiValueAttribute);
    // Available is already filled at this point, so an attribute without a value still offers its
    // choices although the result is false.
    if (it == attributes.end() || available->count() == 0)
        return false;
    // The outer loop follows the stored values, which gives Selected their order. The inner loop
    // stops after a move, because that takes a line out of Available and shifts the rest. The
    // comparison is made in 16 bits, so an item with -1 matches a stored 65535.
    for (std::int32_t element : ListElements(it->second))
        for (int i = 0; i < available->count(); ++i)
            if (static_cast<std::uint16_t>(available->item(i)->data(kValueRole).toInt()) ==
                static_cast<std::uint16_t>(element)) {
                MoveValueToSelected(i);
                break;
            }
    return true;
}

// A value into the Selected list, once.
void ManualUpdateManager::MoveValueToSelected(int line)
{
    QListWidget* available = form_->ListMultiAttrAvailable;
    QListWidget* selected = form_->ListMultiAttrSelected;
    if (line < 0 || line >= available->count())
        return;
    const auto value = static_cast<std::uint16_t>(available->item(line)->data(kValueRole).toInt());
    // A value that Selected already holds is not moved, and its line stays in Available.
    for (int i = 0; i < selected->count(); ++i)
        if (static_cast<std::uint16_t>(selected->item(i)->data(kValueRole).toInt()) == value)
            return;
    // Read before the line is taken out, since the list adjusts its current row by itself when an
    // item goes.
    const int was = available->currentRow();
    QListWidgetItem* item = available->takeItem(line);
    // takeItem hands the item over without deleting it and the other list takes it on, so the line
    // keeps its text and its value.
    selected->addItem(item);
    available->setCurrentRow(was >= line ? was - 1 : was);
}

// The Selected list as the attribute's value, in list order; nothing chosen takes the value away.
void ManualUpdateManager::StoreMultiValue()
{
    if (MultiValueAttribute == 0)
        return;
    // The old value goes first, so every early return below leaves the attribute without a value.
    // An empty Selected list relies on exactly this.
    Listed().attributes.erase(MultiValueAttribute);
    VARTYPE type = VT_EMPTY;
    const RefPtr<IGeoDatabaseDictionary> dictionary = Dictionary();
    QListWidget* selected = form_->ListMultiAttrSelected;
    if (!dictionary || dictionary->GetAttributeType(MultiValueAttribute, &type) != S_OK ||
        !manualupdates::IsListType(type) || selected->count() == 0)
        return;
    const VARTYPE element = static_cast<VARTYPE>(type & ~VT_ARRAY);
    // The element type comes from the dictionary: lists of bytes take one byte for each element,
    // the other list types two.
    const std::size_t size = element == VT_UI1 ? 1 : 2;
    SAFEARRAY* a = SafeArrayCreateVector(element, 0, static_cast<std::uint32_t>(selected->count()));
    if (!a)
        return;
    for (int i = 0; i < selected->count(); ++i) {
        const std::int32_t v = selected->item(i)->data(kValueRole).toInt();
        // An item with -1 is stored as 0.
        const std::uint16_t word = static_cast<std::uint16_t>(v == -1 ? 0 : v);
        // On a little-endian machine the first byte of the word is its low one, so copying one
        // byte gives the value for byte lists: 7 is stored as 07 there and as 07 00 in a list of
        // words.
        std::memcpy(a->data.data() + static_cast<std::size_t>(i) * size, &word, size);
    }
    Listed().attributes[MultiValueAttribute] = Variant::Array(a);
}

void ManualUpdateManager::MultiValueOk()
{
    if (!form_)
        return;
    StoreMultiValue();
    form_->ShowPage(TFormMU::kPageAttributes);
    // The value must have been stored before this, as AttributeLine reads it back from the
    // feature. An index of -1 gives no item and is passed over.
    if (QListWidgetItem* line = form_->ListMUAttributes->item(AttributeIndex))
        line->setText(AttributeLine(MultiValueAttribute));
    ShowAttributeValue();
}

void ManualUpdateManager::MultiValueCancel()
{
    // Nothing has to be undone: the two lists are just a working copy, and the attribute changes
    // in MultiValueOk alone. The next opening fills both lists anew.
    if (form_)
        form_->ShowPage(TFormMU::kPageAttributes);
}

void ManualUpdateManager::OnAvailableValueClick(bool doubleClick)
{
    // A single click merely marks the line; the double click is a shortcut for the button.
    if (doubleClick)
        AddSelectedValue();
}

void ManualUpdateManager::OnSelectedValueClick(bool doubleClick)
{
    if (doubleClick)
        RemoveSelectedValue();
}

void ManualUpdateManager::AddSelectedValue()
{
    if (form_ && form_->ListMultiAttrAvailable->currentRow() >= 0)
        MoveValueToSelected(form_->ListMultiAttrAvailable->currentRow());
}

void ManualUpdateManager::RemoveSelectedValue()
{
    if (!form_)
        return;
    QListWidget* selected = form_->ListMultiAttrSelected;
    const int line = selected->currentRow();
    // The line goes to the end of Available and not to its former place. The catalogue's order
    // returns when the lists are filled again.
    if (line >= 0)
        form_->ListMultiAttrAvailable->addItem(selected->takeItem(line));
}

// Agencies and their charts from the dataset records of the database chosen on the notice page: source
// producing agency and source identification code. Agencies the dictionary cannot name are left out.
bool ManualUpdateManager::LoadAgencyCharts()
{
    // A new table is set up before anything can fail. After a false result agencies_ is thus an
    // empty table, neither null nor that of the previous database, and the methods that read it
    // need no test of their own.
    agencies_ = std::make_unique<cTable>();
    agencies_->ParseSchema("U,Agency;T,Abbr;T,Name;Tb,ds");
    IGeoDatabase* lent = nullptr;
    const std::string name = form_->ComboMUMarinerDatabase->currentText().toStdString();
    if (!g_MapManager || name.empty() || FAILED(g_MapManager->GetDatabase(name, &lent, nullptr)) || !lent)
        return false;
    const RefPtr<IGeoDatabase> db(lent);
    RefPtr<IGeoDataSetIterator> datasets;
    if (db->EnumDataSets(datasets.Put()) != S_OK || !datasets)
        return false;
    cRow row(agencies_.get());
    GUID key;
    while (datasets->Next(1, &key, nullptr) == S_OK) {
        SAFEARRAY* info = nullptr;
        if (db->GetDataSetInfo(key, &info) != S_OK || !info)
            continue;
        const auto record = ce::DatasetRecord::Decode(info->data.data(), info->data.size());
        SafeArrayDestroy(info);
        if (!record)
            continue;
        const std::uint32_t code = static_cast<std::uint32_t>(record->sourceAgency);
        // The agency's row is made at its first dataset and found again for later ones. In both
        // cases the code after this block relies on row standing at that agency, since it fetches
        // the chart table from there.
        if (!row.FindValue(kAgencyColumn, code)) {
            const ce::S57AgencyInfo* known = ce::S57Dictionary::Instance().AgencyByCode(record->sourceAgency);
            if (!known)
                continue;
            const int at = row.AppendRowTyped(kAgencyColumn, code);
            if (at < 0)
                continue;
            row.SetValueTyped(kAbbrColumn, at, known->token.c_str());
            row.SetValueTyped(kNameColumn, at, known->name.c_str());
            // Each agency's row holds a table of its own for its charts, so equal chart names of
            // two agencies do not get mixed up.
            auto* charts = new cTable;
            charts->ParseSchema("G,guids;T,name");
            row.SetValueTyped(kChartsColumn, at, charts);
        }
        cRow chart(row.GetTable(kChartsColumn));
        const int at = chart.AppendRowTyped(kChartGuidColumn, key);
        if (at >= 0)
            chart.SetValueTyped(kChartNameColumn, at, record->sourceFileName.c_str());
    }
    return true;
}

void ManualUpdateManager::FillNoticeDatabaseList()
{
    QComboBox* combo = form_->ComboMUMarinerDatabase;
    QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& name : chartcatalog::LoadedDatabaseNames())
        combo->addItem(QString::fromStdString(name));
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    // The choice was made with signals blocked, so OnMarinerDatabaseSelect has not run and the
    // agencies are loaded here directly.
    LoadAgencyCharts();
}

void ManualUpdateManager::FillAgencyList()
{
    QComboBox* combo = form_->ComboMUMarinerAgency;
    QSignalBlocker block(combo);
    combo->clear();
    cRow row(agencies_.get());
    // The agency's code travels with the entry as its data. Sorting changes the positions, so an
    // entry's index says nothing about its row in the table.
    for (bool on = row.First(); on; on = row.Next())
        combo->addItem(QString::fromStdString(row.GetText(kAbbrColumn).Text()),
                       static_cast<int>(row.GetUint(kAgencyColumn)));
    combo->model()->sort(0);
    // Chosen after the sort, so that it is the first entry in alphabetical order.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

bool ManualUpdateManager::FillChartList(std::int32_t code)
{
    QComboBox* combo = form_->ComboMUMarinerSource;
    QSignalBlocker block(combo);
    // Cleared before the agency is looked up, so an unknown agency leaves an empty list and not
    // the charts of the previous one.
    combo->clear();
    cRow row(agencies_.get());
    if (!row.FindValue(kAgencyColumn, static_cast<std::uint32_t>(code)))
        return false;
    cRow chart(row.GetTable(kChartsColumn));
    for (bool on = chart.First(); on; on = chart.Next())
        combo->addItem(QString::fromStdString(chart.GetText(kChartNameColumn).Text()));
    combo->model()->sort(0);
    return true;
}

void ManualUpdateManager::ShowAgencyCharts()
{
    QComboBox* combo = form_->ComboMUMarinerAgency;
    if (combo->currentIndex() < 0)
        return;
    cRow row(agencies_.get());
    // Goes from the code to the abbreviation because SelectAgency works by abbreviation; that
    // method then fills the charts and the full name.
    if (row.FindValue(kAgencyColumn, static_cast<std::uint32_t>(combo->currentData().toInt()))) {
        const QString abbreviation = QString::fromStdString(row.GetText(kAbbrColumn).Text());
        SelectAgency(&abbreviation);
    }
}

void ManualUpdateManager::SelectAgency(const QString* abbreviation)
{
    // A null pointer stands for no agency at all and empties both the name and the chart list.
    if (!abbreviation) {
        form_->EditMUMarinerAgency->clear();
        form_->ComboMUMarinerSource->clear();
        return;
    }
    QComboBox* combo = form_->ComboMUMarinerAgency;
    const int at = combo->findText(*abbreviation, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) {
        // Without the blocker the change would come back through OnMarinerAgencySelect and
        // ShowAgencyCharts into this method.
        QSignalBlocker block(combo);
        combo->setCurrentIndex(at);
    }
    if (combo->currentIndex() < 0)
        return;
    // The charts are found by the code of the entry now chosen, the full name below by the
    // abbreviation passed in.
    if (FillChartList(combo->currentData().toInt()) && form_->ComboMUMarinerSource->count() > 0)
        form_->ComboMUMarinerSource->setCurrentIndex(0);
    cRow row(agencies_.get());
    const std::string wanted = abbreviation->toStdString();
    if (row.FindText(kAbbrColumn, wanted.c_str()))
        form_->EditMUMarinerAgency->setText(QString::fromStdString(row.GetText(kNameColumn).Text()));
}

void ManualUpdateManager::OnMarinerDatabaseSelect()
{
    if (!form_)
        return;
    // The order is fixed, as each step reads what the one before has left: the table of agencies,
    // the list made from it, and the charts of the agency chosen in that list.
    LoadAgencyCharts();
    FillAgencyList();
    ShowAgencyCharts();
}

void ManualUpdateManager::OnMarinerAgencySelect()
{
    if (form_)
        ShowAgencyCharts();
}

bool ManualUpdateManager::FindChartGuid(std::int32_t code, const QString& chart, GUID* out) const
{
    cRow row(agencies_.get());
    // The callers pass -1 when no agency is chosen. It has to be refused before the conversion to
    // unsigned, which would turn it into 4294967295. *out is written just when the chart is found.
    if (code < 0 || !row.FindValue(kAgencyColumn, static_cast<std::uint32_t>(code)))
        return false;
    cRow charts(row.GetTable(kChartsColumn));
    const std::string wanted = chart.toStdString();
    if (!charts.FindText(kChartNameColumn, wanted.c_str()))
        return false;
    *out = charts.GetGuid(kChartGuidColumn);
    return true;
}

bool ManualUpdateManager::ShowChart(const GUID& chart)
{
    const std::string database = form_->ComboMUMarinerDatabase->currentText().toStdString();
    // A null identifier is treated like a chart that could not be centred on, and both give the
    // same message.
    if (IsNull(chart) || !g_MapManager || g_MapManager->CentreViewsOnDataset(27, database, chart) != S_OK) {
        ShowMessage(TextManualUpdateManager(26, "Couldn't find the Chart"));
        return false;
    }
    RedrawChartViews();
    return true;
}

void ManualUpdateManager::MarinerShow()
{
    if (!form_)
        return;
    QComboBox* agency = form_->ComboMUMarinerAgency;
    const std::int32_t code = agency->currentIndex() >= 0 ? agency->currentData().toInt() : -1;
    GUID chart{};
    if (!FindChartGuid(code, form_->ComboMUMarinerSource->currentText(), &chart)) {
        ShowMessage(TextManualUpdateManager(26, "Couldn't find the Chart"));
        return;
    }
    ShowChart(chart);
}

// The row of the chart legend marked as the one at the position asked for: the page's defaults.
bool ManualUpdateManager::PrepareNoticeObject()
{
    if (!g_MapManager || !form_)
        return false;
    // Everything left from an earlier notice is dropped first. FillNoticeDatabaseList builds the
    // table of agencies again further down, before the lists that read it.
    agencies_.reset();
    NoticeText.clear();
    AgencyText.clear();
    ChartText.clear();
    ChartGuid = GUID{};
    form_->EditMUMarinerNotice->clear();
    // Points into the legend rows of the form and is used until the end of the method, so these
    // rows must not change meanwhile.
    const TMapLegendData* current = nullptr;
    if (form_->shownCharts)
        for (const TMapLegendData& row : form_->shownCharts->LegendRows)
            if (row.atPosition) {
                current = &row;
                break;
            }
    FillNoticeDatabaseList();
    QComboBox* databases = form_->ComboMUMarinerDatabase;
    if (current) {
        const int at = databases->findText(QString::fromStdString(current->databaseName), Qt::MatchExactly);
        if (at >= 0) {
            // The change of database is kept silent and its agencies are loaded by the next call,
            // so that the lists are filled once and in the right order.
            QSignalBlocker block(databases);
            databases->setCurrentIndex(at);
            LoadAgencyCharts();
        }
    }
    FillAgencyList();
    if (current) {
        // The agency is found by its code and not by its abbreviation, since the legend row holds
        // the code.
        const int at = form_->ComboMUMarinerAgency->findData(current->agency);
        if (at >= 0) {
            QSignalBlocker block(form_->ComboMUMarinerAgency);
            form_->ComboMUMarinerAgency->setCurrentIndex(at);
        }
    }
    // Fills the chart list for the agency just chosen. It has to run before the cell name is
    // looked up below, as that list would otherwise still be empty.
    ShowAgencyCharts();
    if (current) {
        const int at = form_->ComboMUMarinerSource->findText(QString::fromStdString(current->cellName));
        if (at >= 0)
            form_->ComboMUMarinerSource->setCurrentIndex(at);
    }
    return true;
}

void ManualUpdateManager::MarinerContinue()
{
    if (g_MapManager && form_)
        AddNoticeObject();
}

void ManualUpdateManager::MarinerCancel()
{
    CancelMetrics();
}

void ManualUpdateManager::AddNoticeObject()
{
    // Stays null until all checks and questions below have passed, so a try that is broken off
    // leaves no chart behind. The three texts are kept in members because BeginNewObject makes the
    // source text from them.
    ChartGuid = GUID{};
    NoticeText = form_->EditMUMarinerNotice->text();
    AgencyText = form_->ComboMUMarinerAgency->currentText();
    ChartText = form_->ComboMUMarinerSource->currentText();
    if (NoticeText.isEmpty() || AgencyText.isEmpty() || ChartText.isEmpty()) {
        // Each word followed by a blank, as the words are said one after the other.
        QString missing = TextManualUpdateManager(27, "Please provide valid values for") + QLatin1Char(' ');
        if (NoticeText.isEmpty())
            missing += TextManualUpdateManager(28, "Descriptor") + QLatin1Char(' ');
        if (AgencyText.isEmpty())
            missing += TextManualUpdateManager(29, "Agency") + QLatin1Char(' ');
        if (ChartText.isEmpty())
            missing += TextManualUpdateManager(30, "Chart") + QLatin1Char(' ');
        ShowMessage(missing);
        return;
    }
    QComboBox* agency = form_->ComboMUMarinerAgency;
    const std::int32_t code = agency->currentIndex() >= 0 ? agency->currentData().toInt() : -1;
    const QString database = form_->ComboMUMarinerDatabase->currentText();
    if (database.isEmpty())
        return;
    // Database and Updates follow the combo box of the main window, so the notice's database has
    // to be chosen there or the object would be written into another one. The signal is blocked
    // and the history is reloaded by the direct call that follows.
    const int at = form_->ComboMUDatabase->findText(database, Qt::MatchExactly);
    if (at >= 0 && at != form_->ComboMUDatabase->currentIndex()) {
        QSignalBlocker block(form_->ComboMUDatabase);
        form_->ComboMUDatabase->setCurrentIndex(at);
    }
    ReloadHistory();
    GUID chart{};
    if (!FindChartGuid(code, ChartText, &chart)) {
        ShowMessage(TextManualUpdateManager(26, "Couldn't find the Chart"));
        return;
    }
    if (!AskYesNo(
            TextManualUpdateManager(31, "Do you want to add an object to the Chart '%1'?").arg(ChartText)))
        return;
    // Shown already when the legend marks it as the chart at the position.
    const ShownCharts* onChart = form_->shownCharts;
    // A chart already marked at the position needs no centring, so the views stay where the
    // operator left them.
    const bool shown =
        onChart &&
        std::any_of(onChart->LegendRows.begin(), onChart->LegendRows.end(), [&](const TMapLegendData& row) {
            // The database, the agency and the cell name must all agree, since one of them alone
            // could also fit a different chart.
            return row.atPosition && QString::fromStdString(row.databaseName) == database &&
                   row.agency == code && QString::fromStdString(row.cellName) == ChartText;
        });
    if (!shown && !ShowChart(chart))
        return;
    // Must be set before BeginNewObject, which copies it into TargetDataset; SaveUpdate later
    // writes the object into that chart.
    ChartGuid = chart;
    if (BeginNewObject()) {
        form_->CaptionMetricsSave(true);
        form_->ShowPage(TFormMU::kPageMetrics);
    }
}
