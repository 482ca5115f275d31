// The colour calibrator's file readers and its report writer.
#include "chartengine/ColorCalibrationFiles.h"

#include "CalibrationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using caltest::ColLine;
using caltest::ColourFolder;
using caltest::MessageCatcher;
using caltest::Messages;

// Shows how literal the lookup is: section and key must match character for character, including
// case and blanks, and only the first section of that name is searched.
TEST(ColorCalibrationFilesTest, ConfigValuesMatchExactlyInTheFirstSectionOnly)
{
    ColourFolder d;
    d.Write("m.MON", "[general]\r\ncount=16\r\n coord=uv\r\nkey = 1\r\nlong=abcdefgh\r\n[other]\r\n"
                     "x=2\r\n[general]\r\nthreshold=9\r\n");
    const QString f = d.File("m.MON");
    EXPECT_EQ(ReadConfigValue("general", "count", 100, f), "16"); // the line end is not part of the value
    EXPECT_FALSE(ReadConfigValue("general", "coord", 50, f));     // nothing is trimmed
    EXPECT_FALSE(ReadConfigValue("general", "key", 50, f));
    EXPECT_FALSE(ReadConfigValue("general", "threshold", 50, f)); // only the first section of a name
    EXPECT_FALSE(ReadConfigValue("general", "x", 50, f));         // the next section ends the search
    // The size counts the closing zero of a C string, so 4 leaves room for three characters.
    EXPECT_EQ(ReadConfigValue("general", "long", 4, f), "abc");
    EXPECT_FALSE(ReadConfigValue("General", "count", 100, f));
    EXPECT_FALSE(ReadConfigValue("general", "count", 100, d.File("absent.MON")));
}

// Only red is given in these files, and the reader still succeeds, so the green and blue keys may
// be missing.
TEST(ColorCalibrationFilesTest, PrimariesInUvAreTurnedIntoXy)
{
    ColourFolder d;
    struct Case {
        const char* coord;
        double xr, yr;
    } cases[] = {
        // u' 0.4507, v' 0.5229 is x 0.64, y 0.33 (sRGB red).
        {"uv", 0.64, 0.33},
        {"UV", 0.4507, 0.5229},
        {"xy", 0.4507, 0.5229},
    };
    for (const Case& c : cases) {
        d.Write("m.MON", std::string("[general]\ncoord=") + c.coord + "\n[gamma]\nxr=0.4507\nyr=0.5229\n");
        const std::optional<Primaries> p = ReadChromaticities(d.File("m.MON"));
        ASSERT_TRUE(p) << c.coord;
        EXPECT_NEAR((*p)[0][0], c.xr, 1e-4) << c.coord;
        EXPECT_NEAR((*p)[0][1], c.yr, 1e-4) << c.coord;
    }
    d.Write("m.MON", "[general]\ncoord=xy\n[gamma]\nyr=0.3\n");
    EXPECT_FALSE(ReadChromaticities(d.File("m.MON"))); // "xr" is required
    d.Write("m.MON", "[gamma]\nxr=0.6\n");
    EXPECT_FALSE(ReadChromaticities(d.File("m.MON"))); // and so is "coord"
}

