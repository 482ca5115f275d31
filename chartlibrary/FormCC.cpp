/*
 * Shows the datasets of a chart database in a tree and draws the outlines of chosen usage bands on
 * the chart. Showing the window, choosing a database or removing a cell starts a listing on a
 * worker thread; the worker leaves its result under a lock, and the GUI thread then rebuilds the
 * database box, the tree and the search texts from it. One listing index ties these together: it
 * is the position in the search texts, in the node table and in the node's own data. While a
 * listing runs, the loading flag makes the selection, search, centring and band handlers return at
 * once, so they do not work on a half-built tree.
 */
#include "chartlibrary/FormCC.h"

#include "chartengine/DatasetFields.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartlibrary/CXChartCatalogue.h"
#include "common/NamedControl.h"
#include "common/ScaleControls.h"
#include "engine/IGeoDatabase.h"
#include "exchangeset/S57Importer.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "senc/DravnSyncManager.h"
#include "sensors/OperatorKey.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

// Set by the constructor. The destructor clears it when it still points to the window going away,
// so a window made later keeps its pointer.
TFormCC* FormCC = nullptr;

namespace {

constexpr int kKeyRole = Qt::UserRole;     // dataset key bytes of a dataset node
constexpr int kIndexRole = Qt::UserRole + 1; // position in the listing, -1 for a group

// The eight usage-band boxes: captions and scale ranges in mask-bit order.
struct UsageBandBox {
    const char* object;
    const char* caption;
    const char* range;
};
constexpr UsageBandBox kUsageBandBoxes[8] = {
    {"CheckCCBOverview", "Overview", "40 000 000 - 5 000 000"},
    {"CheckCCBWorld", "World", "5 000 000 - 1 500 000"},
    {"CheckCCBGeneral", "General", "1 500 000 - 500 000"},
    {"CheckCCBCoastal", "Coastal", "500 000 - 150 000"},
    {"CheckCCBCoastAppr", "Coastal / Approach", "150 000 - 50 000"},
    {"CheckCCBApproach", "Approach", "50 000 - 15 000"},
    {"CheckCCBHarbor", "Harbor", "15 000 - 5 000"},
    {"CheckCCBPlan", "Plan", "5000"},
};

// The hook may be unset, and calling an empty std::function throws, so it is tested first. No hook
// and no importer both come out as null.
S57Importer* LoaderImporter(const ChartLibraryLoaderHooks& loader)
{
    return loader.importer ? loader.importer() : nullptr;
}

// Without a loader or an importer this is false, so the window can still list and close when no
// loader exists.
bool ImporterBusy(const ChartLibraryLoaderHooks& loader)
{
    S57Importer* importer = LoaderImporter(loader);
    return importer && importer->IsImporting();
}

// The tests run left to right, so neither pointer is used before it is known to be set. Callers go
// on to use g_MapManager and g_map on the strength of this answer.
bool ViewReady()
{
    return g_MapManager && g_MapManager->IsInitialized() && g_map && g_map->IsReady();
}

// Gives the chart view's catalogue drawer, or an empty pointer while the view is not ready.
// Callers test it before they cast it to CXChartCatalogue.
RefPtr<IUnknown> ViewCatalogue()
{
    RefPtr<IUnknown> drawer;
    if (ViewReady())
        g_map->GetInterface(MapView::kChartCatalogue, drawer.Put());
    return drawer;
}

// Uses g_map without a test: call it after ViewCatalogue has given a drawer, which implies that
// the view is ready.
void RedrawMainView()
{
    g_map->BeginUpdate();
    g_map->EndUpdate(false);
}

// Reads back the key bytes that ListingDone stored in the node. An agency node has no such bytes,
// so the size test fails and the all-zero key is returned.
GUID KeyOf(const QTreeWidgetItem* item)
{
    GUID key{};
    const QByteArray bytes = item->data(0, kKeyRole).toByteArray();
    if (bytes.size() == sizeof key)
        std::memcpy(&key, bytes.constData(), sizeof key);
    return key;
}

} // namespace

