// One widget application per test executable, created before the first test and deleted after the last.
#pragma once

#include <QSize>

#include <gtest/gtest.h>

namespace testsupport {

// Registers the environment that creates the application. The program name is the executable's own
// (lock files record it). With a screen size, the headless platform gets one screen of that size at 96 dpi,
// described in an in-memory file of this process (tests run in parallel) that leaves nothing behind.
testing::Environment* AddGuiApplication(const char* programName, QSize screen = QSize());

} // namespace testsupport
