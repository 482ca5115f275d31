// The overview map's mouse: a drag of the main view's frame moves the main view, a click zooms the overview,
// and where the own ship was drawn last. The main window owns one; its overview handlers forward here. The
// steps that act on the charts are given the window; the press and drag rules need none.
#pragma once

#include <QPoint>

class QObject;
class TForm1;

class OverviewMapController {
public:
    // A press that moves no further than this in x and in y is a click.
    static constexpr int kDragThreshold = 10;
    // Steps the overview keeps to while centred on the own ship.
    static constexpr int kShipModeFirstZoomIn = 3;
    static constexpr int kShipModeLastZoomOut = 12;

    // What a release found of the press it ends.
    struct PressEnd {
        bool pressed = false;
        bool moved = false;
    };

    // The overview box's mouse; buttons 0 left, 1 right.
    void MouseDown(TForm1& form, QObject* sender, int button, int x, int y);
    void MouseMove(TForm1& form, int x, int y);
    void MouseUp(TForm1& form, QObject* sender, int button, int x, int y);
    // A click zooms the overview in (left) or out (right); centred on the own ship it stays in its range.
    void StepZoom(TForm1& form, int button);

    // A left press on the linked overview starts a drag there.
    void Press(QPoint at);
    // The pointer of a press is at `at`: past the threshold the press is a drag; true when the frame's
    // offset changed and the overview is drawn again.
    bool DragTo(QPoint at);
    // The press ends; what it was is returned.
    PressEnd EndPress();
    // Whether a click of `button` may zoom the overview centred on the own ship at step `stepIndex`.
    static bool ShipModeZoomAllowed(int stepIndex, int button);

    bool MiniDragActive = false;
    bool MiniDragMoved = false;
    QPoint MiniDragStart;
    QPoint MiniDragOffset;
    QPoint MiniOwnShipPoint; // the own ship on the overview at its last drawing
};
