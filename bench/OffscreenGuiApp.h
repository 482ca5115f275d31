// The painting benchmarks' application: made on first use on the offscreen platform, under the program's
// name, and kept for the process.
#pragma once

#include <QGuiApplication>

#include <memory>
#include <string>

inline void EnsureOffscreenGuiApp(const char* program)
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static std::string name = program;
    static char* argv[] = {name.data(), nullptr};
    // Made after its arguments, so it goes before them at exit.
    static const std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}
