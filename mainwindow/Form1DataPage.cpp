// The "Data" tool page: copying user objects out to a backup archive, in from one, to a peer station, and
// deleting them inside an area drawn on the chart with a safety copy first.
#include "mainwindow/Form1.h"

#include "common/ProgramFolderFile.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1Handlers.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/OpenDialog.h"
#include "platform/vcl/SaveDialog.h"
#include "platform/win/Cp1252.h"
#include "routes/TextWindowRequest.h"
#include "routes/UserDataImport.h"
#include "routes/UserDataState.h"
#include "sensors/StationLinkSettings.h"
#include "settings/TranslatedMessage.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "userdb/TDbObj.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace {

// Stored in SetupParameters.data_page. The codes are not the ids of the function buttons: with no
// peer station configured, Delete is button 2 but code 3. rgDataDataClick does the translation.
enum DataFunctionCode { kCopyOut = 0, kCopyIn = 1, kToPeer = 2, kDelete = 3 };
// Row numbers in cklDataCopy. They must keep the order in which CreateDataPage adds the rows and
// in which RefreshDataPage fills its enabled array.
enum DataItem { kItemRoutes = 0, kItemTracks = 1, kItemSymbols = 2, kItemLines = 3 };

// copy_after holds the date as a count of days from this one, so 1 January 1900 is day 2.
const QDate kDayZero(1899, 12, 30);

// The settings record is packed: its fields are read and written by value.
int DataFunction()
{
    return SetupParameters.data_page;
}

void SetDataFunction(int function)
{
    SetupParameters.data_page = function;
}

// The peer stations whose address is configured: first station, second station.
QString MenuDataText(const char* key, const char* fallback)
{
    return FromCp1252(LanguageText("MenuData", key, fallback));
}

// Gives no, one or two captions. Their number decides how many function buttons there are (3, 4 or
// 5), and rgDataDataClick reads the meaning of a button from that total.
std::vector<QString> PeerItems()
{
    std::vector<QString> items;
    const struct {
        int entry;
        const std::string& name;
        const char* fallback;
        const char* key;
    } stations[] = {{5, MainIniValues.PeerStationName1, "to 1", "2c"},
                    {4, MainIniValues.PeerStationName2, "to 2", "2cx"}};
    for (const auto& station : stations) {
        if (PeerStationAddress(station.entry).isEmpty())
            continue;
        // A station named Alpha is shown as "to Alpha"; only a station without a name takes the
        // translated menu text.
        items.push_back(station.name.empty() ? MenuDataText(station.key, station.fallback)
                                             : QStringLiteral("to ") + FromCp1252(station.name));
    }
    return items;
}

// While the area to delete is drawn, the middle button pans and the right one cancels.
void ShowAreaDeleteHints(TForm1& f)
{
    // The hint panel is optional, so the function does nothing without it; its two labels are used
    // without a check of their own.
    QWidget* hint = f.MarkControls.pnBrgHint;
    if (!hint)
        return;
    f.MarkControls.txBrgHintC->setText(QStringLiteral("Pan"));
    f.MarkControls.txBrgHintR->setText(QStringLiteral("Cancel"));
    QPalette p = hint->palette();
    // The colours come from the panel's own tooltip roles, which stay unchanged, so calling this
    // again gives the same look.
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    hint->setPalette(p);
    hint->show();
    hint->raise();
}

// The row must exist, as the item is used unchecked; CreateDataPage fills all four.
bool ItemTicked(const QListWidget* list, int row)
{
    const QListWidgetItem* item = list->item(row);
    return item->checkState() == Qt::Checked;
}

