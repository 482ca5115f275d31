// The main window's event handlers are given the control that fired them; every page wires a control's
// signal to its handler this one way.
#pragma once

#include "mainwindow/Form1.h"

#include <QAbstractButton>

using Form1Handler = void (TForm1::*)(QObject*);

// The control's `signal` runs `handler` with the control as the sender.
template <class Control, class Signal>
void OnSignal(TForm1* form, Control* control, Signal signal, Form1Handler handler)
{
    QObject::connect(control, signal, form, [form, control, handler] { (form->*handler)(control); });
}

// A click on the button runs `handler`.
template <class Button> void OnClick(TForm1* form, Button* button, Form1Handler handler)
{
    OnSignal(form, button, &QAbstractButton::clicked, handler);
}
