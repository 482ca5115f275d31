/*
 * Lets the operator apply a folder of S-57 update files to an installed chart database and browse
 * the objects updated by hand in it. Showing the dialog fills the database list, and the choice
 * made there is remembered as the database to reload later. Applying runs the importer from the
 * panel, which sends problems, results and errors back through the global dialog pointer; the
 * dialog shows them and returns the operator's answer to the import. The store written to must be
 * closed before the map manager reopens the database, and the object list is read after that.
 */
#include "windows/chartlibrary/Cm93Update.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartlibrary/ChartDock.h"
#include "common/NamedControl.h"
#include "common/SystemUtils.h"
#include "engine/core/ManualUpdate.h"
#include "engine/import/Importer.h"
#include "engine/import/S57Dictionary.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/ObjectId.h"
#include "platform/vcl/MessageBox.h"
#include "senc/DravnSyncManager.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

// Set by the constructor and cleared by the destructor. The panel reaches its dialog through this
// pointer, so its handlers test it before each use.
TCm93Update* Cm93Update = nullptr;

namespace {

constexpr char kDefaultOrderAddress[] = "updates@chart-service.example";
// Qt leaves the roles from UserRole upwards to the application, so the id stored here does not
// disturb the text shown in the list.
constexpr int kGuidRole = Qt::UserRole;

// The result is null without a map manager, or when the manager leaves the pointer unset.
RefPtr<IGeoDatabase> DatabaseNamed(const QString& name)
{
    // The manager lends its database without a reference of ours.
    IGeoDatabase* db = nullptr;
    if (g_MapManager)
        g_MapManager->GetDatabase(name.toStdString(), &db, nullptr);
    return RefPtr<IGeoDatabase>(db);
}

// Opens the database again so that the chart shows what was written into it.
void ReloadDatabase(const std::string& name)
{
    if (g_MapManager)
        g_MapManager->RefreshDatabase(name);
}

} // namespace

TUpdatesPanel::TUpdatesPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UpdatesPanelAX1"));
    ComboUpdDatabase = Named(new QComboBox(this), "ComboUpdDatabase");
    LabelUpdFolder = Named(new QLabel(QStringLiteral("S-57 update files in:"), this), "LabelUpdFolder");
    EditUpdFolder = Named(new QLineEdit(this), "EditUpdFolder");
    BtnUpdApply = Named(new QPushButton(QStringLiteral("Apply Updates"), this), "BtnUpdApply");
    LabelUpdObjects = Named(new QLabel(QStringLiteral("Manually updated objects"), this), "LabelUpdObjects");
    ListUpdObjects = Named(new QListWidget(this), "ListUpdObjects");
    BtnUpdGoTo = Named(new QPushButton(QStringLiteral("Show on Chart"), this), "BtnUpdGoTo");
    auto* folder = new QHBoxLayout();
    folder->addWidget(LabelUpdFolder);
    folder->addWidget(EditUpdFolder, 1);
    folder->addWidget(BtnUpdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ComboUpdDatabase);
    layout->addLayout(folder);
    layout->addWidget(LabelUpdObjects);
    layout->addWidget(ListUpdObjects, 1);
    layout->addWidget(BtnUpdGoTo);
    // Clearing the combo box also fires this, with an empty name. The dialog then keeps the
    // database it remembered, but the object list is still emptied. For a real name the dialog is
    // told first.
    connect(ComboUpdDatabase, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (Cm93Update && !name.isEmpty())
            Cm93Update->UpdatesPanelAX1DatabaseChanged(name);
        FillUpdatedObjects();
    });
    connect(BtnUpdApply, &QPushButton::clicked, this, [this] { ApplyUpdates(); });
    auto goTo = [this] {
        if (Cm93Update && ListUpdObjects->currentItem())
            Cm93Update->UpdatesPanelAX1GoToFrame(ListUpdObjects->currentItem()->data(kGuidRole).toString());
    };
    connect(BtnUpdGoTo, &QPushButton::clicked, this, goTo);
    connect(ListUpdObjects, &QListWidget::itemDoubleClicked, this, goTo);
}

// Takes names separated by semicolons and skips empty ones, so "A;;B" gives two entries. Qt
// selects the first item added to an empty combo box, which fires the handler above: a refill
// moves the choice to the first database and does not keep the former one.
void TUpdatesPanel::SetDatabaseList(const QString& names)
{
    ComboUpdDatabase->clear();
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ComboUpdDatabase->addItem(name);
}

// Only raises a flag, which the import looks at after each file. The file in hand is therefore
// finished first, and the next run of ApplyUpdates lowers the flag again.
void TUpdatesPanel::Cancel()
{
    cancelled_ = true;
}

