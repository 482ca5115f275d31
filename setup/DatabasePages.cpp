// The chart database pages and the wait window.
#include "setup/DatabasePages.h"

#include "chartloader/DatabaseResults.h"
#include "platform/vcl/MessageBox.h"
#include "setup/SetupForm.h"
#include "setup/SetupManager.h"
#include "state/DriveFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Report picks its table of result texts by these values.
enum Op { kInstall, kUpdate, kDefault, kRemove };

// Result texts of Set as Default and Remove by code; null where the success text stands (install and update
// are worded as the Chart Loader words them).
const char* const kDefaultTexts[8] = {
    "The chart database has been set as default.",
    "An unknown error occurred while attempting to set the default database.",
    nullptr,
    nullptr,
    "An error in the registry information for the chart database prevented the database from being set as "
    "default (Registry error).",
    nullptr,
    nullptr,
    "An unknown Windows error occurred during the operation (Windows error)."};
const char* const kRemoveTexts[8] = {
    "The chart database has been successfully removed.",
    "An unknown error occurred while attempting to remove the chart database.",
    nullptr,
    nullptr,
    "An error in the registry information for the chart database prevented the database from being removed "
    "(Registry error).",
    nullptr,
    "A windows file system error occurred during the chart database removal process (Filesystem error).",
    "An unknown Windows error occurred during the chart database removal process (Windows error)."};

// Databases that the page does not offer to remove when they are picked from the installed list.
// The comparison is exact, upper and lower case included.
bool BaseDatabase(const std::string& name)
{
    return name == "ENC" || name == "World" || name == "ChartletsBase" || name == "Professional+";
}

QString FromLatin1(const char* text)
{
    return QString::fromLatin1(text);
}

QString Edition(std::int32_t edition)
{
    return QString::number(edition);
}

} // namespace

// The window has no parent, so it can stay on screen while the form is hidden; TDatabasePages
// deletes it. With these hints it has a title bar but no close button, and the operator cannot end
// the wait early.
TWaitWin::TWaitWin() : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WaitWin"));
    setWindowTitle(QStringLiteral("SKARVON SETUP"));
    setCursor(Qt::WaitCursor);
    auto* layout = new QVBoxLayout(this);
    WaitHeader = new QLabel(this);
    QFont bold = WaitHeader->font();
    bold.setBold(true);
    WaitHeader->setFont(bold);
    WaitText = new QLabel(this);
    WaitText->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setAutoFillBackground(true);
    layout->addWidget(WaitHeader);
    layout->addWidget(WaitText);
    layout->addWidget(ProgressBar1);
    resize(420, 140);
}

// Each showing starts again at 0 percent and in the middle of the primary screen. A window of 420
// x 140 on a screen of 1920 x 1080 at the origin goes to 959 - 209 = 750 and 539 - 69 = 470.
void TWaitWin::showEvent(QShowEvent* event)
{
    ProgressBar1->setValue(0);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QWidget::showEvent(event);
}

