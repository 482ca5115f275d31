// The program folder of a fuzz run: one temporary folder for the whole process, made the program folder
// (CORVI3_HOME) at the fuzzer's initialisation.
#pragma once

#include <QTemporaryDir>

inline QTemporaryDir* FuzzProgramFolder()
{
    static QTemporaryDir dir;
    return &dir;
}

inline void UseFuzzProgramFolder()
{
    qputenv("CORVI3_HOME", FuzzProgramFolder()->path().toLocal8Bit());
}
