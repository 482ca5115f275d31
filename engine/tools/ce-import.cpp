// ce-import <database folder> <cell or folder>...
// Imports S-57 cells into a chart database (created when missing), one line per cell; the exit status is
// non-zero when any cell or update was refused.
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: ce-import <database folder> <cell or folder>...\n");
        return 2;
    }
    std::string error;
    auto store = ce::ChartStore::Open(args[1], true, &error);
    if (!store) {
        std::fprintf(stderr, "ce-import: %s\n", error.c_str());
        return 2;
    }
    ce::Importer importer(*store);
    int refused = 0;
    for (int i = 2; i < args.size(); ++i) {
        const std::vector<ce::ImportResult> results = importer.Import(args[i]);
        if (results.empty()) {
            std::printf("%s: refused: no S-57 cells found\n", args[i].toLocal8Bit().constData());
            ++refused;
        }
        for (const ce::ImportResult& r : results) {
            std::printf("%s\n", r.Summary().c_str());
            for (const std::string& e : r.errors)
                std::printf("  error: %s\n", e.c_str());
            for (const std::string& w : r.warnings)
                std::printf("  warning: %s\n", w.c_str());
            if (r.status != ce::ImportResult::Status::Imported)
                ++refused;
        }
    }
    std::fflush(stdout);
    return refused == 0 ? 0 : 1;
}
