// The generation window's port search and details, its passage list and its on-screen keyboards.
#include "chartengine/MapView.h"
#include "overlays/AutoMode.h"
#include "platform/win/Cp1252.h"
#include "windows/routes/CRoutesDlg.h"
#include "common/OnScreenKeyboard.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

// Handles the port box, the port details, the passage list and the on-screen keyboards of the
// generation window. Key presses in the port box reach eventFilter first, which hands them to
// ComboBoxToPortKeyDown; typedSearch, searchLength and lastPortIndex carry the search from one key
// to the next. Ticking a passage goes to the manager and, once accepted, starts a new preview.
// Both keyboards follow the control that has the focus, and the port box's caret is saved after
// one on-screen key and restored before the next.
void TCRoutesDlg::FillPortBox()
{
    // The box keeps what was typed: filling it must not put the first port's name there.
    const QString text = ComboBoxToPort->currentText();
    // Clearing and refilling would otherwise fire the box's change signals for every step.
    const QSignalBlocker quiet(ComboBoxToPort);
    ComboBoxToPort->clear();
    for (const TCRoutesPort& p : ports)
        ComboBoxToPort->addItem(FromCp1252(p.name));
    ComboBoxToPort->setCurrentIndex(-1);
    // With a country chosen the box starts empty; without one the typed search text is put back.
    ComboBoxToPort->setEditText(lastCountryIndex > 0 ? QString() : text);
}

bool TCRoutesDlg::ComboBoxToPortKeyDown(int key, const QString& text)
{
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    // The key has not reached the box yet, so the text it is about to produce is put together
    // here. Qt's codes for A to Z are the capital letters, so a typed letter joins the search as a
    // capital.
    QString typed = ComboBoxToPort->currentText();
    if (key == Qt::Key_Space || letter)
        typed += QChar(key);
    else if (key == Qt::Key_Comma || key == Qt::Key_Minus || key == Qt::Key_Period)
        typed += text;
    typedSearch = typed;
    // True only on the first key after the box lost its chosen port, so the selection handler runs
    // once and not at every key.
    if (ComboBoxToPort->currentIndex() == -1 && ComboBoxToPort->currentIndex() != lastPortIndex)
        ComboBoxToPortSelect();
    lastPortIndex = ComboBoxToPort->currentIndex();
    // With a country chosen there is no search by three characters, and the box deals with the key
    // itself.
    if (ComboBoxToCountry->currentIndex() > 0)
        return false;
    const int n = static_cast<int>(typedSearch.size());
    if (n < 3) {
        if (n == 0) {
            const QSignalBlocker quiet(ComboBoxToPort);
            const QString kept = ComboBoxToPort->currentText();
            ComboBoxToPort->clear();
            // An empty text drops the ports left from the last search.
            ComboBoxToPort->setEditText(kept);
        } else if (n == 1 && searchLength > 3) {
            // A longer search text was removed: a new search starts with this letter.
            {
                const QSignalBlocker quiet(ComboBoxToPort);
                ComboBoxToPort->clear();
                ComboBoxToPort->setEditText(typedSearch);
            }
            // The caret goes behind the letter just set, so the next one follows it.
            if (QLineEdit* edit = ComboBoxToPort->lineEdit())
                edit->setCursorPosition(1);
            searchLength = n;
            typedSearch.clear();
            // The letter is already in the box; passing the key on would enter it twice.
            return true;
        }
        searchLength = n;
        return false;
    }
    searchLength = n;
    if (n != 3 || !(key == Qt::Key_Space || letter || digit))
        return false;
    // The third character lists the ports starting with the three; the box shows what was typed.
    const bool typedHere = key == Qt::Key_Space || letter;
    // Kept before the list is refilled, since that may change the text. Example: with "OS" in the
    // box, the L key gives "OSL" of length 3, the ports are listed, "OSL" is put back and true is
    // returned, so the box does not add a second L.
    const QString shown = typedHere ? typedSearch : ComboBoxToPort->currentText();
    ComboBoxToCountryChange();
    ComboBoxToPort->setEditText(shown);
    typedSearch.clear();
    return typedHere;
}

bool TCRoutesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The cast holds only while this filter is installed on widgets alone.
    if (event->type() == QEvent::FocusIn)
        KeyboardTargetEntered(static_cast<QWidget*>(watched));
    if (watched == ComboBoxToPort && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the box.
        return ComboBoxToPortKeyDown(key->key(), key->text());
    }
    return QWidget::eventFilter(watched, event);
}

