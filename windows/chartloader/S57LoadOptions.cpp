// The S-57 page's choices: which cells of the source are loaded and into which chart database. Each
// choice goes at once into the exchange-set manager, where the loading thread reads it.
#include "windows/chartloader/TCIMainWin.h"

#include "state/MainIniValues.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63Manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>

namespace {

// Keys pressed anywhere in the loader window reach the window's own handler first.
class LoaderKeyPreview : public QObject {
public:
    explicit LoaderKeyPreview(TCIMainWin* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter sees the events of every object in it. Testing
        // isWidgetType first makes the cast valid, and the window test leaves dialogs and other
        // windows alone.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != window_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_S || !(key->modifiers() & Qt::ControlModifier))
            return false;
        window_->FormKeyDown();
        // True ends the key's way here, so the focused control does not get it.
        return true;
    }

private:
    TCIMainWin* window_;
};

} // namespace

void TCIMainWin::ConnectS57Options()
{
    // The combo box lies over the blanks of the edit, so that the choice reads as the name it gives.
    EditS57SelDB->setText(QStringLiteral("(S57") + QString(30, QLatin1Char(' ')) + QStringLiteral(")"));
    ComboBoxS57SelDB->setEditable(true);
    // For an edit at x 20 and 200 wide the combo box runs from 60 to 204, which leaves 40 pixels
    // on the left for the opening text and 16 on the right for the closing bracket.
    ComboBoxS57SelDB->setGeometry(EditS57SelDB->x() + 40, EditS57SelDB->y(), EditS57SelDB->width() - 56,
                                  EditS57SelDB->height());
    ComboBoxS57SelDB->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelS57SelDB, EditS57SelDB, ComboBoxS57SelDB,
                                                      CheckListBoxS57Cells, ButtonS57SelAll, ButtonS57SelNone})
        w->hide();
    // clicked comes from the user and not from setChecked. Handlers can therefore set other boxes
    // without calling each other, and ShowS57Source must call them itself after setting a box.
    connect(CheckBoxS57LoadAll, &QCheckBox::clicked, this, [this] { CheckBoxS57LoadAllClick(); });
    connect(ButtonS57SelAll, &QPushButton::clicked, this, [this] { ButtonS57SelAllClick(); });
    connect(ButtonS57SelNone, &QPushButton::clicked, this, [this] { ButtonS57SelNoneClick(); });
    connect(CheckListBoxS57Cells, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBoxS57CellsClickCheck(item); });
    connect(CheckBoxS57SelDB, &QCheckBox::clicked, this, [this] { CheckBoxS57SelDBClick(); });
    connect(ComboBoxS57SelDB, &QComboBox::currentTextChanged, this, [this] { ComboBoxS57SelDBChange(); });
    // Either monitoring box switches the 1-click update monitor at once; the settings file keeps it.
    for (QCheckBox* box : {cbUpdateMonitorDisable, cbUpdateMonitorDisable2})
        connect(box, &QCheckBox::clicked, this, [this, box] {
            UpdateMonitorDisabled = box->isChecked();
            MainIniValues.DisableChartUpdateMonitor = UpdateMonitorDisabled;
        });
    for (QCheckBox* box : {CheckBoxIgnoreErrors, CheckBoxIgnoreErrors2, CheckBoxIgnoreErrors3})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxIgnoreErrorsClick(box); });
    for (QCheckBox* box : {CheckBoxFullVerify, CheckBoxFullVerify2, CheckBoxFullVerify3})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxFullVerifyClick(box); });
    // The window sees every key before its controls do (Ctrl+S on any page).
    qApp->installEventFilter(new LoaderKeyPreview(this));
}


// LoaderKeyPreview calls this for Ctrl+S; it shows the verification boxes of all three pages,
// whichever is open.
void TCIMainWin::FormKeyDown()
{
    for (QCheckBox* box : {CheckBoxFullVerify, CheckBoxFullVerify2, CheckBoxFullVerify3})
        box->show();
    // The monitoring box shares its place on the S-63 page.
    cbUpdateMonitorDisable->hide();
}

namespace {

void SetChecked(QCheckBox* box, bool on)
{
    if (box->isChecked() != on)
        box->setChecked(on);
}

} // namespace

void TCIMainWin::CheckBoxIgnoreErrorsClick(QCheckBox* sender)
{
    // Ignoring errors and full verification are set as opposites here: ticking one box clears the
    // three verify boxes, unticking it sets them. The link is one-sided, as
    // CheckBoxFullVerifyClick leaves the ignore boxes alone.
    const bool ignore = sender->isChecked();
    for (QCheckBox* box : {CheckBoxIgnoreErrors, CheckBoxIgnoreErrors2, CheckBoxIgnoreErrors3})
        SetChecked(box, ignore);
    for (QCheckBox* box : {CheckBoxFullVerify, CheckBoxFullVerify2, CheckBoxFullVerify3})
        SetChecked(box, !ignore);
    // Last, since it takes the choice from CheckBoxFullVerify.
    ApplyVerifierChoice();
}