// Enables and clears the page's items from the current state.
void RefreshDataPage(TForm1* f)
{
    const int function = DataFunction();
    // Copying in offers every kind of object, whatever is selected on the chart.
    const bool all = function == kCopyIn || f->rbDataAll->isChecked();
    // A current route with id 0 does not count as loaded.
    const bool routeLoaded = CurrentRoute != nullptr && CurrentRoute->id != 0;
    const bool symbols = all || (f->SymbolBtn && f->SymbolBtn->isChecked());
    // One entry for each row, in DataItem order. With "Display selection", a kind is offered only
    // while its chart button is down; routes are also offered while a route is loaded. Symbols and
    // lines share the symbol button.
    const bool enabled[] = {all || routeLoaded || (f->btnPickRt && f->btnPickRt->isChecked()),
                            all || (f->TrackBtn && f->TrackBtn->isChecked()), symbols, symbols};
    // Changing flags or ticks emits itemChanged, which leads through cklDataCopyClick and
    // UpdateDataPage back into this function. The blocker stops that recursion.
    const QSignalBlocker quiet(f->cklDataCopy);
    for (int row = 0; row < 4; ++row) {
        QListWidgetItem* item = f->cklDataCopy->item(row);
        item->setFlags(enabled[row] ? (item->flags() | Qt::ItemIsEnabled)
                                    : (item->flags() & ~Qt::ItemIsEnabled));
        // btnDataExecuteClick looks at the ticks and not at the enabled state, so a disabled row
        // must lose its tick or it would still be processed.
        if (!enabled[row])
            item->setCheckState(Qt::Unchecked);
    }
    f->rbDataShown->setEnabled(function != kCopyIn);
    f->dtCopyFrom->setVisible(function != kCopyIn);
    f->ckOldFormat->setVisible(function == kCopyIn);
    // "Display selection" has just been disabled for copying in, so the choice moves to "All".
    // setChecked does not emit clicked, so rbDataAllClick is not entered from here.
    if (f->rbDataAll->isEnabled() && !f->rbDataShown->isEnabled())
        f->rbDataAll->setChecked(true);
    if (!f->rbDataAll->isEnabled())
        f->rbDataShown->setChecked(true);
    // Deleting is tied to an area: the box is ticked here and locked by the next statement.
    if (function == kDelete)
        f->ckDataArea->setChecked(true);
    f->ckDataArea->setEnabled(function != kDelete);
    // Bit 1 is "All", 2 is "Display selection" and 4 is "Limited area", so deleting everything
    // within an area gives 4 + 1 = 5. The value is worked out again here because the lines above
    // may have changed the boxes after rbDataAllClick stored it.
    SetupParameters.data_select_bits = 4 * f->ckDataArea->isChecked() + 2 * f->rbDataShown->isChecked() +
                                       (f->rbDataAll->isChecked() ? 1 : 0);
    f->cklDataCopy->viewport()->update();
}

} // namespace

