// Tool windows docked over the bottom of the main window's chart panel.
#pragma once

class QWidget;

// Places the window across the chart panel's width, its bottom on the main window's bottom edge.
void DockOverChartBottom(QWidget* window);
