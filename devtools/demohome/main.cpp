// demohome <program folder> <demo charts folder> [<sensor device> [<autopilot device>]]: prepares a working
// folder for the display program with the demo chart database, the information overlay installed and
// default settings; with a device, that serial device becomes the position, course, heading, speed log,
// depth and wind sensor; with a second one, that device is the autopilot's track-control port.
#include "devtools/demohome/DemoHome.h"
#include "devtools/demohome/DemoOverlay.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3 || args.size() > 5) {
        std::fprintf(stderr,
                     "usage: demohome <program folder> <demo charts folder> [<sensor device> [<autopilot device>]]\n");
        return 2;
    }
    const QString home = QDir(args[1]).absolutePath();
    QDir().mkpath(home);
    // The registry file of the chart engine lives in the program folder.
    qputenv("CORVI3_HOME", home.toLocal8Bit());
    std::string error;
    if (!demohome::Prepare(home, args[2], &error)) {
        std::fprintf(stderr, "demohome: %s\n", error.c_str());
        return 1;
    }
    if (!demohome::InstallOverlay(home, &error)) {
        std::fprintf(stderr, "demohome: %s\n", error.c_str());
        return 1;
    }
    if (args.size() >= 4 && !demohome::ConfigureSurroundingSensors(home, args[3].toStdString(), &error)) {
        std::fprintf(stderr, "demohome: %s\n", error.c_str());
        return 1;
    }
    if (args.size() == 5 && !demohome::ConfigureAutopilot(home, args[4].toStdString(), &error)) {
        std::fprintf(stderr, "demohome: %s\n", error.c_str());
        return 1;
    }
    std::printf("demohome: %s ready\n", home.toLocal8Bit().constData());
    return 0;
}