TEST(ColorCalibrationFilesTest, LuminanceTables)
{
    ColourFolder d;
    // The text stops inside the blue section without level 255, so a case can complete the table
    // by appending "255=4" or leave the gap.
    const std::string levels = "[red luminance]\n0=1\n128=2\n255=4\n[green luminance]\n0=1\n128=2\n255=4\n"
                               "[blue luminance]\n0=1\n128=2\n";
    d.Write("m.MON", "[general]\nluminance=fl\n" + levels + "255=4\n");
    std::optional<LuminanceTable> t = ReadLuminanceTable(3, d.File("m.MON"));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->size(), 3u);
    EXPECT_EQ((*t)[1].level, 128);
    // One foot-lambert counts as 3.42 candela per square metre, so 4 becomes 13.68.
    EXPECT_DOUBLE_EQ((*t)[2].luminance[0], 4 * 3.42); // foot-lamberts
    EXPECT_DOUBLE_EQ((*t)[2].luminance[2], 4 * 3.42);

    d.Write("m.MON", "[general]\nluminance=cd\n" + levels + "255=4\n");
    t = ReadLuminanceTable(2, d.File("m.MON")); // never more entries than count + 1
    ASSERT_TRUE(t);
    // The file has three levels, but a count of 2 cuts the table after level 128. With the unit
    // "cd" the values are not scaled.
    ASSERT_EQ(t->size(), 2u);
    EXPECT_DOUBLE_EQ((*t)[1].luminance[0], 2.0);

    // A level present for red but not for blue refuses the whole table.
    d.Write("m.MON", "[general]\n" + levels);
    EXPECT_FALSE(ReadLuminanceTable(3, d.File("m.MON")));
    d.Write("m.MON", "[general]\n");
    EXPECT_FALSE(ReadLuminanceTable(3, d.File("m.MON")));
}

// The good table must be read without a debug line; each failure must return nothing and give
// exactly one message.
TEST(ColorCalibrationFilesTest, ColourDefinitionsOfTheFirstMatchingTable)
{
    ColourFolder d;
    d.Write("S52-DAY.COL",
            "header\nCOLS   19xxxxxxxxxxDAYLIGHT\n" + ColLine("CHRED", "0.48", "0.30", "25.0", "red") +
                ColLine("CHWH", "0.28", "0.31", "80", "white") + "****\n" +
                "COLS   19xxxxxxxxxxDAY_BRIGHT\n" + ColLine("NODTA", "0.1", "0.1", "1", "x") + "****\n");
    MessageCatcher messages;
    const std::optional<ColourDefinitions> t = read_color_table(d.File("S52-DAY.COL"), "DAY");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->table.size(), 2u); // DAYLIGHT names "DAY" too and comes first
    EXPECT_EQ(t->table[0].token, "CHRED");
    EXPECT_DOUBLE_EQ(t->table[0].x, 0.48);
    EXPECT_DOUBLE_EQ(t->table[0].L, 25.0);
    EXPECT_EQ(t->table[0].name, "red");
    EXPECT_EQ(t->table[1].token, "CHWH"); // a short token ends at the separator
    EXPECT_DOUBLE_EQ(t->table[1].y, 0.31);
    // The white luminance is that of the CHWH row, 80, and not of the first row, 25.
    EXPECT_DOUBLE_EQ(t->whiteLuminance, 80.0);
    EXPECT_TRUE(messages.Lines().empty());

    struct Case {
        std::string text;
        const char* table;
        const char* message;
    } cases[] = {
        {"COLS   19xxxxxxxxxxDAY\n" + ColLine("CHRED", "0.48", "0.30", "25.0", "red"), "DAY",
         "<ColorCalibrator read_color_table> premature end of file."},
        {"COLS   19xxxxxxxxxxDUSK\n****\n", "NIGHT", "<ColorCalibrator read_color_table> can't find table"},
    };
    for (const Case& c : cases) {
        d.Write("bad.COL", c.text);
        // The catcher gathers lines for as long as it lives, so they are cleared before each case
        // to compare just that case's message.
        Messages().clear();
        EXPECT_FALSE(read_color_table(d.File("bad.COL"), c.table));
        EXPECT_EQ(messages.Lines(), std::vector<std::string>{c.message});
    }
    Messages().clear();
    EXPECT_FALSE(read_color_table(d.File("absent.COL"), "DAY"));
    EXPECT_EQ(messages.Lines(),
              std::vector<std::string>{"<ColorCalibrator read_color_table> failed to open file"});
}

