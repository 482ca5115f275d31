// Files below the program folder.
#include "common/ProgramFolderFile.h"

#include "common/SystemValues.h"

#include <QDir>

QString ProgramFolderFile(const char* relative)
{
    return QDir(QString::fromStdString(SystemValues.ProgramFolder)).filePath(QString::fromLatin1(relative));
}

void MakeProgramSubfolder(const char* name)
{
    // mkpath also makes missing parent folders and accepts an existing one; its result is dropped,
    // so callers learn nothing of a failure.
    QDir(QString::fromStdString(SystemValues.ProgramFolder)).mkpath(QString::fromLatin1(name));
}
