// Colour tables: every token of every scheme against the published reference values, and the colour table
// interface of the library.
#include "engine/present/S52Colours.h"
#include "engine/IGeoColorTable.h"
#include "engine/IGeoPresentationSet.h"

#include "PresentationObjects.h"
#include "devtools/testsupport/TestSupport.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace present;

namespace {

// The reference file names the five tables in the order of our schemes 0..4; its dusk and night tables are
// our "Dusk" (3) and "Night" (4), its three day tables (bright, black background, white background) our 0,
// 1, 2.
const std::map<QString, std::int32_t> kSchemeOfTable = {
    {"DAY_BRIGHT", 0}, {"DAY_BLACKBACK", 1}, {"DAY_WHITEBACK", 2}, {"DUSK", 3}, {"NIGHT", 4}};

// Each data row is token, scheme, red, green, blue, and the three channels are compared
// separately, so alpha is not checked. The row count and the set work together: a duplicate row
// standing in for a missing one would keep 315 rows but leave only 314 pairs.
TEST(S52Colours, EveryTokenOfEverySchemeMatchesTheReferenceTable)
{
    CORVI_REQUIRE_SHARED(path, "s52/colours.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Reading the header here also moves the file on, so the loop below starts at the first data
    // row.
    const QStringList header = QString::fromUtf8(file.readLine()).trimmed().split(',');
    ASSERT_GE(header.size(), 5);
    ASSERT_EQ(header[0], "token");
    ASSERT_EQ(header[1], "scheme");
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    int rows = 0;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(',');
        // A blank line splits into one empty field and is skipped. A row cut short is skipped too,
        // but then the row count below falls short of 315.
        if (f.size() < 5)
            continue;
        ++rows;
        const auto scheme = kSchemeOfTable.find(f[1]);
        // Fatal, because the iterator is dereferenced below and must not be the end of the map.
        ASSERT_NE(scheme, kSchemeOfTable.end()) << qPrintable(f[1]);
        const std::int32_t token = ColourTokenFromName(f[0].toStdString());
        ASSERT_GE(token, 0) << qPrintable(f[0]);
        const QRgb ours = S52Colour(scheme->second, static_cast<ColourToken>(token));
        EXPECT_EQ(qRed(ours), f[2].toInt()) << qPrintable(f[0] + " " + f[1]);
        EXPECT_EQ(qGreen(ours), f[3].toInt()) << qPrintable(f[0] + " " + f[1]);
        EXPECT_EQ(qBlue(ours), f[4].toInt()) << qPrintable(f[0] + " " + f[1]);
        // Keyed by index, not name: RES04 and BKAJ1 both resolve to 61, so a file listing both
        // would add a row but no new pair.
        seen.insert({scheme->second, token});
    }
    EXPECT_EQ(rows, 315);
    EXPECT_EQ(seen.size(), 315u); // 63 tokens x 5 schemes, each once
}

TEST(S52Colours, TokenOrderAndNames)
{
    // An index of -1 marks names the lookup must reject: an unknown one, one in lower case and the
    // empty string.
    struct Case {
        const char* name;
        std::int32_t index;
    } cases[] = {
        {"NODTA", 0},  {"CHBLK", 2},  {"CHCOR", 13}, {"DNGHL", 18}, {"LANDA", 21}, {"LANDF", 22},
        {"DEPDW", 28}, {"DEPVS", 31}, {"RADHI", 33}, {"RADLO", 34}, {"NINFO", 36}, {"SHIPS", 40},
        {"UINFM", 53}, {"OUTLL", 57}, {"RES01", 58}, {"RES03", 60}, {"RES04", 61}, {"RES05", 62},
        {"BKAJ1", 61}, {"BKAJ2", 62}, {"LAND2", -1}, {"nodta", -1}, {"", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColourTokenFromName(c.name), c.index) << c.name;
        // BKAJ1 and BKAJ2 share 61 and 62 with RES04 and RES05, and an index gives back only one
        // name, so the reverse lookup is checked for the RES names alone.
        if (c.index >= 0 && std::string_view(c.name).substr(0, 4) != "BKAJ") {
            EXPECT_EQ(ColourTokenName(static_cast<ColourToken>(c.index)), c.name);
        }
    }
    EXPECT_EQ(SchemeName(0), "Day Bright");
    EXPECT_EQ(SchemeName(1), "Day Blackback");
    EXPECT_EQ(SchemeName(2), "Day Whiteback");
    EXPECT_EQ(SchemeName(3), "Dusk");
    EXPECT_EQ(SchemeName(4), "Night");
    // One past the last scheme: the name is empty and the colour is opaque black.
    EXPECT_EQ(SchemeName(5), "");
    EXPECT_EQ(S52Colour(5, CHBLK), qRgb(0, 0, 0));
}

// The colour table is another interface of the library object, so it is queried from the loaded
// library. Callers assert that the result is not null before using it.
RefPtr<IGeoColorTable> LoadColourTable()
{
    RefPtr<IGeoPresentationSet> set;
    set = testpresentation::NewPresentationSet();
    RefPtr<IGeoPresentationLibrary> library;
    EXPECT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    return library.As<IGeoColorTable>(IID_IGeoColorTable);
}

TEST(S52Colours, ColourTableHandsOutColorrefsInTokenOrder)
{
    const RefPtr<IGeoColorTable> table = LoadColourTable();
    ASSERT_TRUE(table);
    std::int32_t count = 0;
    ASSERT_EQ(table->GetColorCount(&count), S_OK);
    EXPECT_GE(count, 63);
    for (std::int32_t scheme = 0; scheme < 5; ++scheme) {
        std::vector<tagCMColorEntry> colours(static_cast<std::size_t>(count));
        ASSERT_EQ(table->GetColors(scheme, count, colours.data()), S_OK);
        for (std::int32_t i = 0; i < count; ++i) {
            const QRgb c = S52Colour(scheme, static_cast<ColourToken>(i));
            // The table keeps red in the lowest byte, whereas QRgb keeps blue there: red 255,
            // green 128, blue 0 becomes 0x0080FF.
            EXPECT_EQ(colours[i].color, std::uint32_t(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16))) << i;
            EXPECT_EQ(colours[i].word, 0u);
        }
    }
    tagCMColorEntry one{};
    EXPECT_EQ(table->GetColors(5, 1, &one), E_INVALIDARG);
    EXPECT_EQ(table->GetColors(-1, 1, &one), E_INVALIDARG);
    EXPECT_EQ(table->GetColors(0, -1, &one), E_INVALIDARG);
    EXPECT_EQ(table->GetColors(0, 1, nullptr), E_POINTER);
    // The non-zero fill shows that the call itself clears the entries past the table's end. Asking
    // for more than it holds gives S_FALSE, not an error.
    std::vector<tagCMColorEntry> more(70, tagCMColorEntry{0xFFFFFF, 7});
    EXPECT_EQ(table->GetColors(0, 70, more.data()), S_FALSE);
    EXPECT_EQ(more[63].color, 0u);
    EXPECT_EQ(more[69].word, 0u);
}

