// Test helpers: a private program folder per test and the shared third-party data.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Safety limit of a wait for work done on another thread (a drawing, a port, a worker): generous and below
// the test's own time limit, so that a busy machine only makes the wait longer. Waits end on the work's own
// event; this limit only turns a hang into a failure.
constexpr int kWorkWaitMs = 240000;

// Serves the calling thread's events until done() holds, asking it after each round; false when the limit
// passed first.
bool WaitUntil(const std::function<bool()>& done, int limitMs = kWorkWaitMs);

// Sets CORVI3_HOME to a fresh temporary folder for the lifetime of the object, and points the alert
// sounds at ALSA's null device without a mixer unless the environment already names a device.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Folder of the shared real-world data, or empty when it is not present.
QString SharedDataDir();

// Folder of the demo cells this build writes (target demo_charts).
QString DemoChartsDir();

// Full path of a file under the shared data folder, or empty when the file is not there.
QString SharedDataFile(const QString& relative);

// Folder where a test may leave pictures and files for a person to look at.
QString TestOutputDir();

} // namespace testsupport

// Skips the current test when a shared data file is missing.
#define CORVI_REQUIRE_SHARED(var, relative)                                                  \
    const QString var = testsupport::SharedDataFile(relative);                               \
    if (var.isEmpty())                                                                       \
        GTEST_SKIP() << "shared data not present: " << qPrintable(QString(relative))
