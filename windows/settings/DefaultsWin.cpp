// The defaults window: its two pages, its place below the chart and its commands.
#include "windows/settings/DefaultsWin.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/IniDocument.h"
#include "settings/UserSettingsFolder.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Runs a small dialog with two pages, one restoring factory defaults and one saving or loading a
// settings file. Its tab bar is hidden, so the page has to be selected from code, and before
// showing, because FormShow takes the title from the current page. The commands check what they
// need, ask the operator where a file is involved and leave the real work to the main window's
// link. Hiding the window, by whichever command, runs FormHide, which releases the main window's
// button.
TDefaultsWin* DefaultsWin = nullptr;

namespace {

const QString kFilter = QStringLiteral("Skarvon Settings (*.vrlcfg)|*.vrlcfg");

QLabel* Line(QWidget* page, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), page);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton* Button(QWidget* page, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), page);
    button->setObjectName(QString::fromLatin1(name));
    // Enter presses the page's default button only, whichever button has the focus.
    button->setAutoDefault(false);
    return button;
}

// Two lines of text above a row of buttons.
void LayOut(QWidget* page, QLabel* line1, QLabel* line2, std::initializer_list<QPushButton*> buttons)
{
    auto* column = new QVBoxLayout(page);
    column->addWidget(line1);
    column->addWidget(line2);
    // The stretch takes up spare height, keeping the text at the top and the buttons at the
    // bottom; the equal stretches on either side of the row centre them.
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addStretch(1);
    column->addLayout(row);
}

// The main window while there is one and a user settings folder (left in `folder`); null otherwise.
MainWindowLink* MainWithSettingsFolder(QString& folder)
{
    // The folder is looked up only once a main window is found, so callers may use it only when
    // the result is not null.
    MainWindowLink* main = MainWindow();
    if (!main)
        return nullptr;
    folder = UserSettingsFolder();
    return folder.isEmpty() ? nullptr : main;
}

} // namespace

TDefaultsWin::TDefaultsWin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DefaultsWin"));
    setWindowTitle(QStringLiteral("DefaultsWin"));
    setFixedSize(511, 133);
    setModal(false);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    // Without tabs the operator cannot move from one page to the other.
    pcMain->tabBar()->hide();
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(pcMain);

    // Created without a parent; addTab hands the page to the tab widget, which then owns it.
    tsDefault = new QWidget;
    tsDefault->setObjectName(QStringLiteral("tsDefault"));
    lblDefaultLine1 = Line(tsDefault, "lblDefaultLine1",
                           "This action will change operator control settings to their standard-specified");
    lblDefaultLine2 = Line(tsDefault, "lblDefaultLine2", "default values.");
    btnSetDefault = Button(tsDefault, "btnSetDefault", "Confirm");
    btnCancel = Button(tsDefault, "btnCancel", "Cancel");
    // Enter on this page therefore cancels instead of resetting the settings. The other page has
    // no default button.
    btnCancel->setDefault(true);
    LayOut(tsDefault, lblDefaultLine1, lblDefaultLine2, {btnSetDefault, btnCancel});
    pcMain->addTab(tsDefault, QStringLiteral("tsDefault"));

    tsUser = new QWidget;
    tsUser->setObjectName(QStringLiteral("tsUser"));
    lblUserLine1 = Line(tsUser, "lblUserLine1",
                        "Save the current operator control settings to file, or load and apply a");
    lblUserLine2 = Line(tsUser, "lblUserLine2", "previously saved user control settings file.");
    ButtonUserSave = Button(tsUser, "ButtonUserSave", "Save settings");
    ButtonUserLoad = Button(tsUser, "ButtonUserLoad", "Load settings");
    Button2 = Button(tsUser, "Button2", "Cancel");
    LayOut(tsUser, lblUserLine1, lblUserLine2, {ButtonUserSave, ButtonUserLoad, Button2});
    pcMain->addTab(tsUser, QStringLiteral("tsUser"));

    connect(btnSetDefault, &QPushButton::clicked, this, [this] { btnSetDefaultClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(ButtonUserSave, &QPushButton::clicked, this, [this] { ButtonUserSaveClick(); });
    connect(ButtonUserLoad, &QPushButton::clicked, this, [this] { ButtonUserLoadClick(); });
}

// The global pointer is cleared only if it still refers to this window, so destroying another
// instance leaves it valid.
TDefaultsWin::~TDefaultsWin()
{
    if (DefaultsWin == this)
        DefaultsWin = nullptr;
}

void TDefaultsWin::showEvent(QShowEvent* event)
{
    // Title and position are set before the base class handles the event.
    FormShow();
    QDialog::showEvent(event);
}

void TDefaultsWin::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    FormHide();
}

