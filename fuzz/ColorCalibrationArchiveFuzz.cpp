// Fuzz target: a colour calibration archive installed into the "Color" folder, then the monitor status
// read from whatever the archive put there.
#include "setup/MonitorCalibration.h"
#include "setup/SetupManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir home;
    static TSetupManager* manager = [] {
        qputenv("CORVI3_HOME", QFile::encodeName(home.path()));
        return new TSetupManager();
    }();
    const QString colour = QDir(home.path()).filePath(QStringLiteral("Color"));
    QDir(colour).removeRecursively();
    QDir().mkpath(colour);
    const QString archive = QDir(home.path()).filePath(QStringLiteral("in.czp"));
    QFile f(archive);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    f.close();
    manager->InstallColorCalibration(archive);
    ReadMonitorStatus(colour, true);
    // Nothing may land beside the folder.
    if (QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("outside.txt"))))
        std::abort();
    return 0;
}