// Builds both pages and ends on the main one; no drive is examined before the operator presses
// Copy. The form is kept by reference to hide and show it around long operations, so it must
// outlive this widget.
TDatabasePages::TDatabasePages(TSetupForm& form, QWidget* parent) : QStackedWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("PagesDB"));
    TabDBMain = new QWidget(this);
    TabDBDB = new QWidget(this);
    addWidget(TabDBMain);
    addWidget(TabDBDB);

    auto* main = new QVBoxLayout(TabDBMain);
    imgMapsInstalled = new QLabel(QStringLiteral("\u2714"), TabDBMain);
    statusText = new QLabel(TabDBMain);
    statusText->setWordWrap(true);
    btnInstallMaps = new QPushButton(QStringLiteral("Copy"), TabDBMain);
    main->addWidget(imgMapsInstalled);
    main->addWidget(statusText);
    main->addWidget(btnInstallMaps);
    main->addStretch();

    auto* db = new QGridLayout(TabDBDB);
    lbHeader = new QLabel(TabDBDB);
    lbSubHeader = new QLabel(TabDBDB);
    DriveSelect = new QComboBox(TabDBDB);
    lbInstalled = new QLabel(QStringLiteral("Installed Databases"), TabDBDB);
    ListInstalledDBs = new QListWidget(TabDBDB);
    ListInstalledDBs->setSortingEnabled(true);
    imgError = new QLabel(QStringLiteral("\u2716"), TabDBDB);
    imgValid = new QLabel(QStringLiteral("\u2714"), TabDBDB);
    lbFound = new QLabel(TabDBDB);
    lbFoundText = new QLabel(TabDBDB);
    lbAlternatives = new QLabel(QStringLiteral("Alternatives:"), TabDBDB);
    rbInstall = new QRadioButton(QStringLiteral("Install"), TabDBDB);
    rbUpdate = new QRadioButton(QStringLiteral("Update"), TabDBDB);
    rbRemove = new QRadioButton(QStringLiteral("Remove"), TabDBDB);
    rbDefault = new QRadioButton(QStringLiteral("Set as Default"), TabDBDB);
    lbDefaultText = new QLabel(TabDBDB);
    lbDefaultText->setWordWrap(true);
    btnDBOverride = new QPushButton(QStringLiteral("Select an installed DB"), TabDBDB);
    btnDBExecute = new QPushButton(QStringLiteral("Start"), TabDBDB);
    btnReturn = new QPushButton(QStringLiteral("Back"), TabDBDB);
    // Each control gets its own row in column 1. lbFound is the sixth and lands in row 5, which is
    // why the two marks go to row 5 of column 0; a control inserted before it moves that number.
    // The marks can share a cell because UpdateDatabasePage shows at most one of them. After the
    // loop `row` is 14, the row of the two buttons.
    int row = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             lbHeader, lbSubHeader, DriveSelect, lbInstalled, ListInstalledDBs, lbFound, lbFoundText,
             lbAlternatives, rbInstall, rbUpdate, rbRemove, rbDefault, lbDefaultText, btnDBOverride})
        db->addWidget(w, row++, 1);
    db->addWidget(imgError, 5, 0);
    db->addWidget(imgValid, 5, 0);
    db->addWidget(btnDBExecute, row, 1);
    db->addWidget(btnReturn, row, 0);

    waitWin = new TWaitWin();
    connect(btnInstallMaps, &QPushButton::clicked, this, [this] { btnInstallMapsClick(); });
    connect(btnReturn, &QPushButton::clicked, this, [this] { btnReturnClick(); });
    // activated() comes from the operator's choice alone, not from setCurrentIndex(), so filling
    // or resetting the box does not run this handler.
    connect(DriveSelect, &QComboBox::activated, this, [this] { DriveSelectChange(true); });
    connect(btnDBOverride, &QPushButton::clicked, this, [this] { btnDBOverrideClick(); });
    connect(ListInstalledDBs, &QListWidget::itemClicked, this, [this] { ListInstalledDBsClick(); });
    connect(btnDBExecute, &QPushButton::clicked, this, [this] { btnDBExecuteClick(); });
    TabDBMainShow();
}

TDatabasePages::~TDatabasePages()
{
    // It has no parent that would delete it.
    delete waitWin;
}

void TDatabasePages::TabDBMainShow()
{
    setCurrentWidget(TabDBMain);
    TSetupManager* m = SetupManager;
    // `present` implies a set-up manager, so the tests below may use m once !present has been
    // ruled out.
    const bool present = m && m->ChartSystemPresent();
    imgMapsInstalled->setVisible(m && !m->Installed.empty());
    if (!present || !m->AdministrationPresent())
        statusText->setText(
            QStringLiteral("C-Map system files are not installed. Run Skarvon installation again to "
                           "install C-Map system files."));
    else if (m->Installed.empty())
        statusText->setText(QStringLiteral(
            "At least one chart database must be installed to harddisk before Skarvon can be used."));
    else
        statusText->setText(QStringLiteral("The chart system is ready for use."));
    // Copying needs the chart system itself; the button stays even when the administration part is
    // absent.
    btnInstallMaps->setVisible(present);
}

void TDatabasePages::btnInstallMapsClick()
{
    setCurrentWidget(TabDBDB);
    TabDBDBShow();
}

