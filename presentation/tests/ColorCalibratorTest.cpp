// Calibrated colour tables: from installed palette tables, else computed for the monitor description.
#include "chartengine/ColorCalibrator.h"

#include "CalibrationTestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using caltest::ColLine;
using caltest::ColourFolder;
using caltest::LinearMonitor;
using caltest::MessageCatcher;

std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

// Day colours with their levels on the linear sRGB monitor (peaks 20, 70, 10 cd/m2), worked out by hand:
// XYZ = (x/y L, L, (1-x-y)/y L); the inverse primaries matrix gives the channel luminances (CHRED 17.450,
// 6.359, 1.191; LANDA 11.256, 36.045, 1.699; NODTA 6.990, 33.968, 4.042), and a level is the share of the
// channel's peak times 255, rounded.
std::string DayDefinitions()
{
    return "COLS   19xxxxxxxxxxDAY_BRIGHT\n" + ColLine("NODTA", "0.28", "0.31", "45.00", "grey") +
           ColLine("CHBLK", "0.28", "0.31", "0.00", "black") +
           ColLine("CHRED", "0.48", "0.30", "25.00", "red") +
           ColLine("LANDA", "0.36", "0.40", "49.00", "brown") +
           ColLine("CHWHT", "0.28", "0.31", "120.00", "white") +
           ColLine("LAND2", "0.36", "0.40", "49.00", "brown") +
           ColLine("xtra1", "0.28", "0.31", "10.00", "x") + "****\n";
}

class ColorCalibratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.Write("DAY.MON", LinearMonitor());
        folder_.Write("S52-DAY.COL", DayDefinitions());
    }
    std::vector<tagCALCOLOR> Table(int scheme, bool int1 = false, int expected = 0)
    {
        std::vector<tagCALCOLOR> list{{5, 5}};
        EXPECT_EQ(GetCalibratedTable(scheme, &list, int1, folder_.Path()), expected);
        return list;
    }
    ColourFolder folder_;
};

