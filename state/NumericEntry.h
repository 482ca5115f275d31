// Edits paired with an up-down: the two controls, and when the program may write into such an edit. The
// typed text itself is read by ParseNumericEntry (mainwindow/ManualEblVrm.h).
#pragma once

class QLineEdit;
class QSpinBox;
class QString;
class QWidget;

QSpinBox* MakeUpDown(QWidget* parent, const char* name, int minimum, int maximum);
QLineEdit* MakeEntryEdit(QWidget* parent, const char* name);
// A key was released in a numeric entry edit within the last 800 ms: a value being typed is not rewritten.
bool EntryBeingTyped();
// Shows a value in its edit unless it is being typed.
void ShowEntryValue(QLineEdit* edit, const QString& text);
// Rewrites the edit only where its text differs (the resynchronisation after typing).
void ResyncEntryText(QLineEdit* edit, const QString& text);
// Sets an up-down's position without running its change handler.
void PlaceUpDown(QSpinBox* upDown, int position);
