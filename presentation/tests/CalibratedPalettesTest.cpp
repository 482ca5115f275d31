// The standard and the calibrated palette files of the presentation libraries.
#include "chartengine/CalibratedPalettes.h"

#include "chartengine/ColorCalibrator.h"
#include "chartengine/PaletteBrightening.h"

#include "CalibrationTestSupport.h"

#include "devtools/testsupport/TestSupport.h"

#include "chartengine/MapManager.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoColorTable.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/com/ClassRegistry.h"
#include "platform/win/IniDocument.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using caltest::ColLine;
using caltest::ColourFolder;
using caltest::LinearMonitor;

// The six tables the palette writer needs to find in the colour folder, three for S-52 and three
// for INT-1. The calibration reports use the same names with ".CAL" in place of ".PAL".
constexpr const char* kPaletteTables[] = {"S52-DAY.PAL",  "S52-DUSK.PAL",  "S52-NIGHT.PAL",
                                          "INT1-DAY.PAL", "INT1-DUSK.PAL", "INT1-NIGHT.PAL"};

// Formats a colour as the palette files hold it. Red is the low byte, so 0x1E140A gives
// "RGB(10,20,30);"; the top byte is left out.
std::string RgbText(std::uint32_t c)
{
    return "RGB(" + std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
           std::to_string((c >> 16) & 0xFF) + ");";
}

class CalibratedPalettesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes have to be registered before CoCreateInstance can find the presentation set
        // by its class id.
        RegisterChartEngineClasses();
        RefPtr<IGeoPresentationSet> set;
        ASSERT_EQ(CoCreateInstance(CLSID_GeoPresentationSet, &set), S_OK);
        for (const char* name : {"S52", "C-Map"}) {
            RefPtr<IGeoPresentationLibrary> library;
            ASSERT_EQ(set->LoadLibrary(nullptr, name, nullptr, library.Put()), S_OK);
            // The order matters to the tests: index 0 is the S52 library and index 1 the C-Map
            // one, and OwnColours takes that index. The topic stays empty, so a test that needs
            // registered palette files sets it in a copy.
            libraries_.push_back({library, name, nullptr, {}});
        }
    }
    // The default colour files as installed, with a monitor file.
    void InstallDefaults(const std::string& monitor = "[Monitor]\r\nScreenSize=24\r\n")
    {
        // QFile::copy does not overwrite, so this works once per test, on a folder that does not
        // yet hold these names. A failed ASSERT only leaves this method, which is why the callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        const QDir shipped(QStringLiteral(CORVI_COLOUR_DIR));
        for (const QString& name : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), folder_.File(name))) << name.toStdString();
        // Written after the copies, so the monitor text of the test is the one that counts.
        folder_.Write("Monitor.cfg", monitor);
    }
    IniDocument Written(const char* name) const { return IniDocument::Parse(folder_.Read(name)); }
    HRESULT Write(const char* name, bool calibrated, const std::vector<TMapSymbolization>& libraries)
    {
        return WriteCalibratedPalettes(folder_.File(name), folder_.Path() + "/", libraries, calibrated);
    }
    // The library's uncalibrated colours for one scheme, in the order the library gives them.
    // These are the reference values for both the standard file and the brightened ones.
    std::vector<std::uint32_t> OwnColours(std::size_t library, int scheme) const
    {
        const RefPtr<IGeoColorTable> table = libraries_[library].library.As<IGeoColorTable>();
        std::int32_t count = 0;
        EXPECT_EQ(table->GetColorCount(&count), S_OK);
        std::vector<tagCMColorEntry> colours(static_cast<std::size_t>(count));
        EXPECT_EQ(table->GetColors(scheme, count, colours.data()), S_OK);
        std::vector<std::uint32_t> out;
        for (const tagCMColorEntry& c : colours)
            out.push_back(c.color);
        return out;
    }
    // Joins colours into the single text a palette file stores under a scheme's name, each one
    // ending in a semicolon, so whole schemes can be compared as strings.
    static std::string List(const std::vector<std::uint32_t>& colours)
    {
        std::string text;
        for (const std::uint32_t c : colours)
            text += RgbText(c);
        return text;
    }

    ColourFolder folder_;
    std::vector<TMapSymbolization> libraries_;
};

