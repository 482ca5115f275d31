// The "S" in the chart's top right corner while the own ship moves by dead reckoning started from the
// keyboard without a position fix: the picture shows a simulated ship, not a sailed one.
#pragma once

class QPainter;
class QWidget;

constexpr int kSimulationMarkOffset = 47; // left of the panel the mark stands beside

// The mark's left edge in the chart picture: beside the dead-reckoning panel when it shows, else beside the
// information column, less the left tool bar's width when that is shown (the chart starts after it).
int SimulationMarkLeft(const QWidget* form, const QWidget* deadReckoningPanel, const QWidget* mainPanel,
                       const QWidget* leftToolBar);
void DrawSimulationMark(QPainter& canvas, int left);
