// The main window's key table: what each virtual key runs. Keys reach the same command handlers as the
// tool-bar buttons; the operator panel and keyboards share the command steps below.
#pragma once

#include "common/ScreenTypes.h"

class MainWindowLink;
class QAbstractButton;
class QObject;
class QWidget;
struct KeyboardFlags;

struct KeyContext {
    MainWindowLink& main;
    KeyboardFlags& flags; // the window's flags the keys switch
    QObject* sender;      // null when another window forwarded the key
    int key;
    int shift;       // kShiftBit | kAltBit | kCtrlBit
    TPoint panPoint; // centre of the chart area
    int panStepX;    // 70 % of the chart area
    int panStepY;
};

// Done: the key is consumed (and drop-downs closed); Leave: the key goes on to the focused control.
enum class KeyResult { Done, Leave };

struct KeyCommand {
    int first; // virtual-key codes first..last
    int last;
    KeyResult (*run)(KeyContext&);
};

// The row for a key, or null (the key does nothing and is consumed).
const KeyCommand* FindKeyCommand(int key);

// Command steps shared by the keys, the operator panel and the keyboards.
// Toggle: invert the first button, copy to its twin, run the command. Press: both down, run the command.
// The command is whatever the button is connected to.
void ToggleCommand(QAbstractButton* top, QAbstractButton* side);
void PressCommand(QAbstractButton* top, QAbstractButton* side);
// The same for buttons found by name in the main window `form` (nothing while they do not exist).
void ToggleNamedCommand(QWidget& form, const char* top, const char* side);
void PressNamedCommand(QWidget& form, const char* top, const char* side);
// Automatic follow on (both buttons down, the handler not run) or off.
void SetAutoButtons(MainWindowLink& main, bool down);
// Centres the main view at a point of the chart window, with Auto released.
void PanMainView(MainWindowLink& main, TPoint at);
// Day/dusk/night one step (-1 towards day, +1 towards night, clamped), then the colour command.
void StepDaylight(MainWindowLink& main, int step);
