// A real update made faulty by the test: from another producing agency, or modifying an object under
// another identifier. The importer refuses it with the S-58 text, keeps the cell as it was and records no
// change; the true update records exactly the objects it changed.
#include "engine/import/Importer.h"
#include "engine/import/S57FileScan.h"
#include "engine/store/ChartStore.h"
#include "engine/store/ObjectId.h"
#include "engine/tests/SpoiledCellFiles.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

using namespace ce;

TEST(S58UpdateRefusal, FaultyUpdateLeavesTheCellAndItsHistoryAlone)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    const QString update = QDir(QFileInfo(base).absolutePath()).filePath("US4MD81M.001");
    S57FileSummary summary;
    std::string error;
    ASSERT_TRUE(ScanS57File(update, &summary, &error)) << error;

    const struct {
        const char* name;
        bool (*spoil)(QByteArray&, const S57FileSummary&);
        const char* refusal;
    } cases[] = {
        {"true update", nullptr, nullptr},
        {"other agency", spoiled::OtherAgency, "[S58-1008]"},
        {"other identifier", spoiled::OtherIdentifier, "[S58-1010]"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString cells = dir.filePath("cells");
        QDir().mkpath(cells);
        ASSERT_TRUE(QFile::copy(base, QDir(cells).filePath("US4MD81M.000")));
        QFile source(update);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        if (c.spoil) {
            ASSERT_TRUE(c.spoil(bytes, summary)) << c.name;
        }
        QFile copy(QDir(cells).filePath("US4MD81M.001"));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        copy.close();

        auto store = ChartStore::Open(dir.filePath("db"), true);
        ASSERT_TRUE(store);
        Importer importer(*store);
        const ImportResult r = importer.ImportCell(QDir(cells).filePath("US4MD81M.000"));
        ASSERT_FALSE(r.Refused()) << c.name << ": " << r.Summary();
        const auto changes = store->FeatureVersionsOfCell("US4MD81M");
        if (!c.refusal) {
            EXPECT_EQ(r.update, 1) << c.name;
            // Every object the update recorded as inserted or modified is an object of the cell.
            std::set<std::string> held;
            store->ForEachFeatureOfDataset(MakeDatasetKey("US4MD81M"), [&](const FeatureRow& f) {
                const auto b = f.guid.Bytes();
                held.insert(std::string(b.begin(), b.end()));
                return true;
            });
            EXPECT_FALSE(changes.empty());
            for (const FeatureVersionRow& v : changes) {
                const auto b = v.guid.Bytes();
                if (v.operation != 2) {
                    EXPECT_TRUE(held.count(std::string(b.begin(), b.end()))) << c.name;
                }
            }
            continue;
        }
        EXPECT_EQ(r.update, 0) << c.name;
        EXPECT_EQ(r.refusedUpdates, std::vector<std::int32_t>{1}) << c.name;
        EXPECT_NE(r.Summary().find(c.refusal), std::string::npos) << c.name << ": " << r.Summary();
        EXPECT_TRUE(changes.empty()) << c.name;
        EXPECT_EQ(store->DatasetByKey(MakeDatasetKey("US4MD81M"))->updateNumber, 0) << c.name;
    }
}
