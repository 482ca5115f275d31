/*
 * Runs one report command from start to finish: it checks the command word, has the caller's
 * builder fill a document, and hands that document to the SVG, PDF or printer output. The steps
 * share one error text, and the first that fails ends the run through Fail. The builder reads from
 * the same Temp subfolder under which the screen pages are written.
 */
#include "GeneratorMain.h"

#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"

#include <QGuiApplication>

#include <cstring>

namespace {

int Fail(const char* program, const QString& reason)
{
    WriteFileAtomically(PathUnder(ProgramFolderPath(), std::string(program) + "_error.txt"),
                        reason.toLatin1().toStdString() + "\r\n");
    return 1;
}

} // namespace

int GeneratorMain(int argc, char** argv, const char* program, const char* folder, const ReportBuilder& build)
{
    // The generator shows no window: it paints pages and files only.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable has to be set
    // before; a value already in the environment is kept.
    QGuiApplication app(argc, argv);
    const QString data = ProgramFolderPath() + QStringLiteral("/Temp/") + QString::fromLatin1(folder);
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    ReportDocument doc;
    QString error;
    if (command != QLatin1String("screen") && command != QLatin1String("print") && command != QLatin1String("pdf"))
        return Fail(program, QStringLiteral("Unknown command '%1'.").arg(command));
    if (!build(data, doc, error))
        return Fail(program, error);
    if (command == QLatin1String("screen")) {
        ReportColours colours;
        // The three colours are taken together or not at all; with fewer arguments the defaults of
        // ReportColours stay.
        if (argc > 4) {
            colours.text = ReportColourOf(std::strtoll(argv[2], nullptr, 10));
            colours.background = ReportColourOf(std::strtoll(argv[3], nullptr, 10));
            colours.face = ReportColourOf(std::strtoll(argv[4], nullptr, 10));
        }
        if (!WriteSvgPages(doc, colours, data + QStringLiteral("/Screen"), error))
            return Fail(program, error);
    } else if (command == QLatin1String("pdf")) {
        if (argc < 3 || argv[2][0] == '\0')
            return Fail(program, QStringLiteral("No PDF file named."));
        if (!WritePdf(doc, QString::fromLocal8Bit(argv[2]), error))
            return Fail(program, error);
    } else if (!PrintReport(doc, error)) {
        return Fail(program, error);
    }
    return 0;
}
