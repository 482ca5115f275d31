/*
 * Builds the notices window, arranges its panels and passes the user's actions to the panel logic.
 * The checked state of the buttons decides what shows: handlers set the buttons, then call
 * ButtonDetailsClick or ButtonOptionsClick, which set the visible panels and run Layout, and
 * Layout ends in FormResize. The remembered tab and the picked position outlive a cleared list, so
 * the next notice opens on the same page and the chart query still knows its place. The functions
 * at the end ask the chart for its notices and hand them to the window.
 */
#include "aio/inspector/OstrelAIOInspector.h"

#include "aio/inspector/AioAttributeListView.h"
#include "aio/inspector/AioNoticeSearch.h"
#include "aio/inspector/EcsAioInspectorPanel.h"
#include "aio/inspector/PicrepView.h"
#include "aio/render/MapViewAIOCells.h"
#include "aio/render/OstrelAIOLayerRenderer.h"
#include "chartengine/MapView.h"
#include "common/NamedControl.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/cmgbase.h"
#include "state/ChartInspectorLink.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"
#include "state/ToolWindowLookup.h"
#include "userdb/ChartPick.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The buttons are 85 wide and placed 86 apart (2, 88, 174, 260). With a top of 2 and a height of
// 25 they fit the 29 high strip that Layout gives them.
QToolButton* SpeedButton(QWidget* parent, const char* name, const char* caption, int x)
{
    auto* b = Named(new QToolButton(parent), name);
    b->setText(QString::fromLatin1(caption));
    b->setCheckable(true);
    b->setGeometry(x, 2, 85, 25);
    return b;
}

QCheckBox* OptionBox(QWidget* parent, const char* name, const char* caption, int x, int y, int w)
{
    auto* c = Named(new QCheckBox(QString::fromLatin1(caption), parent), name);
    c->setGeometry(x, y, w, 17);
    c->setChecked(true);
    return c;
}

QLabel* FixedLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h = 17)
{
    auto* l = Named(new QLabel(QString::fromLatin1(caption), parent), name);
    l->setGeometry(x, y, w, h);
    return l;
}

// A line across the top of its place.
QFrame* TopBevel(QWidget* parent, const char* name, int y)
{
    auto* b = Named(new QFrame(parent), name);
    b->setFrameShape(QFrame::HLine);
    b->setFrameShadow(QFrame::Sunken);
    b->setGeometry(2, y, 102, 2);
    return b;
}

// Heights of the options side's lower panel: with the zoom below the options, the options alone, the
// zoom alone.
constexpr int kOptionsWithZoomHeight = 273;
// The zoom takes the lowest 64 of whichever height is used. Here it starts at 210 - 64 = 146, just
// below the search field, which ends at 113 + 30 = 143.
constexpr int kOptionsHeight = 210;
// The zoom starts at 68 - 64 = 4 and covers the options behind it.
constexpr int kZoomOnlyHeight = 68;
constexpr int kZoomHeight = 64;
// The window height from which the options and the zoom have room one above the other.
constexpr int kRoomForOptionsAndZoom = 308;

} // namespace