TFormCC::TFormCC(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    FormCC = this;
    setObjectName(QStringLiteral("FormCC"));
    setWindowTitle(QStringLiteral("Chart Library"));
    // CustomizeWindowHint drops the default title bar parts, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumHeight(290);
    resize(1307, 290);

    PanelCCLeft = Named(new QWidget(this), "PanelCCLeft");
    PanelCCLeft->setFixedWidth(369);
    ComboCCDatabase = Named(new QComboBox(PanelCCLeft), "ComboCCDatabase");
    // Stays disabled until the first listing has filled it; SetControlsEnabled then turns it on.
    ComboCCDatabase->setEnabled(false);
    auto* treeStack = new QStackedWidget(PanelCCLeft);
    VirtualTreeDatasets = Named(new QTreeWidget(), "VirtualTreeDatasets");
    VirtualTreeDatasets->setHeaderHidden(true);
    VirtualTreeDatasets->setColumnCount(1);
    VirtualTreeDatasets->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VirtualTreeDatasets->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click centres the chart on a dataset, so it must not open or close nodes as well.
    VirtualTreeDatasets->setExpandsOnDoubleClick(false);
    auto* initPage = new QWidget();
    LblCCInit = Named(new QLabel(QStringLiteral("Loading list of charts"), initPage), "LblCCInit");
    LblCCInit->setAlignment(Qt::AlignCenter);
    ProgressCCInit = Named(new QProgressBar(initPage), "ProgressCCInit");
    auto* initLayout = new QVBoxLayout(initPage);
    initLayout->addStretch();
    initLayout->addWidget(LblCCInit);
    initLayout->addWidget(ProgressCCInit);
    initLayout->addStretch();
    // The order of the two pages matters: SetControlsEnabled picks the tree as index 0 and the
    // loading page as index 1.
    treeStack->addWidget(VirtualTreeDatasets);
    treeStack->addWidget(initPage);
    LblCCFind = Named(new QLabel(QStringLiteral("Find"), PanelCCLeft), "LblCCFind");
    EditCCFind = Named(new QLineEdit(PanelCCLeft), "EditCCFind");
    BtnCCLoadCharts = Named(new QPushButton(QStringLiteral("Load Charts"), PanelCCLeft), "BtnCCLoadCharts");
    BtnCCRemoveDataset =
        Named(new QPushButton(QStringLiteral("Remove Dataset"), PanelCCLeft), "BtnCCRemoveDataset");
    auto* findRow = new QHBoxLayout();
    findRow->addWidget(LblCCFind);
    findRow->addWidget(EditCCFind, 1);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->addWidget(BtnCCLoadCharts);
    buttonRow->addWidget(BtnCCRemoveDataset);
    auto* left = new QVBoxLayout(PanelCCLeft);
    left->setContentsMargins(2, 2, 2, 2);
    left->addWidget(ComboCCDatabase);
    left->addWidget(treeStack, 1);
    left->addLayout(findRow);
    left->addLayout(buttonRow);

    MemoCCDatasetInfo = Named(new QPlainTextEdit(this), "MemoCCDatasetInfo");
    MemoCCDatasetInfo->setReadOnly(true);
    GroupCCBoundaries = Named(new QGroupBox(QStringLiteral("Chart Boundaries"), this), "GroupCCBoundaries");
    auto* bands = new QGridLayout(GroupCCBoundaries);
    // Box i stands for bit i of BandMask, so the table order and the box order must stay the same.
    // The boxes fill two columns of four, each with its range label beside it: i = 5 (Approach)
    // goes to row 1, box in grid column 2, label in column 3.
    for (int i = 0; i < 8; ++i) {
        const UsageBandBox& box = kUsageBandBoxes[i];
        CheckCCB[i] = Named(new QCheckBox(QString::fromLatin1(box.caption), GroupCCBoundaries), box.object);
        const QByteArray rangeName = QByteArray(box.object) + "Range";
        LabelCCBRange[i] = new QLabel(QString::fromLatin1(box.range), GroupCCBoundaries);
        LabelCCBRange[i]->setObjectName(QString::fromLatin1(rangeName));
        bands->addWidget(CheckCCB[i], i % 4, (i / 4) * 2);
        bands->addWidget(LabelCCBRange[i], i % 4, (i / 4) * 2 + 1);
        // Qt sends clicked for the operator's click but not for setChecked, so code that sets the
        // boxes does not rebuild the outlines once per box.
        connect(CheckCCB[i], &QCheckBox::clicked, this, [this] { CheckCCBClick(); });
    }
    BtnCCBMarkAll = Named(new QPushButton(QStringLiteral("Mark All"), GroupCCBoundaries), "BtnCCBMarkAll");
    BtnCCBClearAll = Named(new QPushButton(QStringLiteral("Clear All"), GroupCCBoundaries), "BtnCCBClearAll");
    bands->addWidget(BtnCCBMarkAll, 4, 0, 1, 2);
    bands->addWidget(BtnCCBClearAll, 4, 2, 1, 2);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(PanelCCLeft);
    main->addWidget(MemoCCDatasetInfo, 1);
    main->addWidget(GroupCCBoundaries);

    connect(BtnCCBMarkAll, &QPushButton::clicked, this, [this] { BtnCCBMarkAllClick(); });
    connect(BtnCCBClearAll, &QPushButton::clicked, this, [this] { BtnCCBClearAllClick(); });
    connect(BtnCCRemoveDataset, &QPushButton::clicked, this, [this] { BtnCCRemoveDatasetClick(); });
    connect(BtnCCLoadCharts, &QPushButton::clicked, this, [this] { BtnCCLoadChartsClick(); });
    // Qt sends activated for the operator's choice and not for a change made by code, so refilling
    // the box in ListingDone does not start another listing.
    connect(ComboCCDatabase, &QComboBox::activated, this, [this] { StartLoading(); });
    connect(VirtualTreeDatasets, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    connect(VirtualTreeDatasets, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { CentreOnItem(item); });
    // The key releases of the search field reach EditCCFindKeyUp through eventFilter.
    EditCCFind->installEventFilter(this);
    // The tree gives way to the loading label and progress bar while a listing runs.
    treeStack->setObjectName(QStringLiteral("StackCCTree"));
}

// The worker uses stopRequested_, listingLock_ and listing_ of this object, so it has to end
// before they are destroyed. The flag asks the listing to stop early, wait blocks until the thread
// has ended, and only then may the QThread be deleted.
TFormCC::~TFormCC()
{
    stopRequested_ = true;
    if (loadingThread_) {
        loadingThread_->wait();
        delete loadingThread_;
    }
    if (FormCC == this)
        FormCC = nullptr;
}

// Takes the width of the chart panel and lines the bottom edge up with that of the main window.
// With the main window at top 30 and 1000 high, and this window 290 high, the top becomes 30 +
// 1000 - 290 = 740.
void TFormCC::Place()
{
    MainWindowLink* main = MainWindow();
    if (!main || !main->ChartArea())
        return;
    QWidget* window = main->Window();
    const QPoint panel = main->ChartArea()->mapToGlobal(QPoint(0, 0));
    const int top = window->geometry().top() + window->height() - height();
    setGeometry(panel.x(), top, main->ChartArea()->width(), height());
}

void TFormCC::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Place();
    BtnCCRemoveDataset->setEnabled(removeAllowed_);
    // During an import the tree keeps its last listing. StartLoading itself does nothing when a
    // listing is already under way.
    if (!ImporterBusy(ChartLibraryLoader))
        StartLoading();
}

