// The virtual-key codes the keyboard handlers work with, and their translation from Qt's key events.
#pragma once

#include <Qt>

class QKeyEvent;

namespace vk {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;
constexpr int Capital = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33;
constexpr int Next = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Snapshot = 44;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Divide = 111;
constexpr int F1 = 112;
constexpr int F12 = 123;
} // namespace vk

// Shift state bits of the key handlers.
constexpr int kShiftBit = 1;
constexpr int kAltBit = 2;
constexpr int kCtrlBit = 4;

// The virtual-key code of a key event; 0 for keys the handlers have no code for (they pass untouched).
// Shifted digits of the US layout count as their digit, so Shift+4 is 4 with Shift.
int VirtualKeyOf(const QKeyEvent& event);
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// Shift bits of Qt's modifiers, and back.
int ShiftBitsOf(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers ModifiersOf(int shiftBits);
// Qt's key and text for a virtual-key code, as a typed key gives them (letters in lower case).
struct QtKeyStroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    char text = 0;
};
QtKeyStroke QtKeyOf(int virtualKey);

// Types a key as the operator devices do: a key-down only, queued to the window that has the focus, so it
// reaches the focused control and the main window's key handler like a real key.
void InjectKeyDown(int virtualKey);
// Caps Lock switched (down and up), for letters typed by the devices.
void ToggleCapsLock();
