/*
 * Sets both copies of a main window button alike.
 */
#include "tools/MainButtonPair.h"

#include <QAbstractButton>

void CheckButtonPair(const MainControlPair& pair, bool checked)
{
    for (QAbstractButton* b : {pair.top, pair.side})
        if (b)
            b->setChecked(checked);
}

void HoldBearingButtons(MainWindowLink& main, bool held)
{
    const MainControlPair bearing = main.Control(MainControl::BearingBtn);
    for (QAbstractButton* b : {bearing.top, bearing.side})
        if (b) {
            // In Qt setChecked emits toggled but not clicked, so handlers tied to clicks do not
            // run here.
            b->setChecked(held);
            b->setEnabled(!held);
        }
}