void TFormCC::closeEvent(QCloseEvent* event)
{
    // The importer writes the database the tree shows: the window stays until it is done.
    if (ImporterBusy(ChartLibraryLoader)) {
        event->ignore();
    } else {
        // Clearing the boxes also takes the outlines off the chart, so they do not stay behind
        // without the window that controls them. When the application is closing, the chart is
        // left alone.
        if (!QApplication::closingDown())
            BtnCCBClearAllClick();
        event->accept();
    }
    if (DravnSync)
        DravnSync->UpdateDialogClosed();
}

// Switches the controls and the tree page together: false shows the loading page, true brings the
// tree back. The remove button also needs removeAllowed_, so the end of a listing does not enable
// it by itself.
void TFormCC::SetControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ComboCCDatabase, LblCCFind, EditCCFind, BtnCCLoadCharts,
                                                      BtnCCBMarkAll, BtnCCBClearAll})
        w->setEnabled(enabled);
    for (QCheckBox* box : CheckCCB)
        box->setEnabled(enabled);
    BtnCCRemoveDataset->setEnabled(enabled && removeAllowed_);
    // Found by the object name given at the end of the constructor and used without a null test,
    // so the two names must match.
    auto* stack = findChild<QStackedWidget*>(QStringLiteral("StackCCTree"));
    stack->setCurrentIndex(enabled ? 0 : 1);
}

// Before the first listing the box has no entry and the name is empty; ListingDone then selects
// the database that the listing itself names.
std::string TFormCC::DatabaseName() const
{
    return ComboCCDatabase->currentText().toStdString();
}

