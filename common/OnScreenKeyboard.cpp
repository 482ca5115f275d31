/*
 * Lays out a grid of push buttons for the chosen layout and turns each click into key events for
 * another widget. The constructor collects the keys with their grid places and connects every
 * button to Type, which sends a press and a release to the target set through SetFocusHandle. The
 * buttons never take the focus themselves, so the target must be set before a click has any
 * effect.
 */
#include "common/OnScreenKeyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {

struct Key {
    QString caption;
    int qtKey;
    QString text;
};

// The character keys of each row.
QStringList CharacterRows(const QString& layout)
{
    // An unknown layout name falls through to the British rows.
    if (layout == QLatin1String(OnScreenKeyboard::kNorwegian))
        return {QStringLiteral("1234567890+"), QString::fromUtf8("QWERTYUIOPÅ"),
                QString::fromUtf8("ASDFGHJKLØÆ"), QStringLiteral("ZXCVBNM,.-")};
    return {QStringLiteral("1234567890-"), QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL'"),
            QStringLiteral("ZXCVBNM,./")};
}

int KeyOfCharacter(QChar c)
{
    // Letters and digits in ASCII have Qt key codes equal to their upper-case character codes.
    if (c.isLetterOrNumber() && c.unicode() < 128)
        return c.toUpper().unicode();
    switch (c.unicode()) {
    case '-':
        return Qt::Key_Minus;
    case '+':
        return Qt::Key_Plus;
    case ',':
        return Qt::Key_Comma;
    case '.':
        return Qt::Key_Period;
    case '/':
        return Qt::Key_Slash;
    case '\'':
        return Qt::Key_Apostrophe;
    default:
        return c.toUpper().unicode(); // Æ, Ø, Å: their Latin-1 codes are Qt's keys
    }
}

} // namespace

OnScreenKeyboard::OnScreenKeyboard(const QString& layout, QWidget* parent) : QWidget(parent), layout_(layout)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    std::vector<std::pair<Key, QPoint>> keys;
    const QStringList rows = CharacterRows(layout);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            keys.push_back({{rows[r][c], KeyOfCharacter(rows[r][c]), QString(rows[r][c])}, QPoint(c, r)});
    // The row below the characters. The longest character row fills columns 0 to 10, which leaves
    // column 11 free for Bksp and Enter.
    const int last = static_cast<int>(rows.size());
    keys.push_back({{QStringLiteral("Bksp"), Qt::Key_Backspace, QString()}, QPoint(11, 0)});
    keys.push_back({{QStringLiteral("Enter"), Qt::Key_Return, QStringLiteral("\r")}, QPoint(11, 2)});
    keys.push_back({{QStringLiteral("<"), Qt::Key_Left, QString()}, QPoint(10, last)});
    keys.push_back({{QStringLiteral(">"), Qt::Key_Right, QString()}, QPoint(11, last)});
    for (const auto& [key, at] : keys) {
        auto* b = new QPushButton(key.caption, this);
        b->setObjectName(QStringLiteral("key") + key.caption);
        // A click must not pull the focus out of the field being typed into.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(b, at.y(), at.x());
        // The key is copied into the handler because the list is gone once the constructor
        // returns.
        connect(b, &QPushButton::clicked, this, [this, k = key] { Type(k.qtKey, k.text); });
    }
    auto* space = new QPushButton(QStringLiteral("Space"), this);
    space->setObjectName(QStringLiteral("keySpace"));
    space->setFocusPolicy(Qt::NoFocus);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(space, last, 2, 1, 6);
    connect(space, &QPushButton::clicked, this, [this] { Type(Qt::Key_Space, QStringLiteral(" ")); });
}

void OnScreenKeyboard::Type(int qtKey, const QString& text)
{
    // The guarded pointer turns null when the target is destroyed, so a late click does nothing,
    // not even the callbacks.
    if (!target_)
        return;
    if (onKeyDown)
        onKeyDown();
    target_->setFocus();
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    // sendEvent returns after the target has handled the event, so onKeyUp runs when the text is
    // already in.
    QApplication::sendEvent(target_, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target_, &release);
    if (onKeyUp)
        onKeyUp();
}
