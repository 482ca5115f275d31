// Windows colour values and their Qt form.
#include "common/Colours.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(TColor c)
{
    // The special values are tested before the bytes are split, as they would pass for ordinary
    // colours: clNone would come out white and clWindowText as red 8, green 0, blue 0.
    if (c == clNone)
        return QColor(Qt::transparent);
    if (c == clWindowText) {
        // A palette needs a GUI application; a console program or none gets the fixed colour.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(QPalette::WindowText);
        return QColor(Qt::black);
    }
    if (c == clWindow) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(QPalette::Base); // the background of text areas
        return QColor(Qt::white);
    }
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
