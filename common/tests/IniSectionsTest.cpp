// Ini sections: what the writer puts in a document the reader gives back, in the file's value forms.
#include "common/IniSections.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

using namespace inisection;

TEST(IniSectionsTest, WrittenValuesReadBack)
{
    IniDocument doc;
    Writer w(doc, "S");
    w.Int("int", -42);
    w.Bool("bool", true);
    w.Float("float", 2.5);
    // A line break inside a value would end its line in the file, so the text comes back with one
    // blank for the CR and one for the LF.
    w.Text("text", "two\r\nlines");
    w.Date("date", 45000.5); // 2023-03-15 12:00:00
    const bool flags[4] = {true, false, false, true};
    w.Text("flags", FlagsText(flags, 4));
    EXPECT_EQ(*doc.FindValue("S", "date"), "2023-03-15 12:00:00");
    EXPECT_EQ(*doc.FindValue("S", "flags"), "1001");

    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(doc.Serialize()));
    // Closing flushes the written bytes to disk; the reader opens the same path next and would
    // otherwise see an incomplete file.
    f.close();
    const IniFile ini(path);
    const Section sec(ini, "S");
    EXPECT_EQ(sec.Int("int", 0), -42);
    EXPECT_TRUE(sec.Get("bool", false));
    // The stored -42 is narrowed to the requested type, which gives 214.
    EXPECT_EQ(sec.Get<std::uint8_t>("int", 0), static_cast<std::uint8_t>(-42));
    EXPECT_DOUBLE_EQ(sec.Float("float", 0), 2.5);
    EXPECT_EQ(sec.Text("text", ""), "two  lines");
    EXPECT_DOUBLE_EQ(sec.Date("date", 0), 45000.5);
    // The first four states are the opposite of the stored 1001, so each must be overwritten. The
    // fifth has no character in the text.
    bool read[5] = {false, true, true, false, true};
    sec.Flags("flags", read, 5);
    EXPECT_EQ(FlagsText(read, 5), "10011") << "a flag past the text keeps its state";
    // Missing keys and unreadable dates give the default.
    EXPECT_FALSE(sec.Has("none"));
    EXPECT_EQ(sec.Get(Numbered("none_", 3), 7), 7);
    EXPECT_DOUBLE_EQ(sec.Date("text", 1.0), 1.0);
}

TEST(IniSectionsTest, FixedFieldsAreCutAndPadded)
{
    // Four characters fit, since the last byte is kept for the terminator.
    char field[5];
    CopyText(field, "abcdefg");
    EXPECT_EQ(FieldText(field), "abcd");
    // The explicit limit cuts "xyz" to two characters. Index 2 still held the c of the earlier
    // text, so a zero there shows that the rest was cleared.
    CopyText(field, "xyz", 2);
    EXPECT_EQ(FieldText(field), "xy");
    EXPECT_EQ(field[2], '\0');
    EXPECT_EQ(field[4], '\0');
}
