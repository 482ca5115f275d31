// demohome [--voyage START_LAT] [--overlay SET CERTIFICATE] <program folder> <demo charts folder>
//          [<sensor device> [<autopilot device>]]
// Prepares a working folder for the display program with the demo chart database, the information overlay
// installed and default settings. With --overlay the overlay is the set SET, whose data server's certificate
// CERTIFICATE (the build's demo-certificate/XXDEMO.CRT) is trusted in this folder only, and the demo cells
// are the chart database the overlay is offered over; without it a set is generated and signed for the
// folder. With a device, that serial device becomes the position, course, heading, speed log, depth and wind
// sensor; with a second one, that device is the autopilot's track-control port. The Replay/ folder gets a
// recorded demo voyage on the day before today, unless that day has a recording.
// --voyage sets up the voyage up the fairway from START_LAT (degrees north): AIS on the sensor device, the
// radar overlay, the ship there and the route up the fairway as the route monitored at the last exit.
#include "devtools/demohome/DemoHome.h"
#include "devtools/demohome/DemoOverlay.h"
#include "devtools/demohome/DemoReplay.h"
#include "devtools/demohome/DemoVoyage.h"

#include "state/TickClock.h"
#include "platform/vcl/MessageBox.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    bool voyage = false;
    double voyageStart = 0.0;
    if (args.size() > 2 && args[1] == QLatin1String("--voyage")) {
        voyageStart = args[2].toDouble(&voyage);
        args.remove(1, 2);
    }
    QString overlaySet, overlayCertificate;
    if (args.size() > 3 && args[1] == QLatin1String("--overlay")) {
        overlaySet = QDir(args[2]).absolutePath();
        overlayCertificate = QDir(args[3]).absolutePath();
        args.remove(1, 3);
    }
    if (args.size() < 3 || args.size() > 5 || (voyage && args.size() < 4)) {
        std::fprintf(stderr,
                     "usage: demohome [--voyage START_LAT] [--overlay SET CERTIFICATE] <program folder> "
                     "<demo charts folder> [<sensor device> [<autopilot device>]]\n");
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
    // A recorded voyage for the replay, on the day before.
    if (!demohome::WriteDemoReplay(home, QDate::currentDate().addDays(-1), &error)) {
        std::fprintf(stderr, "demohome: %s\n", error.c_str());
        return 1;
    }
    // With the build's signed set the demo cells are also the chart database the overlay is offered over.
    const bool overlay = overlaySet.isEmpty()
                             ? demohome::InstallOverlay(home, &error)
                             : demohome::TrustCertificate(home, overlayCertificate, &error) &&
                                   demohome::InstallOverlaySet(home, overlaySet, &error) &&
                                   demohome::ChartsAsOverlayDatabase(home, args[2], &error);
    if (!overlay) {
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
    // The user-object files' failures are told on the terminal; the route keeps the time it was made.
    SetMessageBoxHandler([](const QString& text, const QString& caption, unsigned) {
        std::fprintf(stderr, "demohome: %s: %s\n", qPrintable(caption), qPrintable(text));
        return IDOK;
    });
    SetTickClock(std::time(nullptr));
    if (voyage && !demohome::PrepareVoyage(home, voyageStart, &error)) {
        std::fprintf(stderr, "demohome: %s\n", error.c_str());
        return 1;
    }
    std::printf("demohome: %s ready\n", home.toLocal8Bit().constData());
    return 0;
}
