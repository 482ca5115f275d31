/*
 * Lays out the manual update window and hands its events to a ManualUpdateManager, which does the
 * actual work on the charts. The update history stands on the left, and a stack of six pages
 * beside it holds the steps of adding or changing an object. The manager exists before the
 * controls but is given them when the window is shown, and it then moves between the pages with
 * ShowPage. The history can be used on the first page alone, so its choice cannot change in the
 * middle of an edit. Some events run with the whole window disabled, so that the operator cannot
 * start another one meanwhile.
 */
#include "chartlibrary/FormMU.h"

#include "chartengine/MapView.h"
#include "chartlibrary/ChartDock.h"
#include "chartlibrary/ManualUpdateHelpers.h"
#include "chartlibrary/ManualUpdateManager.h"
#include "common/NamedControl.h"
#include "platform/geodesy/cmgbase.h"
#include "state/ChartInspectorLink.h"
#include "state/MainWindowLink.h"
#include "state/ServiceMarkers.h"

#include "senc/DravnSyncManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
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
#include <QTreeWidget>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor if it still points to the same window.
TFormMU* FormMU = nullptr;

// The manager is made in the initialiser list because the page builders below take its pointer for
// their connections.
TFormMU::TFormMU(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), manager_(std::make_unique<ManualUpdateManager>())
{
    FormMU = this;
    setObjectName(QStringLiteral("FormMU"));
    setWindowTitle(QStringLiteral("Manual Update"));
    BaseCaption = windowTitle();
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
    auto* mariner = Named(new QWidget(), "TabMUFromMariner");
    auto* multi = Named(new QWidget(), "TabMUMultiAttr");
    BuildAddPage(add);
    BuildFromMarinerPage(mariner);
    BuildMultiAttributePage(multi);
    // The order of this list gives the pages their stack indexes. It must agree with the kPage
    // constants, which ShowPage passes on as indexes.
    for (QWidget* page : {initial, attributes, metrics, add, mariner, multi})
        PagesMURight->addWidget(page);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelMUHistory);
    layout->addWidget(PagesMURight, 1);

    ManualUpdateManager* m = manager_.get();
    // Qt sends currentIndexChanged for changes made by code too, so filling or resetting this box
    // reloads the history unless its signals are blocked.
    connect(ComboMUDatabase, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(&ManualUpdateManager::ReloadHistory); });
    // The chart views are redrawn once the manager has taken the new choice, so that they show its
    // result. The signal also comes when the tree is cleared and no item is current.
    connect(TreeUpdateHistory, &QTreeWidget::currentItemChanged, this, [this] {
        Guarded(&ManualUpdateManager::OnHistorySelect);
        RedrawChartViews();
    });
    connect(BtnMUHighlight, &QPushButton::clicked, this, [m] {
        m->Highlight();
        RedrawChartViews();
    });
    connect(BtnMUReject, &QPushButton::clicked, this, [this] { Guarded(&ManualUpdateManager::Reject); });
    // This already reaches the manager through EnableHistoryPanel, before AttachControls has run,
    // so the manager methods called there must cope with having no controls yet.
    ShowPage(kPageInitial);
    SetValueEditor(kEditList);
}

// The manager is destroyed after this body, but the child controls go later still, in the QWidget
// destructor. A signal from a dying control would then call a manager that is gone, so the
// connections from the children to this window are cut here.
TFormMU::~TFormMU()
{
    if (FormMU == this)
        FormMU = nullptr;
    // The manager goes before the controls: nothing they signal while they go may reach it.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    Vertices.clear();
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
    // The connections keep a plain pointer. It stays valid because the manager lives as long as
    // the window and the destructor cuts the connections first. Delete and Hide go through
    // Guarded, while the other three buttons call the manager directly.
    ManualUpdateManager* m = manager_.get();
    connect(BtnMUAddNew, &QPushButton::clicked, this, [m] { m->AddNew(); });
    connect(BtnMUAttributesEdit, &QPushButton::clicked, this, [m] { m->ModifyAttributes(); });
    connect(BtnMUMetricsEdit, &QPushButton::clicked, this, [m] { m->ModifyMetrics(); });
    connect(BtnMUDeleteObject, &QPushButton::clicked, this,
            [this] { Guarded(&ManualUpdateManager::DeleteSelected); });
    connect(BtnMUShowHideObject, &QPushButton::clicked, this,
            [this] { Guarded(&ManualUpdateManager::ShowHide); });
}

