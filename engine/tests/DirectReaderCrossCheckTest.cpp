// The direct S-57 reader against GDAL's driver: every shared cell imported through each into its own
// database; the two databases must hold the same rows in every table, and the imports must end alike
// (results, refusals, warnings), for whole exchange sets, updates one at a time, updates out of sequence
// and damaged files.
#include "engine/import/Importer.h"
#include "engine/import/S57DirectReader.h"
#include "engine/import/S57Reader.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/iso8211/Iso8211Reader.h"
#include "platform/iso8211/Iso8211Writer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace ce;

namespace {

using Row = std::vector<std::string>;
using Tables = std::map<std::string, std::vector<Row>>;

// Every row of every table, each value tagged with its storage class.
Tables Dump(const QString& file)
{
    Tables out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file.toStdString();
        sqlite3_close(db);
        return out;
    }
    std::vector<std::string> names;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &s,
                       nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    for (const std::string& name : names) {
        std::vector<Row>& rows = out[name];
        const std::string sql = "SELECT * FROM \"" + name + "\"";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(s) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const int type = sqlite3_column_type(s, c);
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, c));
                const int n = sqlite3_column_bytes(s, c);
                row.push_back(std::to_string(type) + ":" + (bytes ? std::string(bytes, n) : std::string()));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

struct Outcome {
    std::vector<std::string> results;
    Tables tables;
};

std::string Describe(const ImportResult& r)
{
    std::string s = r.Summary();
    for (const auto& w : r.warnings)
        s += " | warning: " + w;
    for (const auto u : r.refusedUpdates)
        s += " | refused " + std::to_string(u);
    return s;
}

// Imports the steps (files or folders) one after the other into a new database through one read path.
Outcome ImportThrough(S57ReadPath path, const std::vector<QString>& steps, const QString& folder)
{
    S57Reader::SetReadPath(path);
    Outcome o;
    {
        auto store = ChartStore::Open(folder, true);
        if (!store) {
            ADD_FAILURE() << "database does not open";
            return o;
        }
        Importer importer(*store);
        for (const QString& step : steps)
            for (const ImportResult& r : importer.Import(step))
                o.results.push_back(Describe(r));
        o.tables = Dump(store->DatabaseFile());
    }
    S57Reader::SetReadPath(S57ReadPath::Direct);
    return o;
}

// Both paths on the same steps; every difference is reported, table by table and row by row.
void ExpectSameImport(const std::vector<QString>& steps, const QString& work)
{
    const Outcome gdal = ImportThrough(S57ReadPath::Gdal, steps, QDir(work).filePath("gdal"));
    const Outcome direct = ImportThrough(S57ReadPath::Direct, steps, QDir(work).filePath("direct"));
    EXPECT_EQ(direct.results, gdal.results);
    ASSERT_FALSE(gdal.tables.empty());
    for (const auto& [name, rows] : gdal.tables) {
        auto it = direct.tables.find(name);
        ASSERT_NE(it, direct.tables.end()) << name;
        EXPECT_EQ(it->second.size(), rows.size()) << "rows of " << name;
        int reported = 0;
        for (std::size_t r = 0; r < std::min(rows.size(), it->second.size()) && reported < 5; ++r)
            if (rows[r] != it->second[r]) {
                ++reported;
                for (std::size_t c = 0; c < rows[r].size(); ++c)
                    if (c >= it->second[r].size() || rows[r][c] != it->second[r][c])
                        ADD_FAILURE() << name << " row " << r << " column " << c << " differs";
            }
    }
    EXPECT_EQ(direct.tables.size(), gdal.tables.size());
}

QString Copy(const QString& from, const QString& toFolder, const QString& name = {})
{
    QDir().mkpath(toFolder);
    const QString to = QDir(toFolder).filePath(name.isEmpty() ? QFileInfo(from).fileName() : name);
    EXPECT_TRUE(QFile::copy(from, to)) << from.toStdString();
    return to;
}

// One record of an update file as raw fields, for a case to change.
struct RawRecord {
    std::vector<std::pair<std::string, std::string>> fields; // tag, data without the field terminator

    std::string* Field(const std::string& tag)
    {
        for (auto& f : fields)
            if (f.first == tag)
                return &f.second;
        return nullptr;
    }
};

