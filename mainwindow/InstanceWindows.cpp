// The program's windows by instance name.
#include "mainwindow/InstanceWindows.h"

#include <QApplication>
#include <QWidget>

QWidget* FindWindowByInstance(const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted)
            return w;
    return nullptr;
}