// Follows palette rows through both steps: ReadPalFile decides where the table starts and ends,
// and TableToCalColors turns its rows into indexed colours.
TEST(ColorCalibrationFilesTest, PaletteTables)
{
    ColourFolder d;
    d.Write("S52-DAY.PAL",
            "\n\nTable: DAY\nNODTA;grey;0.28;0.31;45;1;2;3;0.5\nCHBLK;black;0.28;0.31;0;4;5;6\n"
            "chred;red;0.48;0.30;25;7;8;9;0;\nBKAJ2;x;0;0;0;10;11;12\nRES05;after;0;0;0;0;0;0\n");
    MessageCatcher messages;
    std::optional<ColourTable> t = ReadPalFile(d.File("S52-DAY.PAL"), "DAY");
    ASSERT_TRUE(t);
    // The line right after the header is skipped even when it holds a colour; BKAJ2 ends the table.
    ASSERT_EQ(t->size(), 3u);
    EXPECT_EQ((*t)[0].token, "CHBLK");
    EXPECT_EQ((*t)[0].B, 6);
    // The RES05 row after BKAJ2 is not read, as either token closes the table.
    EXPECT_EQ((*t)[2].token, "BKAJ2");
    std::vector<tagCALCOLOR> list;
    TableToCalColors(&*t, &list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].index, 2);
    // Red 4, green 5 and blue 6 are packed with red in the low byte.
    EXPECT_EQ(list[0].color, 0x060504u);
    EXPECT_EQ(list[1].index, -1); // lower case is no token, and stays in the list
    EXPECT_EQ(list[1].color, 0x090807u);
    EXPECT_EQ(list[2].index, 62);
    EXPECT_TRUE(messages.Lines().empty());

    // An empty line gives an entry with an empty token: the end of the table for every consumer.
    d.Write("gap.PAL", "Table: DAY\n\nNODTA;a;0;0;0;1;1;1\n\nCHBLK;b;0;0;0;2;2;2\nRES05;c;0;0;0;3;3;3\n");
    t = ReadPalFile(d.File("gap.PAL"), "DAY");
    ASSERT_TRUE(t);
    // The reader keeps all four entries, the empty one included; the conversion below stops at
    // that entry and returns only NODTA.
    EXPECT_EQ(t->size(), 4u);
    TableToCalColors(&*t, &list);
    EXPECT_EQ(list.size(), 1u);

    // Without RES05 or BKAJ2 the table never ends, even though another table follows.
    d.Write("open.PAL", "Table: DAY\n\nNODTA;a;0;0;0;1;1;1\nTable: DUSK\n\nRES05;c;0;0;0;3;3;3\n");
    Messages().clear();
    // The search passes over the DAY rows to the DUSK header, so an earlier table without an end
    // does not get in the way.
    EXPECT_TRUE(ReadPalFile(d.File("open.PAL"), "DUSK"));
    EXPECT_FALSE(ReadPalFile(d.File("open.PAL"), "NIGHT"));
    d.Write("open.PAL", "Table: DAY\n\nNODTA;a;0;0;0;1;1;1\n");
    EXPECT_FALSE(ReadPalFile(d.File("open.PAL"), "DAY"));
    EXPECT_FALSE(ReadPalFile(d.File("absent.PAL"), "DAY"));
    // One line for each of the three failed reads, in call order; the successful DUSK read adds
    // none.
    EXPECT_EQ(messages.Lines(),
              (std::vector<std::string>{"<ColorCalibrator ReadPalFile> can't find table",
                                        "<ColorCalibrator ReadPalFile> premature end of file.",
                                        "<ColorCalibrator ReadPalFile> failed to open file"}));
}

