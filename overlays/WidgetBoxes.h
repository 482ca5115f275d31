// The layout's boxes read from and written back to widgets, in the coordinates of a reference widget (the
// main window or its information column). A window of its own is placed and measured by its frame.
#pragma once

#include "overlays/WindowLayout.h"

class QWidget;

// A null widget gives a box that does not exist.
LayoutBox ReadWidgetBox(const QWidget* ref, const QWidget* w);
// Applies what changed between the two boxes: place, size, visibility.
void WriteWidgetBox(const QWidget* ref, QWidget* w, const LayoutBox& before, const LayoutBox& after);
