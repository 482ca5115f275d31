// The display fonts of a control.
#include "common/ControlFonts.h"

#include <QFont>
#include <QHeaderView>
#include <QWidget>

bool SetControlFonts(QWidget* control, const QFont& large, const QFont& medium, const QFont& small)
{
    if (!control)
        return false;
    (void)medium; // none of our controls has an element in the medium font
    control->setFont(small);
    for (QHeaderView* header : control->findChildren<QHeaderView*>())
        header->setFont(large);
    return true;
}
