// The main window's clock at the foot of the GPS panel: date, hour and minute with the blinking colon.
#pragma once

class QGridLayout;
class QWidget;

// Adds the labels TimeDateLabel, TimeHrLabel, TimeSepLabel and TimeMinLabel as a row of the panel's grid.
void CreateClockLabels(QWidget* panel, QGridLayout* grid, int row);

// Writes the date as "dd.mm.yy" and the hour and minute as two digits each; the form's labels are found by
// name, so a form without them is left alone.
void ShowClockTime(QWidget& form, int day, int month, int yearOfCentury, int hour, int minute);
