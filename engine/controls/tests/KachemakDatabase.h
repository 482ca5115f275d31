// The shared NOAA cells of Kachemak Bay (Homer to Port Graham) imported into a chart database in a
// private program folder and opened by name, as the program opens its databases.
#pragma once

#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDatabase2.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/com/ClassRegistry.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace kachemak {

// Harbour points in open water: off Homer Spit and in the entrance of Port Graham (degrees), about 20 NM
// apart by sea.
constexpr double kHomerLon = -151.44, kHomerLat = 59.575;
constexpr double kPortGrahamLon = -151.98, kPortGrahamLat = 59.35;

// The cells, relative to the shared data folder.
inline QStringList CellFiles()
{
    QStringList files;
    for (const char* cell :
         {"US3AK12M", "US4AK4OG", "US4AK4PH", "US5AK5SI", "US5AK5SJ", "US5AK5PE", "US5AK5PF"}) {
        const QString name = QString::fromLatin1(cell);
        const QString path =
            testsupport::SharedDataFile(QStringLiteral("enc/%1_ENC_ROOT/%1/%1.000").arg(name));
        if (path.isEmpty())
            return {};
        files << path;
    }
    return files;
}

// A database "Kachemak" with the cells; Get() is null when the shared cells are absent or the import failed.
class Database {
public:
    Database()
    {
        const QStringList files = CellFiles();
        if (files.isEmpty())
            return;
        const QString folder = dir_.filePath(QStringLiteral("Kachemak"));
        {
            std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, true, nullptr);
            if (!store)
                return;
            ce::Importer importer(*store);
            for (const QString& file : files)
                for (const ce::ImportResult& r : importer.Import(file))
                    if (r.Refused())
                        return;
        }
        if (!ce::DatabaseRegistry::Install("Kachemak", folder, 1))
            return;
        RegisterChartEngineClasses();
        RefPtr<IGeoDatabase2> db;
        if (SUCCEEDED(CoCreateInstance(CLSID_GeoDatabase, &db)) && db && SUCCEEDED(db->Open(u"Kachemak")))
            db_ = db;
    }
    IGeoDatabase2* Get() const { return db_.Get(); }

private:
    testsupport::TempProgramFolder home_; // the installed-database registry lives here
    QTemporaryDir dir_;
    RefPtr<IGeoDatabase2> db_;
};

} // namespace kachemak