// Writes both files from the same libraries, then compares the standard one with the libraries'
// own colours and the calibrated one with the tables that GetCalibratedTable returns.
TEST_F(CalibratedPalettesTest, TheCalibratedFileHoldsTheCalibratedTablesAndTheStandardOneTheLibraries)
{
    ASSERT_NO_FATAL_FAILURE(InstallDefaults());
    ASSERT_EQ(Write("Standard.pal", false, libraries_), S_OK);
    ASSERT_EQ(Write("Skarvon.pal", true, libraries_), S_OK);
    const IniDocument standard = Written("Standard.pal");
    const IniDocument calibrated = Written("Skarvon.pal");

    for (int scheme = 0; scheme < kColorSchemeCount; ++scheme) {
        EXPECT_EQ(*standard.FindValue("S52", kColorSchemeNames[scheme]), List(OwnColours(0, scheme)));
        EXPECT_EQ(*standard.FindValue("CMap", kColorSchemeNames[scheme]), List(OwnColours(1, scheme)));
        // Calibrated: the S-52 and the INT-1 tables, in colour index order; day blackback takes the night
        // table and day whiteback the dusk table (the calibrator's schemes 4 and 3).
        static constexpr int kTableScheme[] = {0, 4, 3, 3, 4};
        for (const bool int1 : {false, true}) {
            std::vector<tagCALCOLOR> table;
            ASSERT_EQ(GetCalibratedTable(kTableScheme[scheme], &table, int1, folder_.Path()), 0);
            ASSERT_EQ(table.size(), 63u);
            std::vector<std::uint32_t> colours;
            for (std::size_t i = 0; i < table.size(); ++i) {
                // List keeps the vector's order, so the comparison below only proves index order
                // if each entry sits at its own index.
                EXPECT_EQ(table[i].index, static_cast<int>(i));
                colours.push_back(table[i].color);
            }
            const char* section = int1 ? "CMap" : "S52";
            EXPECT_EQ(*calibrated.FindValue(section, kColorSchemeNames[scheme]), List(colours)) << section;
            // Without this check a calibration that changed nothing would pass the comparison
            // above.
            EXPECT_NE(colours, OwnColours(int1 ? 1 : 0, scheme));
        }
    }
    EXPECT_EQ(*calibrated.FindValue("S52", "Colors"), "63");
    // Day whiteback repeats the dusk table, day blackback the night table.
    EXPECT_EQ(*calibrated.FindValue("S52", "Day Whiteback"), *calibrated.FindValue("S52", "Dusk"));
    EXPECT_EQ(*calibrated.FindValue("S52", "Day Blackback"), *calibrated.FindValue("S52", "Night"));
    // The calibrated day red of the default monitor is not the library's own.
    EXPECT_NE(calibrated.FindValue("S52", "Day Bright")->find("RGB(214,78,103);"), std::string::npos);
    EXPECT_NE(standard.FindValue("S52", "Day Bright")->find("RGB(241,84,105);"), std::string::npos);
}