void TUpdatesPanel::FillUpdatedObjects()
{
    ListUpdObjects->clear();
    // The list is already cleared here, so a database without engine state or manual updates shows
    // an empty list and not that of the one before.
    const auto state = ce::EngineStateOf(DatabaseNamed(ComboUpdDatabase->currentText()).Get());
    if (!state || !state->manualUpdates)
        return;
    for (const ce::ManualUpdateRecord& r : state->manualUpdates->Records()) {
        const ce::S57ClassInfo* c = ce::S57Dictionary::Instance().ClassByCode(r.objl);
        // Each row shows the cell name and the object class, or the bare class code when the
        // dictionary does not know it.
        auto* item =
            new QListWidgetItem(QString::fromStdString(ce::CellNameOf(r.objectId)) + QStringLiteral("  ") +
                                (c ? QString::fromStdString(c->name) : QString::number(r.objl)));
        item->setData(kGuidRole, QString::fromStdString(r.objectId.ToString()));
        ListUpdObjects->addItem(item);
    }
}

// Imports the update files of the folder into the chosen database, asking whether to go on when one cannot
// be applied; reports the number of cells updated, or a system error code when the folder cannot be read.
void TUpdatesPanel::ApplyUpdates()
{
    if (!Cm93Update)
        return;
    cancelled_ = false;
    const QString folder = EditUpdFolder->text().trimmed();
    // The registry gives the folder of the database, because the import opens the store itself and
    // does not go through the map manager.
    const std::optional<ce::InstalledDatabase> installed =
        ce::DatabaseRegistry::Find(ComboUpdDatabase->currentText().toStdString());
    if (folder.isEmpty() || !QDir(folder).exists() || !installed) {
        Cm93Update->UpdatesPanelAX1S57Updates(-2); // file not found
        return;
    }
    int updated = 0;
    {
        // The enclosing block ends the store's life before the calls after it make the map manager
        // reopen the same database.
        std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(installed->folder, false);
        if (!store) {
            Cm93Update->UpdatesPanelAX1S57Updates(-5); // access denied
            return;
        }
        // A file with a problem is asked about before it is stored (Continue stores what can be, Skip
        // leaves it), or, when it cannot be read at all, after; Stop leaves the files after it.
        bool asked = false;
        // Shows the problem and returns 0 for Continue, 1 for Skip and 2 for Stop. The answer
        // starts as 0 because the dialog leaves it untouched when it has no box to show. Setting
        // asked keeps the later callback from putting a second question about the same file.
        const auto ask = [&](const ce::ImportResult& r) {
            asked = true;
            int answer = 0;
            Cm93Update->UpdatesPanelAX1S57UpdatesProgress(
                8, answer,
                QFileInfo(r.file).fileName() + QStringLiteral(": ") + QString::fromStdString(r.error));
            if (answer == 2)
                cancelled_ = true;
            return answer;
        };
        // Decides before storing: a file without a problem passes unasked, any other only on
        // Continue.
        const auto review = [&](const ce::ImportResult& pending) {
            return pending.status == ce::ImportResult::Status::Imported || ask(pending) == 0;
        };
        // Runs once a file is dealt with. Only an import without refused updates is counted, so a
        // file stored in part after Continue does not add to the number. For example, one clean
        // file, one continued with refusals and one stopped give a count of 1, and the import ends
        // there. The asked flag is lowered for the next file.
        const auto next = [&](const ce::ImportResult& r) {
            if (r.status == ce::ImportResult::Status::Imported && r.refusedUpdates.empty())
                ++updated;
            else if (!asked)
                ask(r);
            asked = false;
            return !cancelled_;
        };
        ce::Importer(*store).Import(folder, review, next);
    }
    Cm93Update->UpdatesPanelAX1S57Updates(updated);
    Cm93Update->UpdatesPanelAX1Notify(0, nullptr);
    // Filled after the notification, which has the database reloaded, so that the new records are
    // there to be listed.
    FillUpdatedObjects();
}

TCm93Update::TCm93Update(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    // The panel's handlers do nothing while this pointer is null.
    Cm93Update = this;
    setObjectName(QStringLiteral("Cm93Update"));
    // CustomizeWindowHint switches off the default title bar hints, so the title and the close
    // button have to be asked for again.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(748, 450);
    Panel1 = Named(new QWidget(this), "Panel1");
    UpdatesPanelAX1 = new TUpdatesPanel(Panel1);
    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(UpdatesPanelAX1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    // The question box lives with this dialog.
    new TUpdateMsgDlg(this);
}

TCm93Update::~TCm93Update()
{
    // If another dialog has taken over the pointer in the meantime, it must stay reachable, so
    // only this dialog's own entry is cleared.
    if (Cm93Update == this)
        Cm93Update = nullptr;
}

// The registry value takes precedence; the built-in address stands in when the text is left empty.
QString TCm93Update::OrderAddress()
{
    std::string address;
    ReadRegistryString(address, "SOFTWARE\\C-Map\\CM93v3\\Enum", "UpdatesEMAIL");
    return address.empty() ? QString::fromLatin1(kDefaultOrderAddress) : QString::fromStdString(address);
}

void TCm93Update::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QString caption = QString::fromStdString(
        LanguageText("Cm93Update", 1, "C-Map CM93/3 update (send email update orders to %s)"));
    // The address is put in by text replacement and not by a format call, so a translated caption
    // without the placeholder is shown as it stands.
    setWindowTitle(QString(caption).replace(QStringLiteral("%s"), OrderAddress()));
    DockOverChartBottom(this);
    if (g_MapManager) {
        g_MapManager->ApplyFonts(UpdatesPanelAX1);
        // Filling the list selects its first entry, and through the panel's handler that also sets
        // currentDatabase.
        UpdatesPanelAX1->SetDatabaseList(QString::fromStdString(g_MapManager->GetDatabaseList()));
    }
    goToDone = false;
    UpdatesPanelAX1->ComboUpdDatabase->setFocus();
}