void TDatabasePages::btnReturnClick()
{
    TabDBMainShow();
}

// Rebuilds the list from the set-up manager. A row reads "World (12)" or, for the default, "World
// (12,Default)", and ListInstalledDBsClick takes the name back out of that text, so the two must
// change together. `keepSelected` is a whole row text: if the edition or the default mark has
// changed since, no row matches and nothing is selected.
void TDatabasePages::FillInstalledList(const QString& keepSelected)
{
    ListInstalledDBs->clear();
    const bool any = SetupManager && !SetupManager->Installed.empty();
    lbInstalled->setText(any ? QStringLiteral("Installed Databases")
                             : QStringLiteral("No chart databases installed."));
    // When rows are being picked from it, the list stays in view even if it has become empty.
    ListInstalledDBs->setVisible(any || installedMode_);
    if (!any)
        return;
    for (const TSetupDatabase& d : SetupManager->Installed)
        ListInstalledDBs->addItem(QString::fromStdString(d.name) + QStringLiteral(" (") + Edition(d.edition) +
                                  (d.isDefault ? QStringLiteral(",Default") : QString()) +
                                  QStringLiteral(")"));
    ListInstalledDBs->sortItems();
    ListInstalledDBs->setCurrentRow(-1);
    if (!keepSelected.isEmpty())
        for (QListWidgetItem* item : ListInstalledDBs->findItems(keepSelected, Qt::MatchExactly))
            item->setSelected(true);
}

// Starts the page afresh in drive mode. The mode is reset before the list is filled, which depends
// on it, and State before the drives are listed, because ListDrives examines the selected drive
// and sets State anew. The page is brought up to date last, from that result.
void TDatabasePages::TabDBDBShow()
{
    lbInstalled->show();
    chosenDrive_.clear();
    installedMode_ = false;
    if (SetupManager)
        SetupManager->State = 0;
    FillInstalledList({});
    ListDrives(true);
    UpdateDatabasePage();
}

// The file system type goes before the removable mark: "udf" is a CD/DVD even on a removable
// device, while "vfat" is a USB stick when removable and a hard disk otherwise. ListDrives
// compares the text "CD/DVD", so it must stay the same in both places.
const char* DriveKindOfFileSystem(const QByteArray& type, bool removable)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"iso9660", "CD/DVD"}, {"udf", "CD/DVD"},         {"tmpfs", "RAM - disk"}, {"ramfs", "RAM - disk"},
        {"nfs", "network"},    {"nfs4", "network"},       {"cifs", "network"},     {"smb3", "network"},
        {"smbfs", "network"},  {"fuse.sshfs", "network"},
    };
    for (const auto& [name, kind] : kinds)
        if (type == name)
            return kind;
    if (type.isEmpty())
        return "unknown type";
    return removable ? "USB - stick" : "harddisk";
}

bool RemovableDevice(const QByteArray& device)
{
    // The kernel marks removable disks; a partition's mark is its disk's, one folder up.
    if (!device.startsWith("/dev/"))
        return false;
    // Following links turns an alias of a device into its kernel name. A device that does not
    // exist gives an empty path, hence an empty name, and counts as not removable.
    const QString name =
        QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    const QString block = QStringLiteral("/sys/class/block/") + name;
    // For "/dev/sdb1" the first path does not exist, as a partition has no mark. The entry "sdb1"
    // is a link into the folder of its disk, so ".." leads to the mark of sdb. The first file that
    // opens decides.
    for (const QString& mark :
         {block + QStringLiteral("/removable"), block + QStringLiteral("/../removable")}) {
        QFile file(mark);
        if (file.open(QIODevice::ReadOnly))
            return file.read(1) == "1";
    }
    return false;
}