// Builds the widgets first and connects them afterwards, so that filling in the starting values
// triggers no handler. ToolDlg must already exist. The saved settings are put in later by
// LoadDataPageInitials.
void TForm1::CreateDataPage()
{
    TabData = new QWidget();
    TabData->setObjectName(QStringLiteral("TabData"));
    ToolDlg->addTab(TabData, QStringLiteral("Data"));
    auto* page = new QVBoxLayout(TabData);
    page->setContentsMargins(2, 2, 2, 2);
    page->setSpacing(2);

    auto* function = new QGroupBox(QStringLiteral(" Function "), TabData);
    function->setObjectName(QStringLiteral("rgDataData"));
    // Two columns keep the page short enough for the tool pages.
    auto* items = new QGridLayout(function);
    items->setContentsMargins(2, 0, 2, 2);
    items->setVerticalSpacing(0);
    rgDataData = function;
    page->addWidget(function);

    cklDataCopy = new QListWidget(TabData);
    cklDataCopy->setObjectName(QStringLiteral("cklDataCopy"));
    for (const char* text : {"Routes", "Tracks", "Symbols", "Line/areas"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), cklDataCopy);
        // Without the selectable flag a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    // Room for exactly the four rows plus a small margin. The row height can be asked for only
    // once the rows have been added.
    cklDataCopy->setFixedHeight(4 * cklDataCopy->sizeHintForRow(0) + 6);
    page->addWidget(cklDataCopy);

    auto* selection = new QGroupBox(QStringLiteral(" Selection "), TabData);
    selection->setObjectName(QStringLiteral("gbDataSelection"));
    gbDataSelection = selection;
    auto* column = new QVBoxLayout(selection);
    column->setContentsMargins(2, 0, 2, 2);
    column->setSpacing(0);
    rbDataAll = new QRadioButton(QStringLiteral("All"), selection);
    rbDataAll->setObjectName(QStringLiteral("rbDataAll"));
    rbDataShown = new QRadioButton(QStringLiteral("Display selection"), selection);
    rbDataShown->setObjectName(QStringLiteral("rbDataShown"));
    ckDataArea = new QCheckBox(QStringLiteral("Limited area"), selection);
    ckDataArea->setObjectName(QStringLiteral("ckDataArea"));
    for (QWidget* w : {static_cast<QWidget*>(rbDataAll), static_cast<QWidget*>(rbDataShown),
                       static_cast<QWidget*>(ckDataArea)})
        column->addWidget(w);
    page->addWidget(selection);

    dtCopyFrom = new QDateEdit(QDate::currentDate(), TabData);
    dtCopyFrom->setObjectName(QStringLiteral("dtCopyFrom"));
    dtCopyFrom->setCalendarPopup(true);
    dtCopyFrom->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    page->addWidget(dtCopyFrom);
    ckOldFormat = new QCheckBox(QStringLiteral("Old format"), TabData);
    ckOldFormat->setObjectName(QStringLiteral("ckOldFormat"));
    ckOldFormat->setToolTip(QStringLiteral("Corvana / Skarvon < ver.4.7.1.10"));
    page->addWidget(ckOldFormat);

    auto* buttons = new QHBoxLayout();
    btnDataExecute = new QPushButton(QStringLiteral("Execute"), TabData);
    btnDataExecute->setObjectName(QStringLiteral("btnDataExecute"));
    btnDataInfo = new QPushButton(QStringLiteral("File Info"), TabData);
    btnDataInfo->setObjectName(QStringLiteral("btnDataInfo"));
    buttons->addWidget(btnDataExecute);
    buttons->addWidget(btnDataInfo);
    page->addLayout(buttons);
    page->addStretch(1);

    // clicked comes from the user and not from setChecked, so code may set these boxes without
    // re-entering rbDataAllClick.
    for (QAbstractButton* b : {rbDataAll, rbDataShown, static_cast<QAbstractButton*>(ckDataArea)})
        connect(b, &QAbstractButton::clicked, this, [this, b] { rbDataAllClick(b); });
    OnSignal(this, cklDataCopy, &QListWidget::itemChanged, &TForm1::cklDataCopyClick);
    // toggled, unlike clicked, also follows setChecked, so unticking the box from code clears
    // UserData.ArchiveOldFormat as well.
    connect(ckOldFormat, &QCheckBox::toggled, this, [](bool ticked) { UserData.ArchiveOldFormat = ticked; });
    // Also runs when LoadDataPageInitials changes the date, which writes the setting back as whole
    // days: 45000.75 becomes 45000, 15 March 2023.
    connect(dtCopyFrom, &QDateEdit::dateChanged, this, [](const QDate& date) {
        SetupParameters.copy_after = static_cast<double>(kDayZero.daysTo(date));
    });
    OnClick(this, btnDataExecute, &TForm1::btnDataExecuteClick);
    OnClick(this, btnDataInfo, &TForm1::btnDataInfoClick);
    // The chart window runs the command again once the limited area is drawn.
    cursorRows.CursorServiceHooks.dataExecute = [form = QPointer<TForm1>(this)] {
        if (form)
            form->btnDataExecuteClick(nullptr);
    };
    BuildDataFunctionItems();
}

// Puts the saved date and selection into the controls. The saved function is not restored, as
// BuildDataFunctionItems sets it to copying in, and the refresh then moves the choice to "All":
// saved bits 6 (display and area) end as 5. RefreshDataPage is called directly because
// UpdateDataPage does nothing until InitialsLoaded is set.
void TForm1::LoadDataPageInitials()
{
    const TSetupParameters& s = SetupParameters;
    const double copyAfter = s.copy_after;
    dtCopyFrom->setDate(kDayZero.addDays(static_cast<qint64>(copyAfter)));
    const std::int32_t bits = s.data_select_bits;
    rbDataAll->setChecked((bits & 1) != 0);
    rbDataShown->setChecked((bits & 2) != 0);
    ckDataArea->setChecked((bits & 4) != 0);
    BuildDataFunctionItems();
    RefreshDataPage(this);
}