// Rewrites an update file with `change` applied to its records (in order; false from it drops the record).
bool RewriteUpdate(const QString& from, const QString& to,
                   const std::function<bool(std::vector<RawRecord>&)>& change)
{
    iso8211::Reader reader;
    if (!reader.open(from))
        return false;
    std::vector<RawRecord> records;
    iso8211::Record r;
    while (reader.next(r)) {
        RawRecord raw;
        for (const iso8211::Field& f : r.fields())
            raw.fields.emplace_back(f.tag(), std::string(f.data()));
        records.push_back(std::move(raw));
    }
    if (!change(records))
        return false;
    iso8211::Writer writer(reader.fieldDefns());
    for (const RawRecord& raw : records) {
        iso8211::RecordValues values;
        for (const auto& [tag, data] : raw.fields)
            values.add(tag).setRaw(data);
        if (!writer.addRecord(values))
            return false;
    }
    return writer.save(to);
}

// The first record whose key field is `key` with the given update instruction and holding field `tag`.
RawRecord* FindRecord(std::vector<RawRecord>& records, const char* key, int ruin, const char* tag)
{
    for (RawRecord& r : records) {
        if (r.fields.size() < 2 || r.fields[1].first != key || !r.Field(tag))
            continue;
        const std::string& k = r.fields[1].second;
        // RUIN is the byte after RCNM (1), RCID (4) and, for features, PRIM, GRUP, OBJL, RVER (1+1+2+2);
        // for vectors after RVER (2).
        const std::size_t at = std::string(key) == "FRID" ? 11 : 7;
        if (k.size() > at && static_cast<unsigned char>(k[at]) == ruin)
            return &r;
    }
    return nullptr;
}

} // namespace

// Every exchange set in the shared data, each base with all its updates.
TEST(DirectReaderCrossCheck, EverySharedCellAsGdalReadsIt)
{
    const QString enc = testsupport::SharedDataFile(QStringLiteral("enc"));
    if (enc.isEmpty() || !QFileInfo(enc).isDir())
        GTEST_SKIP() << "shared data absent";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ExpectSameImport({enc}, work.path());
}

