/*
 * Moves a window to span the chart area's width above the main window's bottom edge, keeping its
 * height; without a chart area nothing moves.
 */
#include "chartlibrary/ChartDock.h"

#include "state/MainWindowLink.h"

#include <QWidget>

void DockOverChartBottom(QWidget* window)
{
    if (!MainWindow() || !MainWindow()->ChartArea())
        return;
    const QPoint panel = MainWindow()->ChartArea()->mapToGlobal(QPoint(0, 0));
    const QPoint bottom = MainWindow()->Window()->mapToGlobal(QPoint(0, MainWindow()->Window()->height()));
    window->setGeometry(panel.x(), bottom.y() - window->height(), MainWindow()->ChartArea()->width(),
                        window->height());
}
