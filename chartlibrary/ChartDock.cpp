#include "chartlibrary/ChartDock.h"

#include "app/Form1.h"

void DockOverChartBottom(QWidget* window)
{
    if (!Form1 || !Form1->MapPanel)
        return;
    const QPoint panel = Form1->MapPanel->mapToGlobal(QPoint(0, 0));
    const QPoint bottom = Form1->mapToGlobal(QPoint(0, Form1->height()));
    window->setGeometry(panel.x(), bottom.y() - window->height(), Form1->MapPanel->width(), window->height());
}
