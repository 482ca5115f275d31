// A control named as it is created: the language tables, the window layout and the tests find controls by
// name.
#pragma once

#include <QObject>
#include <QString>

template <class T> T* Named(T* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
