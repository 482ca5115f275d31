// Colours of the set-up form's lamps and panels.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

inline const QColor kCream(255, 251, 240); // the class library's cream

inline void SetColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

inline QColor ButtonFace()
{
    return QPalette().color(QPalette::Button);
}
