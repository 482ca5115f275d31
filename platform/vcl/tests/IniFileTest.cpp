// Ini files: reading hand-written files, typed values, round trips, erasing and failed writes.
#include "platform/vcl/IniFile.h"

#include "platform/win/AtomicFile.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test gets a folder of its own and works on one file in it. Members are initialised in the
// order they are declared, so `home` has to stay above `path`, whose initialiser already uses it.
class IniFileTest : public testing::Test {
protected:
    testsupport::TempProgramFolder home;
    QString path = home.file(QStringLiteral("Corvana.ini"));

    // Puts the bytes on disk without going through IniFile, so a test decides the exact line ends.
    // A failed ASSERT returns from this helper only: the test is marked failed but goes on.
    void Write(std::string_view text) { ASSERT_TRUE(WriteFileAtomically(path, text)); }
    // Gives the raw bytes, so line ends and spacing are compared as well. The read status is
    // dropped because ReadFileBytes leaves `bytes` empty unless it succeeds; a missing file
    // therefore reads as "".
    std::string Text() const
    {
        std::string bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    }
    // Hidden files are listed too, so a temporary file whose name starts with a dot would not go
    // unnoticed. Sorting by name keeps comparisons stable.
    QStringList Files() const { return QDir(home.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

// Three tests depend on the exact order and spacing here. It mixes CRLF with LF, repeats a key and
// a section, and holds the single byte 0xB0, which is not valid UTF-8 alone and so shows that
// bytes pass unconverted. The blank after \xB0 also ends the hex escape.
const char* const kHandWritten = "; Settings of the main program\r\n"
                                 "[Setup]\r\n"
                                 "boat_length=120\r\n"
                                 "  Boat_Width = 18  \r\n"
                                 "name=\"  quoted  \"\r\n"
                                 "single='x'\r\n"
                                 "lonely=\"\r\n"
                                 "mixed=\"a'\r\n"
                                 "empty=\r\n"
                                 "; boat_depth=9\r\n"
                                 "boat_length=999\r\n"
                                 "\r\n"
                                 "[NmeaPort]\n" // a line with LF only
                                 "sensor_txt_1=GPS \xB0 1\n"
                                 "[SETUP]\r\n"
                                 "late=1\r\n"
                                 "[Empty]\r\n"
                                 "; nothing here\r\n";

} // namespace

TEST_F(IniFileTest, ReadsHandWrittenFile)
{
    Write(kHandWritten);
    const IniFile ini(path);
    struct Case {
        const char* section;
        const char* ident;
        std::string expected;
    } cases[] = {
        {"Setup", "boat_length", "120"}, // the first line of a key counts
        {"setup", "BOAT_LENGTH", "120"}, // names without case
        {"Setup", "boat_width", "18"},   // blanks trimmed around key and value
        {"Setup", " boat_width ", "18"},
        {"Setup", "name", "  quoted  "}, // one pair of quotes removed, the inside kept
        {"Setup", "single", "x"},
        {"Setup", "lonely", "\""},
        {"Setup", "mixed", "\"a'"},
        {"Setup", "empty", ""},          // present and empty is not the default
        {"Setup", "boat_depth", "dflt"}, // commented out
        {"Setup", "late", "dflt"},       // only the first section of a name counts
        {"NmeaPort", "sensor_txt_1", "GPS \xB0 1"},
        {"Missing", "x", "dflt"},
    };
    // The default "dflt" occurs nowhere in the sample, so getting it back proves that the entry
    // was not found rather than found with the same text.
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.ident, "dflt"), c.expected) << c.section << "/" << c.ident;

