// Setting the main window's controls from code as the original platform does: a check box runs its click
// handler when its state changes; a list's choice and an up-down's position run nothing.
#pragma once

#include "mainwindow/Form1Handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

// The box to `on`; its click handler runs when that changed its state.
inline void Tick(TForm1& form, QCheckBox* box, bool on, Form1Handler click)
{
    if (box->isChecked() == on)
        return;
    {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    (form.*click)(box);
}

// The box to `on` without its handler (the caller runs it).
inline void Mark(QCheckBox* box, bool on)
{
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

// The list's entry `index` without its handler.
inline void Choose(QComboBox* box, int index)
{
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
}