// Runs the whole chain on known input: colour definitions and a linear monitor give reports, the
// reports become the palette tables, and the calibrated file must show the levels worked out by
// hand.
TEST_F(CalibratedPalettesTest, CalibratedColoursAreTheLevelsTheCalibrationWorksOut)
{
    // Three tables of the same colours on the linear monitor, ending as a palette table must.
    std::string definitions;
    // Every file gets all three tables with equal colours, so whichever table a scheme uses, the
    // expected text is the same. The reader looks for a table name within the header, so "DAY"
    // finds "DAY_BRIGHT".
    for (const char* table : {"DAY_BRIGHT", "DUSK", "NIGHT"})
        definitions += std::string("COLS   19xxxxxxxxxx") + table + "\n" +
                       ColLine("NODTA", "0.28", "0.31", "45.00", "grey") +
                       ColLine("LANDA", "0.36", "0.40", "49.00", "brown") +
                       ColLine("CHRED", "0.48", "0.30", "25.00", "red") +
                       ColLine("BKAJ2", "0.28", "0.31", "0.00", "black") + "****\n";
    for (const char* table : {"DAY", "DUSK", "NIGHT"}) {
        folder_.Write(QString("S52-%1.COL").arg(table), definitions);
        folder_.Write(QString("%1.MON").arg(table), LinearMonitor());
    }
    // The reports, installed as the palette tables.
    std::vector<tagCALCOLOR> list;
    // Called for the report files it leaves in the folder; the returned list is not looked at.
    // Schemes 0, 3 and 4 stand for day, dusk and night, and with both values of int1 they give the
    // six reports renamed below.
    for (const int scheme : {0, 3, 4})
        for (const bool int1 : {false, true})
            ASSERT_EQ(GetCalibratedTable(scheme, &list, int1, folder_.Path()), 0);
    for (const char* name : kPaletteTables) {
        QString report = folder_.File(name);
        report.replace(".PAL", ".CAL");
        // QFile::rename does not replace an existing file. InstallDefaults is not called in this
        // test, so the ".PAL" names are still free.
        ASSERT_TRUE(QFile::rename(report, folder_.File(name))) << name;
    }
    folder_.Write("monitor.cfg", "");

    ASSERT_EQ(Write("Skarvon.pal", true, libraries_), S_OK);
    const IniDocument calibrated = Written("Skarvon.pal");
    // By hand: NODTA 89, 124, 103; CHRED 222, 23, 30; LANDA 144, 131, 43 (see the calibrator's tests).
    const std::string expected = "RGB(89,124,103);RGB(222,23,30);RGB(144,131,43);RGB(0,0,0);";
    for (const char* section : {"S52", "CMap"}) {
        // The count follows the table's entries, four here, and not the 63 of a full table.
        EXPECT_EQ(*calibrated.FindValue(section, "Colors"), "4");
        for (int scheme = 0; scheme < kColorSchemeCount; ++scheme)
            EXPECT_EQ(*calibrated.FindValue(section, kColorSchemeNames[scheme]), expected)
                << section << scheme;
    }
}

TEST_F(CalibratedPalettesTest, OtherLibrariesAreBrightenedForTheBacklight)
{
    // A back light of 85 gives a factor of 255 / 85 = 3. "x" for dusk cannot be read as a number,
    // so the dusk colours must come out unchanged.
    ASSERT_NO_FATAL_FAILURE(InstallDefaults("[Monitor]\r\nBackDusk=x\r\nBackNight=85\r\n"));
    // The name in the entry decides the treatment: the S52 library object listed as "Weather" is
    // brightened from its own colours and not replaced by the calibrated S-52 table.
    const std::vector<TMapSymbolization> other = {{libraries_[0].library, "Weather", nullptr, {}},
                                                  {libraries_[1].library, "GeoImage", nullptr, {}}};
    ASSERT_EQ(Write("Skarvon.pal", true, other), S_OK);
    const IniDocument calibrated = Written("Skarvon.pal");
    EXPECT_EQ(calibrated.SectionNames(),
              std::vector<std::string>{"S52"}); // the library's own name; no GeoImage
    for (int scheme = 0; scheme < kColorSchemeCount; ++scheme) {
        std::vector<std::uint32_t> colours = OwnColours(0, scheme);
        // Night and day whiteback use the night back light; the dusk one is no number and counts as 255.
        if (scheme == 4 || scheme == 2)
            for (std::uint32_t& c : colours)
                c = BrightenColour(c, 3.0);
        EXPECT_EQ(*calibrated.FindValue("S52", kColorSchemeNames[scheme]), List(colours)) << scheme;
    }
}