TEST(S52Colours, PaletteIndexMapIsIdentityUntilSetAndRoundTrips)
{
    const RefPtr<IGeoColorTable> table = LoadColourTable();
    ASSERT_TRUE(table);
    std::int32_t count = 0;
    // The 0xFFFF fill reveals which entries were written: 0 to 62 become their own index and 63
    // stays untouched.
    std::vector<std::uint16_t> map(100, 0xFFFF);
    ASSERT_EQ(table->GetPaletteIndexMap(&count, map.data(), 100), S_OK);
    ASSERT_EQ(count, 63);
    for (std::int32_t i = 0; i < count; ++i)
        EXPECT_EQ(map[i], i);
    EXPECT_EQ(map[63], 0xFFFF);

    const std::vector<std::uint16_t> set = {5, 4, 3, 2, 1};
    ASSERT_EQ(table->SetPaletteIndexMap(5, set.data()), S_OK);
    std::vector<std::uint16_t> back(3, 0);
    ASSERT_EQ(table->GetPaletteIndexMap(&count, back.data(), 3), S_OK);
    // The count is the length of the stored map, not the number copied: three entries fit in the
    // buffer, yet it reports 5.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(back, (std::vector<std::uint16_t>{5, 4, 3}));
    // With a capacity of 0 a null buffer is accepted, which lets a caller ask for the length
    // first. The count pointer is required even then, as the last check shows.
    ASSERT_EQ(table->GetPaletteIndexMap(&count, nullptr, 0), S_OK);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(table->SetPaletteIndexMap(-1, set.data()), E_INVALIDARG);
    EXPECT_EQ(table->SetPaletteIndexMap(2, nullptr), E_POINTER);
    EXPECT_EQ(table->GetPaletteIndexMap(nullptr, nullptr, 0), E_POINTER);
}

} // namespace
