// Chart databases for the engine tests: cells imported into a temporary database, installed under a name
// in a private program folder and opened by name through the database object, as the program opens them.
#pragma once

#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabase2.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"
#include "platform/com/ClassRegistry.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace chartdb {

// Folder of the demo cells the build writes (<folder>/XX4DEMO1/XX4DEMO1.000, ...).
inline QString DemoChartsDir()
{
    return testsupport::DemoChartsDir();
}

inline RefPtr<IGeoDatabase2> NewDatabaseObject()
{
    RegisterChartEngineClasses();
    RefPtr<IGeoDatabase2> db;
    EXPECT_EQ(CoCreateInstance(CLSID_GeoDatabase, &db), S_OK);
    return db;
}

// A database installed under `name` holding the cells of `sources` (files or folders), opened.
class TestDatabase {
public:
    TestDatabase(const std::string& name, const QStringList& sources) : name_(name)
    {
        const QString folder = dir_.filePath(QString::fromStdString(name));
        {
            std::string error;
            std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, true, &error);
            EXPECT_TRUE(store) << error;
            if (!store)
                return;
            ce::Importer importer(*store);
            for (const QString& source : sources)
                for (const ce::ImportResult& r : importer.Import(source))
                    EXPECT_FALSE(r.Refused()) << r.Summary();
        }
        EXPECT_TRUE(ce::DatabaseRegistry::Install(name, folder, 1));
        db_ = NewDatabaseObject();
        if (db_) {
            EXPECT_EQ(db_->Open(QString::fromStdString(name).toStdU16String().c_str()), S_OK);
        }
    }

    IGeoDatabase2* operator->() const { return db_.Get(); }
    IGeoDatabase2* Get() const { return db_.Get(); }
    const std::string& Name() const { return name_; }
    QString Folder() const { return dir_.filePath(QString::fromStdString(name_)); }

private:
    testsupport::TempProgramFolder home_; // the installed-database registry lives here
    QTemporaryDir dir_;
    std::string name_;
    RefPtr<IGeoDatabase2> db_;
};

// The two demo cells.
inline QStringList DemoCells()
{
    return {DemoChartsDir()};
}

// Calls `visit` with every object of one class of the dataset and its decoded geometry.
inline void ForEachObject(IGeoDatabase2* db, const char* cell, std::int32_t objl,
                          const std::function<void(IGeoObject*, const ce::MetricsGeometry&)>& visit)
{
    RefPtr<IGeoDataSet> ds;
    ASSERT_EQ(db->OpenDataSet(ce::MakeDatasetKey(cell), ds.Put()), S_OK) << cell;
    RefPtr<IGeoObjectIterator> it;
    ASSERT_EQ(ds->GetObjectIterator(objl, 0, it.Put()), S_OK);
    RefPtr<IGeoObject> o;
    while (it->Next(1, o.Put(), nullptr) == S_OK) {
        SAFEARRAY* blob = nullptr;
        if (o->GetMetricsBlob(&blob) != S_OK || !blob)
            continue;
        ce::MetricsGeometry g;
        const bool ok = ce::DecodeMetrics(blob->data.data(), blob->data.size(), &g);
        SafeArrayDestroy(blob);
        if (ok)
            visit(o.Get(), g);
    }
}

} // namespace chartdb
