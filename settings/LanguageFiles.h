// The language files of a folder.
#pragma once

#include <QDir>
#include <QStringList>

// The names (without ".lng") of the language files in `folder`: "english" first, the others by name, so
// that a stored choice names the same language at every start.
QStringList LanguageNames(const QDir& folder);