// RES04 and BKAJ1 share index 61, and RES05 and BKAJ2 share 62, the last of the 63 colours. LAND2
// is a known token beyond them, while a lower-case, empty or unknown token gives -1.
TEST(ColorCalibrationFilesTest, TokenIndexes)
{
    const struct {
        const char* token;
        int index;
    } cases[] = {{"NODTA", 0},  {"LANDA", 21}, {"LANDF", 22}, {"OUTLL", 57}, {"RES01", 58},
                 {"RES03", 60}, {"RES04", 61}, {"BKAJ1", 61}, {"RES05", 62}, {"BKAJ2", 62},
                 {"LAND2", 63}, {"landa", -1}, {"", -1},      {"XXXXX", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ColourTokenIndex(c.token), c.index) << c.token;
}

// Covers the format from the monitor file, the marker for large errors, reading a report back, and
// the rule that an existing report is not replaced.
TEST(ColorCalibrationFilesTest, ReportsAreWrittenOnceAndReadBack)
{
    ColourFolder d;
    d.Write(
        "DAY.MON",
        "[general]\nthreshold=2.5\nerror_marker=<<\noutput_format=%s;%s;%.2f;%.2f;%.1f;%d;%d;%d;%.2f;%s\n");
    // The third entry keeps its empty token, which ends the table, so only two rows are written.
    ColourTable table(3);
    table[0] = {"NODTA", "grey", 0.28, 0.31, 45.0, 1, 2, 3, 1.0};
    // The error of 3.25 is above the threshold of 2.5, so this row gets the "<<" marker; the first
    // row, with 1.0, gets an empty one.
    table[1] = {"RES05", "red", 0.48, 0.3, 25.0, 200, 20, 30, 3.25};
    ASSERT_EQ(WriteCalibrationReport(d.File("S52-DAY.CAL"), table, "DAY", d.File("DAY.MON")), 0);
    // The blank line after the header is needed for reading back, because ReadPalFile skips the
    // line that follows it.
    EXPECT_EQ(d.Read("S52-DAY.CAL"), "\n\n\nTable: DAY\n\nNODTA;grey;0.28;0.31;45.0;1;2;3;1.00;\n"
                                     "RES05;red;0.48;0.30;25.0;200;20;30;3.25;<<\n\n\n\n");
    const std::optional<ColourTable> back = ReadPalFile(d.File("S52-DAY.CAL"), "DAY");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].R, 200);

    // An existing report stays as it is.
    table[0].R = 99;
    ASSERT_EQ(WriteCalibrationReport(d.File("S52-DAY.CAL"), table, "DAY", d.File("DAY.MON")), 0);
    // The call above returned 0, yet the file still has red 1 and not 99: finding a report in
    // place counts as success.
    EXPECT_EQ(ReadPalFile(d.File("S52-DAY.CAL"), "DAY")->front().R, 1);

    EXPECT_EQ(WriteCalibrationReport(d.File("no/such/folder/S52-DAY.CAL"), table, "DAY", d.File("DAY.MON")),
              -1);
}

// The line format comes from the monitor file and has to suit ten arguments: two texts, three
// decimals, three whole numbers, one decimal and the marker text.
TEST(ColorCalibrationFilesTest, AFormatThatDoesNotFitTheArgumentsGivesTheDefaultLines)
{
    ColourFolder d;
    ColourTable table(2);
    // An error of 7 stays under the threshold of 9, so the default line ends with an empty marker.
    table[0] = {"CHRED", "red", 0.48, 0.3, 25.0, 200, 20, 30, 7.0};
    const std::string expected = "\n\n\nTable: DAY\n\nCHRED;red;0.4800;0.3000;25.00;200;20;30;7.000;\n\n\n\n";
    for (const char* format :
         {"%s%s%s%s%s", "%n", "%d;%s", "%s;%s;%f;%f;%f;%d;%d;%d;%f;%s;%s", "%999s", "%ls", ""}) {
        d.Write("DAY.MON", std::string("[general]\nthreshold=9\noutput_format=") + format + "\n");
        // An existing report would be kept, so without this removal the later formats would only
        // be compared with the first one's file.
        QFile::remove(d.File("r.CAL"));
        ASSERT_EQ(WriteCalibrationReport(d.File("r.CAL"), table, "DAY", d.File("DAY.MON")), 0) << format;
        EXPECT_EQ(d.Read("r.CAL"), expected) << format;
    }
}

} // namespace