TOstrelAIOInspector::TOstrelAIOInspector(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("OstrelAIOInspector"));
    setWindowTitle(QStringLiteral("Admiralty Information Overlay (AIO) Notices"));
    resize(851, 245);

    PanelLeft = Named(new QFrame(this), "PanelLeft");
    PanelLeftBottom = Named(new QFrame(PanelLeft), "PanelLeftBottom");
    PanelLeftBottom->setFrameShape(QFrame::Panel);
    PanelLeftBottom->setFrameShadow(QFrame::Sunken);
    ButtonDetails = SpeedButton(PanelLeftBottom, "ButtonDetails", "Details", 2);
    ButtonChart = SpeedButton(PanelLeftBottom, "ButtonChart", "Query Chart", 88);
    // This button starts an action and has no state to keep, unlike the other three, which stay
    // down while their part shows.
    ButtonChart->setCheckable(false);
    ButtonOptions = SpeedButton(PanelLeftBottom, "ButtonOptions", "Options", 174);
    ButtonDatasets = SpeedButton(PanelLeftBottom, "ButtonDatasets", "AIO Status", 260);

    // The five columns match the numbers GridColumnOf gives. The single row is the empty state
    // that the panel's Reset also restores.
    FeatureGrid = Named(new QTableWidget(1, 5, PanelLeft), "FeatureGrid");
    FeatureGrid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description"),
                                            QStringLiteral("Text"), QStringLiteral("Image"),
                                            QStringLiteral("Source")});
    FeatureGrid->verticalHeader()->hide();
    FeatureGrid->verticalHeader()->setDefaultSectionSize(26);
    FeatureGrid->horizontalHeader()->setFixedHeight(27); // the title row
    FeatureGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FeatureGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FeatureGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FeatureGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Shares the grid's place in the left panel; ButtonDetailsClick shows one of the two at a
    // time.
    MemoDatasets = Named(new QPlainTextEdit(PanelLeft), "MemoDatasets");
    MemoDatasets->setReadOnly(true);
    MemoDatasets->hide();

    PanelRight = Named(new QFrame(this), "PanelRight");
    TabControl = Named(new QTabBar(PanelRight), "TabControl");
    TabControl->setExpanding(false);
    // The order in which pages are added counts: TabControlChange picks 0 for attributes, 1 for
    // texts and 2 for pictures.
    PageControl = Named(new QStackedWidget(PanelRight), "PageControl");
    auto* attrTab = Named(new QWidget(PageControl), "AttrTab");
    AttributeListView = Named(new TAioAttributeListView(attrTab), "AttributeListView");
    PageControl->addWidget(attrTab);
    auto* textTab = Named(new QWidget(PageControl), "TextTab");
    TextMemo = Named(new QPlainTextEdit(textTab), "TextMemo");
    TextMemo->setReadOnly(true);
    TextMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControl->addWidget(textTab);
    auto* pictureTab = Named(new QWidget(PageControl), "PictureTab");
    PictureView = Named(new TPicrepView(pictureTab), "PictureView");
    PageControl->addWidget(pictureTab);

    PanelOptions = Named(new QFrame(this), "PanelOptions");
    // The options from the top of the lower panel, the zoom at its bottom; the panel's height decides what
    // shows (FormResize).
    PanelOptionsBottom = Named(new QFrame(PanelOptions), "PanelOptionsBottom");
    PanelOptionsBottom->setFrameShape(QFrame::Panel);
    PanelOptionsBottom->setFrameShadow(QFrame::Sunken);
    QFrame* bottom = PanelOptionsBottom;
    LabelOptions = FixedLabel(bottom, "LabelOptions", "AIO Options", 8, 0, 96, 14);
    LabelT = FixedLabel(bottom, "LabelT", "T", 10, 14, 20, 13);
    LabelP = FixedLabel(bottom, "LabelP", "P", 34, 14, 20, 13);
    LabelEP = FixedLabel(bottom, "LabelEP", "EP", 56, 14, 22, 13);
    LabelNI = FixedLabel(bottom, "LabelNI", "N.I.", 78, 14, 26, 13);
    CheckBoxT = OptionBox(bottom, "CheckBoxT", "", 8, 27, 17);
    CheckBoxP = OptionBox(bottom, "CheckBoxP", "", 32, 27, 17);
    CheckBoxEP = OptionBox(bottom, "CheckBoxEP", "", 56, 27, 17);
    CheckBoxNI = OptionBox(bottom, "CheckBoxNI", "", 80, 27, 17);
    BevelOptions1 = TopBevel(bottom, "BevelOptions1", 45);
    CheckBoxText = OptionBox(bottom, "CheckBoxText", "Texts", 8, 47, 89);
    CheckBoxArea = OptionBox(bottom, "CheckBoxArea", "Areas", 8, 64, 89);
    CheckBoxFill = OptionBox(bottom, "CheckBoxFill", "Area fill", 8, 81, 89);
    BevelOptions2 = TopBevel(bottom, "BevelOptions2", 99);
    LabelFind = FixedLabel(bottom, "LabelFind", "Find notice", 8, 100, 96, 13);
    EditFind = Named(new QLineEdit(bottom), "EditFind");
    // Ends above the zoom of the options' lowest height (kOptionsHeight - kZoomHeight).
    EditFind->setGeometry(8, 113, 91, 30);
    PanelZoom = Named(new QFrame(bottom), "PanelZoom");
    BevelZoom = TopBevel(PanelZoom, "BevelZoom", 0);
    LabelZoom = FixedLabel(PanelZoom, "LabelZoom", "Image Zoom", 8, 4, 96);
    ButtonZoomOut = Named(new QToolButton(PanelZoom), "ButtonZoomOut");
    ButtonZoomOut->setText(QStringLiteral("-"));
    ButtonZoomOut->setGeometry(8, 26, 25, 25);
    LabelZoomPercent = FixedLabel(PanelZoom, "LabelZoomPercent", "100%", 36, 30, 40);
    LabelZoomPercent->setAlignment(Qt::AlignCenter);
    ButtonZoomIn = Named(new QToolButton(PanelZoom), "ButtonZoomIn");
    ButtonZoomIn->setText(QStringLiteral("+"));
    ButtonZoomIn->setGeometry(78, 26, 25, 25);
    PanelZoom->setAutoFillBackground(true); // over the options when the panel is low
    // An explicit hide makes isHidden true, which ButtonOptionsClick and FormResize read to learn
    // whether a picture page wants the zoom.
    PanelZoom->hide();
    PanelOptions->hide();

    // Made once the widgets it works on exist, and before the first call that reaches it, the
    // ButtonDetailsClick at the end of this constructor.
    panel = std::make_unique<cEcsAioInspectorPanel>(this);

    connect(ButtonDetails, &QToolButton::clicked, this, [this] {
        // Details and status exclude each other. The button going down lifts the other, and both
        // may be up, which leaves the list alone.
        if (ButtonDetails->isChecked())
            ButtonDatasets->setChecked(false);
        ButtonDetailsClick(ButtonDetails);
    });
    connect(ButtonDatasets, &QToolButton::clicked, this, [this] {
        if (ButtonDatasets->isChecked())
            ButtonDetails->setChecked(false);
        ButtonDetailsClick(ButtonDatasets);
    });
    connect(ButtonOptions, &QToolButton::clicked, this, [this] { ButtonOptionsClick(); });
    connect(ButtonChart, &QToolButton::clicked, this, [this] { ButtonChartClick(); });
    connect(TabControl, &QTabBar::currentChanged, this, [this] { TabControlChange(); });
    // The table counts rows from 0 and SelectRow from 1. A current row of -1, when no cell is
    // current, becomes 0 and is refused.
    connect(FeatureGrid, &QTableWidget::currentCellChanged, this,
            [this](int row) { panel->SelectRow(row + 1); });
    connect(FeatureGrid, &QTableWidget::cellDoubleClicked, this, [this] { FeatureGridDblClick(); });
    // The filter tells FeatureGridClick whether a key is being held in the grid.
    FeatureGrid->installEventFilter(this);
    // The chosen notice's place on the chart, from the grid's menu.
    ActionOverview = Named(new QAction(QStringLiteral("Show on Chart"), FeatureGrid), "ActionOverview");
    FeatureGrid->addAction(ActionOverview);
    FeatureGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ActionOverview, &QAction::triggered, this, [this] { ActionOverviewClick(); });
    connect(FeatureGrid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { FeatureGridClick(row, column); });
    connect(ButtonZoomIn, &QToolButton::clicked, this, [this] { ButtonZoomInClick(); });
    connect(ButtonZoomOut, &QToolButton::clicked, this, [this] { ButtonZoomOutClick(); });
    // The clicked signal comes from the user's clicks and not from setChecked, so OnVisCheckClick
    // can correct the boxes without calling itself again.
    for (QCheckBox* box :
         {CheckBoxT, CheckBoxP, CheckBoxEP, CheckBoxNI, CheckBoxText, CheckBoxArea, CheckBoxFill})
        connect(box, &QCheckBox::clicked, this, [this, box] { OnVisCheckClick(box); });
    connect(EditFind, &QLineEdit::returnPressed, this, [this] { EditFindEnter(); });

    ButtonDetailsClick(ButtonDetails); // both layout buttons up: the list alone
}