// May be called repeatedly. The order is fixed: to file, from file, the configured peers, Delete;
// the position in the list is the button's id.
void TForm1::BuildDataFunctionItems()
{
    auto* grid = static_cast<QGridLayout*>(rgDataData->layout());
    QStringList texts{MenuDataText("2a", "to file"), MenuDataText("2b", "from file")};
    for (const QString& peer : PeerItems())
        texts << peer;
    texts << MenuDataText("2d", "Delete");
    auto* group = rgDataData->findChild<QButtonGroup*>();
    // The group is a child of the box and is found again on later calls, so the click handler is
    // connected just once.
    if (group == nullptr) {
        group = new QButtonGroup(rgDataData);
        connect(group, &QButtonGroup::idClicked, this, [this] { rgDataDataClick(rgDataData); });
    }
    // The items stay the same widgets while their number does: a language switch only renames them.
    for (QAbstractButton* extra : group->buttons())
        if (group->id(extra) >= texts.size()) {
            // buttons() returns a list of its own, so taking buttons out of the group does not
            // disturb the loop.
            group->removeButton(extra);
            delete extra;
        }
    for (int i = 0; i < texts.size(); ++i) {
        if (QAbstractButton* item = group->button(i)) {
            item->setText(texts[i]);
            continue;
        }
        auto* item = new QRadioButton(texts[i], rgDataData);
        item->setObjectName(QStringLiteral("rgDataData%1").arg(i));
        group->addButton(item, i);
        // Two to a row: with five items, ids 0 and 1 share the first row, 2 and 3 the second, and
        // 4 stands alone in the third.
        grid->addWidget(item, i / 2, i % 2);
    }
    // Button 1 is "from file" however many peers there are. Checking it from code does not emit
    // idClicked, so the function code has to be stored separately.
    group->button(1)->setChecked(true);
    SetDataFunction(kCopyIn);
}

// Turns the checked button into a function code, stores it and sets the selection boxes that suit
// it.
void TForm1::rgDataDataClick(QObject*)
{
    auto* group = rgDataData->findChild<QButtonGroup*>();
    // Changing the function while an area is being drawn ends the drawing and falls back to "from
    // file", whichever button was clicked.
    if (cursorModes.AreaSelectActive) {
        cursorModes.AreaSelectActive = false;
        if (QWidget* hint = findChild<QWidget*>(QStringLiteral("pnBrgHint")))
            hint->hide();
        group->button(1)->setChecked(true);
    }
    const int items = static_cast<int>(group->buttons().size());
    int index = group->checkedId();
    // With three buttons, id 2 is Delete. With four, ids and codes agree. With five, ids 2 and 3
    // are both peers and 4 is Delete.
    if (items == 3 && index == 2)
        index = kDelete;
    else if (items == 5 && index >= 3)
        index = index == 3 ? kToPeer : kDelete;
    SetDataFunction(index);
    cursorModes.ChartTools.dataFunctionState = index;
    // Keeps the button id beside the code, since with two peers the code alone does not tell which
    // one was chosen.
    cursorModes.ChartTools.dataFunctionIndex = group->checkedId();
    // Each function except copying in starts with the area box ticked; the user can untick it
    // unless the function is Delete.
    ckDataArea->setChecked(index != kCopyIn);
    if (index == kCopyIn)
        rbDataAll->setChecked(true);
    rbDataAllClick(ckDataArea);
    ckOldFormat->setChecked(false);
}

// Acts only while Delete is the function last stored by rgDataDataClick. Checking the button from
// code does not emit idClicked, hence the direct call of the handler.
void TForm1::MoveDataDeleteToCopyIn()
{
    if (cursorModes.ChartTools.dataFunctionState != kDelete)
        return;
    auto* group = rgDataData->findChild<QButtonGroup*>();
    group->button(1)->setChecked(true);
    rgDataDataClick(nullptr);
}

void TForm1::rbDataAllClick(QObject*)
{
    // Stored before the refresh, because UpdateDataPage may return without doing anything and the
    // choice must be kept even then.
    SetupParameters.data_select_bits =
        4 * ckDataArea->isChecked() + 2 * rbDataShown->isChecked() + (rbDataAll->isChecked() ? 1 : 0);
    UpdateDataPage();
}

void TForm1::cklDataCopyClick(QObject*)
{
    UpdateDataPage();
}

// Handlers may run before the settings are loaded or the page is built; until both are done there
// is nothing to refresh.
void TForm1::UpdateDataPage()
{
    if (mainWindowState.InitialsLoaded && cklDataCopy != nullptr)
        RefreshDataPage(this);
}

void TForm1::btnDataInfoClick(QObject*)
{
    TOpenDialog dialog;
    dialog.InitialDir = ProgramFolderFile("Data");
    dialog.Filter = QStringLiteral("Data info files|*.txt");
    if (!dialog.Execute(this))
        return;
    // The request is filled in before the window is shown. Cancelling the dialog leaves the
    // previous request as it was.
    TextWindow.path = dialog.FileName.toStdString();
    TextWindow.width = 735;
    TextWindow.height = 250;
    TextWindow.readOnly = false;
    TextWindow.contentKind = 0;
    if (QWidget* window = FindToolWindow("DlgFileEdit")) {
        window->resize(735, 250);
        window->show();
    }
}