void TFormMU::BuildAttributesPage(QWidget* page)
{
    PanelMUAttributes = Named(new QWidget(page), "PanelMUAttributes");
    QWidget* right = PanelMUAttributes;
    LblMUAttrCaption = Named(new QLabel(QStringLiteral("Modify Attributes"), right), "LblMUAttrCaption");
    BtnMUAttrSave = Named(new QPushButton(QStringLiteral("Save"), right), "BtnMUAttrSave");
    BtnMUAttrCancel = Named(new QPushButton(QStringLiteral("Cancel"), right), "BtnMUAttrCancel");
    ListMUAttributes = Named(new QListWidget(right), "ListMUAttributes");
    LabelMUAttrValues = Named(new QLabel(QStringLiteral("Value"), right), "LabelMUAttrValues");
    EditMUAttrValue = Named(new QLineEdit(right), "EditMUAttrValue");
    BtnMUAttrValueEdit = Named(new QPushButton(QStringLiteral("Edit"), right), "BtnMUAttrValueEdit");
    // The editors for the value share one row, and SetValueEditor shows those that fit the chosen
    // attribute.
    BtnMUAttrValueEdit->hide();
    ComboMUAttrValue = Named(new QComboBox(right), "ComboMUAttrValue");
    CheckMUAttrDateSet = Named(new QCheckBox(right), "CheckMUAttrDateSet");
    DateMUAttrValue = Named(new QDateEdit(right), "DateMUAttrValue");
    DateMUAttrValue->setDisplayFormat(QStringLiteral(" dd.MM.yyyy"));
    DateMUAttrValue->setCalendarPopup(true);
    CheckMUAttrDayWild = Named(new QCheckBox(QStringLiteral("Ignore day"), right), "CheckMUAttrDayWild");
    CheckMUAttrMonthWild =
        Named(new QCheckBox(QStringLiteral("Ignore month"), right), "CheckMUAttrMonthWild");
    auto* top = new QHBoxLayout();
    top->addWidget(LblMUAttrCaption, 1);
    top->addStretch();
    top->addWidget(BtnMUAttrSave);
    top->addWidget(BtnMUAttrCancel);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(LabelMUAttrValues);
    bottom->addWidget(EditMUAttrValue, 1);
    bottom->addWidget(BtnMUAttrValueEdit);
    bottom->addWidget(ComboMUAttrValue, 1);
    bottom->addWidget(CheckMUAttrDateSet);
    bottom->addWidget(DateMUAttrValue);
    bottom->addWidget(CheckMUAttrDayWild);
    bottom->addWidget(CheckMUAttrMonthWild);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(top);
    rightLayout->addWidget(ListMUAttributes, 1);
    rightLayout->addLayout(bottom);

    PanelMUAttrComplex = Named(new QWidget(page), "PanelMUAttrComplex");
    PanelMUAttrComplex->setFixedWidth(420);
    LblMUAttrComplexCaption =
        Named(new QLabel(QStringLiteral("Modify Attributes"), PanelMUAttrComplex), "LblMUAttrComplexCaption");
    TreeComplexAttributes = Named(new QTreeWidget(PanelMUAttrComplex), "TreeComplexAttributes");
    TreeComplexAttributes->setHeaderHidden(true);
    TreeComplexAttributes->setIndentation(19);
    ComboMUAttrComplex = Named(new QComboBox(PanelMUAttrComplex), "ComboMUAttrComplex");
    BtnMUAttrComplexAdd =
        Named(new QPushButton(QStringLiteral("Add"), PanelMUAttrComplex), "BtnMUAttrComplexAdd");
    BtnMUAttrComplexDel =
        Named(new QPushButton(QStringLiteral("Delete"), PanelMUAttrComplex), "BtnMUAttrComplexDel");
    auto* parts = new QHBoxLayout();
    parts->addWidget(ComboMUAttrComplex, 1);
    parts->addWidget(BtnMUAttrComplexAdd);
    parts->addWidget(BtnMUAttrComplexDel);
    auto* complexLayout = new QVBoxLayout(PanelMUAttrComplex);
    complexLayout->setContentsMargins(0, 0, 0, 0);
    complexLayout->addWidget(LblMUAttrComplexCaption);
    complexLayout->addWidget(TreeComplexAttributes, 1);
    complexLayout->addLayout(parts);
    // Hidden until ShowComplexAttributes asks for it; simple attributes need just the panel on the
    // right.
    PanelMUAttrComplex->hide();

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(PanelMUAttrComplex);
    layout->addWidget(PanelMUAttributes, 1);
    ManualUpdateManager* m = manager_.get();
    // Also sent when the manager changes or clears the tree, so the handler has to accept that no
    // item is current.
    connect(TreeComplexAttributes, &QTreeWidget::currentItemChanged, this, [m] { m->OnComplexSelect(); });
    connect(BtnMUAttrComplexAdd, &QPushButton::clicked, this, [m] { m->OnComplexAdd(); });
    connect(BtnMUAttrComplexDel, &QPushButton::clicked, this, [m] { m->OnComplexDelete(); });
    // "Ignore day" and "Ignore month" exclude each other.
    connect(CheckMUAttrDayWild, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box calls its handler with false, which does nothing, so the two
        // handlers do not call each other without end.
        if (on)
            CheckMUAttrMonthWild->setChecked(false);
    });
    connect(CheckMUAttrMonthWild, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CheckMUAttrDayWild->setChecked(false);
    });
    // The row also changes by keyboard or by code, and it is -1 once the list is cleared, so the
    // handler is not limited to clicks.
    connect(ListMUAttributes, &QListWidget::currentRowChanged, this, [m] { m->OnAttributeClick(); });
    connect(BtnMUAttrSave, &QPushButton::clicked, this, [m] { m->SaveAttributes(); });
    connect(BtnMUAttrCancel, &QPushButton::clicked, this, [m] { m->CancelAttributes(); });
    connect(BtnMUAttrValueEdit, &QPushButton::clicked, this, [m] { m->EditMultiValue(); });
}