void TCm93Update::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    UpdatesPanelAX1->Cancel();
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix:
    // other databases are not reloaded on closing.
    if (currentDatabase.rfind("(S57", 0) == 0)
        ReloadDatabase(currentDatabase);
    if (DravnSync)
        DravnSync->UpdateDialogClosed();
}

void TCm93Update::UpdatesPanelAX1DatabaseChanged(const QString& name)
{
    if (!g_MapManager)
        return;
    // This is the name that the notification and the closing of the dialog reload.
    currentDatabase = name.toStdString();
}

// Notification 0 reloads the chosen database and shows the finished message. Notification 1 shows
// a remark, with a fixed text for an empty one and nothing for a null one; other values are
// ignored.
void TCm93Update::UpdatesPanelAX1Notify(int notification, const QString* remark)
{
    if (notification == 0) {
        if (g_MapManager && !currentDatabase.empty())
            ReloadDatabase(currentDatabase);
        ShowTranslatedMessage("C-Map", 107, 48);
    } else if (notification == 1 && remark) {
        ShowMessageBox(this, remark->isEmpty() ? QStringLiteral("No Remark") : *remark,
                       QStringLiteral("CMap Update"), MB_OK);
    }
}

// The argument is a result: zero or more is a count of updated cells, which leads to the finished
// message without the number, and -1 stays silent. Other negative values are system error codes
// with the sign turned, so -5 shows the system's text for error 5.
void TCm93Update::UpdatesPanelAX1S57Updates(int owner)
{
    if (owner == -1)
        return;
    if (owner < 0) {
        std::string text;
        SystemErrorText(-owner, text);
        ShowMessageBox(this, QString::fromStdString(text), QStringLiteral("CMap Update"),
                       MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return;
    }
    ShowTranslatedMessage("C-Map", 107, 48);
}

// Only states 2 and 8 with a text lead to a question. In all other cases lResult keeps what the
// caller put in, so the caller has to give it a starting value.
void TCm93Update::UpdatesPanelAX1S57UpdatesProgress(int state, int& lResult, const QString& text)
{
    if ((state != 2 && state != 8) || text.isEmpty())
        return;
    // Found by type and object name, so the name given in the constructor of the box must stay the
    // same as this one.
    auto* box = findChild<TUpdateMsgDlg*>(QStringLiteral("UpdateMsgDlg"));
    if (!box)
        return;
    box->txInfo->setText(text);
    const int answer = box->exec();
    // The buttons' codes 1, 2 and 3 become 0, 1 and 2. Closing the box without a button makes exec
    // return 0, which also ends up as 2, that is Stop.
    lResult = answer == 1 ? 0 : answer == 2 ? 1 : 2;
}

void TCm93Update::UpdatesPanelAX1GoToFrame(const QString& id)
{
    if (g_map) {
        // Kept in a local variable so that the characters stay valid during the call that takes
        // the pointer.
        const std::u16string text = id.toStdU16String();
        g_map->SelectObject(text.c_str(), true);
    }
    // The redraw follows the selection, so that the screen shows the object just selected.
    if (MainWindow())
        MainWindow()->RefreshChartScreen(true);
    goToDone = true;
}

TUpdateMsgDlg::TUpdateMsgDlg(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("UpdateMsgDlg"));
    setWindowTitle(QStringLiteral("Update Message"));
    txInfo = Named(new QLabel(QStringLiteral("This is info"), this), "txInfo");
    Button1 = Named(new QPushButton(QStringLiteral("Continue"), this), "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("Skip"), this), "Button2");
    Button3 = Named(new QPushButton(QStringLiteral("Stop"), this), "Button3");
    // Enter therefore means Continue.
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {Button1, Button2, Button3}) {
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    // The codes start at 1 because QDialog itself returns 0 when it is dismissed, which keeps that
    // case apart from the three buttons.
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(3); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txInfo);
    layout->addLayout(buttons);
}
