// Numbers in the routing window's edit fields, in the computer's locale.
#pragma once

#include <QString>

// The general-format text of a value with the locale's decimal separator ("9,29" under a decimal comma).
QString FieldNumberText(double value);
// A typed number: every "." counts as the locale's decimal separator; unreadable text (empty too) is 0.
double FieldNumber(const QString& text);
