#include "chartlibrary/FormMU.h"

#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/ServiceMarkers.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartlibrary/ChartCatalog.h"
#include "chartlibrary/ChartDock.h"
#include "chartlibrary/FormMUModifiedBy.h"
#include "chartlibrary/HtmlParser.h"
#include "chartlibrary/ManualUpdateHelpers.h"
#include "chartlibrary/ManualUpdateValues.h"
#include "common/SystemUtils.h"
#include "overlays/CM93Inspector.h"
#include "platform/chartengine/IGeoAttribute.h"
#include "platform/chartengine/IGeoDataSetIterator.h"
#include "platform/chartengine/IGeoDatabaseDictionary.h"
#include "platform/chartengine/IGeoObjectIterator.h"
#include "platform/chartengine/IGeoObject.h"
#include "platform/chartengine/core/ManualUpdate.h"
#include "platform/chartengine/core/ManualUpdateOverlay.h"
#include "platform/chartengine/import/S57Dictionary.h"
#include "platform/chartengine/store/DatabaseRegistry.h"
#include "platform/chartengine/store/ObjectId.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/ProgramFolder.h"
#include "senc/DravnSyncManager.h"
#include "settings/TranslatedMessage.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimeZone>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

TFormMU* FormMU = nullptr;

namespace {

constexpr int kUpdateRole = Qt::UserRole;     // update identifier bytes of a history line
constexpr int kObjectRole = Qt::UserRole + 1; // identifier of the object it updated
constexpr int kKindRole = Qt::UserRole;       // 2 for an object type line, 0 for a group
constexpr std::int32_t kUpdateInformation = 45002;
constexpr std::int32_t kUpdateSource = 45003;
constexpr std::int32_t kUpdateRespondent = 45004;

template <class T> T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString Text(int number, const char* english)
{
    return QString::fromStdString(LanguageText("FormMU", "m" + std::to_string(number), english));
}

QByteArray Bytes(const GUID& id)
{
    return QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
}

GUID GuidOf(const QVariant& data)
{
    GUID id{};
    const QByteArray bytes = data.toByteArray();
    if (bytes.size() == sizeof id)
        std::memcpy(&id, bytes.constData(), sizeof id);
    return id;
}

bool IsNull(const GUID& id)
{
    return id == GUID{};
}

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

// The operation of an update record from its status bits.
QString OperationText(std::uint32_t status)
{
    if (status & kObjectStatusAdded)
        return Text(1, "Added");
    if (status & kObjectStatusDeleted)
        return Text(2, "Deleted");
    if (status & kObjectStatusModified)
        return Text(3, "Attributes changed");
    if (status & kObjectStatusChanged)
        return Text(4, "Moved");
    if (status & kObjectStatusRemoved)
        return Text(5, "Hidden");
    return Text(6, "Shown");
}

void RedrawChart()
{
    if (g_MapManager)
        g_MapManager->RedrawViews();
    if (Form1)
        Form1->RefreshChartScreen(true);
}

// The geometry blob of the edited vertices: a node, one line edge, or one closed ring.
SAFEARRAY* MetricsOf(std::int32_t kind, const std::vector<GeoPoint>& points)
{
    ce::MetricsGeometry g;
    g.type = kind;
    if (kind == kGeoMetricsNode) {
        g.node.position = points.front();
    } else {
        ce::MetricsEdge edge;
        edge.points = points;
        if (kind == kGeoMetricsArea) {
            // Stored area rings run clockwise.
            const std::size_t open = points.size() - (points.size() > 1 && points.front() == points.back() ? 1 : 0);
            if (GetRingOrientation(points.data(), open) == 0)
                std::reverse(edge.points.begin(), edge.points.begin() + static_cast<std::ptrdiff_t>(open));
            edge.points.resize(open);
            edge.points.push_back(edge.points.front());
        }
        edge.word = kind == kGeoMetricsLine ? 8 : 24;
        edge.bounds = ce::PointRunBounds(edge.points.data(), edge.points.size());
        if (kind == kGeoMetricsLine) {
            g.edges.push_back(edge);
        } else {
            ce::MetricsRing ring;
            ring.bounds = edge.bounds;
            ring.edges.push_back(edge);
            ce::MetricsFace face;
            face.rings.push_back(ring);
            g.faces.push_back(face);
        }
    }
    const ce::Bytes bytes = ce::EncodeMetrics(g);
    SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(bytes.size()));
    if (a)
        std::memcpy(a->data.data(), bytes.data(), bytes.size());
    return a;
}

// The vertices of an object's geometry as stored.
std::vector<GeoPoint> VerticesOf(IGeoObject* object, std::int32_t* kind)
{
    std::vector<GeoPoint> points;
    SAFEARRAY* blob = nullptr;
    ce::MetricsGeometry g;
    if (object->GetMetricsBlob(&blob) == S_OK && blob &&
        ce::DecodeMetrics(blob->data.data(), blob->data.size(), &g)) {
        *kind = g.type;
        if (g.type == kGeoMetricsNode)
            points.push_back(g.node.position);
        for (const ce::MetricsEdge& e : g.edges)
            points.insert(points.end(), e.points.begin(), e.points.end());
        if (!g.faces.empty() && !g.faces.front().rings.empty())
            for (const ce::MetricsEdge& e : g.faces.front().rings.front().edges)
                points.insert(points.end(), e.points.begin(), e.points.end());
    }
    if (blob)
        SafeArrayDestroy(blob);
    return points;
}

