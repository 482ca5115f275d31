// Message boxes of the original platform: text, caption and the flag word that chooses icon and modality.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Flag bits with the original platform's values.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
    MB_TOPMOST = 0x40000,
};

// Answers with the original platform's values.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a modal box and returns the button pressed. Without a widget application the box cannot be shown
// and the answer is IDOK (or IDYES for a yes/no box).
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags);
// From a worker thread: the box is shown by the GUI thread without blocking it, modal to no window, and the
// calling thread waits for the answer. On the GUI thread it is ShowMessageBox without an owner.
int ShowThreadMessageBox(const QString& text, const QString& caption, unsigned flags);
// Puts the mouse pointer 25 pixels left of and 60 below the window's centre, near the first button of a box
// centred over it.
void MovePointerToConfirmation(const QWidget* window);

// Takes the place of the box, for tests and headless runs; an empty handler restores the box.
using MessageBoxHandler = std::function<int(const QString& text, const QString& caption, unsigned flags)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