void TFormMU::BuildAddPage(QWidget* page)
{
    LabelMUAddCaption = Named(new QLabel(QStringLiteral("Add New Object"), page), "LabelMUAddCaption");
    // Radio buttons with the same parent exclude each other in Qt, so the three need no button
    // group as long as they all stay children of the page.
    RadioMUAddPoint = Named(new QRadioButton(QStringLiteral("Point"), page), "RadioMUAddPoint");
    RadioMUAddLine = Named(new QRadioButton(QStringLiteral("Line"), page), "RadioMUAddLine");
    RadioMUAddArea = Named(new QRadioButton(QStringLiteral("Area"), page), "RadioMUAddArea");
    BtnMUAddOk = Named(new QPushButton(QStringLiteral("Continue"), page), "BtnMUAddOk");
    BtnMUAddCancel = Named(new QPushButton(QStringLiteral("Cancel"), page), "BtnMUAddCancel");
    TreeObjectTypes = Named(new QTreeWidget(page), "TreeObjectTypes");
    TreeObjectTypes->setHeaderHidden(true);
    TreeObjectTypes->setIndentation(19);
    CheckMUAddFromNotice =
        Named(new QCheckBox(QStringLiteral("From Notice to Mariners"), page), "CheckMUAddFromNotice");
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
    find->addWidget(CheckMUAddFromNotice);
    find->addWidget(LabelMUAddFind);
    find->addWidget(EditMUAddFind, 1);
    find->addWidget(BtnMUAddFind);
    auto* right = new QVBoxLayout();
    right->addWidget(TreeObjectTypes, 1);
    right->addLayout(find);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(side);
    layout->addLayout(right, 1);
    ManualUpdateManager* m = manager_.get();
    connect(TreeObjectTypes, &QTreeWidget::currentItemChanged, this, [m] { m->OnObjectTypeSelect(); });
    connect(BtnMUAddOk, &QPushButton::clicked, this, [m] { m->AddContinue(); });
    connect(BtnMUAddCancel, &QPushButton::clicked, this, [m] { m->AddCancel(); });
    connect(BtnMUAddFind, &QPushButton::clicked, this, [m] { m->FindObjectTypeText(); });
    // Enter in the search field does the same as the Find button.
    connect(EditMUAddFind, &QLineEdit::returnPressed, this, [m] { m->FindObjectTypeText(); });
}