// The cell of the finest compilation scale whose bounds hold the position; zeros when none does.
GUID CellAt(const ce::DatabaseState& state, const GeoPoint& at)
{
    GUID key{};
    std::uint32_t finest = 0xFFFFFFFFu;
    for (const ce::CatalogueEntry& e : state.catalogue->entries) {
        const GeoRect& b = e.row.bounds;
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
    return v.vt == VT_EMPTY || manualupdates::EditText(v).section(QLatin1Char(','), 0, 0) == QStringLiteral("0");
}

// How an update stands against the cell as imported now; empty while it stands as made.
QString StandingText(const ce::DatabaseState& state, const GUID& key, const GUID& updateId)
{
    const ce::CatalogueEntry* entry = state.catalogue->Find(key);
    const auto data = state.Cell(key);
    for (const ce::ManualUpdateRecord& r : state.manualUpdates->Records(ce::CellNameOf(key))) {
        if (!(r.updateId == updateId))
            continue;
        const auto standing = entry && data ? ce::StandingOf(r, entry->row.edition, entry->row.updateNumber, *data)
                                            : ce::ManualUpdateStanding::ObjectGone;
        if (standing == ce::ManualUpdateStanding::OlderIssue)
            return Text(7, "made on an older issue of the cell: check");
        if (standing == ce::ManualUpdateStanding::ObjectGone)
            return Text(8, "object no longer in the chart");
    }
    return {};
}

std::uint32_t StatusOf(IGeoObject* object)
{
    Variant v;
    return object && SUCCEEDED(object->GetProperty(kObjectPropertyStatus, &v)) && v.vt == VT_UI4 ? v.ulVal
                                                                                                 : 0;
}

} // namespace