void TCRoutesDlg::ShowPortDetails(const TCRoutesPortDetails& details)
{
    GroupBoxDetails->setTitle(QStringLiteral("Details for %1").arg(FromCp1252(details.name)));
    ValueCountry->setText(FromCp1252(details.country));
    // Kept for ButtonPortChartClick, which centres the chart on the port shown last.
    detailsPosition = details.position;
    // A depth of 0 leaves the field blank; 12 shows as "12.0 m."
    ValueMaxDepth->setText(details.maxDepth == 0.0 ? QString()
                                                   : QString::asprintf("%.1f m.", details.maxDepth));
    const char* size = "";
    // The codes double from 1 to 8, and any other value leaves the size blank.
    switch (details.sizeCode) {
    case 0:
        size = "Unknown";
        break;
    case 1:
        size = "Very Small";
        break;
    case 2:
        size = "Small";
        break;
    case 4:
        size = "Medium";
        break;
    case 8:
        size = "Large";
        break;
    default:
        break;
    }
    ValuePortSize->setText(QString::fromLatin1(size));
    ValueWeb->setText(FromCp1252(details.web));
    ValueEmail->setText(FromCp1252(details.email));
    // The order must match that of the Facilities labels, which are shown or hidden by index.
    const bool flags[6] = {details.fixedCranes, details.mobileCranes, details.floatingCranes,
                           details.pilotage,    details.tugs,         details.oilTerminal};
    for (int i = 0; i < 6; ++i)
        Facilities[i]->setVisible(flags[i]);
}

void TCRoutesDlg::ButtonPortChartClick()
{
    if (!g_map)
        return;
    SetAutoMode(false);
    g_map->BeginUpdate();
    g_map->SetCentre(&detailsPosition);
    g_map->EndUpdate();
}

void TCRoutesDlg::CheckListBoxPassagesClick()
{
    CRoutesManager* m = RoutesManager;
    const int row = CheckListBoxPassages->currentRow();
    if (!m || !m->Initialised() || row < 0 || row >= static_cast<int>(passages.size()))
        return;
    // The list row is only an index into passages; the manager knows the passage by its own row
    // number stored there.
    m->ShowPassageOutline(passages[static_cast<std::size_t>(row)].row);
    mainWindowState.ChartRedrawRequest = true;
}

void TCRoutesDlg::CheckListBoxPassagesClickCheck(int row)
{
    CRoutesManager* m = RoutesManager;
    if (!m || row < 0 || row >= static_cast<int>(passages.size()))
        return;
    QListWidgetItem* item = CheckListBoxPassages->item(row);
    const bool allowed = item->checkState() == Qt::Checked;
    TCRoutesPassage& passage = passages[static_cast<std::size_t>(row)];
    // If the manager refuses, the tick goes back to the last accepted state and no preview starts.
    // The flag is up meanwhile because setting the tick in code signals a change just as a click
    // does.
    if (m->SetPassageAllowed(passage.row, allowed) != S_OK) {
        fillingPassages_ = true;
        item->setCheckState(passage.allowed ? Qt::Checked : Qt::Unchecked);
        fillingPassages_ = false;
        return;
    }
    passage.allowed = allowed;
    GeneratePreview();
}

// Needs TabSheetKey and ComboBoxToPort to exist. Both keyboards share the same handlers and first
// type into the port box; the Norwegian one starts hidden.
void TCRoutesDlg::BuildKeyboards()
{
    auto* column = new QVBoxLayout(TabSheetKey);
    column->setContentsMargins(0, 0, 0, 0);
    iKeyBoard1 = new OnScreenKeyboard(QString::fromLatin1(OnScreenKeyboard::kBritish), TabSheetKey);
    iKeyBoard2 = new OnScreenKeyboard(QString::fromLatin1(OnScreenKeyboard::kNorwegian), TabSheetKey);
    for (OnScreenKeyboard* k : {iKeyBoard1, iKeyBoard2}) {
        column->addWidget(k);
        k->onKeyDown = [this] { iKeyBoard1MouseDown(); };
        k->onKeyUp = [this] { iKeyBoard1MouseUp(); };
        k->SetFocusHandle(ComboBoxToPort);
    }
    iKeyBoard1->setObjectName(QStringLiteral("iKeyBoard1"));
    iKeyBoard2->setObjectName(QStringLiteral("iKeyBoard2"));
    iKeyBoard2->hide();
}

// Both get the target, so switching between the layouts keeps it. BuildKeyboards must have run
// before this.
void TCRoutesDlg::KeyboardTargetEntered(QWidget* control)
{
    for (OnScreenKeyboard* k : {iKeyBoard1, iKeyBoard2})
        k->SetFocusHandle(control);
}

void TCRoutesDlg::iKeyBoard1MouseDown()
{
    QLineEdit* edit = ComboBoxToPort->lineEdit();
    // A saved length of 0 just places the caret, so the key goes in where the last one ended.
    if (edit && ComboBoxToPort->hasFocus())
        edit->setSelection(savedCaret_, savedSelection_);
}

void TCRoutesDlg::iKeyBoard1MouseUp()
{
    QLineEdit* edit = ComboBoxToPort->lineEdit();
    if (!edit || !ComboBoxToPort->hasFocus())
        return;
    // A caret at the very start is moved to the end, so the next key is added after the text: with
    // "OSL" in the box, 3 is saved.
    if (edit->cursorPosition() == 0)
        edit->end(false);
    savedCaret_ = edit->cursorPosition();
    savedSelection_ = 0;
    edit->deselect();
}