// Goes from no palette file, to a file with some schemes, to a library of another topic, and
// checks each time which colours come from the file and which from the library.
TEST_F(CalibratedPalettesTest, ARegisteredPaletteFileComesFirstUnderItsPaletteName)
{
    const testsupport::TempProgramFolder home;
    ASSERT_NO_FATAL_FAILURE(InstallDefaults("[Monitor]\r\nBackNight=85\r\n"));
    const GUID chart = ce::DatabaseRegistry::kChartTopic;
    const QString vendor = home.file(QStringLiteral("Vendor"));
    ASSERT_TRUE(QDir().mkpath(vendor));
    ASSERT_TRUE(ce::DatabaseRegistry::RegisterPresentationLibrary(chart, "S52", vendor));
    // C-Map is registered with the palette name "CMap", which serves both as the section name and
    // as the name of its file, "CMap.pal". S52 is registered without one and keeps its own name.
    ASSERT_TRUE(ce::DatabaseRegistry::RegisterPresentationLibrary(chart, "C-Map", vendor, "CMap"));
    std::vector<TMapSymbolization> libraries = libraries_;
    // The registrations above were made under the chart topic, so the entries have to carry it as
    // well.
    for (TMapSymbolization& entry : libraries)
        entry.topic = chart;
    // The file is closed when the lambda returns, so its text is on disk before the next Write
    // reads it. Opening it for writing empties a file of the same name.
    const auto writePal = [&](const QString& name, const std::string& text) {
        QFile pal(QDir(vendor).filePath(name));
        ASSERT_TRUE(pal.open(QIODevice::WriteOnly));
        pal.write(text.c_str());
    };

    // Without palette files the sections keep the names the chart manager reads: the palette names.
    ASSERT_EQ(Write("Standard.pal", false, libraries), S_OK);
    IniDocument standard = Written("Standard.pal");
    EXPECT_EQ(standard.SectionNames(), (std::vector<std::string>{"S52", "CMap"}));
    for (int scheme = 0; scheme < kColorSchemeCount; ++scheme)
        EXPECT_EQ(*standard.FindValue("CMap", kColorSchemeNames[scheme]), List(OwnColours(1, scheme)))
            << scheme;

    // The C-Map library's file "CMap.pal" has two colours for day and night: the other schemes stay
    // unwritten, as the file's number of colours is not the library's.
    writePal(QStringLiteral("CMap.pal"),
             std::string("[CMap]\r\nColors=2\r\nDay Bright=RGB(10,20,30);RGB(40,50,60);"
                         "\r\nNight=RGB(60,60,60);A00000;\r\n"));
    ASSERT_EQ(Write("Standard.pal", false, libraries), S_OK);
    standard = Written("Standard.pal");
    EXPECT_EQ(*standard.FindValue("CMap", "Colors"), "2");
    EXPECT_EQ(*standard.FindValue("CMap", kColorSchemeNames[0]), "RGB(10,20,30);RGB(40,50,60);");
    // "A00000" is a hexadecimal colour with blue in the top byte: 0xA0 is 160, hence RGB(0,0,160).
    EXPECT_EQ(*standard.FindValue("CMap", kColorSchemeNames[4]), "RGB(60,60,60);RGB(0,0,160);");
    // The first write of this file did hold these schemes, so their absence also shows that old
    // values do not survive a new write.
    for (const int scheme : {1, 2, 3})
        EXPECT_EQ(standard.FindValue("CMap", kColorSchemeNames[scheme]), nullptr) << scheme;
    // There is no palette file for S52 in the vendor folder, so its section still has the
    // library's colours.
    EXPECT_EQ(*standard.FindValue("S52", kColorSchemeNames[0]), List(OwnColours(0, 0)));

    // Calibrated, a library of another topic whose file lacks the day colours: "Colors" is first written as
    // 0, then the library's count with its own colours for the schemes the file left out; all brightened for
    // the night back light where the scheme uses it.
    const GUID weather = *GUID::Parse("{0A1B2C3D-1111-2222-3333-444455556666}");
    ASSERT_TRUE(ce::DatabaseRegistry::RegisterPresentationLibrary(weather, "Weather", vendor, "WX"));
    writePal(QStringLiteral("WX.pal"), "[WX]\r\nColors=1\r\nNight=RGB(60,60,60);\r\n");
    ASSERT_EQ(Write("Skarvon.pal", true, {{libraries_[0].library, "Weather", nullptr, weather}}), S_OK);
    const IniDocument calibrated = Written("Skarvon.pal");
    EXPECT_EQ(calibrated.SectionNames(), std::vector<std::string>{"WX"});
    // The count is the library's although the night line, taken from the file, has a single
    // colour.
    EXPECT_EQ(*calibrated.FindValue("WX", "Colors"), std::to_string(OwnColours(0, 0).size()));
    // The file's colour is brightened too: 60 * 3 = 180.
    EXPECT_EQ(*calibrated.FindValue("WX", kColorSchemeNames[4]), "RGB(180,180,180);");
    // Stops before scheme 4, the night one, which came from the file. Of the others only scheme 2
    // uses the night back light; dusk has no back light value here and stays unchanged.
    for (int scheme = 0; scheme < 4; ++scheme) {
        std::vector<std::uint32_t> colours = OwnColours(0, scheme);
        if (scheme == 2)
            for (std::uint32_t& c : colours)
                c = BrightenColour(c, 3.0);
        EXPECT_EQ(*calibrated.FindValue("WX", kColorSchemeNames[scheme]), List(colours)) << scheme;
    }
}