// Defined here, where cEcsAioInspectorPanel is a complete type, as destroying `panel` requires.
TOstrelAIOInspector::~TOstrelAIOInspector() = default;

// Lists the notices and remembers where they were picked, for a later chart query. With a chosen
// notice the details open; with an id of zeros the list stands alone with its first row current.
void TOstrelAIOInspector::ShowFeatures(const std::int32_t position[2],
                                       const std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>& features,
                                       const sdk::gdb::ObjectID& selectedId)
{
    panel->ShowFeatures(features, selectedId);
    pickPosition[0] = position[0];
    pickPosition[1] = position[1];
    if (!(selectedId.first == 0 && selectedId.second == 0)) {
        ButtonDetails->setChecked(true);
        ButtonDatasets->setChecked(false);
    } else {
        ButtonDetails->setChecked(false);
        // An empty list also drops the attributes, text and tabs of the notice shown before.
        if (panel->Features().empty())
            ClearDetails();
        else
            FeatureGrid->setCurrentCell(0, 0);
    }
    // The buttons were only set above, and setChecked sends no click, so the matching layout has
    // to be applied here.
    ButtonDetailsClick(ButtonDetails);
}

// Empties the pages, the list, the records and the chart's selection. The picked position and the
// remembered tab are left alone.
void TOstrelAIOInspector::ClearDetails()
{
    AttributeListView->clear();
    TextMemo->clear();
    panel->Reset();
    // Each removal can make another tab current. Its signal would reach TabControlChange and
    // replace the remembered tab index.
    const QSignalBlocker quiet(TabControl);
    while (TabControl->count() > 0)
        TabControl->removeTab(0);
}

