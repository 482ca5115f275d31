// The palette step: drawing colours, user colours and the symbol sheet from the view's colour table.
#include "overlays/PaletteColours.h"

#include "devtools/testsupport/TestSupport.h"
#include "state/SetupParameters.h"
#include "state/SystemColours.h"
#include "state/UiColours.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A table whose every entry differs from every other.
std::vector<PaletteRgb> DistinctTable(int count = 63)
{
    // Red counts up from 1, green from 100, and blue counts down from 250, so entry 0 is (1, 100,
    // 250) and entry 62 is (63, 162, 188). No entry is black or grey, which lets the tests tell a
    // written colour from a cleared or untouched one.
    std::vector<PaletteRgb> t(count);
    for (int i = 0; i < count; ++i)
        t[i] = {static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(100 + i),
                static_cast<std::uint8_t>(250 - i)};
    return t;
}

TColor EntryColour(const std::vector<PaletteRgb>& t, int i)
{
    return RgbColour(t[i].r, t[i].g, t[i].b);
}

class PaletteColoursTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These globals outlive a test. Clearing them keeps a colour left by an earlier test from
        // satisfying a check, and the null sheet means that only a test that loads a symbol sheet
        // has one.
        DrawingColours = {};
        std::fill(std::begin(UiColours.UserColours), std::end(UiColours.UserColours), 0);
        SetupParameters.pres_mode = 0;
        SymbolSheet = QImage();
    }
    void TearDown() override
    {
        SetupParameters.pres_mode = 0;
        RestoreSystemColours(); // the palette step sets the application's colours
    }
};

TEST_F(PaletteColoursTest, EveryDrawingColourTakesItsToken)
{
    const auto t = DistinctTable();
    // Scheme 1 is used because it passes the table straight through: schemes 0 and 2 adapt ARPAT,
    // and scheme 0 takes land from entry 22 instead of 21.
    ASSERT_TRUE(ApplyPaletteColours(1, t));
    const DrawingColourSet& d = DrawingColours;
    struct Case {
        const char* name;
        TColor value;
        int index;
    } cases[] = {
        {"NODTA", d.NODTA, 0},  {"CURSR", d.CURSR, 1},  {"CHBLK", d.CHBLK, 2},  {"CHGRD", d.CHGRD, 3},
        {"CHGRF", d.CHGRF, 4},  {"CHRED", d.CHRED, 5},  {"CHGRN", d.CHGRN, 6},  {"CHYLW", d.CHYLW, 7},
        {"CHMGD", d.CHMGD, 8},  {"CHMGF", d.CHMGF, 9},  {"CHWHT", d.CHWHT, 11}, {"SCLBR", d.SCLBR, 12},
        {"CHCOR", d.CHCOR, 13}, {"LITRD", d.LITRD, 14}, {"LITGN", d.LITGN, 15}, {"LITYW", d.LITYW, 16},
        {"DNGHL", d.DNGHL, 18}, {"land", d.land, 21},   {"SNDG1", d.SNDG1, 24}, {"SNDG2", d.SNDG2, 25},
        {"DEPDW", d.DEPDW, 28}, {"DEPMS", d.DEPMS, 30}, {"DEPVS", d.DEPVS, 31}, {"ARPAT", d.ARPAT, 35},
        {"NINFO", d.NINFO, 36}, {"RESBL", d.RESBL, 37}, {"ADINF", d.ADINF, 38}, {"SHIPS", d.SHIPS, 40},
        {"PSTRK", d.PSTRK, 41}, {"SYTRK", d.SYTRK, 42}, {"PLRTE", d.PLRTE, 43}, {"APLRT", d.APLRT, 44},
        {"UINFD", d.UINFD, 45}, {"UINFF", d.UINFF, 46}, {"UINFG", d.UINFG, 50}, {"UIBDR", d.UIBDR, 54},
        {"OUTLW", d.OUTLW, 56}, {"RES05", d.RES05, 62},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, EntryColour(t, c.index)) << c.name;
}

