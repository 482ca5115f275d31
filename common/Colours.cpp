// Windows colour values and their Qt form.
#include "common/Colours.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(TColor c)
{
    if (c == clNone)
        return QColor(Qt::transparent);
    if (c == clWindowText) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(QPalette::WindowText);
        return QColor(Qt::black);
    }
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
