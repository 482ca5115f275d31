/*
 * Works out where the simulation mark stands from the panels beside the chart, then draws it at
 * that left edge at the top of the picture.
 */
#include "overlays/SimulationMark.h"

#include "common/Colours.h"
#include "overlays/GdiShapes.h"

#include <QPainter>
#include <QWidget>

int SimulationMarkLeft(const QWidget* form, const QWidget* deadReckoningPanel, const QWidget* mainPanel,
                       const QWidget* leftToolBar)
{
    const auto shown = [](const QWidget* w) { return w && w->isVisible(); };
    const QWidget* beside = shown(deadReckoningPanel) ? deadReckoningPanel : mainPanel;
    // mapTo needs the form to be an ancestor of the panel. Without a panel or a form, the position
    // counts from 0.
    int left = beside && form ? beside->mapTo(form, QPoint(0, 0)).x() : 0;
    left -= kSimulationMarkOffset;
    if (shown(leftToolBar))
        left -= leftToolBar->width();
    return left;
}

void DrawSimulationMark(QPainter& canvas, int left)
{
    canvas.save();
    overlaydraw::SetFont(canvas, "Arial", 48, false);
    overlaydraw::GdiTextOut(canvas, left, 0, QStringLiteral("S"), clWindowText);
    canvas.restore();
}
