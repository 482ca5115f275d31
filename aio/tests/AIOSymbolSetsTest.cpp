// The overlay's symbol-set catalogue: both shipped sets found through the configuration, the main view's
// S-52 colours in the DAY, DUSK and NIGHT palettes, the palette following the chart's colour scheme, and
// missing or damaged sets refused without leaving half a catalogue.
#include "aio/AIOSymbolSets.h"
#include "aio/tests/SymbolSetHost.h"
#include "engine/present/S52Colours.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using aiotest::SymbolSetHost;

namespace {

// Asking for the catalogue may build it, hence the non-const reference. On failure the check is
// recorded and null is returned, so a test that goes on to use the result asserts it first.
std::shared_ptr<sdl::SymbolSetCatalog> Catalogue(aio::AIOSymbolSets& sets)
{
    std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
    EXPECT_EQ(sets.GetSymbolSetCatalog(&catalogue), sdkr::kOk) << sets.LastError();
    return catalogue;
}

QRgb PaletteColour(const sdl::SymbolSetCatalog& catalogue, const char* palette, const char* set,
                   const char* token)
{
    // A fully transparent value, which differs from the opaque black that some palettes are
    // expected to hold; a colour that was not found cannot pass for black.
    QRgb c = 0;
    EXPECT_TRUE(catalogue.GetPaletteManager().Color(palette, set, token, &c))
        << palette << " " << set << token;
    return c;
}

// Replaces the whole content. The file is closed when the function returns, so the bytes are on
// disk before the next build reads them.
void Rewrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(AIOSymbolSets, BothShippedSetsWithThreePalettes)
{
    auto host = std::make_shared<SymbolSetHost>();
    aio::AIOSymbolSets sets(host);
    const auto catalogue = Catalogue(sets);
    ASSERT_TRUE(catalogue);
    // The ids are read after the catalogue was requested, because they are filled by a successful
    // build; after a failed one the map is empty.
    EXPECT_EQ(sets.SymbolSetIds(),
              (std::map<int, std::string>{{aio::SymbolizationS52, "s52"}, {aio::SymbolizationAIO, "aio"}}));
    ASSERT_NE(catalogue->Library("s52"), nullptr);
    ASSERT_NE(catalogue->Library("aio"), nullptr);
    EXPECT_GT(catalogue->Library("s52")->Rows().size(), 100u);

    // The S-52 palettes take the main view's colours; the overlay set keeps its own tables.
    struct Case {
        const char* palette;
        int scheme;
        QRgb aioRed;
    } cases[] = {
        {"DAY", 0, qRgb(230, 40, 50)}, {"DUSK", 3, qRgb(110, 30, 35)}, {"NIGHT", 4, qRgb(60, 15, 18)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.palette);
        // Compared with the main view's own table and not with fixed numbers, so a change of those
        // colours is followed here without touching the test.
        for (const auto token : {present::CHRED, present::CHMGD, present::DEPDW, present::RESBL})
            EXPECT_EQ(PaletteColour(*catalogue, c.palette, "s52", present::ColourTokenName(token).data()),
                      present::S52Colour(c.scheme, token));
        // The same token exists in both sets with different colours, so a lookup needs the set's
        // name as well: by day, CHRED of the overlay set is (230, 40, 50).
        EXPECT_EQ(PaletteColour(*catalogue, c.palette, "aio", "CHRED"), c.aioRed);
    }
    QRgb unused = 0;
    // An unknown palette is reported by the return value; there is no falling back to DAY.
    EXPECT_FALSE(catalogue->GetPaletteManager().Color("DAY_BRIGHT", "s52", "CHRED", &unused));
}

TEST(AIOSymbolSets, WithoutMainViewPaletteColoursAreBlackAndNoPresentationCheck)
{
    auto host = std::make_shared<SymbolSetHost>();
    // Set before the first request, since the main view's colours enter the palettes while the
    // catalogue is built.
    host->mainView = false;
    host->presentation = "OTHER";
    aio::AIOSymbolSets sets(host);
    const auto first = Catalogue(sets);
    ASSERT_TRUE(first);
    // Without a source for the colours the S-52 set is still complete: the tokens are found in the
    // three palettes, each as opaque black.
    for (const char* palette : {"DAY", "DUSK", "NIGHT"})
        for (const char* token : {"CHBLK", "CHGRD", "CHGRF", "CHRED", "CHGRN", "CHMGD", "DEPDW", "RESBL"})
            EXPECT_EQ(PaletteColour(*first, palette, "s52", token), 0xFF000000u) << palette << token;
    // Compares pointers: the second request has to return the very same object, although the host
    // reports "OTHER" as its presentation.
    EXPECT_EQ(Catalogue(sets), first);
}

TEST(AIOSymbolSets, PctNodePathBySdkVersion)
{
    const std::vector<std::string> older = {"portrayal", "symbol_sets_path"};
    const std::vector<std::string> newer = {"portrayal", "symbol_set", "path"};
    // The location of the path inside the PCT file changes at version 153, so 152 and 153 test the
    // two sides of that step.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {150, older}, {152, older}, {153, newer}, {154, newer}, {199, newer}};
    for (const auto& [version, path] : cases) {
        EXPECT_EQ(aio::PctNodePath(version), path) << version;
        auto host = std::make_shared<SymbolSetHost>();
        // The version is set before the sets are asked for anything, and the build must succeed
        // with either location.
        host->sdkVersion = version;
        aio::AIOSymbolSets sets(host);
        EXPECT_TRUE(Catalogue(sets)) << version;
    }
}

TEST(AIOSymbolSets, SymbolizerPaletteFollowsColourScheme)
{
    auto host = std::make_shared<SymbolSetHost>();
    aio::AIOSymbolSets sets(host);
    // Schemes 1, 2 and 3 share the DUSK palette, and a number outside 0 to 4, here 7, is treated
    // as DAY.
    const std::pair<int, const char*> cases[] = {{0, "DAY"},  {1, "DUSK"},  {2, "DUSK"},
                                                 {3, "DUSK"}, {4, "NIGHT"}, {7, "DAY"}};
    std::shared_ptr<sdl::Symbolizer> first;
    for (const auto& [scheme, palette] : cases) {
        host->scheme = scheme;
        std::shared_ptr<sdl::Symbolizer> symbolizer;
        ASSERT_EQ(sets.GetSymbolizer(&symbolizer), sdkr::kOk) << sets.LastError();
        EXPECT_EQ(symbolizer->CurrentPalette(), palette) << scheme;
        if (!first)
            first = symbolizer;
        // The palette is switched on the one cached object, so whoever holds the symbolizer from
        // an earlier request sees the new palette too.
        EXPECT_EQ(symbolizer, first) << "the symbolizer stays cached";
    }
    // Without a chart manager the palette is left as it was.
    host->scheme.reset();
    std::shared_ptr<sdl::Symbolizer> symbolizer;
    ASSERT_EQ(sets.GetSymbolizer(&symbolizer), sdkr::kOk);
    // The last row, scheme 7, had left the palette at DAY, and with no scheme to follow it stays
    // there.
    EXPECT_EQ(symbolizer->CurrentPalette(), "DAY");
}

TEST(AIOSymbolSets, PresentationSwitchRebuildsCatalogueAndSymbolizer)
{
    auto host = std::make_shared<SymbolSetHost>();
    aio::AIOSymbolSets sets(host);
    std::shared_ptr<sdl::Symbolizer> before;
    ASSERT_EQ(sets.GetSymbolizer(&before), sdkr::kOk);
    const auto catalogueBefore = Catalogue(sets);
    // The change is noticed at the next request; until then the sets hold on to the old catalogue.
    host->presentation = "PAPER";
    const auto catalogueAfter = Catalogue(sets);
    // The old catalogue and symbolizer are still held by this test, so their addresses cannot be
    // reused and differing pointers prove new objects.
    EXPECT_NE(catalogueAfter, catalogueBefore);
    std::shared_ptr<sdl::Symbolizer> after;
    ASSERT_EQ(sets.GetSymbolizer(&after), sdkr::kOk);
    EXPECT_NE(after, before);
    EXPECT_EQ(Catalogue(sets), catalogueAfter) << "no rebuild while the presentation stays";
}

TEST(AIOSymbolSets, SecondCreateReturnsCachedWithoutReadingConfiguration)
{
    auto host = std::make_shared<SymbolSetHost>();
    aio::AIOSymbolSets sets(host);
    const auto catalogue = Catalogue(sets);
    // Taken after the first build, so the comparison at the end covers the second call alone.
    const int reads = host->configReads;
    std::shared_ptr<sdl::SymbolSetCatalog> again;
    // Calls the creating method directly: even that returns the cached catalogue when there is
    // one.
    EXPECT_EQ(sets.CreateSymbolSetCatalog(&again), sdkr::kOk);
    EXPECT_EQ(again, catalogue);
    EXPECT_EQ(host->configReads, reads);
}

// Each case damages one thing of a copy of the shipped sets; the build fails as a whole with its text, and
// once the damage is mended the next request builds the catalogue.
TEST(AIOSymbolSets, MissingOrDamagedSetsRefused)
{
    struct Case {
        const char* name;
        // Receives the host and the folder of the copy, so that a case can damage either the
        // configuration or the files.
        std::function<void(SymbolSetHost&, const QString&)> damage;
        const char* error;
    } cases[] = {
        {"no aio path key", [](SymbolSetHost& h, const QString&) { h.config.erase("portrayal/aio/path"); },
         "Failed to obtain SDK Portrayal catalog path from config"},
        {"root of another type",
         [](SymbolSetHost& h, const QString&) { h.numberKey = "portrayal/root_path"; },
         "Failed to obtain SDK Portrayal root path from config"},
        {"no SDK root",
         [](SymbolSetHost& h, const QString&) { h.config.erase("global/program_files/root_path"); },
         "Failed to obtain SDK root path from config"},
        {"missing PCT", [](SymbolSetHost&, const QString& d) { QFile::remove(d + "/portrayal/aio/aio.pct"); },
         "Failed to open PCT file resource"},
        {"empty PCT node",
         [](SymbolSetHost&, const QString& d) {
             // The node is present but has no text, which is reported like a file that is not XML
             // at all.
             Rewrite(d + "/portrayal/aio/aio.pct",
                     "<portrayal><symbol_set><path></path></symbol_set></portrayal>");
         },
         "Invalid format of PCT file"},
        {"PCT not XML",
         [](SymbolSetHost&, const QString& d) { Rewrite(d + "/portrayal/s52/s52.pct", "\x01\x02<"); },
         "Invalid format of PCT file"},
        {"missing PSC", [](SymbolSetHost&, const QString& d) { QFile::remove(d + "/portrayal/aio/aio.psc"); },
         "Failed to open PSC file resource"},
        {"PSC naming a table outside its folder",
         [](SymbolSetHost&, const QString& d) {
             // The table's path leads out of portrayal/aio. The failure is reported as a
             // registration error, not as a PSC file that cannot be opened, because the PSC itself
             // is read successfully.
             Rewrite(d + "/portrayal/aio/aio.psc",
                     "<symbol_set id=\"aio\"><lookups>../s52/lookups.txt</lookups>"
                     "<colours>colours.txt</colours><symbols>symbols.txt</symbols>"
                     "</symbol_set>");
         },
         "Failed to register symbol set"},
        {"missing table",
         [](SymbolSetHost&, const QString& d) { QFile::remove(d + "/portrayal/aio/symbols.txt"); },
         "Failed to register symbol set"},
        {"damaged table",
         [](SymbolSetHost&, const QString& d) {
             // The row names DAY_BRIGHT, which is none of the catalogue's three palettes. One bad
             // row is enough to refuse the whole set.
             Rewrite(d + "/portrayal/aio/colours.txt", "DAY_BRIGHT\tCHRED\t1\n");
         },
         "Failed to register symbol set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, removed at the end of the round, so that one damage does not
        // carry over into the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        auto host = std::make_shared<SymbolSetHost>();
        aiotest::CopyShippedSets(*host, dir.path());
        // Kept after the copy has been set up and before the damage, so that it can be put back
        // below.
        const auto goodConfig = host->config;
        aio::AIOSymbolSets sets(host);
        // The sets exist already but have not been asked for anything, so nothing has been read
        // and the damage meets the first build.
        c.damage(*host, dir.path());
        std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
        EXPECT_EQ(sets.GetSymbolSetCatalog(&catalogue), sdkr::kInternal);
        EXPECT_FALSE(catalogue);
        EXPECT_EQ(sets.LastError(), c.error);
        // Neither set may remain registered, even where the damage concerns just one of them.
        EXPECT_TRUE(sets.SymbolSetIds().empty());
        std::shared_ptr<sdl::Symbolizer> symbolizer;
        // The symbolizer depends on the catalogue, so it fails with the same code and hands out
        // nothing.
        EXPECT_EQ(sets.GetSymbolizer(&symbolizer), sdkr::kInternal);
        EXPECT_FALSE(symbolizer);

        // Mended: the shipped sets again.
        host->config = goodConfig;
        // Points the root at the Qt resources instead of the copy, since restoring the
        // configuration does not repair files that were removed or rewritten in the folder.
        host->config["global/program_files/root_path"] = ":/chartsdk";
        // Needed for the case that set it; the saved configuration does not include this member.
        host->numberKey.clear();
        // The same object is asked again, which shows that a failure is not cached: the build is
        // tried anew at the next request.
        EXPECT_EQ(sets.GetSymbolSetCatalog(&catalogue), sdkr::kOk) << sets.LastError();
        EXPECT_TRUE(catalogue);
    }
}
