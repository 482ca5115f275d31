// Windows of other subsystems found by the name of their instance.
#include "mainwindow/InstanceWindows.h"

#include <QApplication>
#include <QWidget>

QWidget* InstanceWindow(const char* instance)
{
    const QString wanted = QString::fromLatin1(instance);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted)
            return w;
    return nullptr;
}

bool InstanceWindowVisible(const char* instance)
{
    const QWidget* w = InstanceWindow(instance);
    return w && w->isVisible();
}
