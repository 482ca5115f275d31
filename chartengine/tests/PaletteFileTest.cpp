// Palette files and the combined palette of a colour scheme built from the presentation libraries.
#include "chartengine/PaletteFile.h"
#include "chartengine/MapManager.h"

#include "engine/ChartEngineClasses.h"
#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace {

// Creates the folder first, since QFile::open does not make missing folders. Truncate lets a test
// write the same path again and leave nothing of the longer old text. A failed ASSERT_TRUE returns
// from this helper only; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A library with a name and colours of the test's choice.
class ColourLibrary final
    : public ComObject<ColourLibrary, IGeoPresentationLibrary, IGeoPresentationLibraryInfo, IGeoColorTable> {
public:
    ColourLibrary(std::u16string name, std::vector<std::uint32_t> colours)
        : name_(std::move(name)), colours_(std::move(colours))
    {
    }
    // The drawing calls answer E_NOTIMPL, as the tests here use the library only for its name, its
    // colours and its index map.
    HRESULT QueryDrawExt(IGeoDatabaseQuery* const*, std::int32_t, GeoDrawContext*,
                         const GeoDispParams*) override
    {
        return E_NOTIMPL;
    }
    HRESULT DrawFeatures(const RenderFeature*, std::int32_t, GeoDrawContext*, const GeoDispParams*) override
    {
        return E_NOTIMPL;
    }
    HRESULT DrawObject(IGeoObject*, GeoDrawContext*, const GeoDispParams*) override { return E_NOTIMPL; }
    HRESULT GetVisibleObjectsExt(IGeoDatabaseQuery* const*, std::int32_t, GeoDrawContext*, const GeoDispParams*,
                                 IEnumVisibleObjects**) override
    {
        return E_NOTIMPL;
    }
    HRESULT FillArea(QPainter*, const QPoint*, std::int32_t, std::int32_t, const GeoDispParams*) override
    {
        return E_NOTIMPL;
    }
    HRESULT GetName(std::u16string* name) override
    {
        *name = name_;
        return S_OK;
    }
    HRESULT GetTopicId(std::u16string* topic) override
    {
        *topic = u"{00000000-0000-0000-0000-000000000000}";
        return S_OK;
    }
    HRESULT GetColorCount(std::int32_t* count) override
    {
        *count = static_cast<std::int32_t>(colours_.size());
        return S_OK;
    }
    // Ignores the first argument and fills exactly count entries from the first colour on. Places
    // past the last colour get 0, so asking for five entries of a two-colour library gives two
    // colours and three zeros.
    HRESULT GetColors(std::int32_t, std::int32_t count, tagCMColorEntry* colors) override
    {
        for (std::int32_t i = 0; i < count; ++i)
            colors[i] = {i < static_cast<std::int32_t>(colours_.size()) ? colours_[i] : 0u, 0};
        return S_OK;
    }
    // Copies the indexes, so the caller's array may go afterwards. Element i is the place in the
    // combined palette that colour i of this library was given.
    HRESULT SetPaletteIndexMap(std::int32_t count, const std::uint16_t* indexes) override
    {
        map.assign(indexes, indexes + count);
        return S_OK;
    }
    // Reports only the length of the map; the buffer passed in is left untouched.
    HRESULT GetPaletteIndexMap(std::int32_t* count, std::uint16_t*, std::int32_t) override
    {
        *count = static_cast<std::int32_t>(map.size());
        return S_OK;
    }

    // Public so that a test can read what the palette builder assigned, or put values in
    // beforehand and see whether they survive.
    std::vector<std::uint16_t> map;

private:
    std::u16string name_;
    std::vector<std::uint32_t> colours_;
};

// Needs a palette that has been made. The at() call throws on an index past the end, so a short
// palette fails the test instead of reading stray memory.
QRgb EntryColour(const MapManagerPalette& palette, unsigned index)
{
    return palette->at(index);
}

class PaletteFileTest : public ::testing::Test {
protected:
    // Must stay declared before file_, because members are initialised in this order and file_
    // takes its path from home_.
    testsupport::TempProgramFolder home_;
    QString file_ = home_.file("Color/Standard.pal");
};