TEST_F(ColorCalibratorTest, ComputesTheLevelsForTheMonitorAndReportsOnce)
{
    const std::vector<tagCALCOLOR> list = Table(0);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[0].color, Rgb(89, 124, 103));
    EXPECT_EQ(list[1].color, Rgb(0, 0, 0));
    EXPECT_EQ(list[2].index, 5);
    EXPECT_EQ(list[2].color, Rgb(222, 23, 30));
    EXPECT_EQ(list[3].index, 21);
    EXPECT_EQ(list[3].color, Rgb(144, 131, 43));
    // This white wants more green and blue than the monitor has: those levels stop at 255.
    EXPECT_EQ(list[4].color & 0xFFFF00u, 0xFFFF00u);
    EXPECT_EQ(list[5].index, 63);
    EXPECT_EQ(list[5].color, Rgb(144, 131, 43));
    EXPECT_EQ(list[6].index, -1);

    // The report lists every colour with its levels and marks those the monitor cannot show.
    const std::optional<ColourTable> report = ReadPalFile(folder_.File("S52-DAY.CAL"), "DAY");
    ASSERT_FALSE(report); // the test table has no RES05 line: readable text, but no palette table
    const std::string text = folder_.Read("S52-DAY.CAL");
    EXPECT_NE(text.find("Table: DAY\n\nNODTA;grey;0.2800;0.3100;45.00;89;124;103;"), std::string::npos)
        << text;
    EXPECT_NE(text.find("CHBLK;black;0.2800;0.3100;0.00;0;0;0;0.000;\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" !\n"), std::string::npos); // CHWHT is far off

    // The next call computes again but leaves the report alone.
    folder_.Write("S52-DAY.CAL", "kept");
    EXPECT_EQ(Table(0).size(), 7u);
    EXPECT_EQ(folder_.Read("S52-DAY.CAL"), "kept");
    // The INT-1 list comes from the same definitions, with a report of its own.
    EXPECT_EQ(Table(0, true)[2].color, Rgb(222, 23, 30));
    EXPECT_TRUE(QFileInfo::exists(folder_.File("INT1-DAY.CAL")));
}

TEST_F(ColorCalibratorTest, PaletteTablesComeFirst)
{
    const std::string pal = "Table: DUSK\n\nCHRED;r;0;0;0;1;2;3\nRES05;x;0;0;0;4;5;6\n";
    const std::string automatic = "Table: DUSK\n\nCHRED;r;0;0;0;7;8;9\nRES05;x;0;0;0;4;5;6\n";
    folder_.Write("S52-DUSK.PAL", pal);
    folder_.Write("INT1-DUSK.PAL", pal);
    folder_.Write("auto_s52-dusk.pal", automatic); // names compare without regard to case
    for (const int scheme : {1, 3}) {
        const std::vector<tagCALCOLOR> s52 = Table(scheme);
        ASSERT_EQ(s52.size(), 2u);
        EXPECT_EQ(s52[0].index, 5);
        EXPECT_EQ(s52[0].color, Rgb(7, 8, 9));
        const std::vector<tagCALCOLOR> int1 = Table(scheme, true); // never an automatic table
        ASSERT_EQ(int1.size(), 2u);
        EXPECT_EQ(int1[0].color, Rgb(1, 2, 3));
    }
    // A table that lacks the wanted name falls through to the next source.
    folder_.Write("auto_s52-dusk.pal", "Table: NIGHT\n\nRES05;x;0;0;0;4;5;6\n");
    EXPECT_EQ(Table(3)[0].color, Rgb(1, 2, 3));
    // Night has no table, no monitor and no definitions.
    MessageCatcher messages;
    EXPECT_TRUE(Table(4, false, 1).empty());
    EXPECT_EQ(messages.Lines(),
              std::vector<std::string>{
                  "<ColorCalibrator GetCalibratedTable> Error: cannot read configuration file"});
}

TEST_F(ColorCalibratorTest, FailuresGiveAnEmptyListAndTheFirstMissingItem)
{
    const char* const prefix = "<ColorCalibrator GetCalibratedTable> Error: ";
    struct Case {
        const char* label;
        std::string monitor;
        std::string definitions;
        const char* message;
    } cases[] = {
        {"count", "[general]\ncoord=xy\n", DayDefinitions(), "cannot read configuration file"},
        {"primaries", "[general]\ncount=1\ncoord=xy\n", DayDefinitions(),
         "cannot read phosphor chromticities"},
        {"levels", "[general]\ncount=1\ncoord=xy\n[gamma]\nxr=0.64\nyr=0.33\n", DayDefinitions(),
         "cannot read luminance configuration information"},
        {"definitions", LinearMonitor(), "COLS   19xxxxxxxxxxDUSK\n****\n",
         "cannot read Presentation Library input file"},
        {"matrix",
         "[general]\ncount=1\ncoord=xy\n[gamma]\nxr=0.64\nyr=0\n[red luminance]\n0=0\n"
         "[green luminance]\n0=0\n[blue luminance]\n0=0\n",
         DayDefinitions(), "cannot create normal matrix"},
        {"inverse",
         "[general]\ncount=1\ncoord=xy\n[gamma]\nxr=0.3\nyr=0.3\nxg=0.3\nyg=0.3\nxb=0.2\nyb=0.2\n"
         "[red luminance]\n0=0\n[green luminance]\n0=0\n[blue luminance]\n0=0\n",
         DayDefinitions(), "cannot create inverted matrix"},
    };
    for (const Case& c : cases) {
        folder_.Write("DAY.MON", c.monitor);
        folder_.Write("S52-DAY.COL", c.definitions);
        MessageCatcher messages;
        EXPECT_TRUE(Table(0, false, 1).empty()) << c.label;
        ASSERT_FALSE(messages.Lines().empty()) << c.label;
        EXPECT_EQ(messages.Lines().back(), prefix + std::string(c.message)) << c.label;
    }
    MessageCatcher messages;
    EXPECT_TRUE(Table(5, false, 1).empty());
    EXPECT_TRUE(Table(-1, false, 1).empty());
    EXPECT_EQ(messages.Lines().front(), prefix + std::string("cannot read configuration file"));
    EXPECT_EQ(GetCalibratedTable(0, nullptr, false, folder_.Path()), 1);
    EXPECT_EQ(messages.Lines().back(),
              "<ColorCalibrator GetCalibratedTable> Error: colTable pointer was NULL");
}

TEST_F(ColorCalibratorTest, ExtremeNumbersInTheFilesGiveLevelsInRange)
{
    folder_.Write("DAY.MON", "[general]\ncount=2147483647\ncoord=xy\n[gamma]\nxr=0.64\nyr=0.33\nxg=-1e-320\n"
                             "yg=0.6\nxb=0.15\nyb=0.06\n[red luminance]\n0=-5\n7=1e300\n255=nan\n"
                             "[green luminance]\n0=0\n7=1\n255=2\n[blue luminance]\n0=0\n7=1\n255=1e-300\n");
    folder_.Write("S52-DAY.COL", "COLS   19xxxxxxxxxxDAY\n" +
                                     ColLine("CHRED", "1e308", "1e-308", "-1e308", "r") +
                                     ColLine("NODTA", "nan", "0.3", "inf", "n") + "short\n\n" +
                                     ColLine("LANDA", "0.3", "0.3", "1e10", "l") + "****\n");
    std::vector<tagCALCOLOR> list;
    ASSERT_EQ(GetCalibratedTable(0, &list, false, folder_.Path()), 0);
    EXPECT_EQ(list.size(), 2u); // a line too short for a colour gives an empty token: the end of the table
    for (const tagCALCOLOR& c : list)
        EXPECT_EQ(c.color >> 24, 0u); // every level 0..255
    EXPECT_EQ(LuminanceToLevel(-1e300, {{255, {1e-300, 0, 0}}}, 0), 0);
    EXPECT_EQ(LuminanceToLevel(1e300, {{0, {0, 0, 0}}, {255, {1e-300, 0, 0}}}, 0), 255);
}

TEST(ColorCalibratorMathsTest, LevelsAndLuminances)
{
    // Red channel measured at levels 50 (2 cd/m2) and 150 (12 cd/m2).
    const LuminanceTable table = {{50, {2.0, 0, 0}}, {150, {12.0, 0, 0}}};
    const struct {
        double wanted;
        int level;
    } cases[] = {
        {0.0, 0},   {1.0, 25}, // below the first level: in proportion, 50 * 1 / 2 + 0.5
        {0.03, 1},  {2.0, 50}, // 0.75 + 0.5
        {7.0, 100}, {12.0, 150}, {12.01, 255}, {-3.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LuminanceToLevel(c.wanted, table, 0), c.level) << c.wanted;
    EXPECT_EQ(LuminanceToLevel(5.0, table, 1), 255); // the green channel was never lit
    EXPECT_DOUBLE_EQ(LevelToLuminance(100, table, 0), 7.0);
    EXPECT_DOUBLE_EQ(LevelToLuminance(20, table, 0), 255.0); // outside the measured levels
}

TEST(ColorCalibratorMathsTest, MatricesAndColourDifference)
{
    const Primaries srgb = {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
    const std::optional<Matrix3> m = PrimariesMatrix(srgb);
    ASSERT_TRUE(m);
    EXPECT_NEAR((*m)[0][0], 0.64 / 0.33, 1e-12);
    EXPECT_NEAR((*m)[2][2], 0.79 / 0.06, 1e-12);
    const std::optional<Matrix3> inverse = InvertMatrix(*m);
    ASSERT_TRUE(inverse);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += (*m)[r][k] * (*inverse)[k][c];
            EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-12);
        }
    // A colour exactly reproduced differs by nothing; no luminance, no difference.
    EXPECT_NEAR(ChromaticityDifference(0.3, 0.3, 10.0, 10.0, 10.0, 40.0 / 3.0, 80.0), 0.0, 1e-9);
    EXPECT_EQ(ChromaticityDifference(0.3, 0.3, 0.0, 5.0, 5.0, 5.0, 80.0), 0.0);
    // Only chromaticity counts: the same XYZ at half the lightness moves u*, v* with L*.
    EXPECT_GT(ChromaticityDifference(0.5, 0.4, 20.0, 10.0, 10.0, 10.0, 80.0), 10.0);
}

} // namespace
