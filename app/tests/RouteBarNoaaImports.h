// NOAA cells imported once per test program: the same cells through the same importer give the same
// database, so each set of cells is imported on first use and its database folder copied into the home of
// every test that asks for it (a test may change its own copy).
#pragma once

#include "platform/chartengine/import/Importer.h"
#include "platform/chartengine/store/ChartStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

struct RouteBarNoaaImport {
    QString folder;
    std::string failure; // why the database could not be made: a refusal or a store that does not open
};

// The database folder of the cells, imported on first use.
inline const RouteBarNoaaImport& RouteBarNoaaImportOf(const QStringList& cells)
{
    static QTemporaryDir imports;
    static std::map<QString, RouteBarNoaaImport> done;
    const QString key = cells.join(QLatin1Char('\n'));
    auto it = done.find(key);
    if (it != done.end())
        return it->second;
    RouteBarNoaaImport& made = done[key];
    made.folder = imports.filePath(QString::number(done.size()));
    std::string error;
    std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(made.folder, true, &error);
    if (!store) {
        made.failure = "the database does not open: " + error;
        return made;
    }
    ce::Importer importer(*store);
    for (const QString& cell : cells)
        for (const ce::ImportResult& r : importer.Import(cell))
            if (r.Refused()) {
                made.failure = r.Summary();
                return made;
            }
    return made;
}

// Copies the database folder `from`, with everything under it, to `to`.
inline bool RouteBarCopyNoaaFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = QDir(to).filePath(source.relativeFilePath(entry.filePath()));
        if (entry.isDir() ? !QDir().mkpath(target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}
