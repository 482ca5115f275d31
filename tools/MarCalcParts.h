// What the calculations window's pages share: number texts and command buttons.
#pragma once

class QPushButton;
class QString;
class QWidget;

// A number as printf writes it with `format`.
QString NumberText(const char* format, double value);

// A named push button.
QPushButton* CalcButton(QWidget* parent, const char* name, const char* text);