// Without a main window there is nothing to align to, so title and position stay as they are.
void TDefaultsWin::FormShow()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    setWindowTitle(pcMain->currentWidget() == tsDefault ? QStringLiteral("Default control settings")
                                                        : QStringLiteral("Load/save user control settings"));
    // Bottom on the main window's bottom edge, centred on the chart panel.
    const QRect window = main->Window()->geometry();
    const QWidget* panel = main->ChartArea();
    const int panelWidth = panel ? panel->width() : window.width();
    // The centre is measured from the main window's left edge. With that edge at 0, a panel 1000
    // wide and a frame 520 wide, left is 500 - 260 = 240. If there is no panel, the window's whole
    // width is used.
    const int left = window.left() + panelWidth / 2 - frameGeometry().width() / 2;
    // QRect::bottom() is top + height - 1, hence the + 1. For a window from 0 with height 800 and
    // a frame 160 high, top is 799 + 1 - 160 = 640.
    const int top = window.bottom() + 1 - frameGeometry().height();
    move(left, top);
}

// Runs on every hide, whether by a command or by the title bar. The button is touched only if it
// is still checked.
void TDefaultsWin::FormHide()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    const MainControlPair defaults = main->Control(MainControl::DefBtn);
    if (defaults.top && defaults.top->isChecked())
        SetPair(defaults.top, defaults.side, false);
}

void TDefaultsWin::btnCancelClick()
{
    hide();
}

// Needs the main window, the chart view and the map manager; if one is absent, nothing changes and
// the window stays open.
void TDefaultsWin::btnSetDefaultClick()
{
    MainWindowLink* main = MainWindow();
    if (!main || !g_map || !g_MapManager)
        return;
    // Must be paired with the EndUpdate at the end. The catch between them swallows any exception,
    // so that call is reached even when restoring stops halfway.
    g_map->BeginUpdate();
    // Hiding first runs FormHide, so the button is already released when the defaults are
    // restored.
    hide();
    try {
        main->RestoreFactoryDefaults();
    } catch (...) {
        // What was set so far stays; the view is released below in every case.
    }
    g_map->EndUpdate();
}

void TDefaultsWin::ButtonUserSaveClick()
{
    QString folder;
    MainWindowLink* main = MainWithSettingsFolder(folder);
    if (!main)
        return;
    SaveDialog1.Title = QStringLiteral("Save user settings file");
    SaveDialog1.Filter = kFilter;
    SaveDialog1.FileName = folder + QLatin1Char('/');
    if (!SaveDialog1.Execute(this))
        return;
    const QString path = UserSettingsSavePath(folder, SaveDialog1.FileName);
    // An empty path means the chosen name gave no usable file, and nothing is written.
    if (path.isEmpty())
        return;
    // One rewrite of the file, aside then renamed: a failed save leaves the file as it was.
    const bool saved =
        EditIniFile(path, [main, &path](IniDocument& ini) { return main->WriteUserSettings(path, ini); });
    if (!saved)
        return;
    // Reached only after a successful save. Cancelling the file dialog or a failed write returns
    // earlier and leaves the window open for another try.
    hide();
    // The message belongs to the main window, as this one is hidden by now.
    ShowMessageBox(main->Window(), QStringLiteral("User settings have been successfully saved to\n") + path,
                   QStringLiteral("User settings saved"), MB_OK);
}

void TDefaultsWin::ButtonUserLoadClick()
{
    QString folder;
    MainWindowLink* main = MainWithSettingsFolder(folder);
    if (!main)
        return;
    OpenDialog1.Title = QStringLiteral("Load user settings file");
    OpenDialog1.InitialDir = folder;
    OpenDialog1.Filter = kFilter;
    OpenDialog1.FilterIndex = 1;
    // The dialog object is a member and lives between calls, so the name from the last load is
    // cleared.
    OpenDialog1.FileName.clear();
    if (!OpenDialog1.Execute(this))
        return;
    // A file that is not there is reported; the dialog starts in the folder but may choose any file.
    const QString path = UserSettingsLoadPath(folder, OpenDialog1.FileName);
    // Checked before the confirmation, so the operator is not asked about a file that cannot be
    // loaded.
    if (path.isEmpty()) {
        ShowMessageBox(main->Window(), QStringLiteral("Could not find specified file."),
                       QStringLiteral("Load settings error"), MB_OK | MB_ICONERROR);
        return;
    }
    // Any answer but Yes leaves the settings untouched and this window open.
    if (ShowMessageBox(main->Window(), QStringLiteral("Are you sure you want to load user control settings?"),
                       QStringLiteral("Confirm load settings"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Qt does not support exceptions leaving a slot, so they end here. The window is then hidden
    // whether or not all settings were applied.
    try {
        main->ApplyUserSettings(path);
    } catch (...) {
        // What was applied so far stays.
    }
    hide();
}