void TFormCC::StartLoading()
{
    // The thread pointer stays set until ListingDone has deleted the thread, so a second worker
    // cannot start in between. Without a ready view nothing is changed.
    if (loading_ || loadingThread_ || !ViewReady())
        return;
    loading_ = true;
    SetControlsEnabled(false);
    // Read here on the GUI thread and copied into the worker, which must not touch the widgets.
    const std::string database = DatabaseName();
    ProgressCCInit->setRange(0, chartcatalog::ListingEstimate(database));
    ProgressCCInit->setValue(0);
    MemoCCDatasetInfo->clear();
    ClearBandSelection();
    // Called on the worker thread, so it posts the update to the progress bar's own thread. The
    // bar is the context object: a queued update is dropped if the bar has been destroyed by then.
    const auto progress = [bar = ProgressCCInit](int position, int maximum) {
        QMetaObject::invokeMethod(
            bar,
            [bar, position, maximum] {
                // A maximum of 0 would turn the bar into a busy indicator, and QProgressBar
                // ignores a value beyond its maximum. So position 12 of 10 is shown as 10.
                bar->setMaximum(std::max(1, maximum));
                bar->setValue(std::min(position, bar->maximum()));
            },
            Qt::QueuedConnection);
    };
    // The listing is built before the lock is taken, and the lock covers just the handover, so the
    // GUI thread does not wait on a running listing.
    loadingThread_ = QThread::create([this, database, progress] {
        auto listing =
            std::make_unique<CatalogListing>(chartcatalog::List(database, stopRequested_, progress));
        const std::lock_guard<std::mutex> hold(listingLock_);
        listing_ = std::move(listing);
    });
    // Queued, so that ListingDone runs on the GUI thread, where it may change widgets and wait for
    // the worker.
    connect(loadingThread_, &QThread::finished, this, [this] { ListingDone(); }, Qt::QueuedConnection);
    loadingThread_->start(QThread::LowPriority);
}

void TFormCC::ListingDone()
{
    std::unique_ptr<CatalogListing> listing;
    {
        const std::lock_guard<std::mutex> hold(listingLock_);
        listing = std::move(listing_);
    }
    // The finished signal is sent shortly before the thread has really ended, and deleting a
    // running QThread aborts the program, so wait comes first.
    loadingThread_->wait();
    delete loadingThread_;
    loadingThread_ = nullptr;
    {
        const QSignalBlocker quiet(ComboCCDatabase);
        ComboCCDatabase->clear();
        for (const std::string& name : listing->databases)
            ComboCCDatabase->addItem(QString::fromStdString(name));
        // MatchFixedString ignores letter case. A name that is not in the list gives -1, and the
        // first database is selected instead.
        const int found = ComboCCDatabase->findText(QString::fromStdString(listing->database), Qt::MatchFixedString);
        ComboCCDatabase->setCurrentIndex(found >= 0 ? found : 0);
    }
    {
        // Blocked so that clearing and filling the tree does not call the selection handler for
        // nodes that are being replaced.
        const QSignalBlocker quiet(VirtualTreeDatasets);
        VirtualTreeDatasets->clear();
        // Drops the pointers to the nodes just deleted. A dataset that no agency lists keeps a
        // null slot, which FindDataset tests for.
        datasetNodes_.assign(listing->datasets.size(), nullptr);
        datasetTexts_.Reset();
        // Added in listing order, one text for each dataset, so that an index found in the texts
        // is also the index of the node.
        for (const CatalogDataset& d : listing->datasets)
            datasetTexts_.Add(ToCp1252(d.text).c_str());
        for (const CatalogAgency& agency : listing->agencies) {
            auto* group = new QTreeWidgetItem(VirtualTreeDatasets, {agency.name.left(90)});
            // The -1 marks an agency even when it has no datasets; the child count alone would
            // then take it for a dataset.
            group->setData(0, kIndexRole, -1);
            for (const int i : agency.datasets) {
                const CatalogDataset& d = listing->datasets[static_cast<std::size_t>(i)];
                // The node shows at most 90 characters, while the search texts keep the full text.
                // OnSelectionChanged reads the key from the node's text, so what it needs must lie
                // within those 90.
                auto* node = new QTreeWidgetItem(group, {d.text.left(90)});
                // The bytes are copied into the node, because the listing is destroyed at the end
                // of this method.
                node->setData(0, kKeyRole, QByteArray(reinterpret_cast<const char*>(&d.key), sizeof d.key));
                node->setData(0, kIndexRole, i);
                datasetNodes_[static_cast<std::size_t>(i)] = node;
            }
        }
    }
    ProgressCCInit->setRange(0, std::max<int>(1, static_cast<int>(listing->datasets.size())));
    ProgressCCInit->setValue(0);
    // Nothing is selected in the new tree. This must be set before SetControlsEnabled, which uses
    // it for the remove button.
    removeAllowed_ = false;
    loading_ = false;
    SetControlsEnabled(true);
    ComboCCDatabase->setFocus();
}

