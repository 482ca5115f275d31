// Test helpers: a private program folder per test and the shared third-party data.
#include "devtools/testsupport/TestSupport.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>

namespace testsupport {

bool WaitUntil(const std::function<bool()>& done, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    // The pause grows while the condition stays false, so that a long wait leaves the processor to the
    // threads it waits for instead of polling.
    unsigned long pauseMs = 1;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(pauseMs);
        pauseMs = std::min(pauseMs * 2, 8UL);
    }
}

TempProgramFolder::TempProgramFolder()
{
    hadPrevious_ = qEnvironmentVariableIsSet("CORVI3_HOME");
    previous_ = qgetenv("CORVI3_HOME");
    qputenv("CORVI3_HOME", dir_.path().toLocal8Bit());
    // Tests never sound on, nor change the volumes of, the machine they run on; a test that listens sets
    // its own file output.
    if (!qEnvironmentVariableIsSet("CORVI3_SOUND_DEVICE"))
        qputenv("CORVI3_SOUND_DEVICE", "null");
    if (!qEnvironmentVariableIsSet("CORVI3_SOUND_MIXER"))
        qputenv("CORVI3_SOUND_MIXER", "none");
}

TempProgramFolder::~TempProgramFolder()
{
    if (hadPrevious_)
        qputenv("CORVI3_HOME", previous_);
    else
        qunsetenv("CORVI3_HOME");
}

QString SharedDataDir()
{
    const QString dir = qEnvironmentVariable("CORVI_SHARED_DATA");
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return QDir(dir).absolutePath();
    return {};
}

QString SharedDataFile(const QString& relative)
{
    const QString dir = SharedDataDir();
    if (dir.isEmpty())
        return {};
    const QString path = QDir(dir).filePath(relative);
    return QFileInfo::exists(path) ? path : QString();
}

QString TestOutputDir()
{
    QString dir = qEnvironmentVariable("CORVI_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir::temp().filePath("corvi-test-output");
    QDir().mkpath(dir);
    return dir;
}

} // namespace testsupport
