// Captioned groups of labelled rows, as the set-up program's tabs lay out their controls.
#pragma once

#include <QString>

class QGroupBox;
class QWidget;

// A group box with a grid layout.
QGroupBox* Group(QWidget* parent, const char* caption);

// Appends a row: the label, the control and an optional second control (an up-down beside its edit).
void AddRow(QGroupBox* box, const QString& label, QWidget* control, QWidget* extra = nullptr);