TEST_F(PaletteColoursTest, ArpatAdaptedByScheme)
{
    // The mode 0 rows fit these factors: scheme 0 scales red and blue by 0.8 and green by 0.9,
    // cutting fractions (255 gives 229.5, so 229); scheme 1 changes nothing; scheme 2 scales green
    // alone by 1.1 and stops at 255 (240 would give 264).
    struct Case {
        int scheme;
        int presMode;
        PaletteRgb arpat;
        TColor expected;
    } cases[] = {
        {0, 0, {0, 255, 0}, RgbColour(0, 229, 0)},
        {0, 0, {200, 200, 200}, RgbColour(160, 180, 160)},
        {1, 0, {10, 200, 30}, RgbColour(10, 200, 30)},
        {2, 0, {0, 240, 0}, RgbColour(0, 255, 0)},
        {2, 0, {7, 100, 9}, RgbColour(7, 110, 9)},
        // INT-1 reads ARPAT unadapted; the interface colours then give it the fixed green of the scheme.
        {0, 1, {0, 255, 0}, RgbColour(0, 160, 0)},
        {2, 1, {0, 240, 0}, RgbColour(0, 136, 0)},
    };
    for (const Case& c : cases) {
        SetupParameters.pres_mode = static_cast<std::uint8_t>(c.presMode);
        auto t = DistinctTable();
        t[35] = c.arpat;
        ASSERT_TRUE(ApplyPaletteColours(c.scheme, t));
        EXPECT_EQ(DrawingColours.ARPAT, c.expected) << "scheme " << c.scheme << " mode " << c.presMode;
        // In mode 1 the user green is a fixed colour instead of entry 35, so this check holds for
        // mode 0 only.
        if (c.presMode == 0) {
            EXPECT_EQ(UiColours.UserColours[3], EntryColour(t, 35)) << "user green takes ARPAT unadapted";
        }
    }
}

TEST_F(PaletteColoursTest, LandColourByScheme)
{
    const auto t = DistinctTable();
    for (int scheme : {0, 1, 2}) {
        ApplyPaletteColours(scheme, t);
        EXPECT_EQ(DrawingColours.land, EntryColour(t, scheme == 0 ? 22 : 21)) << scheme;
    }
}

TEST_F(PaletteColoursTest, UserColoursInS52)
{
    const auto t = DistinctTable();
    ApplyPaletteColours(0, t);
    EXPECT_EQ(UiColours.UserColours[1], EntryColour(t, 18));
    EXPECT_EQ(UiColours.UserColours[2], EntryColour(t, 52));
    // Entry 35 is (36, 135, 215), while the adapted ARPAT would be (28, 121, 172) in this scheme,
    // so equality shows that the user green skips the adaptation.
    EXPECT_EQ(UiColours.UserColours[3], EntryColour(t, 35));
    EXPECT_EQ(UiColours.UserColours[5], EntryColour(t, 53));
    EXPECT_EQ(UiColours.UserColours[6], EntryColour(t, 25));
    EXPECT_EQ(UiColours.UserColours[7], EntryColour(t, 51));
    EXPECT_EQ(UiColours.UserColours[4], EntryColour(t, 36))
        << "the object yellow is the NINFO orange in S-52";
}

TEST_F(PaletteColoursTest, Int1AtNightKeepsFixedUserColoursAndTakesOwnShipColour)
{
    SetupParameters.pres_mode = 1;
    const auto t = DistinctTable();
    ApplyPaletteColours(2, t);
    // Each fixed colour is compared with all 63 entries, so taking it from any of them fails. User
    // colour 6 is left out because it still follows the table.
    for (int i : {1, 2, 3, 5, 7})
        for (int k = 0; k < 63; ++k)
            EXPECT_NE(UiColours.UserColours[i], EntryColour(t, k)) << "user colour " << i;
    EXPECT_EQ(UiColours.UserColours[6], EntryColour(t, 25)) << "black always from SNDG2";
    // SetUp cleared the user colours to 0. Without this check the two comparisons below would also
    // pass if all three colours had stayed 0.
    EXPECT_NE(UiColours.UserColours[20], 0u);
    EXPECT_EQ(DrawingColours.SHIPS, UiColours.UserColours[20]);
    EXPECT_EQ(DrawingColours.PSTRK, UiColours.UserColours[20]);

    ApplyPaletteColours(0, t); // by day INT-1 keeps the table's own-ship colours
    EXPECT_EQ(DrawingColours.SHIPS, EntryColour(t, 40));
    EXPECT_EQ(DrawingColours.PSTRK, EntryColour(t, 41));
}

