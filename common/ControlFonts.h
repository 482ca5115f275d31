// The three display fonts handed to a control that shows chart texts (a folder tree, the object inspector,
// the updates panel): its entries in the small one, the column headers of its lists and trees in the large
// one.
#pragma once

class QFont;
class QWidget;

// False without a control.
bool SetControlFonts(QWidget* control, const QFont& large, const QFont& medium, const QFont& small);