void TOstrelAIOInspector::RefreshFromTimer()
{
    if (panel)
        panel->RefreshPicture();
}

void TOstrelAIOInspector::ButtonDetailsClick(QToolButton* sender)
{
    // The status lines are read anew each time the button goes down, so they show the overlay as
    // it is at that moment.
    if (sender == ButtonDatasets && ButtonDatasets->isChecked())
        panel->ShowStatus();
    const bool details = ButtonDetails->isChecked();
    // Details win if both buttons are down, so the right panel and the status text never show
    // together.
    const bool status = !details && ButtonDatasets->isChecked();
    PanelRight->setVisible(details);
    FeatureGrid->setVisible(!status);
    MemoDatasets->setVisible(status);
    // With no tabs TabControlChange returns at once, so the layout must be done here. With tabs it
    // is done again, as the zoom may come or go with the page.
    Layout();
    TabControlChange();
}

void TOstrelAIOInspector::ButtonOptionsClick()
{
    // The zoom lies inside the options panel, which therefore stays for a picture page even with
    // the Options button up. The test is isHidden because isVisible is false for a child whenever
    // its parent is hidden.
    PanelOptions->setVisible(ButtonOptions->isChecked() || !PanelZoom->isHidden());
    Layout();
}

void TOstrelAIOInspector::ButtonChartClick()
{
    // The chart objects where the notices were picked, in the chart object inspector.
    hide(); // clears the listed notices; their position stays
    // Both the chart and the chart object inspector are needed; without either one the notices
    // window is just closed.
    ChartInspectorLink* inspector = ChartInspector();
    if (!g_map || !inspector)
        return;
    ::ChartPick.PickPosition = GeoPoint{pickPosition[0], pickPosition[1]};
    Variant objects;
    IUnknown* searchResult = nullptr;
    g_map->GetObjectsAt(::ChartPick.PickPosition, 10, &objects, &searchResult);
    inspector->Window()->show();
    inspector->ShowObjects(&objects, searchResult, false);
    // The search result and the picked records are released after ShowObjects has been given them.
    // `searchResult` starts as null, so a query that sets none leaves nothing to release.
    if (searchResult)
        searchResult->Release();
    ReleasePickedRecords(&objects);
}

