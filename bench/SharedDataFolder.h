// The shared test data: CORVI_SHARED_DATA when set, else the folder the build was given.
#pragma once

#include <QString>

inline QString SharedDataFolder()
{
    QString dir = qEnvironmentVariable("CORVI_SHARED_DATA");
    if (dir.isEmpty())
        dir = QStringLiteral(CORVI_SHARED_DATA_DIR);
    return dir;
}
