// A control named as it is created: the language tables, the window layout and the tests find controls by
// name.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

template <class T> T* Named(T* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A captioned control made on its parent and named.
template <class T> T* Named(QWidget* parent, const char* name, const char* caption)
{
    return Named(new T(QString::fromLatin1(caption), parent), name);
}