    // [SETUP] folds into [Setup] under the first spelling, and the order is that of the file. A
    // section without keys is listed here although SectionExists denies it further down.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Setup", "NmeaPort", "Empty"}));
    // Keys come with the file's own spelling and without repeats. `late` is absent because it
    // stands under the second section of the name.
    EXPECT_EQ(ini.ReadSection("SETUP"), (std::vector<std::string>{"boat_length", "Boat_Width", "name",
                                                                  "single", "lonely", "mixed", "empty"}));
    EXPECT_EQ(ini.ReadSectionValues("NmeaPort"), std::vector<std::string>{"sensor_txt_1=GPS \xB0 1"});
    // Index 2 is `name`, after boat_length and Boat_Width. The quotes are gone but the blanks they
    // protected remain.
    EXPECT_EQ(ini.ReadSectionValues("Setup")[2], "name=  quoted  ");
    EXPECT_TRUE(ini.SectionExists("setup"));
    EXPECT_FALSE(ini.SectionExists("Empty")); // a section without keys does not count
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_TRUE(ini.ValueExists("Setup", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("Setup", "boat_depth"));
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

TEST_F(IniFileTest, TypedReads)
{
    Write("[N]\r\n"
          "dec=42\r\nneg=-7\r\nplus=+5\r\nhex=0x1F\r\nHEX=0X1f\r\ndollar=$FF\r\nnegdollar=-$10\r\n"
          "allbits=0xFFFFFFFF\r\ntoobig=2147483648\r\nlowest=-2147483648\r\nhexlong=0x100000000\r\n"
          "junk=12abc\r\nblank=\r\nspaced= 8 "
          "\r\nreal=1.5\r\nbare0x=0x\r\ntrue=true\r\nzero=0\r\nhexzero=0x0\r\n"
          "two=2\r\n"
          "f1=1.5\r\nf2=-2\r\nf3=1E20\r\nf4=1.5e-3\r\nf5=abc\r\nf6=inf\r\nf7=1,5\r\nf8=.5\r\nf9=+3\r\nf10="
          "nan\r\n");
    const IniFile ini(path);
    // No entry holds -99, so that result means the text was refused. Hex is taken as a 32-bit
    // pattern, so 0xFFFFFFFF gives -1, while decimal 2147483648 is one above the largest int and
    // is refused. 0x100000000 needs 33 bits and is refused too.
    struct IntCase {
        const char* ident;
        int expected;
    } ints[] = {
        {"dec", 42},      {"neg", -7},        {"plus", 5},      {"hex", 31},     {"HEX", 31},
        {"dollar", 255},  {"negdollar", -16}, {"allbits", -1},  {"toobig", -99}, {"lowest", INT32_MIN},
        {"hexlong", -99}, {"junk", -99},      {"blank", -99},   {"spaced", 8},   {"real", -99},
        {"bare0x", -99},  {"true", -99},      {"missing", -99},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(ini.ReadInteger("N", c.ident, -99), c.expected) << c.ident;

    // The default varies so that a result can be traced to the value or to the default. "true" is
    // listed with both defaults and returns each of them, which shows that only numbers are
    // understood: nonzero is true, zero in decimal or hex is false.
    struct BoolCase {
        const char* ident;
        bool def;
        bool expected;
    } bools[] = {
        {"dec", false, true},     {"neg", false, true},  {"zero", true, false},
        {"hexzero", true, false}, {"two", false, true},  {"true", false, false},
        {"true", true, true},     {"blank", true, true}, {"missing", false, false},
    };
    for (const BoolCase& c : bools)
        EXPECT_EQ(ini.ReadBool("N", c.ident, c.def), c.expected) << c.ident;

    // A decimal comma, "inf" and "nan" all fall back to -9.5, so neither the locale's comma nor a
    // non-finite number gets through. A leading point or plus sign is accepted.
    struct FloatCase {
        const char* ident;
        double expected;
    } floats[] = {
        {"f1", 1.5},  {"f2", -2},  {"f3", 1e20}, {"f4", 1.5e-3}, {"f5", -9.5},      {"f6", -9.5},
        {"f7", -9.5}, {"f8", 0.5}, {"f9", 3},    {"f10", -9.5},  {"missing", -9.5}, {"blank", -9.5},
    };
    for (const FloatCase& c : floats)
        EXPECT_DOUBLE_EQ(ini.ReadFloat("N", c.ident, -9.5), c.expected) << c.ident;
}

TEST_F(IniFileTest, WritesAndReadsBack)
{
    IniFile ini(path);
    ini.WriteString("Setup", "name", "Skarvon \xE9");
    ini.WriteInteger("Setup", "boat_length", -120);
    ini.WriteBool("Setup", "alarm_sound_pc", true);
    ini.WriteBool("Setup", "curved_vector", false);
    ini.WriteFloat("Monitor", "ScreenSize", 0.1);
    ini.WriteString("Setup", "Name", "second"); // same key, other case: replaced in place
    // The whole file is compared, so order matters: sections and keys stand in the order of their
    // first write. The replaced key keeps its place and its old spelling, `name`, with the new
    // value.
    EXPECT_EQ(Text(), "[Setup]\r\nname=second\r\nboat_length=-120\r\nalarm_sound_pc=1\r\ncurved_vector=0\r\n"
                      "[Monitor]\r\nScreenSize=0.1\r\n");
    EXPECT_EQ(ini.ReadString("setup", "NAME", ""), "second");
    EXPECT_EQ(ini.ReadInteger("Setup", "boat_length", 0), -120);
    EXPECT_TRUE(ini.ReadBool("Setup", "alarm_sound_pc", false));
    EXPECT_FALSE(ini.ReadBool("Setup", "curved_vector", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Monitor", "ScreenSize", 0), 0.1);

    // At most 15 significant digits are written. 123456789012345 has exactly 15 and stays plain,
    // 1e15 would need 16 and takes an exponent; on the small side 0.0001 is still plain and 1.5e-7
    // is not. Negative zero loses its sign.
    struct FloatCase {
        double value;
        const char* text;
    } floats[] = {
        {0.1, "0.1"},       {100, "100"},
        {1e20, "1E20"},     {1.5e-7, "1.5E-7"},
        {-0.25, "-0.25"},   {1.0 / 3, "0.333333333333333"},
        {1e15, "1E15"},     {123456789012345.0, "123456789012345"},
        {0.0001, "0.0001"}, {0.0, "0"},
        {-0.0, "0"},        {1e-300, "1E-300"},
    };
    for (const FloatCase& c : floats) {
        EXPECT_EQ(IniFile::FloatToText(c.value), c.text);
        ini.WriteFloat("F", "v", c.value);
        EXPECT_EQ(ini.ReadString("F", "v", ""), c.text);
        // Compared with the number the text stands for, not with `c.value`: 1.0 / 3 is cut to 15
        // digits and does not come back exactly.
        EXPECT_DOUBLE_EQ(ini.ReadFloat("F", "v", -1), std::stod(c.text));
    }
    EXPECT_EQ(IniFile::FloatToText(std::nan("")), "NAN");

    // Writing keeps comments and other lines, and appends to the first section of the name.
    Write(kHandWritten);
    // The key goes after the last entry of the first [Setup], which is boat_length=999, and so
    // before the blank line that separates the sections. The expected text also shows the LF after
    // [NmeaPort] turned into CRLF.
    ini.WriteString("setup", "new_key", "v");
    // With no entry to follow, the key lands directly under the header, ahead of the comment.
    ini.WriteString("Empty", "k", "1");
    const std::string text = Text();
    EXPECT_NE(text.find("boat_length=999\r\nnew_key=v\r\n\r\n[NmeaPort]\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Empty]\r\nk=1\r\n; nothing here\r\n"), std::string::npos) << text;
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with check. It shows that the odd spacing around Boat_Width survives a write to
    // another key.
    EXPECT_EQ(
        text.rfind("; Settings of the main program\r\n[Setup]\r\nboat_length=120\r\n  Boat_Width = 18  \r\n",
                   0),
        0u);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Corvana.ini")}); // no temporary file remains
}

TEST_F(IniFileTest, EraseAndDelete)
{
    Write(kHandWritten);
    IniFile ini(path);
    // The sample has the key twice, as 120 and 999. Removing just the first line would bring 999
    // to light as the new value.
    ini.DeleteKey("SETUP", "Boat_Length"); // every line of the key in the first section
    EXPECT_FALSE(ini.ValueExists("Setup", "boat_length"));
    EXPECT_EQ(ini.ReadString("Setup", "boat_width", ""), "18");
    // Deleting what is not there is no error and changes nothing; the full comparison below would
    // show a stray change.
    ini.DeleteKey("Setup", "missing");
    ini.DeleteKey("Missing", "x");

    ini.EraseSection("setup"); // both sections of the name go
    EXPECT_FALSE(ini.SectionExists("Setup"));
    EXPECT_EQ(ini.ReadString("Setup", "late", "gone"), "gone");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"NmeaPort", "Empty"}));
    ini.EraseSection("Missing");
    // The opening comment stays because it stands before any section, while the commented-out
    // boat_depth line goes with the section that held it.
    EXPECT_EQ(Text(), "; Settings of the main program\r\n[NmeaPort]\r\nsensor_txt_1=GPS \xB0 1\r\n[Empty]\r\n"
                      "; nothing here\r\n");

    // Erasing in a missing file creates nothing.
    IniFile none(home.file(QStringLiteral("None.ini")));
    none.EraseSection("x");
    none.DeleteKey("x", "y");
    EXPECT_FALSE(QFile::exists(none.FileName()));
}

TEST_F(IniFileTest, MissingFileAndBadWrites)
{
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", "default"), "default");
    EXPECT_EQ(ini.ReadInteger("S", "k", 7), 7);
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_FALSE(QFile::exists(path)); // reading creates nothing

    // Names that would break the file are refused; line breaks in values become blanks.
    struct Case {
        // Each name would be read back as something else: "a=b" splits at the wrong place, "[k]"
        // becomes a header, ";k" a comment, a line break starts a new line, and a blank key is no
        // entry. The check after the loop shows that not even an empty file was made.
        const char* section;
        const char* ident;
    } bad[] = {{"S", ""},   {"S", "  "},   {"S", "a=b"},     {"S", "[k]"},
               {"S", ";k"}, {"S", "a\nb"}, {"S\r\n[T]", "k"}};
    for (const Case& c : bad)
        EXPECT_THROW(ini.WriteString(c.section, c.ident, "v"), IniFileError) << c.ident;
    EXPECT_FALSE(QFile::exists(path));
    // Each line-break character becomes one blank, so "\r\n" leaves two and "\n" one. Otherwise
    // "[T]" would start a line and open a section.
    ini.WriteString("S", "k", "line1\r\nline2\n[T]");
    EXPECT_EQ(Text(), "[S]\r\nk=line1  line2 [T]\r\n");

    // A folder that does not exist.
    IniFile nowhere(home.file(QStringLiteral("no/such/Corvana.ini")));
    EXPECT_THROW(nowhere.WriteInteger("S", "k", 1), IniFileError);
    EXPECT_EQ(nowhere.ReadInteger("S", "k", 5), 5);

    // A write that cannot be made leaves the old file as it was and no temporary file behind.
    IniFile longName(home.file(QString(250, QLatin1Char('n'))));
    // 250 letters fit the 255-byte name limit of the usual Linux file systems, but a somewhat
    // longer temporary name beside the file does not. The test counts on the new file being made
    // and every later replacement failing.
    ASSERT_TRUE(WriteFileAtomically(longName.FileName(), "[S]\r\nk=old\r\n"));
    EXPECT_THROW(longName.WriteString("S", "k", "new"), IniFileError);
    EXPECT_THROW(longName.EraseSection("S"), IniFileError);
    // Unlike WriteString and EraseSection, DeleteKey does not throw when the file cannot be
    // written; the next read shows that the entry is still there.
    longName.DeleteKey("S", "k"); // ignored failure
    EXPECT_EQ(longName.ReadString("S", "k", ""), "old");
    // The two files are the one at `path` and the long-named one, so the failed writes left
    // nothing else.
    EXPECT_EQ(Files().size(), 2);
}