void TOstrelAIOInspector::TabControlChange()
{
    const int index = TabControl->currentIndex();
    // An index of -1 means there are no tabs. Returning before the next step keeps the remembered
    // tab for the next notice.
    if (index < 0)
        return;
    lastTabIndex = index;
    const int object = TabControl->tabData(index).toInt();
    // The tab's number picks the page: -1 gives page 0, 0 to 999 give page 1, and 1000 or more
    // give page 2.
    PageControl->setCurrentIndex(object < 0 ? 0 : object < kPictureTabBase ? 1 : 2);
    PanelZoom->setVisible(object >= kPictureTabBase && PanelRight->isVisible());
    panel->ShowSelectedPage(object);
    // The zoom may just have appeared or gone, so the options panel's visibility and the whole
    // layout are worked out again.
    ButtonOptionsClick();
}

// A click on an "X" opens the first text or first picture of the notice. The press has already
// made the clicked row current, so the tabs searched here are those of that notice.
void TOstrelAIOInspector::FeatureGridClick(int row, int column)
{
    if (keyNavigation)
        return; // the grid moves under a held key: no jump to a page
    const QTableWidgetItem* cell = FeatureGrid->item(row, column);
    // Fewer than two tabs means attributes alone. The column test keeps a notice whose name or
    // source happens to be "X" from counting as a mark.
    if (TabControl->count() < 2 || !cell || cell->text() != QStringLiteral("X") || (column != 2 && column != 3))
        return;
    const int wanted = column == 3 ? kPictureTabBase : 0;
    // The tab is found by its number, since the first picture's position depends on how many texts
    // come before it. If the marked file gave no tab, nothing changes.
    for (int tab = 0; tab < TabControl->count(); ++tab)
        if (TabControl->tabData(tab).toInt() == wanted) {
            ButtonDetails->setChecked(true);
            ButtonDatasets->setChecked(false);
            TabControl->setCurrentIndex(tab);
            // The right panel becomes visible only in this call, which then runs TabControlChange
            // again. That second run is what brings up the zoom for a picture when the details
            // were closed.
            ButtonDetailsClick(ButtonDetails);
            return;
        }
}

void TOstrelAIOInspector::ActionOverviewClick()
{
    // After a reset the current notice is a blank record, so the id is tested before the chart is
    // asked to show it.
    const sdk::gdb::ObjectID id = panel->CurrentFeature().objectId;
    if (g_map && !id.IsNone())
        AIOOverviewFeature(g_map, id);
}

void TOstrelAIOInspector::ButtonZoomInClick()
{
    panel->ZoomIn();
    // The percentage is read back from the view after the step, so the label shows the zoom the
    // view holds and not one computed here.
    LabelZoomPercent->setText(QStringLiteral("%1%").arg(panel->GetZoom()));
}

void TOstrelAIOInspector::ButtonZoomOutClick()
{
    panel->ZoomOut();
    LabelZoomPercent->setText(QStringLiteral("%1%").arg(panel->GetZoom()));
}

// Switches between the list alone and the list with details. Opening the details lifts the status
// button, as a click on Details does.
void TOstrelAIOInspector::FeatureGridDblClick()
{
    ButtonDetails->setChecked(!ButtonDetails->isChecked());
    if (ButtonDetails->isChecked())
        ButtonDatasets->setChecked(false);
    ButtonDetailsClick(ButtonDetails);
}