void TFormMU::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Copied at each showing, so a change of the service mode while the window is open is taken up
    // when it is next shown.
    ServiceMode = ::ServiceMarkers.ServiceMode;
    // The chart set stays as it is while updates are made.
    if (auto* main = MainWindow()) {
        QWidget* dataSets = main->Area(MainArea::DataSetList);
        if (dataSets && dataSets->isEnabled())
            dataSets->setEnabled(false);
    }
    // Disabled until the manager has started, so that no click reaches it while the controls are
    // being filled.
    setEnabled(false);
    Place();
    // A window shown again begins on the first page, whatever page it was on when it was hidden.
    ShowPage(kPageInitial);
    // The controls must be handed over before Start, which is the manager's first work on this
    // showing.
    manager_->AttachControls(this);
    manager_->Start();
    // Set after Start, so that the attribute row begins in list mode whatever the start has left
    // there.
    SetValueEditor(kEditList);
    setEnabled(true);
}

// Undoes showEvent: the data set list can be used again once the window is hidden. Both events
// look the list up anew and accept that the main window or the list may be missing.
void TFormMU::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (auto* main = MainWindow()) {
        QWidget* dataSets = main->Area(MainArea::DataSetList);
        if (dataSets && !dataSets->isEnabled())
            dataSets->setEnabled(true);
    }
    if (DravnSync)
        DravnSync->UpdateDialogClosed();
}

void TFormMU::SetCaption(const QString& caption)
{
    // Qt delivers the title change within setWindowTitle, so changeEvent sees the flag and leaves
    // BaseCaption alone. A caption set here therefore lasts until the next one, while the base
    // caption remains for building others.
    settingCaption_ = true;
    setWindowTitle(caption);
    settingCaption_ = false;
}

// A caption set from outside (the language switch) is the window's own from then on.
void TFormMU::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && !settingCaption_)
        BaseCaption = windowTitle();
}

// Docks this window first, because the inspector is then placed by its new top edge. With this
// window at y = 700 and an inspector 300 high with its frame, the inspector moves to y = 400 and
// stands right on top of it; its x does not change.
void TFormMU::Place()
{
    DockOverChartBottom(this);
    if (ChartInspectorLink* link = ChartInspector(); link && link->Window()->isVisible()) {
        QWidget* inspector = link->Window();
        inspector->move(inspector->x(), y() - inspector->frameGeometry().height());
    }
}

