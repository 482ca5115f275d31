// Tool windows dragged out of the chart area are pulled back into it, clear of the information column.
#include "mainwindow/Form1.h"
#include "overlays/WidgetBoxes.h"

#include <QWidget>

void TForm1::KeepFormInChartArea(QWidget* window)
{
    if (window == nullptr || !window->isVisible() || !MapPanel || !MainPanel)
        return;
    const LayoutBox before = ReadWidgetBox(this, window);
    LayoutBox after = before;
    KeepBoxInChartArea(after, ReadWidgetBox(this, MapPanel), ReadWidgetBox(this, MainPanel));
    WriteWidgetBox(this, window, before, after);
}