void TOstrelAIOInspector::OnVisCheckClick(QCheckBox* sender)
{
    if (!g_map)
        return;
    // The fill depends on the areas: it follows their box on and off and cannot be clicked while
    // they are off.
    if (sender == CheckBoxArea) {
        CheckBoxFill->setChecked(CheckBoxArea->isChecked());
        CheckBoxFill->setEnabled(CheckBoxArea->isChecked());
    }
    // One notice group and one of texts and areas always stay shown.
    if (!CheckBoxT->isChecked() && !CheckBoxP->isChecked() && !CheckBoxEP->isChecked() && !CheckBoxNI->isChecked())
        sender->setChecked(true);
    // A group can only become empty through the box just clicked, so `sender` is the one to set
    // back, here as in the test above.
    if (!CheckBoxArea->isChecked() && !CheckBoxText->isChecked())
        sender->setChecked(true);
    bool t = CheckBoxT->isChecked(), p = CheckBoxP->isChecked(), ep = CheckBoxEP->isChecked();
    bool ni = CheckBoxNI->isChecked(), areas = CheckBoxArea->isChecked(), fill = CheckBoxFill->isChecked();
    bool texts = CheckBoxText->isChecked();
    g_map->SetAIOVisibility(t, p, ep, ni, areas, fill, texts);
    // The chart redraws with the new choice at the next tick but one.
    if (auto* main = MainWindow())
        main->RequestChartRefresh();
}

void TOstrelAIOInspector::EditFindEnter()
{
    const std::string text = EditFind->text().toStdString();
    if (text.empty())
        return;
    ostrel::aio_info::FoundNotice found;
    if (!g_map)
        return;
    // The T, P and EP boxes limit the search to the kinds now shown. The N.I. box plays no part.
    // When nothing is found, the list is emptied.
    if (!ostrel::aio_info::FindNotice(text, CheckBoxT->isChecked(), CheckBoxP->isChecked(),
                                      CheckBoxEP->isChecked(), &found)) {
        ClearDetails();
        return;
    }
    // Longitude comes first, the order in which ShowFeatures keeps the position and GeoPoint is
    // built from it.
    const std::int32_t position[2] = {deg2nrm(found.longitude), deg2nrm(found.latitude)};
    sdk::gdb::ObjectID id;
    found.feature->GetObjectID(&id);
    ShowFeatures(position, {found.feature}, id);
    // Opens the details whatever ShowFeatures chose from the id, as a found notice is to be seen
    // in full.
    ButtonDetails->setChecked(true);
    ButtonDatasets->setChecked(false);
    ButtonDetailsClick(ButtonDetails);
    // The chart at the scale of a cell the notice affects, centred on the notice.
    const GeoPoint centre{position[0], position[1]};
    const double scale = g_map->GetAIOCellScaleByName(centre, found.cells);
    // A scale below 1 is taken as no usable cell: the notice just listed is cleared again and the
    // chart stays where it was.
    if (scale < 1) {
        ClearDetails();
        return;
    }
    // Scale and centre are set between BeginUpdate and EndUpdate, so that they count as one change
    // of the view.
    g_map->BeginUpdate();
    g_map->SetScale(scale, 0);
    g_map->SetCentre(&centre);
    g_map->EndUpdate(0);
}