TEST_F(PaletteColoursTest, ShortOrEmptyTableKeepsWhatItCannotRead)
{
    ApplyPaletteColours(0, DistinctTable());
    const DrawingColourSet before = DrawingColours;
    EXPECT_FALSE(ApplyPaletteColours(0, {}));
    EXPECT_EQ(DrawingColours.RES05, before.RES05);

    // Thirty entries cover indices 0 to 29: CHBLK (2) is replaced, while NINFO (36) and RES05 (62)
    // lie past the end and keep their old colours. The call still returns true, so success does
    // not mean that every colour was written.
    auto shortTable = DistinctTable(30);
    for (auto& e : shortTable)
        e = {1, 2, 3};
    ASSERT_TRUE(ApplyPaletteColours(0, shortTable));
    EXPECT_EQ(DrawingColours.CHBLK, RgbColour(1, 2, 3));
    EXPECT_EQ(DrawingColours.NINFO, before.NINFO);
    EXPECT_EQ(DrawingColours.RES05, before.RES05);
}

TEST_F(PaletteColoursTest, SymbolSheetEntriesFollowTheColours)
{
    testsupport::TempProgramFolder folder;
    QImage sheet(17 * 4, 17 * 2, QImage::Format_Indexed8);
    sheet.setColorCount(256);
    // The grey ramp makes each entry carry its own index, so an entry that the palette step leaves
    // alone can be recognised afterwards.
    for (int i = 0; i < 256; ++i)
        sheet.setColor(i, qRgb(i, i, i));
    sheet.fill(0);
    const QString path = folder.file("symbols4.bmp");
    ASSERT_TRUE(sheet.save(path, "BMP"));
    ASSERT_TRUE(LoadSymbolSheet(path));

    const auto t = DistinctTable();
    ApplyPaletteColours(0, t);
    struct Case {
        int entry;
        TColor colour;
    } cases[] = {
        {245, UiColours.UserColours[4]}, {248, DrawingColours.CHWHT},     {249, UiColours.UserColours[1]},
        {250, UiColours.UserColours[3]}, {252, UiColours.UserColours[2]}, {253, UiColours.UserColours[5]},
        {254, UiColours.UserColours[6]},
    };
    // The mask drops the alpha byte of Qt's colour. The TColor is split and rebuilt in Qt's order,
    // red highest, so the check does not depend on how TColor packs its channels.
    for (const Case& c : cases)
        EXPECT_EQ(SymbolSheet.color(c.entry) & 0xFFFFFFu,
                  (static_cast<QRgb>(RedOf(c.colour)) << 16 | GreenOf(c.colour) << 8 | BlueOf(c.colour)))
            << c.entry;
    EXPECT_EQ(SymbolSheet.color(251), qRgb(251, 251, 251)) << "other entries untouched";

    // A failed load also discards the sheet loaded before it, leaving a null image rather than the
    // old symbols.
    EXPECT_FALSE(LoadSymbolSheet(folder.file("missing.bmp")));
    EXPECT_TRUE(SymbolSheet.isNull());
}

TEST_F(PaletteColoursTest, SwatchPicture)
{
    const auto t = DistinctTable();
    QImage out(40 * 3, 20 * 38, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    for (int scheme = 0; scheme < 3; ++scheme) {
        ApplyPaletteColours(scheme, t);
        // The set is read as a run of TColor values starting at NODTA. Its 38 colours fill the 38
        // rows of 20 pixels, so the picture height has to grow with any colour added to the set.
        const TColor* c = &DrawingColours.NODTA;
        for (int i = 0; i < static_cast<int>(sizeof(DrawingColourSet) / sizeof(TColor)); ++i)
            p.fillRect(scheme * 40, i * 20, 38, 18, ToQColor(c[i]));
    }
    p.end();
    EXPECT_TRUE(out.save(QDir(testsupport::TestOutputDir()).filePath("overlays_palette_swatch.png")));
}

} // namespace