void TCIMainWin::CheckBoxFullVerifyClick(QCheckBox* sender)
{
    for (QCheckBox* box : {CheckBoxFullVerify, CheckBoxFullVerify2, CheckBoxFullVerify3})
        SetChecked(box, sender->isChecked());
    ApplyVerifierChoice();
}

void TCIMainWin::ApplyVerifierChoice()
{
    S63Manager* manager = g_s63Manager;
    // One box speaks for three, because both callers have set them alike. The value is turned
    // round: a ticked box asks for simple verification to be off.
    if (!manager || SetSimpleVerification(manager, !CheckBoxFullVerify->isChecked()))
        return;
    // The switch failed: the boxes show the verifier actually registered.
    const bool full = !IsSimpleVerifierActive(manager);
    for (QCheckBox* box : {CheckBoxFullVerify, CheckBoxFullVerify2, CheckBoxFullVerify3})
        SetChecked(box, full);
}

void TCIMainWin::CheckBoxS57LoadAllClick()
{
    // Only shows or hides the list: cells deselected there stay deselected.
    const bool pick = !CheckBoxS57LoadAll->isChecked();
    CheckListBoxS57Cells->setVisible(pick);
    ButtonS57SelAll->setVisible(pick);
    ButtonS57SelNone->setVisible(pick);
}

void TCIMainWin::SelectS57Cells(bool on)
{
    {
        // Without this each row would run CheckListBoxS57CellsClickCheck and search the list
        // again.
        const QSignalBlocker quiet(CheckListBoxS57Cells);
        for (int row = 0; row < CheckListBoxS57Cells->count(); ++row)
            CheckListBoxS57Cells->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    if (S63Manager* manager = g_s63Manager) {
        // Written for the whole medium directly, as the blocked signals carried nothing over.
        for (auto& [name, cell] : manager->medium.cells)
            cell.deselected = !on;
        ButtonLoadChartsS57->setEnabled(on);
    }
}

void TCIMainWin::ButtonS57SelAllClick()
{
    SelectS57Cells(true);
}

void TCIMainWin::ButtonS57SelNoneClick()
{
    SelectS57Cells(false);
}

void TCIMainWin::CheckListBoxS57CellsClickCheck(QListWidgetItem* item)
{
    S63Manager* manager = g_s63Manager;
    if (!manager || !item)
        return;
    // The row's text is the key of the cell, put there by ShowS57Source; a row showing anything
    // else would not be found and its tick would be lost.
    const auto found = manager->medium.cells.find(item->text().toStdString());
    if (found == manager->medium.cells.end())
        return;
    found->second.deselected = item->checkState() != Qt::Checked;
    bool any = false;
    for (int row = 0; row < CheckListBoxS57Cells->count() && !any; ++row)
        any = CheckListBoxS57Cells->item(row)->checkState() == Qt::Checked;
    ButtonLoadChartsS57->setEnabled(any);
}

void TCIMainWin::CheckBoxS57SelDBClick()
{
    const bool on = CheckBoxS57SelDB->isChecked();
    LabelS57SelDB->setVisible(on);
    EditS57SelDB->setVisible(on);
    ComboBoxS57SelDB->setVisible(on);
    if (!on)
        ComboBoxS57SelDB->setEditText(QString());
    // Called directly because setEditText sends no signal when the text was empty already, and
    // TargetDatabase must still go back to "(S57)".
    ComboBoxS57SelDBChange();
}

// Turns typed text into a database name: " Baltic/2024 " is trimmed, the slash becomes a blank,
// and "(S57 Baltic 2024)" comes back with replaced true. Letters outside A to Z, such as an
// umlaut, are replaced too, so what remains is plain ASCII. Either pointer may be null.
std::string TCIMainWin::S57DestinationName(const QString& text, QString* cleaned, bool* replaced)
{
    QString name = text.trimmed();
    bool changed = false;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                             u == ' ' || u == '-' || u == '_';
        if (!allowed) {
            c = QLatin1Char(' ');
            changed = true;
        }
    }
    // A second trim, as replaced characters at the ends have become blanks: "/" alone ends up
    // empty and gives "(S57)".
    name = name.trimmed();
    if (cleaned)
        *cleaned = name;
    if (replaced)
        *replaced = changed;
    return name.isEmpty() ? std::string("(S57)") : "(S57 " + name.toStdString() + ")";
}

void TCIMainWin::ComboBoxS57SelDBChange()
{
    S63Manager* manager = g_s63Manager;
    if (!manager)
        return;
    QString cleaned;
    bool replaced = false;
    manager->TargetDatabase = S57DestinationName(ComboBoxS57SelDB->currentText(), &cleaned, &replaced);
    // The edit is rewritten only when a character was replaced. A trailing blank that was merely
    // trimmed stays in it, so "North " can be typed on to "North Sea"; the blocker keeps the
    // rewriting from calling this method again.
    if (replaced) {
        const QSignalBlocker quiet(ComboBoxS57SelDB);
        ComboBoxS57SelDB->setEditText(cleaned);
    }
}