void TOstrelAIOInspector::FormResize()
{
    int optionsHeight = kZoomOnlyHeight;
    // At the starting height of 245 the options get 210. From 308 on, with a picture page open,
    // they get 273 and the zoom starts at 273 - 64 = 209.
    if (ButtonOptions->isChecked())
        optionsHeight = height() >= kRoomForOptionsAndZoom && !PanelZoom->isHidden() ? kOptionsWithZoomHeight
                                                                                     : kOptionsHeight;
    BevelZoom->setVisible(ButtonOptions->isChecked());
    // The panel stands on the window's lower edge: 245 - 210 puts its top at 35. In a window lower
    // than the panel, the top stays at 0.
    PanelOptionsBottom->setGeometry(0, std::max(0, height() - optionsHeight), 106, optionsHeight);
    PanelZoom->setGeometry(0, optionsHeight - kZoomHeight, 106, kZoomHeight);
    const int listWidth = AttributeListView->width();
    const int bar = AttributeListView->verticalScrollBar()->sizeHint().width();
    // Both cases leave room for the scroll bar. With a bar of 15, a width of 400 gives columns of
    // 175 and 210, and a width of 300 gives 135 and 150.
    if (listWidth > 350) {
        AttributeListView->setColumnWidth(0, 175);
        AttributeListView->setColumnWidth(1, listWidth - 175 - bar);
    } else {
        AttributeListView->setColumnWidth(0, listWidth / 2 - bar);
        AttributeListView->setColumnWidth(1, listWidth / 2);
    }
    // With the details open the list is 177 wide, as set in Layout, and the name column fills it.
    if (ButtonDetails->isChecked()) {
        FeatureGrid->setColumnWidth(0, 177);
        return;
    }
    const QFontMetrics metrics(FeatureGrid->font());
    // The description column wants the width of its longest text plus 10, but at least 325.
    int description = 325;
    for (int row = 0; row < FeatureGrid->rowCount(); ++row)
        if (const QTableWidgetItem* item = FeatureGrid->item(row, 1))
            description = std::max(description, metrics.horizontalAdvance(item->text()) + 10);
    // Room for the scroll bar only when not every row shows.
    const int rowHeight = std::max(1, FeatureGrid->verticalHeader()->defaultSectionSize());
    // The row height is held to at least 1 above, so this division cannot fail. A viewport 189
    // high with rows of 26 shows 7 whole rows.
    const int visibleRows = FeatureGrid->viewport()->height() / rowHeight;
    const int spare =
        7 +
        (visibleRows < FeatureGrid->rowCount() ? FeatureGrid->verticalScrollBar()->sizeHint().width() : 0);
    FeatureGrid->setColumnWidth(0, 100);
    FeatureGrid->setColumnWidth(2, 45);
    FeatureGrid->setColumnWidth(3, 45);
    // A grid 745 wide without a scroll bar leaves 745 - 197 = 548 for description and source. A
    // description of 325 leaves 223 for the source; one of 600 is cut to 548 and the source column
    // gets 0.
    const int rest = FeatureGrid->width() - (100 + 45 + 45 + spare);
    if (description > rest) {
        FeatureGrid->setColumnWidth(1, std::max(rest, 0));
        FeatureGrid->setColumnWidth(4, 0);
    } else {
        FeatureGrid->setColumnWidth(1, description);
        FeatureGrid->setColumnWidth(4, rest - description);
    }
}

void TOstrelAIOInspector::Layout()
{
    // A child counts as visible only while its window is shown, so a layout made in a hidden
    // window is provisional, and showEvent repeats it.
    const int optionsWidth = PanelOptions->isVisible() ? 106 : 0;
    const int h = height();
    const int leftWidth = PanelRight->isVisible() ? 177 : width() - optionsWidth;
    PanelLeft->setGeometry(0, 0, leftWidth, h);
    PanelLeftBottom->setGeometry(0, h - 29, leftWidth, 29);
    FeatureGrid->setGeometry(0, 0, leftWidth, h - 29);
    MemoDatasets->setGeometry(0, 0, leftWidth, h - 29);
    // With details and options open at a width of 851, this panel gets 851 - 106 - 177 = 568. The
    // limit of 0 covers a window narrower than the other two.
    PanelRight->setGeometry(leftWidth, 0, std::max(0, width() - optionsWidth - leftWidth), h);
    TabControl->setGeometry(0, 0, PanelRight->width(), 24);
    PageControl->setGeometry(0, 24, PanelRight->width(), std::max(0, h - 24));
    AttributeListView->setGeometry(0, 0, PageControl->width(), PageControl->height());
    TextMemo->setGeometry(0, 0, PageControl->width(), PageControl->height());
    PictureView->setGeometry(0, 0, PageControl->width(), PageControl->height());
    PanelOptions->setGeometry(width() - 106, 0, 106, h);
    // Comes last because the column widths are worked out from the list and grid sizes set above.
    FormResize();
}