// Runs in two passes when "Limited area" is ticked. The first, from the button, asks the user to
// draw and returns. The second comes through the dataExecute hook with a null sender while
// AreaSelectActive is set, and does the work. Without an area, one pass does everything.
void TForm1::btnDataExecuteClick(QObject* sender)
{
    QWidget* hint = findChild<QWidget*>(QStringLiteral("pnBrgHint"));
    // Pressing the button while an area is being drawn only hides the hint; the command waits for
    // the call from the chart.
    if (cursorModes.AreaSelectActive && sender != nullptr) {
        if (hint)
            hint->hide();
        return;
    }
    const int function = DataFunction();
    if (ckDataArea->isChecked() && !cursorModes.AreaSelectActive) {
        if (function == kDelete && ckHints && ckHints->isChecked())
            ShowAreaDeleteHints(*this);
        QCursor::setPos(mapToGlobal(QPoint(MainWindowCentreX - 25, MainWindowCentreY + 60)));
        const QString text =
            FromCp1252(LanguageText("AuxText", 8, "Draw the area on the chart: click two opposite corners."));
        if (ShowMessageBox(this, text, QStringLiteral("Area"), MB_OKCANCEL | MB_ICONWARNING | MB_TOPMOST) ==
            IDOK) {
            cursorModes.AreaSelectActive = true;
            // Drawing starts with no points, so corners entered earlier are not counted.
            cursorModes.EnteredPointCount = 0;
        }
        return;
    }
    // The drawing mode ends before the file dialogs open, so after a cancelled dialog the next run
    // asks for a new area. Delete keeps the mode on through the work below.
    if (function != kDelete) {
        cursorModes.AreaSelectActive = false;
        if (hint)
            hint->hide();
    }
    // Delete has no branch of its own below, so it goes on with an empty path.
    UserData.UserFilePath.clear();
    if (function == kCopyOut) {
        TSaveDialog dialog;
        dialog.Filter = QStringLiteral("Corvana data|*.zip");
        dialog.FileName = ProgramFolderFile("Data") + QLatin1Char('/');
        if (!dialog.Execute(this))
            return;
        QString name = dialog.FileName;
        // "backup" becomes "backup.zip", while "backup.ZIP" is left alone.
        if (!name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
            name += QStringLiteral(".zip");
        UserData.UserFilePath = name.toStdString();
    } else if (function == kCopyIn) {
        TOpenDialog dialog;
        dialog.InitialDir = ProgramFolderFile("Data");
        dialog.Filter = QStringLiteral("Corvana data|*.zip|ZAZEv text data|*.lst");
        if (!dialog.Execute(this))
            return;
        UserData.UserFilePath = dialog.FileName.toStdString();
    } else if (function == kToPeer) {
        // The folder is made first so that the archive has somewhere to be written.
        MakeProgramSubfolder("Temp");
        UserData.UserFilePath = ProgramFolderFile("Temp/TransferData.zip").toStdString();
        UserData.RouteFilePath = UserData.UserFilePath;
    }
    const std::int32_t selection = SetupParameters.data_select_bits;
    UserDataFlags flags;
    flags.deleteAfterExport = function == kDelete;
    flags.exportData = function == kCopyOut || function == kToPeer;
    // Bit 1 is not looked at: without bit 2 the display selection is simply not applied. A value
    // of 6 sets both byDisplay and area.
    flags.byDisplay = (selection & 2) != 0;
    flags.askOverwrite = function == kCopyOut;
    flags.area = (selection & 4) != 0;
    flags.routes = ItemTicked(cklDataCopy, kItemRoutes);
    flags.tracks = ItemTicked(cklDataCopy, kItemTracks);
    flags.symbols = ItemTicked(cklDataCopy, kItemSymbols);
    flags.lines = ItemTicked(cklDataCopy, kItemLines);
    DbObj.TrackDlgWarnOnce = true;
    ImportUserDataFile(flags);
    // Must come after ImportUserDataFile: unticking the box clears UserData.ArchiveOldFormat, and
    // the user's choice has to hold during that call.
    ckOldFormat->setChecked(false);
    if (function != kCopyOut)
        ChartRedrawPending = true;
    if (function == kToPeer)
        StartFtpUpload();
    if (function == kDelete)
        DbObj.TrackDlgWarnOnce = false;
}
