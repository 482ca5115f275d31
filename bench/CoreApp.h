// The application of the benchmarks without a window: made on first use under the program's name and kept
// for the process.
#pragma once

#include <QCoreApplication>

#include <memory>
#include <string>

inline void EnsureCoreApp(const char* program)
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static std::string name = program;
    static char* argv[] = {name.data(), nullptr};
    static QCoreApplication app(argc, argv);
}
