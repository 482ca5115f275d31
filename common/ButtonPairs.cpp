// A command control and its twin kept equal, signals held so that neither runs its command.
#include "common/ButtonPairs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

void MirrorTwin(QObject* sender, QAbstractButton* top, QAbstractButton* side)
{
    const QSignalBlocker quietTop(top);
    const QSignalBlocker quietSide(side);
    if (sender == side)
        top->setChecked(side->isChecked());
    else
        side->setChecked(top->isChecked());
}

void MirrorTwin(QObject* sender, QComboBox* top, QComboBox* side)
{
    const QSignalBlocker quietTop(top);
    const QSignalBlocker quietSide(side);
    if (sender == side)
        top->setCurrentIndex(side->currentIndex());
    else
        side->setCurrentIndex(top->currentIndex());
}

void SetPair(QAbstractButton* top, QAbstractButton* side, bool down)
{
    const QSignalBlocker quietTop(top);
    const QSignalBlocker quietSide(side);
    top->setChecked(down);
    side->setChecked(down);
}
