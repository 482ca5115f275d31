// The chart database of the safety benchmarks: the shared US cells, or the demo cells the build writes when
// the shared data is absent, imported into a fresh "Charts" database in the benchmark's program folder.
#pragma once

#include "bench/SharedDataFolder.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDatabase.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/com/ClassRegistry.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Makes home the program folder, imports the cells and opens the database into *db; *real tells whether the
// shared cells were found. False when the database does not open.
inline bool OpenBenchChartDatabase(const QTemporaryDir& home, bool* real, RefPtr<IGeoDatabase>* db)
{
    qputenv("CORVI3_HOME", home.path().toLocal8Bit());
    RegisterChartEngineClasses();
    QStringList sources;
    const QDir enc(QDir(SharedDataFolder()).filePath("enc"));
    for (const QString& name : enc.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (name.startsWith("US"))
            sources << enc.filePath(name);
    *real = !sources.isEmpty();
    if (!*real)
        sources << QStringLiteral(CORVI_DEMO_CHARTS_DIR);
    const QString folder = home.filePath("Charts/db");
    {
        std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, true);
        if (store) {
            ce::Importer importer(*store);
            for (const QString& s : sources)
                importer.Import(s);
        }
    }
    ce::DatabaseRegistry::Install("Charts", folder, 1);
    return SUCCEEDED(CoCreateInstance(CLSID_GeoDatabase, db)) && SUCCEEDED((*db)->Open(u"Charts"));
}
