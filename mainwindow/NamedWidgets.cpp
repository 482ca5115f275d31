/*
 * Looks widgets up by object name on each call, the form's descendants before the application's
 * top-level windows, and reports a name that matches nothing as neither shown nor focused.
 */
#include "mainwindow/NamedWidgets.h"

#include <QApplication>

QWidget* FindNamedWidget(const QWidget* form, const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    if (QWidget* child = form->findChild<QWidget*>(wanted))
        return child;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted)
            return w;
    return nullptr;
}

bool NamedShown(const QWidget* form, const char* name)
{
    const QWidget* w = FindNamedWidget(form, name);
    return w && w->isVisible();
}

bool NamedFocused(const QWidget* form, const char* name)
{
    const QWidget* focus = form->focusWidget();
    return focus && focus->objectName() == QLatin1String(name);
}