TFormMU::TFormMU(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), catalogue_(std::make_unique<cHtmlParser>())
{
    FormMU = this;
    HtmlParser = catalogue_.get();
    setObjectName(QStringLiteral("FormMU"));
    setWindowTitle(QStringLiteral("Manual Update"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(1110, 246);

    PanelMUHistory = Named(new QWidget(this), "PanelMUHistory");
    PanelMUHistory->setFixedWidth(258);
    ComboMUDatabase = Named(new QComboBox(PanelMUHistory), "ComboMUDatabase");
    TreeUpdateHistory = Named(new QTreeWidget(PanelMUHistory), "TreeUpdateHistory");
    TreeUpdateHistory->setHeaderHidden(true);
    TreeUpdateHistory->setIndentation(19);
    BtnMUHighlight = Named(new QPushButton(QStringLiteral("Highlight"), PanelMUHistory), "BtnMUHighlight");
    BtnMUReject = Named(new QPushButton(QStringLiteral("Reject"), PanelMUHistory), "BtnMUReject");
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(BtnMUHighlight);
    buttons->addWidget(BtnMUReject);
    auto* left = new QVBoxLayout(PanelMUHistory);
    left->setContentsMargins(2, 2, 2, 2);
    left->addWidget(ComboMUDatabase);
    left->addWidget(TreeUpdateHistory, 1);
    left->addLayout(buttons);

    PagesMURight = Named(new QStackedWidget(this), "PagesMURight");
    auto* initial = Named(new QWidget(), "TabMUInitial");
    auto* attributes = Named(new QWidget(), "TabMUAttributes");
    auto* metrics = Named(new QWidget(), "TabMUMetrics");
    auto* add = Named(new QWidget(), "TabMUAdd");
    BuildInitialPage(initial);
    BuildAttributesPage(attributes);
    BuildMetricsPage(metrics);
    BuildAddPage(add);
    for (QWidget* page : {initial, attributes, metrics, add})
        PagesMURight->addWidget(page);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelMUHistory);
    layout->addWidget(PagesMURight, 1);

    connect(ComboMUDatabase, &QComboBox::currentIndexChanged, this, [this] { ReloadHistory(); });
    connect(TreeUpdateHistory, &QTreeWidget::currentItemChanged, this, [this] {
        OnHistorySelect();
        RedrawChart();
    });
    connect(BtnMUHighlight, &QPushButton::clicked, this, [this] { Highlight(); });
    connect(BtnMUReject, &QPushButton::clicked, this, [this] { Reject(); });
    ShowPage(kPageInitial);
}

TFormMU::~TFormMU()
{
    if (FormMU == this)
        FormMU = nullptr;
    if (HtmlParser == catalogue_.get())
        HtmlParser = nullptr;
}

void TFormMU::BuildInitialPage(QWidget* page)
{
    BtnMUAddNew = Named(new QPushButton(QStringLiteral("Add New"), page), "BtnMUAddNew");
    BtnMUAttributesEdit =
        Named(new QPushButton(QStringLiteral("Modify Attributes"), page), "BtnMUAttributesEdit");
    BtnMUMetricsEdit = Named(new QPushButton(QStringLiteral("Modify Metrics"), page), "BtnMUMetricsEdit");
    BtnMUDeleteObject = Named(new QPushButton(QStringLiteral("Delete Object"), page), "BtnMUDeleteObject");
    BtnMUShowHideObject = Named(new QPushButton(QStringLiteral("Hide"), page), "BtnMUShowHideObject");
    MemoMUHistory = Named(new QPlainTextEdit(page), "MemoMUHistory");
    MemoMUHistory->setReadOnly(true);
    auto* column = new QVBoxLayout();
    for (QPushButton* b :
         {BtnMUAddNew, BtnMUAttributesEdit, BtnMUMetricsEdit, BtnMUDeleteObject, BtnMUShowHideObject})
        column->addWidget(b);
    column->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(column);
    layout->addWidget(MemoMUHistory, 1);
    connect(BtnMUAddNew, &QPushButton::clicked, this, [this] { AddNew(); });
    connect(BtnMUAttributesEdit, &QPushButton::clicked, this, [this] { ModifyAttributes(); });
    connect(BtnMUMetricsEdit, &QPushButton::clicked, this, [this] { ModifyMetrics(); });
    connect(BtnMUDeleteObject, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(BtnMUShowHideObject, &QPushButton::clicked, this, [this] { ShowHide(); });
}

void TFormMU::BuildAttributesPage(QWidget* page)
{
    LblMUAttrCaption = Named(new QLabel(QStringLiteral("Modify Attributes"), page), "LblMUAttrCaption");
    BtnMUAttrSave = Named(new QPushButton(QStringLiteral("Save"), page), "BtnMUAttrSave");
    BtnMUAttrCancel = Named(new QPushButton(QStringLiteral("Cancel"), page), "BtnMUAttrCancel");
    ListMUAttributes = Named(new QListWidget(page), "ListMUAttributes");
    LabelMUAttrValues = Named(new QLabel(QStringLiteral("Value"), page), "LabelMUAttrValues");
    EditMUAttrValue = Named(new QLineEdit(page), "EditMUAttrValue");
    auto* top = new QHBoxLayout();
    top->addWidget(LblMUAttrCaption, 1);
    top->addWidget(BtnMUAttrSave);
    top->addWidget(BtnMUAttrCancel);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(LabelMUAttrValues);
    bottom->addWidget(EditMUAttrValue, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(ListMUAttributes, 1);
    layout->addLayout(bottom);
    connect(ListMUAttributes, &QListWidget::currentRowChanged, this, [this] { OnAttributeClick(); });
    connect(BtnMUAttrSave, &QPushButton::clicked, this, [this] { SaveAttributes(); });
    connect(BtnMUAttrCancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

void TFormMU::BuildMetricsPage(QWidget* page)
{
    LabelMUMetrics = Named(new QLabel(QStringLiteral("Modify Metrics"), page), "LabelMUMetrics");
    BtnMUMetricsSave = Named(new QPushButton(QStringLiteral("Save"), page), "BtnMUMetricsSave");
    BtnMUMetricsCancel = Named(new QPushButton(QStringLiteral("Cancel"), page), "BtnMUMetricsCancel");
    GridMUMetrics = Named(new QTableWidget(0, 2, page), "GridMUMetrics");
    GridMUMetrics->setHorizontalHeaderLabels({QStringLiteral("Latitude"), QStringLiteral("Longitude")});
    GridMUMetrics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMUMetrics->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMUMetrics->horizontalHeader()->setStretchLastSection(true);
    auto* top = new QHBoxLayout();
    top->addWidget(LabelMUMetrics, 1);
    top->addWidget(BtnMUMetricsSave);
    top->addWidget(BtnMUMetricsCancel);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(GridMUMetrics, 1);
    connect(GridMUMetrics, &QTableWidget::currentCellChanged, this,
            [this](int row) { selectedVertex_ = row; });
    connect(BtnMUMetricsSave, &QPushButton::clicked, this, [this] { SaveMetrics(); });
    connect(BtnMUMetricsCancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

void TFormMU::BuildAddPage(QWidget* page)
{
    LabelMUAddCaption = Named(new QLabel(QStringLiteral("Add New Object"), page), "LabelMUAddCaption");
    RadioMUAddPoint = Named(new QRadioButton(QStringLiteral("Point"), page), "RadioMUAddPoint");
    RadioMUAddLine = Named(new QRadioButton(QStringLiteral("Line"), page), "RadioMUAddLine");
    RadioMUAddArea = Named(new QRadioButton(QStringLiteral("Area"), page), "RadioMUAddArea");
    BtnMUAddOk = Named(new QPushButton(QStringLiteral("Continue"), page), "BtnMUAddOk");
    BtnMUAddCancel = Named(new QPushButton(QStringLiteral("Cancel"), page), "BtnMUAddCancel");
    TreeObjectTypes = Named(new QTreeWidget(page), "TreeObjectTypes");
    TreeObjectTypes->setHeaderHidden(true);
    TreeObjectTypes->setIndentation(19);
    LabelMUAddFind = Named(new QLabel(QStringLiteral("Search:"), page), "LabelMUAddFind");
    EditMUAddFind = Named(new QLineEdit(page), "EditMUAddFind");
    BtnMUAddFind = Named(new QPushButton(QStringLiteral("Find"), page), "BtnMUAddFind");
    auto* side = new QVBoxLayout();
    side->addWidget(LabelMUAddCaption);
    for (QWidget* w : std::initializer_list<QWidget*>{RadioMUAddPoint, RadioMUAddLine, RadioMUAddArea,
                                                      BtnMUAddOk, BtnMUAddCancel})
        side->addWidget(w);
    side->addStretch();
    auto* find = new QHBoxLayout();
    find->addWidget(LabelMUAddFind);
    find->addWidget(EditMUAddFind, 1);
    find->addWidget(BtnMUAddFind);
    auto* right = new QVBoxLayout();
    right->addWidget(TreeObjectTypes, 1);
    right->addLayout(find);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(side);
    layout->addLayout(right, 1);
    connect(TreeObjectTypes, &QTreeWidget::currentItemChanged, this, [this] { OnObjectTypeSelect(); });
    connect(BtnMUAddOk, &QPushButton::clicked, this, [this] { AddContinue(); });
    connect(BtnMUAddCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(BtnMUAddFind, &QPushButton::clicked, this, [this] { FindObjectType(); });
    connect(EditMUAddFind, &QLineEdit::returnPressed, this, [this] { FindObjectType(); });
}

void TFormMU::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ServiceMode = ::ServiceMode;
    LoadCatalogue();
    // The chart set stays as it is while updates are made.
    if (Form1 && Form1->cklDataSet && Form1->cklDataSet->isEnabled())
        Form1->cklDataSet->setEnabled(false);
    Place();
    FillDatabases();
    ShowPage(kPageInitial);
    ReloadHistory();
}

void TFormMU::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (Form1 && Form1->cklDataSet && !Form1->cklDataSet->isEnabled())
        Form1->cklDataSet->setEnabled(true);
    if (DravnSync)
        DravnSync->UpdateDialogClosed();
}

void TFormMU::Place()
{
    DockOverChartBottom(this);
    if (CM93Inspector && CM93Inspector->isVisible())
        CM93Inspector->move(CM93Inspector->x(), y() - CM93Inspector->frameGeometry().height());
}

void TFormMU::FillDatabases()
{
    const QString was = ComboMUDatabase->currentText();
    QSignalBlocker block(ComboMUDatabase);
    ComboMUDatabase->clear();
    for (const std::string& name : chartcatalog::LoadedDatabaseNames())
        ComboMUDatabase->addItem(QString::fromStdString(name));
    const int at = ComboMUDatabase->findText(was);
    ComboMUDatabase->setCurrentIndex(at >= 0 ? at : 0);
}

RefPtr<IGeoDatabase> TFormMU::Database() const
{
    // The manager lends its database without a reference of ours.
    IGeoDatabase* db = nullptr;
    if (g_MapManager && ComboMUDatabase->currentIndex() >= 0)
        g_MapManager->GetDatabase(ComboMUDatabase->currentText().toStdString(), &db, nullptr);
    return RefPtr<IGeoDatabase>(db);
}

RefPtr<IManualUpdate> TFormMU::Updates() const
{
    RefPtr<IManualUpdate> updates;
    if (ComboMUDatabase->currentIndex() >= 0)
        GetManualUpdate(updates.Put(), ComboMUDatabase->currentText().toStdString());
    return updates;
}

void TFormMU::ShowPage(int page)
{
    if (page < kPageInitial || page > kPageAdd)
        return;
    PagesMURight->setCurrentIndex(page);
    EnableHistoryPanel(page == kPageInitial);
}

int TFormMU::CurrentPage() const
{
    return PagesMURight->currentIndex();
}

void TFormMU::EnableHistoryPanel(bool enable)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{PanelMUHistory, TreeUpdateHistory, BtnMUHighlight, ComboMUDatabase})
        w->setEnabled(enable);
    BtnMUReject->setEnabled(enable && ServiceMode && !IsNull(historyUpdate_));
}

// The updates as the database hands them out: its updated datasets, and the update records of each.
void TFormMU::ReloadHistory()
{
    QSignalBlocker block(TreeUpdateHistory);
    TreeUpdateHistory->clear();
    historyObject_ = historyUpdate_ = GUID{};
    RefPtr<IGeoDatabase> db = Database();
    RefPtr<IManualUpdate> updates = Updates();
    RefPtr<IGeoDataSetIterator> datasets;
    const auto state = ce::EngineStateOf(db.Get());
    if (updates && updates->EnumUpdatedDataSets(datasets.Put()) == S_OK && datasets) {
        GUID key;
        while (datasets->Next(1, &key, nullptr) == S_OK) {
            RefPtr<IGeoObjectIterator> records;
            if (updates->EnumUpdateObjects(&key, records.Put()) != S_OK || !records)
                continue;
            const std::string cell = ce::CellNameOf(key);
            auto* node = new QTreeWidgetItem(TreeUpdateHistory, {QString::fromStdString(cell)});
            RefPtr<IGeoObject> record;
            while (records->Next(1, record.Put(), nullptr) == S_OK) {
                GUID updateId;
                std::int32_t objl = -1;
                Variant objectText;
                if (record->GetGuid(&updateId) != S_OK || record->GetClassCode(&objl) != S_OK || objl == -1 ||
                    record->GetProperty(kObjectPropertyGuidText, &objectText) != S_OK ||
                    objectText.vt != VT_BSTR)
                    continue;
                const std::optional<GUID> objectId =
                    GUID::Parse(QString::fromStdU16String(objectText.bstrVal).toStdString());
                if (!objectId)
                    continue;
                QString text = OperationText(StatusOf(record.Get())) + QLatin1Char(' ') + ClassAcronym(objl);
                const QString standing =
                    state && state->manualUpdates ? StandingText(*state, key, updateId) : QString();
                if (!standing.isEmpty())
                    text += QLatin1String(" (") + standing + QLatin1Char(')');
                auto* item = new QTreeWidgetItem(node, {text});
                item->setData(0, kUpdateRole, Bytes(updateId));
                item->setData(0, kObjectRole, Bytes(*objectId));
            }
        }
    }
    TreeUpdateHistory->expandAll();
    MemoMUHistory->clear();
    EnableHistoryPanel(CurrentPage() == kPageInitial);
}

void TFormMU::OnHistorySelect()
{
    const QTreeWidgetItem* item = TreeUpdateHistory->currentItem();
    historyUpdate_ = item ? GuidOf(item->data(0, kUpdateRole)) : GUID{};
    historyObject_ = item ? GuidOf(item->data(0, kObjectRole)) : GUID{};
    EnableHistoryPanel(CurrentPage() == kPageInitial);
    MemoMUHistory->clear();
    const auto state = ce::EngineStateOf(Database().Get());
    if (!item || IsNull(historyUpdate_) || !state || !state->manualUpdates)
        return;
    for (const ce::ManualUpdateRecord& r : state->manualUpdates->Records(ce::CellNameOf(historyObject_))) {
        if (!(r.updateId == historyUpdate_))
            continue;
        QStringList lines{item->text(0), ClassName(r.objl),
                          Text(9, "Made on edition %1, update %2").arg(r.edition).arg(r.cellUpdate)};
        ce::BlobAttributes attributes;
        if (ce::DecodeAttributeList(r.attributes.data(), r.attributes.size(), &attributes))
            for (const ce::BlobAttribute& a : attributes) {
                QString value = manualupdates::DisplayText(a.code, a.value);
                // Dates outside years 100 to 9999 are shown as numbers (the file may be damaged).
                if (a.value.vt == VT_DATE && a.value.date > -657434.0 && a.value.date < 2958466.0)
                    value = QDateTime::fromMSecsSinceEpoch(
                                static_cast<qint64>((a.value.date - 25569.0) * 86400000.0), Qt::UTC)
                                .toString(QStringLiteral("yyyy-MM-dd hh:mm"));
                lines << AttributeName(a.code) + QStringLiteral(" : ") + value;
            }
        MemoMUHistory->setPlainText(lines.join(QLatin1Char('\n')));
    }
    ShowChosenObject();
}

RefPtr<IGeoObject> TFormMU::ChosenObject() const
{
    if (CM93Inspector && CM93Inspector->isVisible() && CM93Inspector->selectedObject)
        return CM93Inspector->selectedObject;
    RefPtr<IGeoObject> object;
    if (!IsNull(historyObject_))
        if (RefPtr<IGeoDatabase> db = Database())
            db->GetObject(historyObject_, object.Put());
    return object;
}

void TFormMU::ShowChosenObject()
{
    const std::uint32_t status = StatusOf(ChosenObject().Get());
    historyObjectHidden_ = (status & kObjectStatusRemoved) != 0 && (status & kObjectStatusManualUpdate) != 0;
    BtnMUShowHideObject->setText(historyObjectHidden_ ? Text(10, "Show") : QStringLiteral("Hide"));
}

void TFormMU::Highlight()
{
    if (!IsNull(historyObject_) && g_map) {
        const std::u16string text = QString::fromStdString(historyObject_.ToString()).toStdU16String();
        g_map->SelectObject(text.c_str(), true);
    }
    RedrawChart();
}

void TFormMU::Reject()
{
    if (!ServiceMode || IsNull(historyUpdate_))
        return;
    RefPtr<IManualUpdate> updates = Updates();
    const GUID key = ce::DatasetKeyOf(historyObject_);
    if (!updates || updates->RejectUpdates(kRejectOne, &key, &historyUpdate_) != S_OK)
        ShowMessage(Text(11, "The update could not be rejected."));
    ReloadHistory();
    RedrawChart();
}

// The catalogue is read again each time the window is shown: from the program folder, else from the
// chart system's own folder.
void TFormMU::LoadCatalogue()
{
    if (catalogue_->ReadFile(ProgramPath("ManUpdate.htm")))
        return;
    std::string keyPath;
    ReadRegistryString(keyPath, ce::DatabaseRegistry::kEnumKey, "KeyPath");
    const std::string second = keyPath + "SYSTEM\\HTML\\ManUpdate.htm";
    const QString folder = QString::fromStdString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = folder.isEmpty() ? QString() : PathUnder(folder, "SYSTEM\\HTML\\ManUpdate.htm");
    if (path.isEmpty() || !catalogue_->ReadFile(path))
        ShowMessage(Text(22, "Error: Couldn't read %1").arg(QString::fromStdString(second)));
}

RefPtr<IGeoDatabaseDictionary> TFormMU::Dictionary() const
{
    RefPtr<IGeoDatabaseDictionary> dictionary;
    if (RefPtr<IGeoDatabase> db = Database())
        db->QueryInterface(IID_IGeoDatabaseDictionary, dictionary.PutVoid());
    return dictionary;
}

namespace {

void FillObjectTypeTree(QTreeWidget* tree, QTreeWidgetItem* parent,
                        const std::vector<std::unique_ptr<TMUTreeItem>>& items)
{
    for (const std::unique_ptr<TMUTreeItem>& item : items) {
        // The mariner's own objects are not chart objects to add here.
        if (!item || QString::fromStdString(item->text).compare(QStringLiteral("Mariner's Objects"),
                                                               Qt::CaseInsensitive) == 0)
            continue;
        const QStringList text{QString::fromStdString(item->text)};
        auto* node = parent ? new QTreeWidgetItem(parent, text) : new QTreeWidgetItem(tree, text);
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

void TFormMU::LoadObjectTypes()
{
    QSignalBlocker block(TreeObjectTypes);
    TreeObjectTypes->clear();
    if (Dictionary())
        FillObjectTypeTree(TreeObjectTypes, nullptr, catalogue_->BuildTypeTree());
    TreeObjectTypes->expandAll();
    objectTypeText_.clear();
    workClass_ = 0;
    for (QRadioButton* r : {RadioMUAddPoint, RadioMUAddLine, RadioMUAddArea})
        r->setEnabled(false);
    BtnMUAddOk->setEnabled(false);
}

void TFormMU::AddNew()
{
    work_ = Work::Add;
    LoadObjectTypes();
    ShowPage(kPageAdd);
}

// A type's geometry letters (P, L, A) enable their buttons; the last letter given is the one chosen.
void TFormMU::OnObjectTypeSelect()
{
    objectTypeText_.clear();
    workClass_ = 0;
    for (QRadioButton* r : {RadioMUAddPoint, RadioMUAddLine, RadioMUAddArea})
        r->setEnabled(false);
    BtnMUAddOk->setEnabled(false);
    const QTreeWidgetItem* item = TreeObjectTypes->currentItem();
    if (!item || item->data(0, kKindRole).toInt() != 2)
        return;
    const std::string name = item->text(0).toStdString();
    const CatalogueTable* table = catalogue_->EntryTable(name);
    const RefPtr<IGeoDatabaseDictionary> dictionary = Dictionary();
    if (!table || table->rows.empty() || !dictionary)
        return;
    if (dictionary->FindClassByAcronym(table->rows.front().Value(1).c_str(), &workClass_) != S_OK) {
        workClass_ = 0;
        ShowMessage(Text(23, "Couldn't find Acronym in Database Dictionary"));
        return;
    }
    const std::string& letters = table->rows.front().Value(3);
    for (std::size_t i = 0; i < std::min<std::size_t>(3, letters.size()); ++i) {
        QRadioButton* button = nullptr;
        switch (letters[i]) {
        case 'A':
        case 'a':
            button = RadioMUAddArea;
            break;
        case 'L':
        case 'l':
            button = RadioMUAddLine;
            break;
        case 'P':
        case 'p':
            button = RadioMUAddPoint;
            break;
        default:
            break;
        }
        if (button) {
            button->setEnabled(true);
            button->setChecked(true);
        }
    }
    objectTypeText_ = name;
    BtnMUAddOk->setEnabled(true);
}

// The next node after the chosen one whose text holds the search text, round to the start; the chosen node
// itself only when no other matches.
void TFormMU::FindObjectType()
{
    const QString wanted = EditMUAddFind->text().toLower();
    const QList<QTreeWidgetItem*> all = AllNodes(TreeObjectTypes);
    if (wanted.isEmpty() || all.isEmpty())
        return;
    QTreeWidgetItem* start = TreeObjectTypes->currentItem();
    const qsizetype from = std::max<qsizetype>(0, all.indexOf(start));
    QTreeWidgetItem* found = nullptr;
    for (qsizetype n = 0; n < all.size() && !found; ++n) {
        QTreeWidgetItem* node = all[(from + n) % all.size()];
        if (node != start && node->text(0).toLower().contains(wanted))
            found = node;
    }
    if (!found && start && start->text(0).toLower().contains(wanted))
        found = start;
    TreeObjectTypes->setFocus();
    if (!found) {
        ShowMessage(Text(24, "Cannot find the item '%1' you're searching for").arg(wanted));
        return;
    }
    TreeObjectTypes->setCurrentItem(found);
    TreeObjectTypes->scrollToItem(found, QAbstractItemView::PositionAtTop);
}

// The attributes of a catalogue entry, then the update's source and information.
void TFormMU::SetAttributeCodes(const std::string& entry)
{
    attributeCodes_.clear();
    CatalogueFeature feature;
    if (catalogue_->LoadClassAttributes(entry, {}, &feature, Dictionary().Get()))
        for (const CatalogueFeature::Attribute& a : feature.attributes)
            attributeCodes_.push_back(a.code);
    for (std::int32_t meta : {kUpdateSource, kUpdateInformation})
        if (std::find(attributeCodes_.begin(), attributeCodes_.end(), meta) == attributeCodes_.end())
            attributeCodes_.push_back(meta);
}

std::string TFormMU::EntryOf(IGeoObject* object) const
{
    CatalogueFeature feature;
    std::int32_t geometry = 0;
    if (!object || FAILED(object->GetClassCode(&feature.classCode)))
        return {};
    // Skin-of-the-earth areas are never changed by hand; land only as a point.
    switch (feature.classCode) {
    case 42:
    case 46:
    case 57:
    case 65:
    case 95:
    case 154:
        return {};
    case 71:
        if (FAILED(object->GetGeometryType(&geometry)) || geometry != kGeoMetricsNode)
            return {};
        break;
    default:
        break;
    }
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

// The chosen object when a manual update may change it; otherwise the operator is told why not.
RefPtr<IGeoObject> TFormMU::EditableObject()
{
    RefPtr<IGeoObject> object = ChosenObject();
    if (!object) {
        ShowMessage(Text(12, "Choose an object in the history or with the object inspector first."));
        return nullptr;
    }
    if (EntryOf(object.Get()).empty()) {
        ShowMessage(Text(21, "This kind of object cannot be changed by a manual update."));
        return nullptr;
    }
    return object;
}

void TFormMU::AddContinue()
{
    if (workClass_ <= 0 || !Database())
        return;
    geometryKind_ = RadioMUAddLine->isChecked()   ? kGeoMetricsLine
                    : RadioMUAddArea->isChecked() ? kGeoMetricsArea
                                                  : kGeoMetricsNode;
    attributes_.clear();
    vertices_.clear();
    selectedVertex_ = -1;
    FillMetricsGrid();
    ShowPage(kPageMetrics);
}

void TFormMU::ModifyAttributes()
{
    RefPtr<IGeoObject> object = EditableObject();
    if (!object)
        return;
    object->GetGuid(&workObject_);
    object->GetClassCode(&workClass_);
    attributes_.clear();
    SetAttributeCodes(EntryOf(object.Get()));
    for (std::int32_t code : attributeCodes_) {
        RefPtr<IGeoAttribute> a;
        Variant v;
        if (SUCCEEDED(object->GetAttribute(code, a.Put())) && a && SUCCEEDED(a->GetValue(&v)) &&
            v.vt != VT_EMPTY)
            attributes_[code] = v;
    }
    work_ = Work::Attributes;
    FillAttributeList();
    ShowPage(kPageAttributes);
}

void TFormMU::ModifyMetrics()
{
    RefPtr<IGeoObject> object = EditableObject();
    if (!object)
        return;
    object->GetGuid(&workObject_);
    vertices_ = VerticesOf(object.Get(), &geometryKind_);
    if (vertices_.empty()) {
        ShowMessage(Text(13, "This object has no geometry to change."));
        return;
    }
    work_ = Work::Geometry;
    selectedVertex_ = 0;
    FillMetricsGrid();
    ShowPage(kPageMetrics);
}

void TFormMU::DeleteSelected()
{
    RefPtr<IGeoObject> object = EditableObject();
    if (!object)
        return;
    GUID id;
    std::int32_t objl = 0;
    object->GetGuid(&id);
    object->GetClassCode(&objl);
    const QString question = Text(14, "Do you really want to delete the %1 ?").arg(ClassName(objl));
    if (ShowMessageBox(this, question, QStringLiteral("Manual Update"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Record(kUpdateDelete, &id, nullptr, false);
}

void TFormMU::ShowHide()
{
    RefPtr<IGeoObject> object = ChosenObject();
    if (!object)
        return;
    GUID id;
    object->GetGuid(&id);
    Record(historyObjectHidden_ ? kUpdateShow : kUpdateHide, &id, nullptr, false);
}

bool TFormMU::MetricsTabActive() const
{
    return isVisible() && CurrentPage() == kPageMetrics;
}

bool TFormMU::MetricsPointClick(const GeoPoint& at)
{
    if (!MetricsTabActive())
        return false;
    if (geometryKind_ == kGeoMetricsNode) {
        vertices_.assign(1, at);
        selectedVertex_ = 0;
    } else if (selectedVertex_ >= 0 && selectedVertex_ < static_cast<int>(vertices_.size())) {
        vertices_[static_cast<std::size_t>(selectedVertex_)] = at;
        selectedVertex_ = -1; // the next click adds a vertex
    } else {
        vertices_.push_back(at);
    }
    FillMetricsGrid();
    return true;
}

void TFormMU::FillMetricsGrid()
{
    QSignalBlocker block(GridMUMetrics);
    GridMUMetrics->setRowCount(static_cast<int>(vertices_.size()));
    for (int i = 0; i < static_cast<int>(vertices_.size()); ++i) {
        const GeoPoint& p = vertices_[static_cast<std::size_t>(i)];
        GridMUMetrics->setItem(i, 0, new QTableWidgetItem(QString::number(nrm2deg(p.lat), 'f', 6)));
        GridMUMetrics->setItem(i, 1, new QTableWidgetItem(QString::number(nrm2deg(p.lon), 'f', 6)));
    }
    if (selectedVertex_ >= 0 && selectedVertex_ < GridMUMetrics->rowCount())
        GridMUMetrics->selectRow(selectedVertex_);
}

void TFormMU::SaveMetrics()
{
    const std::size_t needed = geometryKind_ == kGeoMetricsNode   ? 1
                               : geometryKind_ == kGeoMetricsLine ? 2
                                                                  : 3;
    if (vertices_.size() < needed) {
        ShowMessage(Text(15, "Click the position on the chart first."));
        return;
    }
    if (work_ == Work::Geometry) {
        Record(kUpdateGeometry, &workObject_, &vertices_, false);
        return;
    }
    // A new object: its attributes next, with the type's defaults (a default of 0 is "not defined").
    SetAttributeCodes(objectTypeText_);
    CatalogueFeature defaults;
    if (catalogue_->SetDefaultAttributes(objectTypeText_, {}, &defaults, Dictionary().Get()))
        for (const CatalogueFeature::Attribute& a : defaults.attributes)
            if (!IsNotDefined(a.value))
                attributes_[a.code] = a.value;
    FillAttributeList();
    ShowPage(kPageAttributes);
}

void TFormMU::FillAttributeList()
{
    QSignalBlocker block(ListMUAttributes);
    ListMUAttributes->clear();
    for (std::int32_t code : attributeCodes_) {
        const auto it = attributes_.find(code);
        const QString value =
            it == attributes_.end() ? QString() : manualupdates::DisplayText(code, it->second);
        ListMUAttributes->addItem(AttributeName(code) +
                                  (value.isEmpty() ? QString() : QStringLiteral(" : ") + value));
    }
    attributeIndex_ = -1;
    EditMUAttrValue->clear();
    LblMUAttrCaption->setText(work_ == Work::Add
                                  ? Text(16, "Attributes of the new %1").arg(ClassName(workClass_))
                                  : QStringLiteral("Modify Attributes"));
    if (!attributeCodes_.empty())
        ListMUAttributes->setCurrentRow(0);
    OnAttributeClick();
}

void TFormMU::OnAttributeClick()
{
    CommitAttributeValue();
    attributeIndex_ = ListMUAttributes->currentRow();
    if (attributeIndex_ < 0 || attributeIndex_ >= static_cast<int>(attributeCodes_.size()))
        return;
    const auto it = attributes_.find(attributeCodes_[static_cast<std::size_t>(attributeIndex_)]);
    EditMUAttrValue->setText(it == attributes_.end() ? QString() : manualupdates::EditText(it->second));
}

// Takes the typed value of the attribute being edited; text that is no value of it is refused.
void TFormMU::CommitAttributeValue()
{
    if (attributeIndex_ < 0 || attributeIndex_ >= static_cast<int>(attributeCodes_.size()))
        return;
    const std::int32_t code = attributeCodes_[static_cast<std::size_t>(attributeIndex_)];
    const auto it = attributes_.find(code);
    if (EditMUAttrValue->text() ==
        (it == attributes_.end() ? QString() : manualupdates::EditText(it->second)))
        return;
    const std::optional<Variant> value = manualupdates::ValueFromText(code, EditMUAttrValue->text());
    if (!value) {
        ShowMessage(
            Text(17, "\"%1\" is not a value of %2.").arg(EditMUAttrValue->text(), AttributeName(code)));
        return;
    }
    if (value->vt == VT_EMPTY)
        attributes_.erase(code);
    else
        attributes_[code] = *value;
    const QString shown = manualupdates::DisplayText(code, *value);
    if (QListWidgetItem* line = ListMUAttributes->item(attributeIndex_))
        line->setText(AttributeName(code) + (shown.isEmpty() ? QString() : QStringLiteral(" : ") + shown));
}

void TFormMU::SaveAttributes()
{
    CommitAttributeValue();
    if (work_ == Work::Add)
        Record(kUpdateAdd, nullptr, &vertices_, true);
    else if (work_ == Work::Attributes)
        Record(kUpdateAttributes, &workObject_, nullptr, true);
}

void TFormMU::Cancel()
{
    work_ = Work::None;
    attributes_.clear();
    vertices_.clear();
    ShowPage(kPageInitial);
}

// Records the update and commits it; the chart and the history show it at once.
bool TFormMU::Record(std::int32_t operation, const GUID* object, const std::vector<GeoPoint>* geometry,
                     bool withAttributes)
{
    RefPtr<IGeoDatabase> db = Database();
    RefPtr<IManualUpdate> updates = Updates();
    if (!updates) {
        ShowMessage(Text(18, "This chart database takes no manual updates."));
        return false;
    }
    // A new object goes into the cell of the finest scale shown at its first vertex.
    GUID key{};
    if (object) {
        key = ce::DatasetKeyOf(*object);
    } else if (geometry && !geometry->empty()) {
        if (const auto state = ce::EngineStateOf(db.Get()))
            key = CellAt(*state, geometry->front());
    }
    std::vector<std::int32_t> codes;
    std::vector<Variant> values;
    if (withAttributes) {
        for (std::int32_t code : attributeCodes_) {
            const auto it = attributes_.find(code);
            codes.push_back(code);
            values.push_back(it == attributes_.end() ? Variant() : it->second);
        }
    }
    // Who makes the update, and why; hiding and showing are not asked about. Not answered: not saved.
    if (operation != kUpdateHide && operation != kUpdateShow) {
        if (!FormMUModifiedBy)
            return false;
        const QRect pages(PagesMURight->mapToGlobal(QPoint(0, 0)), PagesMURight->size());
        FormMUModifiedBy->setGeometry(pages);
        const bool historyEnabled = PanelMUHistory->isEnabled();
        EnableHistoryPanel(false);
        const int answer = FormMUModifiedBy->exec();
        EnableHistoryPanel(historyEnabled);
        if (answer != QDialog::Accepted)
            return false;
        const QString information = FormMUModifiedBy->UpdateInformation.isEmpty()
                                        ? QStringLiteral("<none>")
                                        : FormMUModifiedBy->UpdateInformation;
        codes.push_back(kUpdateRespondent);
        values.push_back(Variant::Bstr(FormMUModifiedBy->RespondentName.toStdU16String()));
        codes.push_back(kUpdateInformation);
        values.push_back(Variant::Bstr(information.toStdU16String()));
    }
    const GeoAttributeArrays attributes{values.data(), codes.data(), static_cast<std::uint32_t>(codes.size()),
                                        0};
    SAFEARRAY* metrics = geometry && !geometry->empty() ? MetricsOf(geometryKind_, *geometry) : nullptr;
    GUID id{};
    HRESULT hr = updates->UpdateObject(object ? nullptr : &key, object, operation, workClass_,
                                       withAttributes ? &attributes : nullptr, geometryKind_, metrics, &id);
    if (metrics)
        SafeArrayDestroy(metrics);
    if (SUCCEEDED(hr))
        hr = updates->CommitUpdates(object ? nullptr : &key);
    if (FAILED(hr)) {
        ShowMessage(object || !IsNull(key) ? Text(19, "The update could not be saved.")
                                           : Text(20, "There is no chart cell at this position."));
        return false;
    }
    work_ = Work::None;
    ShowPage(kPageInitial);
    ReloadHistory();
    RedrawChart();
    if (CM93Inspector && CM93Inspector->isVisible())
        CM93Inspector->RefreshPickReport();
    return true;
}

void TFormMU::ShowMessage(const QString& text)
{
    ShowMessageBox(this, text, QStringLiteral("Manual Update"), MB_OK | MB_ICONWARNING);
}

bool ManualUpdateChartClick(const GeoPoint& at)
{
    return FormMU && FormMU->MetricsPointClick(at);
}