TEST_F(PaletteFileTest, ReadsTheColourTokensOfAScheme)
{
    // Seven tokens hold text or are malformed, and one is empty. The empty one is skipped without
    // taking a place, while unreadable ones such as RGB(1,x,3) and zz each keep their place as 0.
    // Six colours result, matching the Colors value.
    WriteFile(file_, "[S52]\r\nColors=6\r\nStartIndex=3\r\n"
                     "Day Bright=RGB(255,255,255);rgb(0,0,0);RGB(1,x,3);FF0000;;RGB(10,20,30);zz\r\n"
                     "Night=RGB(1,2,3)\r\n");
    // One entry is there beforehand to show that reading appends. The expected result of 7 is
    // therefore the total size, 1 + 6, and not the number of colours read.
    std::vector<tagCMColorEntry> colours{{0x123456, 7}};
    int start = -1;
    EXPECT_EQ(ReadIniPaletteColors(0, "S52", colours, &start, file_), 7);
    EXPECT_EQ(start, 3);
    // Red lies in the low byte: RGB(10,20,30) becomes 0x1E140A, as 10 is 0x0A, 20 is 0x14 and 30
    // is 0x1E. A bare hex token such as FF0000 is taken as the finished value, without swapping
    // bytes.
    const std::vector<std::uint32_t> expected{0x123456, 0xFFFFFF, 0, 0, 0xFF0000, 0x1E140A, 0};
    ASSERT_EQ(colours.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(colours[i].color, expected[i]) << i;
    EXPECT_EQ(colours[1].word, 0u);

    colours.clear();
    // Scheme 4 reads the Night line and scheme 0 the Day Bright line. The section name matches in
    // either case, the start index may be left out with a null pointer, and a line with fewer
    // tokens than Colors gives just those it has.
    EXPECT_EQ(ReadIniPaletteColors(4, "s52", colours, nullptr, file_), 1);
    EXPECT_EQ(colours[0].color, 0x030201u);
}

TEST_F(PaletteFileTest, NothingIsReadWithoutAUsableSection)
{
    WriteFile(file_, "[Zero]\r\nColors=0\r\nDay Bright=RGB(1,2,3)\r\n"
                     "[NoCount]\r\nDay Bright=RGB(1,2,3)\r\n"
                     "[Empty]\r\nColors=2\r\nDusk=\r\n");
    // Besides a zero or absent Colors value and an empty colour list, the cases cover an absent
    // section, the scheme numbers 5 and -1, an empty path and a file that does not exist. Each
    // must give 0 and leave the vector empty.
    const struct Case {
        int scheme;
        const char* section;
        QString file;
    } cases[] = {
        {0, "Zero", file_},     {0, "NoCount", file_},
        {3, "Empty", file_},    {0, "Missing", file_},
        {5, "Zero", file_},     {-1, "Zero", file_},
        {0, "Zero", QString()}, {0, "Zero", home_.file("Color/Absent.pal")},
    };
    for (const Case& c : cases) {
        std::vector<tagCMColorEntry> colours;
        EXPECT_EQ(ReadIniPaletteColors(c.scheme, c.section, colours, nullptr, c.file), 0) << c.section;
        EXPECT_TRUE(colours.empty()) << c.section;
    }
}

TEST_F(PaletteFileTest, GarbageFilesReadAsNothing)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(4096 + round * 97, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        // Odd rounds get a valid section start, so that the random bytes reach the colour list; in
        // even rounds the section itself is random as well.
        if (round % 2)
            bytes.prepend("[S52]\nColors=3\nDay Bright=");
        WriteFile(file_, bytes);
        std::vector<tagCMColorEntry> colours;
        const int n = ReadIniPaletteColors(0, "S52", colours, nullptr, file_);
        // The vector starts empty, so the returned total and its size must agree whatever the
        // bytes hold. The next check bounds the number of entries at 4095.
        EXPECT_EQ(n, static_cast<int>(colours.size()));
        EXPECT_LE(n, 4095);
    }
}