void TFormMU::BuildFromMarinerPage(QWidget* page)
{
    LabelMUMarinerCaption = Named(new QLabel(QStringLiteral("Add new Object from Notice to Mariners"), page),
                                  "LabelMUMarinerCaption");
    LabelMUMarinerDatabase = Named(new QLabel(QStringLiteral("Database"), page), "LabelMUMarinerDatabase");
    ComboMUMarinerDatabase = Named(new QComboBox(page), "ComboMUMarinerDatabase");
    LabelMUMarinerNotice = Named(new QLabel(QStringLiteral("Notice"), page), "LabelMUMarinerNotice");
    EditMUMarinerNotice = Named(new QLineEdit(page), "EditMUMarinerNotice");
    LabelMUMarinerAgency =
        Named(new QLabel(QStringLiteral("Source Producing Agency"), page), "LabelMUMarinerAgency");
    ComboMUMarinerAgency = Named(new QComboBox(page), "ComboMUMarinerAgency");
    // The box is kept narrow and the read-only field beside it takes the rest of the row. Both sit
    // in one layout, so they share a single form label.
    ComboMUMarinerAgency->setFixedWidth(57);
    EditMUMarinerAgency = Named(new QLineEdit(page), "EditMUMarinerAgency");
    EditMUMarinerAgency->setReadOnly(true);
    LabelMUMarinerSource =
        Named(new QLabel(QStringLiteral("Source Identification code"), page), "LabelMUMarinerSource");
    ComboMUMarinerSource = Named(new QComboBox(page), "ComboMUMarinerSource");
    BtnMUMarinerOk = Named(new QPushButton(QStringLiteral("Continue"), page), "BtnMUMarinerOk");
    BtnMUMarinerCancel = Named(new QPushButton(QStringLiteral("Cancel"), page), "BtnMUMarinerCancel");
    BtnMUMarinerShow = Named(new QPushButton(QStringLiteral("Show"), page), "BtnMUMarinerShow");
    auto* agency = new QHBoxLayout();
    agency->addWidget(ComboMUMarinerAgency);
    agency->addWidget(EditMUMarinerAgency, 1);
    auto* fields = new QFormLayout();
    fields->addRow(LabelMUMarinerDatabase, ComboMUMarinerDatabase);
    fields->addRow(LabelMUMarinerNotice, EditMUMarinerNotice);
    fields->addRow(LabelMUMarinerAgency, agency);
    fields->addRow(LabelMUMarinerSource, ComboMUMarinerSource);
    auto* buttons = new QVBoxLayout();
    for (QPushButton* b : {BtnMUMarinerOk, BtnMUMarinerCancel, BtnMUMarinerShow})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* body = new QHBoxLayout();
    body->addLayout(fields, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(LabelMUMarinerCaption);
    layout->addLayout(body, 1);
    ManualUpdateManager* m = manager_.get();
    connect(BtnMUMarinerOk, &QPushButton::clicked, this, [m] { m->MarinerContinue(); });
    connect(BtnMUMarinerCancel, &QPushButton::clicked, this, [m] { m->MarinerCancel(); });
    connect(BtnMUMarinerShow, &QPushButton::clicked, this, [m] { m->MarinerShow(); });
    // Qt sends activated for the operator's choice alone, so the manager can fill these two boxes
    // without being called back.
    connect(ComboMUMarinerDatabase, &QComboBox::activated, this, [m] { m->OnMarinerDatabaseSelect(); });
    connect(ComboMUMarinerAgency, &QComboBox::activated, this, [m] { m->OnMarinerAgencySelect(); });
}

// The grid has four columns: available values, arrow buttons, selected values, and Ok with Cancel.
// The labels stand in row 0 above the two lists.
void TFormMU::BuildMultiAttributePage(QWidget* page)
{
    LblMultiAttrCaption = Named(new QLabel(QStringLiteral("Edit Attribute"), page), "LblMultiAttrCaption");
    LabelMultiAttrAvailable = Named(new QLabel(QStringLiteral("Available"), page), "LabelMultiAttrAvailable");
    LabelMultiAttrSelected = Named(new QLabel(QStringLiteral("Selected"), page), "LabelMultiAttrSelected");
    ListMultiAttrAvailable = Named(new QListWidget(page), "ListMultiAttrAvailable");
    ListMultiAttrSelected = Named(new QListWidget(page), "ListMultiAttrSelected");
    // The arrows point the way a value moves: right from Available to Selected, and left back
    // again.
    BtnMultiAttrAdd = Named(new QPushButton(QString(QChar(0x2192)), page), "BtnMultiAttrAdd");
    BtnMultiAttrRemove = Named(new QPushButton(QString(QChar(0x2190)), page), "BtnMultiAttrRemove");
    BtnMultiAttrOk = Named(new QPushButton(QStringLiteral("Ok"), page), "BtnMultiAttrOk");
    BtnMultiAttrCancel = Named(new QPushButton(QStringLiteral("Cancel"), page), "BtnMultiAttrCancel");
    auto* grid = new QGridLayout();
    grid->addWidget(LabelMultiAttrAvailable, 0, 0);
    grid->addWidget(LabelMultiAttrSelected, 0, 2);
    grid->addWidget(ListMultiAttrAvailable, 1, 0);
    auto* arrows = new QVBoxLayout();
    arrows->addStretch();
    arrows->addWidget(BtnMultiAttrAdd);
    arrows->addWidget(BtnMultiAttrRemove);
    arrows->addStretch();
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(ListMultiAttrSelected, 1, 2);
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(BtnMultiAttrOk);
    buttons->addWidget(BtnMultiAttrCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 3);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(LblMultiAttrCaption);
    layout->addLayout(grid, 1);
    ManualUpdateManager* m = manager_.get();
    // One handler serves both kinds of click, with true for a double click. The first click of a
    // double click arrives before it as a single one, so the handler sees false and then true.
    connect(ListMultiAttrAvailable, &QListWidget::itemClicked, this,
            [m] { m->OnAvailableValueClick(false); });
    connect(ListMultiAttrAvailable, &QListWidget::itemDoubleClicked, this,
            [m] { m->OnAvailableValueClick(true); });
    connect(ListMultiAttrSelected, &QListWidget::itemClicked, this, [m] { m->OnSelectedValueClick(false); });
    connect(ListMultiAttrSelected, &QListWidget::itemDoubleClicked, this,
            [m] { m->OnSelectedValueClick(true); });
    connect(BtnMultiAttrAdd, &QPushButton::clicked, this, [m] { m->AddSelectedValue(); });
    connect(BtnMultiAttrRemove, &QPushButton::clicked, this, [m] { m->RemoveSelectedValue(); });
    connect(BtnMultiAttrOk, &QPushButton::clicked, this, [m] { m->MultiValueOk(); });
    connect(BtnMultiAttrCancel, &QPushButton::clicked, this, [m] { m->MultiValueCancel(); });
}

// The window is disabled while the manager works on a guarded event.
void TFormMU::Guarded(void (ManualUpdateManager::*entry)())
{
    // Mouse and key input does not reach a disabled window, so the operator cannot start a second
    // event even if the manager shows a message or lets events run. The state is not counted: a
    // guarded call made within another enables the window as soon as the inner one returns.
    setEnabled(false);
    (manager_.get()->*entry)();
    setEnabled(true);
}

void TFormMU::ShowPage(int page)
{
    // A number outside the pages is ignored, and the current page and the history panel stay as
    // they are. The test relies on kPageInitial being the lowest page and kPageMultiAttribute the
    // highest.
    if (page < kPageInitial || page > kPageMultiAttribute)
        return;
    PagesMURight->setCurrentIndex(page);
    // Comes after the page change, because it can call the manager's OnHistorySelect, which then
    // finds the new page already current.
    EnableHistoryPanel(page == kPageInitial);
}

int TFormMU::CurrentPage() const
{
    return PagesMURight->currentIndex();
}

// Turns the history on or off as a whole. The two buttons also need the manager's consent, so they
// can stay disabled on the first page when the chosen entry allows neither action.
void TFormMU::EnableHistoryPanel(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{PanelMUHistory, TreeUpdateHistory, ComboMUDatabase})
        w->setEnabled(enable);
    BtnMUHighlight->setEnabled(enable && manager_->CanHighlight());
    BtnMUReject->setEnabled(enable && manager_->CanReject());
    // Back on the history, the window works on what the history has chosen, unless the inspector chose.
    if (enable && !rereadingHistory_ && !manager_->HasInspectedObject()) {
        // The flag lets OnHistorySelect come back to this method, directly or through ShowPage,
        // without starting another reread and so an endless loop.
        rereadingHistory_ = true;
        manager_->OnHistorySelect();
        rereadingHistory_ = false;
    }
}

