// Controls and windows that other command groups own, found by their instance names: a child of the main
// window first, then a top-level window. Commands that act on them do nothing while they do not exist.
#pragma once

#include <QString>
#include <QWidget>

QWidget* FindNamedWidget(const QWidget* form, const char* name);

template <class T> T* FindNamed(const QWidget* form, const char* name)
{
    return qobject_cast<T*>(FindNamedWidget(form, name));
}

// The named widget exists and is shown.
bool NamedShown(const QWidget* form, const char* name);
// The named widget has the keyboard focus of the main window.
bool NamedFocused(const QWidget* form, const char* name);