TEST(PaletteToken, ParsesEachForm)
{
    // Components keep only their low byte: in RGB(256,257,-1) they become 0, 1 and 0xFF, which
    // gives 0xFF0100. A missing closing bracket, blanks around the numbers and a 0x prefix are
    // accepted; a missing or unreadable component makes the whole colour 0.
    const struct Case {
        const char* token;
        std::uint32_t colour;
    } cases[] = {
        {"RGB(255,255,255)", 0xFFFFFF},
        {"rgb(0,0,0)", 0},
        {"RGB(1,x,3)", 0},
        {"FF0000", 0xFF0000},
        {"RGB(1,2)", 0},
        {"RGB(256,257,-1)", 0xFF0100},
        {"Rgb(1,2,3)", 0x030201},
        {"RGB(1,2,3\r", 0x030201},
        {"nothing", 0},
        {"0x00FF00", 0x00FF00},
        {"RGB( 4 , 5 , 6 )", 0x060504},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePaletteColorToken(c.token), c.colour) << c.token;
}

class LibraryPaletteTest : public ::testing::Test {
protected:
    // The palette file is only a path at this point; a test that wants colours from it writes the
    // file itself.
    symb_palette_t Work(int scheme)
    {
        symb_palette_t w;
        w.scheme = scheme;
        w.paletteFile = home_.file("Color/Standard.pal");
        return w;
    }

    testsupport::TempProgramFolder home_;
    symb_palette_t work_;
};

