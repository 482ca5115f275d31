// The in-place editor of the waypoint grid and the on-screen keypad.
#include "routes/WpGridDelegate.h"

#include "routes/WpDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Edit mask of the fixed arrival time.
constexpr const char* kEtaMask = "99.  99:99; ";

} // namespace

// The dialog is also the QObject parent, so it deletes the delegate and outlives the plain pointer
// kept in dlg_.
WpGridDelegate::WpGridDelegate(TWpDlg* dlg) : QStyledItemDelegate(dlg), dlg_(dlg) {}

QWidget* WpGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("GridEditor"));
    editor->setFrame(false);
    const int col = index.column();
    // Only these three columns get a mask; a cell of another column takes free text.
    if (col == kColLat)
        editor->setInputMask(QString::fromUtf8(kLatitudeMask));
    else if (col == kColLon)
        editor->setInputMask(QString::fromUtf8(kLongitudeMask));
    else if (col == kColEta)
        editor->setInputMask(QString::fromUtf8(kEtaMask));
    // The dialog counts grid rows from 1, the model from 0: the cell in model row 4 is editRow 5.
    const int row = index.row() + 1;
    TWpDlg* dlg = dlg_;
    // textEdited fires for typing but not for setText, so filling the editor in setEditorData does
    // not mark an edit as pending. With the dialog as context object, the connection ends when the
    // dialog goes.
    connect(editor, &QLineEdit::textEdited, dlg, [dlg, editor, row, col] {
        dlg->editCol = col;
        dlg->editRow = row;
        dlg->editText = editor->displayText();
        dlg->editPending = true;
        dlg->typing = true;
    });
    // Qt declares createEditor const, while a filter object must be non-const, hence the cast.
    editor->installEventFilter(const_cast<WpGridDelegate*>(this));
    return editor;
}

void WpGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    // A pending edit of another cell is applied before this one shows its text.
    if (dlg_->editPending && dlg_->typing &&
        (dlg_->editRow != index.row() + 1 || dlg_->editCol != index.column()))
        dlg_->ApplyCellEdit();
    // Read only now, because applying the earlier edit may have changed what the grid holds. That
    // edit also had to go first because the lines below overwrite the fields that describe it.
    QString text = index.data().toString();
    // The dashes are a placeholder, which would not fit the digit mask; the editor starts blank
    // instead.
    if (index.column() == kColEta && text == QLatin1String("---"))
        text.clear();
    line->setText(text);
    line->selectAll();
    dlg_->editCol = index.column();
    dlg_->editRow = index.row() + 1;
    dlg_->editText = line->displayText();
}

// Takes the place of the filter of QStyledItemDelegate, which is not called, so its own handling
// of Enter, Escape, Tab and loss of focus does not run. For a key press the result of EditorKey
// decides: true keeps the key from the line edit.
bool WpGridDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return dlg_->EditorKey(watched, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::ShortcutOverride) {
        // Tab and the arrows belong to the grid's editing, not to the window's shortcuts.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // An accepted override makes Qt deliver the key as an ordinary KeyPress, which then
            // reaches EditorKey through the branch above.
            event->accept();
            return true;
        }
    }
    return false;
}

QWidget* CreateWaypointKeypad(QWidget* parent)
{
    auto* pad = new QWidget(parent);
    pad->setObjectName(QStringLiteral("iKeyBoard1"));
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    const struct {
        const char* caption;
        int key;
        const char* text;
        int row, col;
    } keys[] = {
        {"Left", Qt::Key_Left, "", 0, 0},      {"Up", Qt::Key_Up, "", 0, 1},
        {"Down", Qt::Key_Down, "", 0, 2},      {"Right", Qt::Key_Right, "", 0, 3},
        {"7", Qt::Key_7, "7", 1, 0},           {"8", Qt::Key_8, "8", 1, 1},
        {"9", Qt::Key_9, "9", 1, 2},           {"Bksp", Qt::Key_Backspace, "", 1, 3},
        {"4", Qt::Key_4, "4", 2, 0},           {"5", Qt::Key_5, "5", 2, 1},
        {"6", Qt::Key_6, "6", 2, 2},           {"1", Qt::Key_1, "1", 3, 0},
        {"2", Qt::Key_2, "2", 3, 1},           {"3", Qt::Key_3, "3", 3, 2},
        {"Enter", Qt::Key_Return, "\r", 2, 3}, {"0", Qt::Key_0, "0", 4, 0},
        {".", Qt::Key_Period, ".", 4, 2},
    };
    for (const auto& k : keys) {
        auto* b = new QPushButton(QString::fromLatin1(k.caption), pad);
        b->setObjectName(QStringLiteral("btnKey") + QString::fromLatin1(k.caption));
        // A button that took the focus on a click would itself become the target of the key below.
        b->setFocusPolicy(Qt::NoFocus);
        const int key = k.key;
        const QString text = QString::fromLatin1(k.text);
        // The target is looked up at each click, so one keypad serves whichever editor is open at
        // that moment.
        QObject::connect(b, &QPushButton::clicked, pad, [key, text] {
            QWidget* target = QApplication::focusWidget();
            if (!target)
                return;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            // sendEvent delivers at once, so the event may live on the stack. It passes the event
            // filters too, so the open editor handles it like a key of the real keyboard.
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(target, &release);
        });
        // The 0 key spans columns 0 and 1, which is why the period sits in column 2.
        grid->addWidget(b, k.row, k.col, 1, k.caption[0] == '0' ? 2 : 1);
    }
    return pad;
}
