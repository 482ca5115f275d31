// The command buttons of the two tool bars: one table names each command's pair (ToolBar1, ToolBar2), and
// every command keeps its pair equal the same way.
#pragma once

#include "app/Form1.h"

class QAbstractButton;
class QComboBox;
class QObject;
class PressButton;

struct ToolBarCommand {
    PressButton* TForm1::*top;
    PressButton* TForm1::*side;
    const char* topName;
    const char* sideName;
    const char* caption;
    const char* hint;
    bool checkable;
};

// In bar order, left to right on ToolBar1 and top to bottom on ToolBar2.
extern const ToolBarCommand ToolBarCommands[];
extern const int ToolBarCommandCount;

// The side-bar twin as sender copies its state to the top-bar control; any other sender (or none) copies
// the top-bar control's state to the twin. Commands read the top-bar control afterwards.
void MirrorTwin(QObject* sender, QAbstractButton* top, QAbstractButton* side);
void MirrorTwin(QObject* sender, QComboBox* top, QComboBox* side);
// Both buttons to one state without running their commands.
void SetPair(QAbstractButton* top, QAbstractButton* side, bool down);