// Builds the mask with box i as bit i: Overview and Coastal ticked give 1 + 8 = 9, and all eight
// give 255.
int TFormCC::BandMask() const
{
    int mask = 0;
    for (int i = 0; i < 8; ++i)
        if (CheckCCB[i]->isChecked())
            mask |= 1 << i;
    return mask;
}

// Builds the catalogue with no database and an empty mask, then unticks the boxes so that they
// agree with the chart. StartLoading calls this because the outlines belong to the database chosen
// before.
void TFormCC::ClearBandSelection()
{
    const RefPtr<IUnknown> drawer = ViewCatalogue();
    if (!drawer)
        return;
    static_cast<CXChartCatalogue*>(drawer.Get())->Build(nullptr, 0, -1);
    for (QCheckBox* box : CheckCCB)
        box->setChecked(false);
    RedrawMainView();
}

bool TFormCC::ApplyBandSelection()
{
    const RefPtr<IUnknown> drawer = ViewCatalogue();
    IGeoDatabase* db = nullptr;
    // The database is looked up by name at each call, so the outlines follow the current choice in
    // the box. On failure the outlines on the chart stay as they were.
    if (!drawer || g_MapManager->GetDatabase(DatabaseName(), &db, nullptr) != S_OK || !db)
        return false;
    static_cast<CXChartCatalogue*>(drawer.Get())->Build(db, BandMask(), -1);
    RedrawMainView();
    return true;
}

void TFormCC::CheckCCBClick()
{
    if (massChange_ || loading_)
        return;
    ApplyBandSelection();
}

void TFormCC::BtnCCBMarkAllClick()
{
    // CheckCCBClick returns while this flag is set, so it must be false again before the call
    // below. The outlines are then built once for all eight boxes.
    massChange_ = true;
    for (QCheckBox* box : CheckCCB)
        box->setChecked(true);
    massChange_ = false;
    CheckCCBClick();
}

void TFormCC::BtnCCBClearAllClick()
{
    massChange_ = true;
    for (QCheckBox* box : CheckCCB)
        box->setChecked(false);
    massChange_ = false;
    // With all boxes clear the mask is 0, and the chart is redrawn for that.
    CheckCCBClick();
}

void TFormCC::OnSelectionChanged()
{
    if (loading_)
        return;
    QTreeWidgetItem* item = VirtualTreeDatasets->currentItem();
    if (!item)
        return;
    // Emptied before the node is looked at, so an agency shows no text and leaves removal
    // forbidden.
    MemoCCDatasetInfo->clear();
    removeAllowed_ = false;
    if (item->childCount() == 0 && item->data(0, kIndexRole).toInt() >= 0) {
        MemoCCDatasetInfo->setPlainText(
            chartcatalog::DatasetInfo(DatabaseName(), chartcatalog::KeyOfDisplayText(item->text(0)))
                .join(QLatin1Char('\n')));
        const QString name = ComboCCDatabase->currentText();
        // Removal needs more than one dataset in the listing, an importer, and a database name in
        // brackets that begins with S57 or S63. "(S57)" passes; "S57" and "(S57" do not.
        removeAllowed_ = datasetTexts_.Count() > 1 && LoaderImporter(ChartLibraryLoader) && name.size() > 3 &&
                         (name.startsWith(QLatin1String("(S57")) || name.startsWith(QLatin1String("(S63"))) &&
                         name.endsWith(QLatin1Char(')'));
    }
    BtnCCRemoveDataset->setEnabled(removeAllowed_);
}

void TFormCC::CentreOnItem(QTreeWidgetItem* item)
{
    // Agencies are turned away by their children or their index of -1. Enter in the search field
    // may also pass null, when nothing is selected.
    if (loading_ || !item || item->childCount() > 0 || item->data(0, kIndexRole).toInt() < 0 || !ViewReady())
        return;
    // The automatic scale and centring would move the chart away again.
    if (auto* main = MainWindow()) {
        // The button can exist at the top, at the side or in both places, so each is tested and
        // unticked by itself.
        const MainControlPair autoBtn = main->Control(MainControl::AutoBtn);
        if (autoBtn.top)
            autoBtn.top->setChecked(false);
        if (autoBtn.side)
            autoBtn.side->setChecked(false);
    }
    const GUID key = KeyOf(item);
    g_map->CentreOnDataset(DatabaseName(), &key);
}

