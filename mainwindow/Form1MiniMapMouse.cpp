// The overview map's mouse handlers; the press, drag and zoom rules are the overview's controller's.
#include "chartengine/ChartPanel.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "overlays/MiniMapOverlay.h"

void TForm1::ConnectMiniBox()
{
    // MiniBox is a second name for MiniPanel, not a widget of its own. The cast below is
    // unchecked, so MiniPanel has to be created as a ChartPanel.
    MiniBox = MiniPanel;
    auto* box = static_cast<ChartPanel*>(MiniBox);
    // The box gets a function rather than an image, so each call yields the current picture, or
    // null before the first drawing.
    box->picture = [] { return MiniMapPicture(); };
    box->mousePress = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MiniBoxMouseDown(MiniBox, MouseButtonNumber(e->button()), e->modifiers(), p.x(), p.y());
    };
    box->mouseMove = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MiniBoxMouseMove(MiniBox, e->modifiers(), p.x(), p.y());
    };
    box->mouseRelease = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MiniBoxMouseUp(MiniBox, MouseButtonNumber(e->button()), e->modifiers(), p.x(), p.y());
    };
}

void TForm1::MiniBoxMouseDown(QObject* sender, int button, Qt::KeyboardModifiers, int x, int y)
{
    overviewMap.MouseDown(*this, sender, button, x, y);
}

void TForm1::MiniBoxMouseMove(QObject*, Qt::KeyboardModifiers, int x, int y)
{
    overviewMap.MouseMove(*this, x, y);
}

void TForm1::MiniBoxMouseUp(QObject* sender, int button, Qt::KeyboardModifiers, int x, int y)
{
    overviewMap.MouseUp(*this, sender, button, x, y);
}

// Only the button reaches the controller; the sender and the click position are dropped, so the
// step cannot depend on where the click fell.
void TForm1::StepMiniMapZoom(QObject*, int button, int, int)
{
    overviewMap.StepZoom(*this, button);
}
