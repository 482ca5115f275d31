// Test helpers: a private program folder per test and the shared third-party data.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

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
