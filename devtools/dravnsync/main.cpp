// dravnsync <program folder>: a stand-in for the chart synchroniser beside the display running in <program
// folder>. Commands on standard input, one a line: "offer" (a chart update has arrived), "finish" (the
// update is written), "busy on" / "busy off" (dialog requests go unanswered), "quit". Events are printed one
// a line: "listening", "registered", "request", "granted", "locked", "finished".
#include "devtools/dravnsync/StandInSynchronizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: dravnsync <program folder>\n");
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    // The installed databases are read from the program folder's registry.
    qputenv("CORVI3_HOME", folder.toLocal8Bit());
    StandInSynchronizer synchronizer(folder);
    synchronizer.report = [](const QString& line) {
        std::printf("%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
    };
    if (!synchronizer.Listen()) {
        std::fprintf(stderr, "dravnsync: cannot listen in %s\n", folder.toLocal8Bit().constData());
        return 1;
    }
    synchronizer.report(QStringLiteral("listening"));
    // Standard input is read on a thread of its own; each line is handled on the main thread.
    std::thread([&app, &synchronizer] {
        for (std::string line; std::getline(std::cin, line);) {
            const QString command = QString::fromStdString(line).trimmed();
            if (command == QLatin1String("quit"))
                break;
            QMetaObject::invokeMethod(&app, [&synchronizer, command] {
                if (!synchronizer.Command(command))
                    std::fprintf(stderr, "dravnsync: unknown command %s\n",
                                 command.toLocal8Bit().constData());
            });
        }
        QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); });
    }).detach();
    return app.exec();
}
