// Edits paired with an up-down.
#include "state/NumericEntry.h"

#include "common/NamedControl.h"
#include "state/MainWindowState.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <chrono>

QSpinBox* MakeUpDown(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* upDown = Named(new QSpinBox(parent), name);
    upDown->setRange(minimum, maximum);
    upDown->setFixedWidth(18);
    upDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    return upDown;
}

QLineEdit* MakeEntryEdit(QWidget* parent, const char* name)
{
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setFixedWidth(70);
    return edit;
}

bool EntryBeingTyped()
{
    using namespace std::chrono;
    return steady_clock::now() - mainWindowState.entryTyping.LastEntryKeyTime <= milliseconds(800);
}

void ShowEntryValue(QLineEdit* edit, const QString& text)
{
    // A value held back here is not kept; a later call has to bring it.
    if (!EntryBeingTyped())
        edit->setText(text);
}

void ResyncEntryText(QLineEdit* edit, const QString& text)
{
    // setText moves the cursor to the end and drops the selection, so an equal text is left alone.
    if (edit->text() != text)
        edit->setText(text);
}

void PlaceUpDown(QSpinBox* upDown, int position)
{
    // Silences valueChanged until the function returns; setValue still keeps the position within
    // the range set in MakeUpDown.
    const QSignalBlocker quiet(upDown);
    upDown->setValue(position);
}
