// The three chart views and their panels.
#include "app/ChartViews.h"

#include "chartengine/MapView.h"

#include <QPainter>

// Defines the shared view pointers and paints a panel from whichever view its pointer slot holds
// at that moment.
MapView* g_map = nullptr;
MapView* g_mini = nullptr;
MapView* g_serv = nullptr;
int ViewReleaseCountdown = 0;

ChartPanel::ChartPanel(MapView* const* view, QWidget* parent) : QWidget(parent), view_(view)
{
    // Qt skips clearing the background, so paintEvent must fill the panel itself when no view is
    // ready.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    MapView* view = view_ ? *view_ : nullptr;
    if (!view || !view->IsInitialized()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    view->Paint(&painter);
    if (paintOver)
        paintOver(painter);
}
