// A command control and its twin kept equal, signals held so that neither runs its command.
#include "common/ButtonPairs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

namespace {

// Copies the state `copy(from, to)` from the side twin when it sent, else from the top control.
template <class Control, class Copy> void MirrorState(QObject* sender, Control* top, Control* side, Copy copy)
{
    const QSignalBlocker quietTop(top);
    const QSignalBlocker quietSide(side);
    if (sender == side)
        copy(side, top);
    else
        copy(top, side);
}

} // namespace

void MirrorTwin(QObject* sender, QAbstractButton* top, QAbstractButton* side)
{
    MirrorState(sender, top, side,
                [](QAbstractButton* from, QAbstractButton* to) { to->setChecked(from->isChecked()); });
}

void MirrorTwin(QObject* sender, QComboBox* top, QComboBox* side)
{
    MirrorState(sender, top, side,
                [](QComboBox* from, QComboBox* to) { to->setCurrentIndex(from->currentIndex()); });
}

void SetPair(QAbstractButton* top, QAbstractButton* side, bool down)
{
    const QSignalBlocker quietTop(top);
    const QSignalBlocker quietSide(side);
    top->setChecked(down);
    side->setChecked(down);
}
