// cm93medium <medium folder> <database name> <edition> <cells folder>: writes a CM-93 v3 database medium of
// this system, the cells of <cells folder> (S-57 files, such as the demo charts) in a chart database named
// <database name>, with its description and digest list. Marked not for navigation: the data are fictional.
#include "devtools/cm93medium/CM93Medium.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const int edition = args.size() == 5 ? args[3].toInt(&ok) : 0;
    if (!ok) {
        std::fprintf(stderr, "usage: cm93medium <medium folder> <database name> <edition> <cells folder>\n");
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    std::string error;
    if (!cm93medium::Make(folder, args[2].toStdString(), edition, args[4], &error)) {
        std::fprintf(stderr, "cm93medium: %s\n", error.c_str());
        return 1;
    }
    std::printf("cm93medium: %s ready\n", folder.toLocal8Bit().constData());
    return 0;
}