// Lists C to H whether present or not, so an entry's index is its letter minus 'C', for example 2
// for E. With several CD drives the last one is selected, with none the first entry. The selected
// drive is examined at the end, but the page is left for the caller to update.
void TDatabasePages::ListDrives(bool selectCd)
{
    DriveSelect->clear();
    int cd = -1;
    for (char letter = 'C'; letter <= 'H'; ++letter) {
        const QString folder = DriveFolder(letter);
        const char* kind = "not present";
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            const QStorageInfo storage(folder);
            kind = DriveKindOfFileSystem(storage.fileSystemType(), RemovableDevice(storage.device()));
        }
        if (qstrcmp(kind, "CD/DVD") == 0)
            cd = letter - 'C';
        // The leading space is part of the format: DriveSelectChange reads the letter from
        // position 1.
        DriveSelect->addItem(QStringLiteral(" %1:  %2").arg(QLatin1Char(letter)).arg(FromLatin1(kind)));
    }
    if (selectCd)
        DriveSelect->setCurrentIndex(cd >= 0 ? cd : 0);
    DriveSelectChange(false);
}

// Points the set-up manager at the chosen drive and has it examined; the outcome is in State,
// where -1 means that no database was found. " D:  harddisk" gives the letter "D".
void TDatabasePages::DriveSelectChange(bool userChoice)
{
    TSetupManager* m = SetupManager;
    const QString item = DriveSelect->currentText();
    if (!m || item.size() < 2)
        return;
    chosenDrive_ = item.mid(1, 1);
    const QString root = DriveFolder(chosenDrive_.at(0).toLatin1());
    // A letter without a folder has nothing to examine and is reported like a drive without a
    // database.
    if (root.isEmpty()) {
        m->State = -1;
    } else {
        m->MediumPath = QDir(root).absolutePath().toStdString() + "/";
        m->ExamineMedium();
        // A database in a folder right below the root is found too.
        if (m->State == -1) {
            for (const QString& entry : QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
                m->MediumPath = QDir(root).filePath(entry).toStdString() + "/";
                m->ExamineMedium();
                // The search ends at the first entry with a database, and MediumPath stays on that
                // entry.
                if (m->State != -1)
                    break;
            }
        }
    }
    // ListDrives passes false because its caller updates the page itself afterwards.
    if (userChoice)
        UpdateDatabasePage();
}

// Changes from drives to the installed databases. State 0 clears what the drive examination found,
// so no operation is offered until a row is clicked. TabDBDBShow sets the mode back.
void TDatabasePages::btnDBOverrideClick()
{
    installedMode_ = true;
    DriveSelect->hide();
    btnDBOverride->hide();
    imgError->hide();
    lbFound->hide();
    lbFoundText->hide();
    lbInstalled->hide();
    ListInstalledDBs->show();
    ListInstalledDBs->setCurrentRow(-1);
    ListInstalledDBs->clearSelection();
    if (SetupManager)
        SetupManager->State = 0;
    UpdateDatabasePage();
}

// In drive mode the list is there for information and clicks on it do nothing.
void TDatabasePages::ListInstalledDBsClick()
{
    if (!installedMode_ || !SetupManager || !ListInstalledDBs->currentItem())
        return;
    const QString text = ListInstalledDBs->currentItem()->text();
    // The last bracket is the one FillInstalledList added, so a name may contain brackets of its
    // own. "World (12,Default)" is cut at position 6 and trimmed to "World".
    const qsizetype open = text.lastIndexOf(QLatin1Char('('));
    const QString name = (open > 0 ? text.left(open) : text).trimmed();
    if (!name.isEmpty())
        SetupManager->SelectInstalledDatabase(name.toStdString());
    UpdateDatabasePage();
}

