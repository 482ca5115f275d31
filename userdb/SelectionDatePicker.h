// The date pickers of the selection windows (object filter, past tracks): dates only, long format, with a
// calendar; the settings keep their dates as days since 30 December 1899.
#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

// Day 0 of the settings' date values.
inline const QDate kSettingsDayZero{1899, 12, 30};

QDateEdit* MakeSelectionDatePicker(QWidget* parent, const char* name);