TEST_F(LibraryPaletteTest, WhiteAndBlackAreShiftedAndSharedColoursAddOneEntry)
{
    work_ = Work(0);
    // The order of the two builds matters, since places are handed out as colours arrive. A takes
    // places 0 to 2; B finds 0x112233 already at 2 and adds only 0x445566 at 3, so used ends at 4
    // and not 5.
    const auto a =
        MakeComObject<ColourLibrary>(u"A", std::vector<std::uint32_t>{0xFFFFFF, 0x000000, 0x112233});
    const auto b = MakeComObject<ColourLibrary>(u"B", std::vector<std::uint32_t>{0x112233, 0x445566});
    EXPECT_EQ(MapManager::BuildLibraryPalette(work_, a.Get()), S_OK);
    EXPECT_EQ(MapManager::BuildLibraryPalette(work_, b.Get()), S_OK);

    ASSERT_EQ(work_.used, 4);
    ASSERT_TRUE(work_.palette);
    // The palette has its full 1024 entries from the start, and used tells how many are taken.
    // Entry 4, the first free one, is still 0.
    EXPECT_EQ(work_.palette->size(), 1024u);
    // Pure white is stored as 0xE0 grey and pure black as (1,1,1). Other colours keep their
    // values, but the bytes change places: 0x112233 has red 0x33 in its low byte, hence qRgb(0x33,
    // 0x22, 0x11).
    EXPECT_EQ(EntryColour(work_.palette, 0), qRgb(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(EntryColour(work_.palette, 1), qRgb(1, 1, 1));
    EXPECT_EQ(EntryColour(work_.palette, 2), qRgb(0x33, 0x22, 0x11));
    EXPECT_EQ(EntryColour(work_.palette, 3), qRgb(0x66, 0x55, 0x44));
    EXPECT_EQ(EntryColour(work_.palette, 4), 0u);
    EXPECT_EQ(a->map, (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(b->map, (std::vector<std::uint16_t>{2, 3}));
}

TEST_F(LibraryPaletteTest, SchemesSkipTheirLibraries)
{
    // The whole name decides together with the scheme: TestS52 is left out in scheme 4, while S52
    // is built there.
    const struct Case {
        const char16_t* name;
        int scheme;
        bool skipped;
    } cases[] = {
        {u"TestS52", 4, true},   {u"TestS52", 3, false},   {u"CSI", 1, true},  {u"CSI", 0, false},
        {u"SeaRoutes", 4, true}, {u"SeaRoutes", 0, false}, {u"S52", 4, false},
    };
    for (const Case& c : cases) {
        // A fresh work record for each case, so that used counts this library alone.
        symb_palette_t w = Work(c.scheme);
        const auto lib = MakeComObject<ColourLibrary>(c.name, std::vector<std::uint32_t>{0x010203});
        // A skipped library reports E_FAIL, takes no place in the palette and is never given an
        // index map.
        EXPECT_EQ(MapManager::BuildLibraryPalette(w, lib.Get()), c.skipped ? E_FAIL : S_OK);
        EXPECT_EQ(w.used, c.skipped ? 0 : 1);
        EXPECT_EQ(lib->map.empty(), c.skipped);
    }
    symb_palette_t w = Work(0);
    EXPECT_EQ(MapManager::BuildLibraryPalette(w, nullptr), E_INVALIDARG);
}

TEST_F(LibraryPaletteTest, ALibraryWithoutColoursKeepsItsMapAndAddsNothing)
{
    work_ = Work(0);
    const auto lib = MakeComObject<ColourLibrary>(u"Empty", std::vector<std::uint32_t>{});
    // Values set beforehand show that the failed build does not replace the map, not even with an
    // empty one.
    lib->map = {5, 6};
    EXPECT_EQ(MapManager::BuildLibraryPalette(work_, lib.Get()), E_FAIL);
    EXPECT_EQ(work_.used, 0);
    EXPECT_FALSE(work_.palette);
    EXPECT_EQ(lib->map, (std::vector<std::uint16_t>{5, 6}));
}

TEST_F(LibraryPaletteTest, ColoursComeFromTheOwnFileThenTheRegisteredFileThenTheLibrary)
{
    // The classes must be registered before CoCreateInstance can find the presentation set.
    RegisterChartEngineClasses();
    RefPtr<IGeoPresentationSet> set;
    ASSERT_EQ(CoCreateInstance(CLSID_GeoPresentationSet, &set), S_OK);
    RefPtr<IGeoPresentationLibrary> s52;
    ASSERT_EQ(set->LoadLibrary(&GUID_ChartTopic, "S52", nullptr, s52.Put()), S_OK);
    std::int32_t count = 0;
    ASSERT_EQ(s52.As<IGeoColorTable>()->GetColorCount(&count), S_OK);

    // Scheme 3 reads the Dusk lines of the files below. The registered file lists two colours and
    // the program's own file one, so size and value together tell which source was used.
    work_ = Work(3);
    work_.libraryName = u"S52";
    std::vector<tagCMColorEntry> colours;

    // The library's own colours.
    EXPECT_EQ(MapManager::LoadLibraryColors(work_, s52.Get(), colours), S_OK);
    EXPECT_EQ(static_cast<std::int32_t>(colours.size()), count);

    // The registered palette file.
    const QString vendorFolder = home_.file("Vendor");
    WriteFile(vendorFolder + "/S52.pal", "[S52]\r\nColors=2\r\nDusk=RGB(9,9,9);RGB(8,8,8)\r\n");
    ASSERT_TRUE(ce::DatabaseRegistry::RegisterPresentationLibrary(GUID_ChartTopic, "S52", vendorFolder));
    // Emptied before each load so that the size checks count one source only; the palette reader
    // appends to what the vector already holds.
    colours.clear();
    EXPECT_EQ(MapManager::LoadLibraryColors(work_, s52.Get(), colours), S_OK);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].color, 0x090909u);

    // The program's own palette file wins.
    WriteFile(work_.paletteFile, "[S52]\r\nColors=1\r\nDusk=RGB(7,7,7)\r\n");
    colours.clear();
    EXPECT_EQ(MapManager::LoadLibraryColors(work_, s52.Get(), colours), S_OK);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].color, 0x070707u);

    // A garbage file of its own falls back to the registered one.
    WriteFile(work_.paletteFile, QByteArray("\x00\xff\x13[S52\x00Colors=\xff", 16));
    // No colours can be read from the garbage, so the two entries expected below are those of the
    // registered file, not the single one the own file held before.
    colours.clear();
    EXPECT_EQ(MapManager::LoadLibraryColors(work_, s52.Get(), colours), S_OK);
    EXPECT_EQ(colours.size(), 2u);
}

TEST(PaletteFiles, LieInTheColorFolderOfTheProgram)
{
    // Has to exist before the two calls, as both paths are expected inside this temporary program
    // folder.
    testsupport::TempProgramFolder home;
    EXPECT_EQ(MapManager::StandardPaletteFile(), QDir(home.path()).filePath("Color/Standard.pal"));
    EXPECT_EQ(MapManager::CalibratedPaletteFile(), QDir(home.path()).filePath("Color/Skarvon.pal"));
}

} // namespace
