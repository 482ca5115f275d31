// Tool windows dragged out of the chart area are pulled back into it.
#include "app/Form1.h"

#include <QWidget>

#include <algorithm>

void TForm1::KeepFormInChartArea(QWidget* window)
{
    if (window == nullptr || !window->isVisible())
        return;
    const QPoint chart = MapPanel->mapToGlobal(QPoint(0, 0));
    const QPoint at(std::max(window->x(), chart.x()), std::max(window->y(), chart.y()));
    if (at != window->pos())
        window->move(at);
}