void TOstrelAIOInspector::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* main = MainWindow()) {
        // Keeps the horizontal place and sets the window's lower edge at the main window's height,
        // before the tool windows are arranged.
        move(x(), main->Window()->height() - height());
        main->ArrangeToolWindows();
    }
    // The child panels now report themselves visible, so this layout uses their real state.
    Layout();
}

void TOstrelAIOInspector::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closing the window drops the list and the chart's selection, so each opening needs its
    // notices listed afresh.
    ClearDetails();
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
}

bool TOstrelAIOInspector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FeatureGrid) {
        // A held key sends repeated releases, which are passed over, so the flag stays set until
        // the key is really let go. The events still go on to the grid.
        if (event->type() == QEvent::KeyPress)
            keyNavigation = true;
        else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            keyNavigation = false;
    }
    return QWidget::eventFilter(watched, event);
}

void TOstrelAIOInspector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

// Lists the notices at the middle of the chart, or all of them when the overlay has no layer.
// Without a chart the list is emptied and the answer is still true; a failed query returns false
// and leaves the window as it was.
bool ListOverlayNotices(TOstrelAIOInspector* inspector)
{
    if (!inspector)
        return false;
    std::int32_t position[2] = {0, 0};
    double scale = 0, rotation = 0;
    std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>> notices;
    sdk::gdb::ObjectID centre = sdk::gdb::kNoObjectID;
    if (g_map) {
        std::uint32_t selScale = 0;
        g_map->GetState(&scale, &position[0], &position[1], &rotation, &selScale);
        // Without the overlay's layer (no picture drawn with it) every notice of the overlay is listed.
        if (!g_map->AIOLayerRenderer().Get())
            notices = ostrel::aio_info::AllAIOFeatures();
        else if (!g_map->GetAIOFeaturesAt(0, 0, &notices, &centre))
            return false;
    }
    if (notices.empty())
        inspector->ClearDetails();
    else
        inspector->ShowFeatures(position, notices, centre);
    // Whatever ShowFeatures opened, the window ends with the list alone and the options beside it.
    inspector->ButtonDetails->setChecked(false);
    inspector->ButtonOptions->setChecked(true);
    inspector->ButtonDetailsClick(inspector->ButtonDetails);
    inspector->ButtonOptionsClick();
    return true;
}

bool ShowOverlayNoticesAt(TOstrelAIOInspector* inspector, const TPoint& point, const GeoPoint& position)
{
    TRect client;
    // The client size is asked for last, once there is a chart with its overlay available and
    // shown; the picture coordinates below are worked out from it.
    if (!inspector || !g_map || !g_map->AIOAvailable() || !g_map->AIOShown() || !g_map->ClientRect(&client))
        return false;
    std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>> drawn;
    // In a chart window of 800 by 600, the point (500, 200) becomes (500 - 400, 300 - 200) = (100,
    // 100).
    sdk::gdb::ObjectID under = sdk::gdb::kNoObjectID;
    // The overlay's picture coordinates: origin at the chart window's centre, y upwards.
    const bool answered =
        g_map->GetAIOFeaturesAt(point.x - client.right / 2, client.bottom / 2 - point.y, &drawn, &under);
    // With no notice under the point a window left open is closed, and its hideEvent clears the
    // old list and the mark on the chart.
    if (!answered || under.IsNone()) {
        inspector->hide();
        return false;
    }
    const std::int32_t at[2] = {position.lon, position.lat};
    inspector->ShowFeatures(at, drawn, under);
    // The window is filled first and shown afterwards; showEvent then lays it out with its panels
    // visible.
    inspector->show();
    return true;
}

void RefreshOverlayNoticesWindow()
{
    // Does nothing when no such window is found, as a dynamic_cast of null gives null, or when the
    // window found is of another type.
    if (auto* inspector = dynamic_cast<TOstrelAIOInspector*>(FindToolWindow("OstrelAIOInspector")))
        inspector->RefreshFromTimer();
}