// The NOAA cells are read by the direct reader itself, not handed back to GDAL.
TEST(DirectReaderCrossCheck, ReadsTheNoaaCellsItself)
{
    const QString enc = testsupport::SharedDataFile(QStringLiteral("enc"));
    if (enc.isEmpty() || !QFileInfo(enc).isDir())
        GTEST_SKIP() << "shared data absent";
    int read = 0;
    QDirIterator it(enc, {"*.000"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString base = it.next();
        if (!QFileInfo(base).fileName().startsWith("US"))
            continue;
        S57Cell cell;
        std::string why;
        EXPECT_TRUE(S57DirectReader::Read(base, &cell, &why)) << base.toStdString() << ": " << why;
        EXPECT_FALSE(cell.features.empty());
        ++read;
    }
    EXPECT_GE(read, 8);
}

// Updates one at a time after the base, an update out of sequence, and damaged files.
TEST(DirectReaderCrossCheck, UpdatesInTurnOutOfSequenceAndDamaged)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString shared = QFileInfo(base).absolutePath();
    auto file = [&](int n) {
        return QDir(shared).filePath(QStringLiteral("US4MD81M.%1").arg(n, 3, 10, QChar('0')));
    };
    const QString w = work.path();

    // The base alone, then each update from a folder of its own.
    const std::vector<QString> inTurn = {Copy(base, w + "/s0"), Copy(file(1), w + "/s1"),
                                         Copy(file(2), w + "/s2"), Copy(file(3), w + "/s3")};
    // The base, then update 3 without 1 and 2, then 2 without 1.
    const std::vector<QString> gap = {inTurn[0], inTurn[3], inTurn[2]};
    // Damaged: an update cut in half beside the base, and a base cut in half.
    const QString cut = w + "/cut";
    Copy(base, cut);
    QByteArray bytes;
    {
        QFile f(file(1));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    {
        QFile f(QDir(cut).filePath("US4MD81M.001"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(bytes.size() / 2));
    }
    const QString cutBase = w + "/cutbase";
    QDir().mkpath(cutBase);
    {
        QFile in(base), out(QDir(cutBase).filePath("US4MD81M.000"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray all = in.readAll();
        out.write(all.left(all.size() / 2));
    }

    const struct {
        const char* name;
        std::vector<QString> steps;
    } cases[] = {
        {"updates in turn", inTurn},
        {"updates out of sequence", gap},
        {"damaged update", {cut}},
        {"damaged base", {cutBase}},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameImport(c.steps, QStringLiteral("%1/run%2").arg(w).arg(++k));
    }
}

// Update instructions the shared updates do not hold, made by changing a real update: the direct reader
// applies them or leaves the cell to GDAL, and the databases end the same either way.
TEST(DirectReaderCrossCheck, ChangedUpdateInstructions)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(first, "enc/US4MD81M/US4MD81M.001");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    using Change = std::function<bool(std::vector<RawRecord>&)>;
    auto inFeatureUpdate = [](const char* tag, std::function<void(std::string&)> edit) -> Change {
        return [tag, edit](std::vector<RawRecord>& records) {
            RawRecord* r = FindRecord(records, "FRID", 3, tag);
            if (!r)
                return false;
            edit(*r->Field(tag));
            return true;
        };
    };
    auto inVectorUpdate = [](const char* tag, std::function<void(std::string&)> edit) -> Change {
        return [tag, edit](std::vector<RawRecord>& records) {
            RawRecord* r = FindRecord(records, "VRID", 3, tag);
            if (!r)
                return false;
            edit(*r->Field(tag));
            return true;
        };
    };
    auto setByte = [](std::size_t at, char value) { return [at, value](std::string& d) { d[at] = value; }; };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        // ATTF instance: ATTL (2 bytes), ATVL, unit terminator.
        {"attribute value deleted", inFeatureUpdate("ATTF",
                                                    [](std::string& d) {
                                                        const std::size_t end = d.find('\x1f', 2);
                                                        if (end != std::string::npos)
                                                            d = d.substr(0, 2) + '\x7f' + d.substr(end);
                                                    })},
        {"attribute added", inFeatureUpdate("ATTF",
                                            [](std::string& d) {
                                                d += std::string("\x74\x00"
                                                                 "Added name"
                                                                 "\x1f",
                                                                 13);
                                            })},
        {"attribute of an unknown code", inFeatureUpdate("ATTF",
                                                         [](std::string& d) {
                                                             d[0] = '\x7e';
                                                             d[1] = '\x7e';
                                                         })},
        // FRID: RCNM, RCID (4), PRIM, GRUP, OBJL (2), RVER (2), RUIN.
        {"feature record version skipped", inFeatureUpdate("FRID", setByte(9, 0x40))},
        // FSPC: FSUI, FSIX (2), NSPT (2).
        {"spatial pointer index past the end", inFeatureUpdate("FSPC", setByte(2, 0x7f))},
        {"spatial pointers deleted", inFeatureUpdate("FSPC", setByte(0, 2))},
        // SGCC: CCUI, CCIX (2), CCNC (2).
        {"coordinate index past the end", inVectorUpdate("SGCC", setByte(2, 0x7f))},
        {"coordinates modified instead", inVectorUpdate("SGCC", setByte(0, 3))},
        {"feature deleted that is not there",
         [](std::vector<RawRecord>& records) {
             RawRecord* r = FindRecord(records, "FRID", 2, "FRID");
             if (!r)
                 return false;
             (*r->Field("FRID"))[1] = '\x7e';
             return true;
         }},
        {"record of an unknown kind",
         [](std::vector<RawRecord>& records) {
             RawRecord* r = FindRecord(records, "VRID", 1, "VRID");
             if (!r)
                 return false;
             (*r->Field("VRID"))[0] = '\x7b';
             return true;
         }},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("%1/case%2").arg(work.path()).arg(++k);
        Copy(base, folder);
        ASSERT_TRUE(RewriteUpdate(first, QDir(folder).filePath("US4MD81M.001"), c.change));
        ExpectSameImport({folder}, QStringLiteral("%1/db%2").arg(work.path()).arg(k));
    }
}