// Shows what State allows. All the changing parts are hidden first, so each case names just what
// it needs and nothing stays from the state before. It examines nothing itself: callers set State
// and the mode first.
void TDatabasePages::UpdateDatabasePage()
{
    lbHeader->setText(installedMode_ ? QStringLiteral("Select a Database")
                                     : QStringLiteral("Read Chart Database CD"));
    lbSubHeader->setText(installedMode_ ? QStringLiteral("Select an installed chart database.")
                                        : QStringLiteral("Select the CD-ROM drive."));
    DriveSelect->setVisible(!installedMode_);
    for (QWidget* w : std::initializer_list<QWidget*>{imgError, imgValid, lbFound, lbFoundText,
                                                      lbAlternatives, btnDBExecute, rbInstall, rbUpdate,
                                                      rbRemove, rbDefault, lbDefaultText, btnDBOverride})
        w->hide();
    lbDefaultText->setText(QStringLiteral("Set this Database as default."));
    TSetupManager* m = SetupManager;
    if (!m)
        return;
    // Without the first test, two equal negative indexes would pass for an installed default
    // database.
    const bool isDefault = m->InstalledIndex >= 0 && m->InstalledIndex == m->DefaultIndex;
    // The radio buttons share a parent, so checking one unchecks the others and the last one
    // offered is the preselected choice. For an installed database that is not the default, Remove
    // is offered first and Set as Default then takes the check mark.
    auto offer = [](QRadioButton* rb) {
        rb->show();
        rb->setChecked(true);
    };
    switch (m->State) {
    case 1:
        offer(rbInstall);
        lbFoundText->setText(QStringLiteral("This Database has not been installed yet."));
        break;
    case 2:
    case 4:
        lbFoundText->setText(m->State == 2
                                 ? QStringLiteral("This Database has already been installed.")
                                 : QStringLiteral("This Database is an older edition of an installed DB."));
        // A base database picked from the installed list cannot be removed here. If it is the
        // default, only the explanation is shown; otherwise it can be made the default.
        if (m->State == 2 && installedMode_ && BaseDatabase(m->MediumDatabase)) {
            if (isDefault) {
                lbDefaultText->setText(QStringLiteral("This database is protected. In order to remove this "
                                                      "database, you must insert the chart CD."));
                lbDefaultText->show();
            } else {
                offer(rbDefault);
                lbDefaultText->show();
            }
            break;
        }
        offer(rbRemove);
        if (!isDefault) {
            offer(rbDefault);
            lbDefaultText->show();
        }
        break;
    case 3:
        lbFoundText->setText(QStringLiteral("This Database is a newer edition of an installed DB."));
        offer(rbUpdate);
        // Shown without being checked: removal is possible here but is not preselected.
        rbRemove->show();
        if (!isDefault) {
            offer(rbDefault);
            lbDefaultText->show();
        }
        break;
    case -1:
        lbFound->setText(QStringLiteral("No Chart Database Found"));
        lbFoundText->setText(QStringLiteral("The specified drive does not contain any Databases."));
        lbFound->show();
        lbFoundText->show();
        imgError->show();
        // The way to the installed list is offered only when there is something in it.
        btnDBOverride->setVisible(!m->Installed.empty());
        return;
    // State 0: nothing has been examined or selected yet, so the page stays without a result and
    // without Start.
    default:
        return;
    }
    imgValid->show();
    lbAlternatives->show();
    btnDBExecute->show();
    lbFound->setText((installedMode_ ? QStringLiteral("Selected: ") : QStringLiteral("Found: ")) +
                     QString::fromStdString(m->MediumDatabase) + QStringLiteral("(") +
                     Edition(m->MediumEdition) + QStringLiteral(")"));
    lbFound->show();
    lbFoundText->show();
}

// Tells the operator the outcome of an operation. A null text counts as success and is replaced by
// entry 0, under the title "Completed". Success is recognised by comparing pointers, not words, so
// it must be the table's own entry 0.
void TDatabasePages::Report(int op, int code)
{
    const char* const(&texts)[8] = op == kInstall   ? kInstallResultTexts
                                   : op == kUpdate  ? kUpdateResultTexts
                                   : op == kDefault ? kDefaultTexts
                                                    : kRemoveTexts;
    const char* text = DatabaseResultText(texts, code);
    const bool failed = text != texts[0] && text != nullptr;
    ShowMessageBox(nullptr, FromLatin1(failed ? text : texts[0]),
                   failed ? QStringLiteral("Error Encountered") : QStringLiteral("Completed"), MB_OK);
}

