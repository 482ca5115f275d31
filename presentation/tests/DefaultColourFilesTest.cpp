// The colour files the program comes with: the S-52 colour definitions are the reference colour tables'
// CIE values, and the installed palette tables are the calibration of those colours for the monitor files.
#include "chartengine/ColorCalibrator.h"

#include "CalibrationTestSupport.h"

#include "devtools/testsupport/TestSupport.h"
#include "engine/present/CsvRows.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using caltest::ColourFolder;

const QDir kShipped(QStringLiteral(CORVI_COLOUR_DIR));
const struct {
    const char* table;
    const char* file;
    const char* reference; // the table of the reference colours and of the engine's colour data
} kTables[] = {{"DAY", "S52-DAY.COL", "DAY_BRIGHT"},
               {"DUSK", "S52-DUSK.COL", "DUSK"},
               {"NIGHT", "S52-NIGHT.COL", "NIGHT"}};

using Cie = std::tuple<double, double, double>;

// token -> (x, y, L) of a reference table from rows with the named columns.
std::map<std::string, Cie> CieOf(const std::vector<present::CsvRow>& rows, std::size_t table,
                                 std::size_t token, std::size_t x, const char* wanted)
{
    std::map<std::string, Cie> out;
    for (const present::CsvRow& r : rows)
        if (r.size() > x + 2 && r[table] == wanted)
            out[r[token]] = {FieldToDouble(r[x]), FieldToDouble(r[x + 1]), FieldToDouble(r[x + 2])};
    return out;
}

std::map<std::string, Cie> CieOf(const ColourTable& t)
{
    std::map<std::string, Cie> out;
    for (const tagCOLOURTABLE& e : t)
        out[e.token] = {e.x, e.y, e.L};
    return out;
}

TEST(DefaultColourFilesTest, DefinitionsHoldTheCieValuesOfTheColourData)
{
    // The engine's own colour data (tab separated: table, token, r, g, b, x, y, L).
    QFile data(QStringLiteral(":/s52/colours.txt"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    std::vector<present::CsvRow> rows;
    for (const QByteArray& line : data.readAll().split('\n')) {
        if (line.startsWith('#') || line.isEmpty())
            continue;
        present::CsvRow row;
        for (const QByteArray& field : line.split('\t'))
            row.push_back(field.toStdString());
        rows.push_back(row);
    }
    for (const auto& t : kTables) {
        const std::optional<ColourDefinitions> col = read_color_table(kShipped.filePath(t.file), t.table);
        ASSERT_TRUE(col) << t.file;
        EXPECT_EQ(col->table.size(), 63u);
        std::map<std::string, Cie> engine = CieOf(rows, 0, 1, 5, t.reference);
        // The engine calls the last two tokens by their newer names.
        for (const auto& [older, newer] : {std::pair{"BKAJ1", "RES04"}, std::pair{"BKAJ2", "RES05"}})
            if (engine.count(newer)) {
                engine[older] = engine[newer];
                engine.erase(newer);
            }
        EXPECT_EQ(CieOf(col->table), engine) << t.file;
    }
}

TEST(DefaultColourFilesTest, DefinitionsMatchTheReferenceTables)
{
    CORVI_REQUIRE_SHARED(csv, "s52/colours.csv");
    const std::vector<present::CsvRow> rows = present::ReadCsvFile(csv);
    ASSERT_GT(rows.size(), 300u);
    for (const auto& t : kTables) {
        const std::optional<ColourDefinitions> col = read_color_table(kShipped.filePath(t.file), t.table);
        ASSERT_TRUE(col) << t.file;
        EXPECT_EQ(CieOf(col->table), CieOf(rows, 1, 0, 5, t.reference)) << t.file;
    }
}

TEST(DefaultColourFilesTest, PaletteTablesAreTheCalibrationForTheMonitorFiles)
{
    // Only the definitions and the monitor files: every table is computed.
    ColourFolder computed;
    for (const QString& name : kShipped.entryList({"*.COL", "*.MON"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(kShipped.filePath(name), computed.File(name)));
    for (const int scheme : {0, 3, 4}) {
        for (const bool int1 : {false, true}) {
            std::vector<tagCALCOLOR> fromFiles, fromMonitor;
            ASSERT_EQ(GetCalibratedTable(scheme, &fromFiles, int1, kShipped.path()), 0);
            ASSERT_EQ(GetCalibratedTable(scheme, &fromMonitor, int1, computed.Path()), 0);
            ASSERT_EQ(fromFiles.size(), 63u);
            ASSERT_EQ(fromMonitor.size(), 63u);
            for (std::size_t i = 0; i < 63; ++i) {
                EXPECT_EQ(fromFiles[i].index, static_cast<int>(i));
                EXPECT_EQ(fromFiles[i].color, fromMonitor[i].color) << scheme << " " << int1 << " " << i;
            }
        }
    }
    // The reports of that computation read back as the installed tables do.
    QFile installed(kShipped.filePath("S52-DAY.PAL"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(computed.Read("S52-DAY.CAL"), installed.readAll().toStdString());
}

} // namespace
