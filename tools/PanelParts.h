// The parts the skinned instrument panels are built of, placed at fixed positions on the panel's face.
#pragma once

#include <QRect>
#include <Qt>

class QColor;
class QLabel;
class QWidget;
class TiAnalogDisplay;

// A caption label, centred unless told.
QLabel* PanelCaption(QWidget* parent, const char* name, const char* text, const QRect& at,
                     Qt::Alignment align = Qt::AlignCenter);

// A digital read-out with its precision and units.
TiAnalogDisplay* PanelReadOut(QWidget* parent, const char* name, const QRect& at, int precision,
                              const char* units);

// The colour of a widget's text.
void SetPanelTextColour(QWidget* w, const QColor& colour);
