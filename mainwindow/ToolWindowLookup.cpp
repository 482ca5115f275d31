// The tool windows the main window's commands show and hide, found by the name of their instance.
#include "mainwindow/ToolWindowLookup.h"

#include "alerts/AlarmList.h"
#include "chartloader/TCIMainWin.h"

#include <QApplication>
#include <QString>
#include <QWidget>

QWidget* FindToolWindow(const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted)
            return w;
    // Windows made outside the creation order carry no name but are known by their global.
    if (wanted == QLatin1String("AlarmList"))
        return AlarmList;
    if (wanted == QLatin1String("CIMainWin"))
        return CIMainWin;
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
