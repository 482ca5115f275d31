// The tool windows the main window's commands show and hide, found by the name of their instance.
#include "state/ToolWindowLookup.h"

#include <QApplication>
#include <QString>
#include <QWidget>

QWidget* FindToolWindow(const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted)
            return w;
    return nullptr;
}

bool ToolWindowVisible(const char* name)
{
    const QWidget* w = FindToolWindow(name);
    return w && w->isVisible();
}

bool SetToolWindowVisible(const char* name, bool visible)
{
    QWidget* w = FindToolWindow(name);
    if (!w)
        return false;
    if (visible) {
        w->show();
        w->raise();
    } else {
        w->hide();
    }
    return true;
}
