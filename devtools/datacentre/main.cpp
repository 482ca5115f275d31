// datacentre: the stand-in weather data centre on loopback.
//   datacentre [--port N] [--grib FILE] [--subscription FILE] [--step PERCENT]
//   datacentre --reply REQUEST-FILE --out REPLY-FILE [--grib FILE]   (the answer to an e-mailed request)
// The port defaults to 8642.
#include "devtools/datacentre/StandInDataCentre.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

// Runs in one of two ways: with --reply it turns a request file into a reply bundle and ends,
// otherwise it serves over HTTP until the process is stopped. Failures of either give exit code 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"),
                      QStringLiteral("8642")});
    parser.addOption({QStringLiteral("grib"), QStringLiteral("Forecast file delivered."), QStringLiteral("file")});
    parser.addOption(
        {QStringLiteral("subscription"), QStringLiteral("Subscription document delivered."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("step"), QStringLiteral("Percent per poll."), QStringLiteral("percent"),
                      QStringLiteral("50")});
    parser.addOption({QStringLiteral("reply"), QStringLiteral("Request file to answer by e-mail."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Reply file written."), QStringLiteral("file")});
    // Ends the process itself for --help or an unknown option.
    parser.process(app);
    StandInDataCentre centre;
    centre.options.gribFile = parser.value(QStringLiteral("grib"));
    centre.options.subscriptionFile = parser.value(QStringLiteral("subscription"));
    // Text that is no number reads as 0 and becomes 1, so progress always moves; 250 becomes 100,
    // done at the first poll.
    centre.options.step = qBound(1, parser.value(QStringLiteral("step")).toInt(), 100);
    if (parser.isSet(QStringLiteral("reply"))) {
        QFile request(parser.value(QStringLiteral("reply")));
        // QSaveFile writes to a temporary file, and the target appears or changes only when commit
        // succeeds, so a failed run leaves an earlier reply intact.
        QSaveFile reply(parser.value(QStringLiteral("out")));
        if (!request.open(QIODevice::ReadOnly) || !reply.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "datacentre: cannot read the request or write the reply\n");
            return 1;
        }
        reply.write(centre.ReplyFor(request.readAll()));
        return reply.commit() ? 0 : 1;
    }
    bool ok = false;
    const int port = parser.value(QStringLiteral("port")).toInt(&ok);
    // The range is checked before the cast, which would wrap 65536 to 0. Port 0 is allowed and
    // picks a free one.
    if (!ok || port < 0 || port > 65535 || !centre.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "datacentre: cannot listen on port %s\n", qPrintable(parser.value(QStringLiteral("port"))));
        return 1;
    }
    // Prints the port really bound, which differs from the option when that was 0.
    std::printf("datacentre: listening on 127.0.0.1:%u\n", centre.port());
    // Output to a pipe is buffered, and a program waiting for this line would not see it while the
    // event loop runs.
    std::fflush(stdout);
    return app.exec();
}
