// The tool bars' controller: how many command pairs the bars show, the NAVTEX and tools buttons' wishes,
// the side panels' repaint request and the symbol bar's button that takes a chosen picture. The main window
// owns one; its NAVTEX and tools handlers forward here.
#pragma once

class QObject;
class TForm1;

class ToolBarController {
public:
    explicit ToolBarController(TForm1& form) : form_(form) {}

    // Width of a top-bar button: the screen shared by the visible pairs (53 when none is counted), narrowed
    // to fit `shown` buttons into `room`, never under 20.
    static int ButtonWidth(int screenWidth, int visibleCount, int shown, int room);

    // The NAVTEX buttons: the messages window follows them; closing them unread clears the messages' alert.
    void NavtexToggled(QObject* sender);
    // The tools buttons (ToolBtnX, the small one at the overview, among them): the tool pages open or close,
    // the overview takes the room they leave.
    void ToolPagesToggled(QObject* sender);
    // The main cycle's step: a repaint request is taken and the side panels are repainted.
    void MainCycleStep();

    int VisibleToolButtonCount = 30;
    bool NavtexWanted = false;        // the NAVTEX button is down
    bool PanelRepaintRequest = false; // the side panels are repainted by the next main cycle
    bool ToolsButtonWanted = false;   // ToolBtnX shows while the tool pages are closed
    // Tag of the symbol bar's button that a picture of the symbol selection goes to.
    int SelectedSymbolButtonTag = 5;

private:
    TForm1& form_;
};