// Separates three results: E_INVALIDARG for empty arguments, E_ABORT when an input file is absent,
// before the old file is touched, and E_FAIL when a table turns out unreadable during writing.
TEST_F(CalibratedPalettesTest, MissingInputsLeaveTheOldFile)
{
    EXPECT_EQ(WriteCalibratedPalettes(QString(), folder_.Path(), libraries_, true), E_INVALIDARG);
    EXPECT_EQ(WriteCalibratedPalettes(folder_.File("Skarvon.pal"), QString(), libraries_, true),
              E_INVALIDARG);
    EXPECT_EQ(Write("Skarvon.pal", true, {}), E_INVALIDARG);

    ASSERT_NO_FATAL_FAILURE(InstallDefaults());
    folder_.Write("Standard.pal", "old");
    // The palette tables are all in place at this point, so the monitor file alone causes the
    // E_ABORT.
    QFile::remove(folder_.File("Monitor.cfg"));
    EXPECT_EQ(Write("Standard.pal", false, libraries_), E_ABORT);
    // An empty monitor file satisfies the check, which leaves the palette tables as the only
    // possible cause of the results below.
    folder_.Write("Monitor.cfg", "");
    // Takes away one table at a time and puts it back, so each of the six is shown to be required,
    // even for the standard file, which holds no calibrated colours.
    for (const char* name : kPaletteTables) {
        const QString kept = folder_.File(QString(name) + ".kept");
        ASSERT_TRUE(QFile::rename(folder_.File(name), kept));
        EXPECT_EQ(Write("Standard.pal", false, libraries_), E_ABORT) << name;
        EXPECT_EQ(folder_.Read("Standard.pal"), "old");
        ASSERT_TRUE(QFile::rename(kept, folder_.File(name)));
    }
    // An unreadable table stops the calibrated file; what was written before it stays.
    folder_.Write("INT1-DUSK.PAL", "Table: DUSK\n\nNODTA;a;0;0;0;1;1;1\n");
    EXPECT_EQ(Write("Skarvon.pal", true, libraries_), E_FAIL);
    const IniDocument partial = Written("Skarvon.pal");
    EXPECT_TRUE(partial.FindValue("CMap", "Day Bright"));
    EXPECT_FALSE(partial.FindValue("CMap", "Dusk"));
}

TEST(PaletteBrighteningTest, HueSaturationValue)
{
    int h = 0, s = 0, v = 0;
    RgbToHsv(60, 60, 60, &h, &s, &v);
    // 999 marks a grey, which has no hue.
    EXPECT_EQ(h, 999);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 60);
    // The input is 0x013C3C3C. Each 0x3C is 60, and 60 * 3 = 180 is 0xB4.
    EXPECT_EQ(BrightenColour(0x01003C3Cu | 0x3C0000u, 3.0), 0x01B4B4B4u); // a grey stays grey, byte 4 kept
    EXPECT_EQ(BrightenColour(0x646464u, 255.0 / 85.0), 0xFFFFFFu);        // 100 * 3 is cut to 255
    RgbToHsv(255, 0, 0, &h, &s, &v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 255);
    std::int16_t r = 0, g = 0, b = 0;
    // Hue is in degrees, with green at 120, while saturation and value run to 255.
    HsvToRgb(120, 255, 255, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(BacklightFactor(255), 1.0);
    // The factor is 255 divided by the level; 0 allows no division and counts as full light.
    EXPECT_EQ(BacklightFactor(0), 1.0);
    EXPECT_NEAR(BacklightFactor(85), 3.0, 1e-12);
}

} // namespace