// Runs the operation whose radio button is chosen, reports its result and puts the page back to
// its start. Name, edition and selected row are read beforehand, because the operation may change
// the manager's data and the list is rebuilt afterwards.
void TDatabasePages::btnDBExecuteClick()
{
    TSetupManager* m = SetupManager;
    if (!m)
        return;
    const QString name = QString::fromStdString(m->MediumDatabase);
    const QString edition = Edition(m->MediumEdition);
    const QString keep =
        ListInstalledDBs->currentItem() ? ListInstalledDBs->currentItem()->text() : QString();
    // A button hidden by UpdateDatabasePage may still be checked, so it must be visible as well.
    // The question has to come before the wait window, since hiding the form makes its buttons
    // invisible too.
    auto chosen = [](QRadioButton* rb) { return rb->isChecked() && rb->isVisible(); };
    if (chosen(rbInstall)) {
        ShowWaitWindow(
            QStringLiteral("Installing ") + name + QStringLiteral("(") + edition + QStringLiteral(")"),
            QStringLiteral("The chart Database is being copied to harddisk and registered. This operation "
                           "may take a few minutes, please wait."));
        const int code = m->InstallDatabase();
        // The result is reported while the form is still hidden and the wait window is up; the
        // form returns once the operator has closed the box.
        Report(kInstall, code);
        HideWaitWindow();
    } else if (chosen(rbUpdate)) {
        // The question comes before anything is hidden or changed, so refusing leaves the page and
        // its choice as they were.
        if (ShowMessageBox(
                nullptr,
                QStringLiteral("Updating the chart database will invalidate all purchased chart licenses. "
                               "\nSubscription licenses will remain valid after the update. Proceed?"),
                QStringLiteral("WARNING"), MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        ShowWaitWindow(
            QStringLiteral("Updating ") + name + QStringLiteral(" to ") + edition,
            QStringLiteral("The chart database is being updated to the new edition. This operation may "
                           "take a few minutes, please wait."));
        const int code = m->UpdateDatabase();
        Report(kUpdate, code);
        HideWaitWindow();
    } else if (chosen(rbDefault)) {
        // Setting the default and removing run without the wait window; the form stays in view.
        Report(kDefault, m->SetDefaultDatabase());
    } else if (chosen(rbRemove)) {
        if (ShowMessageBox(
                nullptr,
                QStringLiteral("The chart database and all attached chart licenses will be erased from the "
                               "harddisk! Proceed?"),
                QStringLiteral("WARNING"), MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        Report(kRemove, m->RemoveDatabase());
    } else {
        // No choice is visible, as for a default base database picked from the list, so nothing is
        // run or reset.
        return;
    }
    // The medium was used: the drive choice starts over, on the second drive and not yet examined.
    chosenDrive_.clear();
    // setCurrentIndex() does not trigger an examination. With State 0 the page offers nothing
    // until the operator picks a drive, and picking the same one again counts too.
    DriveSelect->setCurrentIndex(1);
    m->State = 0;
    // The row is selected again only if its text is unchanged: after Set as Default, "World (12)"
    // has become "World (12,Default)" and is not found.
    FillInstalledList(installedMode_ ? keep : QString());
    if (installedMode_)
        ListInstalledDBs->setFocus();
    UpdateDatabasePage();
}

// The operation that follows runs in this thread and keeps the event loop waiting, so the window
// is painted at once; otherwise it could stay blank until the work is done.
void TDatabasePages::ShowWaitWindow(const QString& header, const QString& text)
{
    form_.hide();
    waitWin->WaitHeader->setText(header);
    waitWin->WaitText->setText(text);
    waitWin->show();
    waitWin->repaint();
}

void TDatabasePages::HideWaitWindow()
{
    waitWin->hide();
    // Showing the form reloads the settings and opens its first tab: the operator stays on this page.
    form_.show();
    // The page control's own signals are held back so that handlers connected to its tab change do
    // not run; the page itself still changes.
    form_.PageControl1->blockSignals(true);
    form_.PageControl1->setCurrentWidget(form_.TabSheet3);
    form_.PageControl1->blockSignals(false);
}

// Values outside 0 to 100 are dropped, not clamped: after 40, a 101 leaves the bar at 40. Calls
// without a visible wait window do nothing. The bar is repainted directly because no events are
// handled during the operation.
void TDatabasePages::UpdateWaitProgress(int percent)
{
    if (!waitWin->isVisible() || percent < 0 || percent > 100)
        return;
    waitWin->ProgressBar1->setValue(percent);
    waitWin->ProgressBar1->repaint();
}
