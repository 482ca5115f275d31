// The bearing tool's clicks on the chart, its entry and hint panels, and the own-ship marks of the event
// mark buttons and keys.
#pragma once

#include "overlays/NavigationTools.h"

#include <QPointer>

class PressButton;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
class TForm1;

// The controls of the main window these tools add (its MarkControls); made by TForm1::CreateNavigationMarks.
struct NavigationMarkControls {
    QPointer<PressButton> EventMarkBtn; // "EventMark" on ToolBar1, its twin on ToolBar2
    QPointer<PressButton> EventMarkBtn2;
    QPointer<QWidget> CrossPanel; // beside a clicked bearing origin, with its entry edCross
    QPointer<QLineEdit> edCross;
    QPointer<QWidget> pnBrgHint; // what the mouse buttons do while the bearing tool runs
    QPointer<QLabel> txBrgHintC;
    QPointer<QLabel> txBrgHintR;
};

// Clicks on the chart while the bearing tool runs; the middle click returns whether it took the click.
void BearingLeftClick(TForm1& form);
void BearingRightClick(TForm1& form);
bool BearingMiddleClick(TForm1& form);
// A right click with the origin on a clicked point: after the operator agrees, a temporary route from the
// ship over the origin to the cursor; false when not made.
bool RouteFromBearing(TForm1& form);

// The bearing buttons' mouse press (button 0 left, 1 right, 2 middle): a right press shows or hides the
// bearing list.
void BearingBtnMouseDown(QObject* sender, int button);
void EventMarkExecute(TForm1& form, QObject* sender);
void EventMarkBtnMouseDown(TForm1& form, int button);
// A mark at own ship's position: 'y' event mark fixing the bearing origin, 'z' position mark, '{' event
// mark without the bearing tool, other characters the current quick symbol.
void PlaceOwnShipMark(TForm1& form, char kind);
// The one-second step: the event mark button goes up when its countdown runs out.
void NavigationMarksSecondTick(TForm1& form);
// Marks at own ship's position need way on: a speed over ground of 0.2 kn or more.
bool OwnShipMarksAllowed();
// After each own-ship update: the event mark buttons are enabled while marks are allowed.
void EnableEventMarkButtons(TForm1& form);

// What the bearing command does to these controls: the hint panel while the tool runs, the entry panel
// and the hint gone when it stops; the event mark's fixed origin is released.
void BearingToolSwitched(TForm1& form, bool on);