void TFormMU::ReloadHistory()
{
    manager_->ReloadHistory();
}

// Free text and numbers are typed; a list of values is shown read-only and changed on its own page; one value
// of a list is chosen by its name; dates are picked, a period's with "Ignore day" and "Ignore month".
void TFormMU::SetValueEditor(int mode)
{
    // The range test needs the kEdit constants to follow one another from kEditText to
    // kEditPeriodDate. Any other value leaves the row unchanged.
    if (mode < kEditText || mode > kEditPeriodDate)
        return;
    // Each mode shows its own part of the row. For kEditPeriodDate, typed is false and date is
    // true, so the date box, its tick box and both Ignore boxes appear, while the text field, the
    // Edit button and the choice box are hidden.
    const bool typed = mode == kEditText || mode == kEditList || mode == kEditNumber;
    const bool date = mode == kEditDate || mode == kEditPeriodDate;
    EditMUAttrValue->setVisible(typed);
    // In list mode the field shows the values but takes no input; the Edit button beside it leads
    // to the page where they are changed.
    EditMUAttrValue->setEnabled(typed && mode != kEditList);
    EditMUAttrValue->setReadOnly(mode == kEditList);
    BtnMUAttrValueEdit->setVisible(mode == kEditList);
    ComboMUAttrValue->setVisible(mode == kEditChoice);
    CheckMUAttrDateSet->setVisible(date);
    DateMUAttrValue->setVisible(date);
    // The date begins at today on each call, so a stored date has to be set after this method and
    // not before it.
    if (date)
        DateMUAttrValue->setDate(QDate::currentDate());
    // Cleared in every valid mode, so that a tick made for one attribute does not carry over to
    // the next while the box is hidden.
    CheckMUAttrDayWild->setChecked(false);
    CheckMUAttrMonthWild->setChecked(false);
    CheckMUAttrDayWild->setVisible(mode == kEditPeriodDate);
    CheckMUAttrMonthWild->setVisible(mode == kEditPeriodDate);
    // Text and numbers share the same field, and this flag is what tells them apart afterwards.
    NumericValue = mode == kEditNumber;
}

// The caption on the right gives way to the one in the complex panel, so just one of them shows at
// a time.
void TFormMU::ShowComplexAttributes(bool show)
{
    LblMUAttrCaption->setVisible(!show);
    PanelMUAttrComplex->setVisible(show);
    // Works out the mode from what is shown now and applies it again. It asks isHidden because
    // isVisible is also false when the page or the window around the control is not shown. A
    // visible Edit button gives kEditList; a number or a date gives kEditText, so those editors
    // have to be chosen after this call.
    SetValueEditor(!ComboMUAttrValue->isHidden()     ? kEditChoice
                   : !BtnMUAttrValueEdit->isHidden() ? kEditList
                                                     : kEditText);
}

// The pick report is refreshed when the inspector exists and is open; a closed one is left alone.
void TFormMU::RefreshInspector()
{
    if (ChartInspectorLink* inspector = ChartInspector(); inspector && inspector->Window()->isVisible())
        inspector->RefreshPickReport();
}

// While the manager holds an inspected object, EnableHistoryPanel does not reread the history, so
// a return to the first page leaves this choice in place.
void TFormMU::SelectInspectedObject(IGeoObject* object)
{
    manager_->SelectInspectedObject(object);
}