void TFormCC::FindDataset(const QString& text)
{
    if (loading_ || text.isEmpty() || !ViewReady())
        return;
    // The first dataset whose text begins with the typed one, letters folded as the text library does.
    const std::string wanted = ToCp1252(text);
    const int found = datasetTexts_.FindInOrder(wanted.c_str(), 0, -1);
    if (found >= 0) {
        // The node table is checked as well as the texts, since a dataset without an agency has a
        // text but no node.
        const auto i = static_cast<std::size_t>(found);
        if (i >= datasetNodes_.size() || !datasetNodes_[i])
            return;
        // Closes the agency of the previous dataset, so that the tree does not fill up with open
        // groups as the operator types.
        if (QTreeWidgetItem* current = VirtualTreeDatasets->currentItem()) {
            if (current->parent())
                current->parent()->setExpanded(false);
            current->setSelected(false);
        }
        datasetNodes_[i]->parent()->setExpanded(true);
        // This also runs OnSelectionChanged, which fills the status text and sets the remove
        // button for the dataset found.
        VirtualTreeDatasets->setCurrentItem(datasetNodes_[i]);
        datasetNodes_[i]->setSelected(true);
        VirtualTreeDatasets->scrollToItem(datasetNodes_[i]);
    }
}

// KeyRestoresMonitor sees the key first and can use it up. Enter centres the chart on the current
// node, normally the one the typing found; other keys search again with the whole text. An empty
// field leaves the selection as it is.
void TFormCC::EditCCFindKeyUp(int key)
{
    if (KeyRestoresMonitor())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        CentreOnItem(VirtualTreeDatasets->currentItem());
    else if (!EditCCFind->text().isEmpty())
        FindDataset(EditCCFind->text());
}

bool TFormCC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditCCFind && event->type() == QEvent::KeyRelease)
        EditCCFindKeyUp(static_cast<QKeyEvent*>(event)->key());
    // The key release is only watched: the base class answer lets it go on to the field.
    return QWidget::eventFilter(watched, event);
}

void TFormCC::BtnCCRemoveDatasetClick()
{
    QTreeWidgetItem* item = VirtualTreeDatasets->currentItem();
    // The current node must also be selected, as a node can stay current after its selection is
    // taken away.
    if (!item || !item->isSelected() || item->childCount() > 0 || item->data(0, kIndexRole).toInt() < 0)
        return;
    // At most eight characters are kept, and the uses below cut them at the first NUL. "GB50123"
    // followed by a NUL gives seven characters; with no NUL, find returns npos and all eight stay.
    const std::string cell = CellNameOf(KeyOf(item)).substr(0, 8);
    const QString text =
        QString::fromStdString(LanguageText("FormCC", "m1",
                                            "WARNING: This will remove the cell %s and all associated updates! "
                                            "Do you want to do this?"))
            .replace(QLatin1String("%s"), QString::fromStdString(cell.substr(0, cell.find('\0'))));
    if (ShowMessageBox(nullptr, text, QStringLiteral("Skarvon"), MB_YESNO) != IDYES)
        return;
    const std::string database = DatabaseName();
    // The loader deletes the cell on its worker thread and brings this window back after.
    if (ChartLibraryLoader.deleteCell && ChartLibraryLoader.deleteCell(database, cell.substr(0, cell.find('\0'))))
        return;
    // The views let go of the database while its file changes, and take it up again after.
    if (auto* main = MainWindow(); main && !main->UnloadChartDatabase(database))
        return;
    std::string error;
    // The reload follows whether or not the removal worked, so the views get their database back
    // before any error message waits for the operator.
    const bool removed = chartcatalog::RemoveCell(database, cell.substr(0, cell.find('\0')), &error);
    if (auto* main = MainWindow())
        main->ReloadChartDatabase(database);
    if (!removed)
        ShowMessageBox(nullptr, QString::fromStdString(error), QStringLiteral("Skarvon"), MB_OK);
    // Listed again after a failure too, so that the tree shows what the database now holds.
    StartLoading();
}

void TFormCC::BtnCCLoadChartsClick()
{
    // The chart windows are hidden before the loader is asked to show itself. Without a loader
    // hook, nothing more happens.
    if (auto* main = MainWindow())
        main->HideChartWindows(false);
    if (ChartLibraryLoader.showLoader)
        ChartLibraryLoader.showLoader();
}
