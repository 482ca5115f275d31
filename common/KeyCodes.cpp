/*
 * Translates between Qt key events and the virtual-key codes of the vk namespace, in both
 * directions, and posts synthetic key presses. Incoming keys go through VirtualKeyOf, where range
 * arithmetic and special cases come before a lookup in kNamedKeys. Injected keys go the other way:
 * QtKeyOf turns a code into a Qt key with its text, and PostKey queues that as an event. The only
 * state kept between calls is the CapsLockOn flag, which affects the text of letters posted later.
 */
#include "common/KeyCodes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <cstring>

namespace {

// The US layout's shifted digits, 0 to 9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

struct NamedKey {
    int qt;
    int code;
};
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Backspace, vk::Back}, {Qt::Key_Tab, vk::Tab},          {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},   {Qt::Key_Shift, vk::Shift},      {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},       {Qt::Key_CapsLock, vk::Capital}, {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},    {Qt::Key_PageUp, vk::Prior},     {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},        {Qt::Key_Home, vk::Home},        {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},          {Qt::Key_Right, vk::Right},      {Qt::Key_Down, vk::Down},
    {Qt::Key_Print, vk::Snapshot}, {Qt::Key_Insert, vk::Insert},    {Qt::Key_Delete, vk::Delete},
};

} // namespace

int VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return vk::F1 + (key - Qt::Key_F1);
    // Keypad digits get their own codes: keypad 5 gives 96 + 5 = 101, the main-row 5 gives '5' =
    // 53.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 96 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    // Must come before the shifted digits, otherwise a keypad asterisk with Shift would be taken
    // for Shift+8. Other keypad keys, such as Enter or the arrows, go on to the table.
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk:
            return vk::Multiply;
        case Qt::Key_Plus:
            return vk::Add;
        case Qt::Key_Minus:
            return vk::Subtract;
        case Qt::Key_Slash:
            return vk::Divide;
        default:
            break;
        }
    }
    // The range check keeps out 0, for which strchr would find the terminator, and Qt keys too
    // large for a char.
    if (modifiers.testFlag(Qt::ShiftModifier) && key > 0 && key < 0x80) {
        // The index in the string is the digit: '$' is at index 4, so the result is '0' + 4 = '4'.
        if (const char* at = std::strchr(kShiftedDigits, key); at && *at)
            return '0' + static_cast<int>(at - kShiftedDigits);
    }
    // Tab moves the focus, modifiers alone and Print Screen (a hot key) never reach the key handler.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_Print:
        return 0;
    default:
        break;
    }
    // The entries rejected by the switch above still serve QtKeyOf, which searches the same table
    // by code.
    for (const NamedKey& k : kNamedKeys)
        if (k.qt == key)
            return k.code;
    return 0;
}

int VirtualKeyOf(const QKeyEvent& event)
{
    return VirtualKeyOf(event.key(), event.modifiers());
}

int ShiftBitsOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? kShiftBit : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? kAltBit : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? kCtrlBit : 0);
}

Qt::KeyboardModifiers ModifiersOf(int shiftBits)
{
    Qt::KeyboardModifiers m;
    if (shiftBits & kShiftBit)
        m |= Qt::ShiftModifier;
    if (shiftBits & kAltBit)
        m |= Qt::AltModifier;
    if (shiftBits & kCtrlBit)
        m |= Qt::ControlModifier;
    return m;
}

QtKeyStroke QtKeyOf(int code)
{
    if (code >= vk::F1 && code <= vk::F12)
        return {Qt::Key_F1 + (code - vk::F1), Qt::NoModifier, 0};
    if (code >= '0' && code <= '9')
        return {Qt::Key_0 + (code - '0'), Qt::NoModifier, static_cast<char>(code)};
    if (code >= 'A' && code <= 'Z')
        return {Qt::Key_A + (code - 'A'), Qt::NoModifier, static_cast<char>(code - 'A' + 'a')};
    switch (code) {
    case vk::Back:
        return {Qt::Key_Backspace, Qt::NoModifier, '\b'};
    case vk::Tab:
        return {Qt::Key_Tab, Qt::NoModifier, '\t'};
    case vk::Return:
        return {Qt::Key_Return, Qt::NoModifier, '\r'};
    case vk::Escape:
        return {Qt::Key_Escape, Qt::NoModifier, 0x1b};
    case vk::Space:
        return {Qt::Key_Space, Qt::NoModifier, ' '};
    default:
        break;
    }
    // Keys without text, such as the arrows, are found here. A code with no entry, such as
    // vk::Add, gives key 0, and PostKey then posts nothing.
    for (const NamedKey& k : kNamedKeys)
        if (k.code == code)
            return {k.qt, Qt::NoModifier, 0};
    return {};
}

namespace {

// Changed only by ToggleCapsLock; injecting vk::Capital posts a key event but leaves this flag as
// it is.
bool CapsLockOn = false;

void PostKey(QEvent::Type type, int virtualKey)
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return;
    const QtKeyStroke k = QtKeyOf(virtualKey);
    if (k.key == 0)
        return;
    char c = k.text;
    if (CapsLockOn && c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    // An empty string, not a NUL character, marks a key that types nothing.
    const QString text = c ? QString(QLatin1Char(c)) : QString();
    // The event must be on the heap because postEvent takes ownership and Qt deletes it after
    // delivery.
    QCoreApplication::postEvent(window, new QKeyEvent(type, k.key, k.modifiers, text));
}

} // namespace

void InjectKeyDown(int virtualKey)
{
    PostKey(QEvent::KeyPress, virtualKey);
}

void ToggleCapsLock()
{
    CapsLockOn = !CapsLockOn;
}
