// Outside programs the set-up program starts are named by the service engineer in Corvana.ini; nothing is
// started while a key is empty, which is its default.
#pragma once

#include <QString>
#include <QStringList>

// The words of [Setup] `key` of Corvana.ini in `folder`: the program and its arguments; empty when unset.
QStringList ConfiguredCommand(const QString& folder, const char* key);
