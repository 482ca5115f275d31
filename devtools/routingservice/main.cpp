// routingservice FOLDER [--wind KNOTS] [--fail TEXT] [--watch]: answers the routing requests in FOLDER;
// with --watch it keeps looking every two seconds.
#include "devtools/routingservice/StandInRoutingService.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program itself, so the folder is args[1] and the options begin at args[2].
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: routingservice FOLDER [--wind KNOTS] [--fail TEXT] [--watch]\n");
        return 2;
    }
    standin::RoutingServiceOptions options;
    bool watch = false;
    // An option with a value takes the next argument through ++i. Given last, without its value,
    // it matches no branch and is skipped, as is any unknown word.
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--wind") && i + 1 < args.size())
            options.extraWind = args[++i].toDouble();
        else if (args[i] == QLatin1String("--fail") && i + 1 < args.size())
            options.failWith = args[++i];
        else if (args[i] == QLatin1String("--watch"))
            watch = true;
    }
    // The body runs once before the condition is tested, so a call without --watch still makes one
    // pass.
    do {
        for (const QString& id : standin::AnswerRoutingRequests(args[1], options))
            std::printf("answered %s\n", qPrintable(id));
        // Output to a pipe or file is block-buffered, so without the flush the lines would not
        // show while the loop sleeps.
        std::fflush(stdout);
        if (watch)
            QThread::sleep(2);
    } while (watch);
    return 0;
}
