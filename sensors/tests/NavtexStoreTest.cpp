// The NAVTEX store: sentence texts decoded, positions found in message texts, messages stored and their
// repeats recognised, and the file Navtex.txt written and read back.
#include "sensors/NavtexStore.h"
#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/NavtexMask.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The store is global, so each test empties it before and after; slot numbers expected below rely
// on starting from an empty ring.
class NavtexStoreTest : public testing::Test {
protected:
    void SetUp() override { ClearNavtexMessages(); }
    void TearDown() override { ClearNavtexMessages(); }
    // The staging record filled as the sentence input leaves it, then stored.
    static void Store(const char* code, int frequency, double received, int badChars, const std::string& text)
    {
        navtexmsgtyp& s = DispatcherHandlers.NavtexStore.NavtexMessages[kNavtexStaging];
        // The whole record is reset first, so no field of the previous message remains, such as
        // its position when the new text has none.
        s = navtexmsgtyp{};
        // Copies without a length check: the code must fit the field. The tests pass four
        // characters.
        std::strcpy(s.code, code);
        s.frequency = static_cast<std::uint8_t>(frequency);
        s.received = received;
        s.badChars = badChars;
        s.text = text;
        std::vector<GeoPoint> points;
        // The first point is read only when the call reports success, which goes with a list that
        // is not empty.
        if (ExtractNavtexPositions(text, points))
            s.position = points.front();
        // Takes no arguments: the staging record filled above is its input.
        StoreNavtexMessage();
    }
    static int StoredCount()
    {
        int n = 0;
        for (int i = 0; i < kNavtexRingSize; ++i)
            n += !DispatcherHandlers.NavtexStore.NavtexMessages[i].text.empty();
        return n;
    }
};

// A plain asterisk ends the text, while one written as ^2A stays in it. A caret with two
// characters that are not hex digits becomes an asterisk, and an escape cut off at the end is left
// as it is.
TEST_F(NavtexStoreTest, SentenceTextsAreDecoded)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"A^0AB", "A\nB"},    {"A^2CB", "A,B"}, {"A^0DB", "AB"},  {"A_B", "A B"},
        {"AB*CD", "AB"},      {"^2A_x", "* x"}, {"A^zzB", "A*B"}, {"^41^62", "Ab"},
        {"ends^0", "ends^0"}, {"^0D^0A", "\n"}, {"", ""},
    };
    for (const auto& c : cases) {
        // Decoding works in place, so each row needs its own copy.
        std::string text = c.in;
        DecodeNavtexSentenceText(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST_F(NavtexStoreTest, PositionsInTheThreeNotations)
{
    // The table gives latitude first, but GeoPoint takes longitude first.
    auto point = [](double lat, double lon) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; };
    // With a dash or a blank the second number is minutes: 54-12N is 54 + 12 / 60 = 54.2 degrees.
    // With a point directly after the degrees it is a decimal fraction, so 54.20N is also 54.2.
    // South and west are negative. Numbers run together without a separator are not found, and
    // latitude and longitude both zero do not count as a position.
    const struct {
        const char* text;
        std::vector<GeoPoint> points;
    } cases[] = {
        {"QQ 54-12.5N 012-34.5E AND 55-00N 013-10E",
         {point(54 + 12.5 / 60, 12 + 34.5 / 60), point(55.0, 13 + 10.0 / 60)}},
        {"AREA 54-12N 012-34E", {point(54.2, 12 + 34.0 / 60)}},
        {"AREA 54 12.5N - 012 34.5E", {point(54 + 12.5 / 60, 12 + 34.5 / 60)}},
        {"AREA 54 12N - 012 34E", {point(54.2, 12 + 34.0 / 60)}},
        {"AREA 54.20N - 012.30E", {point(54.2f, 12.3f)}},
        {"WRECK 33-51.2S 151-12.9W", {point(-(33 + 51.2 / 60), -(151 + 12.9 / 60))}},
        {"DECIMAL COMMA 54-12,5N 012-34,5E", {point(54 + 12.5 / 60, 12 + 34.5 / 60)}},
        {"NO SEPARATOR 5412.5N 01234.5E", {}},
        {"ORIGIN 00-00.0N 000-00.0E", {}},
        {"NO POSITION AT ALL", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Starts with a point in the list, so the rows without a position also check that old
        // contents are removed.
        std::vector<GeoPoint> found{GeoPoint{1, 1}};
        EXPECT_EQ(ExtractNavtexPositions(c.text, found), !c.points.empty()) << c.text;
        // Stops the test on a wrong count, as the loop below indexes both lists.
        ASSERT_EQ(found.size(), c.points.size()) << c.text;
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Minutes read in single precision may differ by a unit or two of the engine.
            EXPECT_NEAR(found[i].lon, c.points[i].lon, 3) << c.text;
            EXPECT_NEAR(found[i].lat, c.points[i].lat, 3) << c.text;
        }
    }
}

// A repeat has the same frequency and code as a stored message no older than 66 hours. It replaces
// that text only with fewer bad characters, and is dropped otherwise.
TEST_F(NavtexStoreTest, RepeatsAreRecognisedByFrequencyCodeAndAge)
{
    const double now = DayCountNow();
    Store("IA12", 2, now - 0.5, 5, "FIRST\n------------------------------\nOperator Notes:\nnote (x)\n");
    ASSERT_EQ(StoredCount(), 1);
    // Lowered by hand so that the check after the replacement can show that a better repeat does
    // not announce a new message.
    DispatcherHandlers.NavtexStore.NavtexNewMessage = false;
    Store("IA12", 2, now, 6, "WORSE"); // not better: dropped
    Store("IA12", 2, now, 1, "BETTER");
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].text, "BETTER\nOperator Notes:\nnote (x)\n");
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].badChars, 1);
    EXPECT_DOUBLE_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[0].received, now - 0.5); // the time stays
    EXPECT_FALSE(DispatcherHandlers.NavtexStore.NavtexNewMessage);
    // Has no bad characters, yet leaves the first message alone, because the frequency differs.
    Store("IA12", 1, now, 0, "OTHER FREQUENCY");
    EXPECT_EQ(StoredCount(), 2);
    // 66 hours are 2.75 days, so 2.76 is just past the limit and the next copy is stored as a new
    // message.
    DispatcherHandlers.NavtexStore.NavtexMessages[0].received = now - 2.76; // older than 66 hours
    Store("IA12", 2, now, 0, "LATE REPEAT");
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_TRUE(DispatcherHandlers.NavtexStore.NavtexNewMessage);
    // The staging record is done with; the same message again finds the late repeat.
    EXPECT_STREQ(DispatcherHandlers.NavtexStore.NavtexMessages[kNavtexStaging].code, "---");
    // The search takes its code from the staging record; the dashes there match no stored message.
    EXPECT_EQ(FindNavtexMessage(now), -1);
    std::strcpy(DispatcherHandlers.NavtexStore.NavtexMessages[kNavtexStaging].code, "IA12");
    // Slot 0 has the same code but is too old, slot 1 has the other frequency, so the late repeat
    // in slot 2 is found. Three days later it is past the limit as well.
    EXPECT_EQ(FindNavtexMessage(now), 2);
    EXPECT_EQ(FindNavtexMessage(now + 3.0), -1);
}

TEST_F(NavtexStoreTest, KeptMessagesAreNeverOverwritten)
{
    const double now = DayCountNow();
    for (int i = 0; i < kNavtexMaxKept; ++i) {
        char code[5];
        // Makes a different code for each message, so that none is taken for a repeat: i = 123
        // gives KB23. The buffer holds four characters and the end mark.
        std::snprintf(code, sizeof code, "K%c%02d", 'A' + i / 100, i % 100);
        Store(code, 2, now, 0, "KEPT");
        DispatcherHandlers.NavtexStore.NavtexMessages[DispatcherHandlers.NavtexStore.NavtexLatest].kept =
            true;
    }
    // More new messages than the ring has slots, so the writing has to go round, pass over the
    // kept ones and overwrite earlier new ones.
    for (int i = 0; i < kNavtexRingSize + 1; ++i) {
        char code[5];
        std::snprintf(code, sizeof code, "N%c%02d", 'A' + i / 100, i % 100);
        Store(code, 1, now, 0, "NEW");
    }
    int kept = 0;
    // Checks flag and text together: a kept mark on a slot whose text had been replaced would not
    // count.
    for (int i = 0; i < kNavtexRingSize; ++i)
        kept += DispatcherHandlers.NavtexStore.NavtexMessages[i].kept &&
                DispatcherHandlers.NavtexStore.NavtexMessages[i].text == "KEPT";
    EXPECT_EQ(kept, kNavtexMaxKept);
    EXPECT_EQ(StoredCount(), kNavtexRingSize);
    // The last new message has i = 300, the ring size: 300 / 100 gives D and 300 % 100 gives 00.
    EXPECT_STREQ(
        DispatcherHandlers.NavtexStore.NavtexMessages[DispatcherHandlers.NavtexStore.NavtexLatest].code,
        "ND00");
}

TEST_F(NavtexStoreTest, TheFileKeepsMessagesNewestFirstAndReadsThemBack)
{
    testsupport::TempProgramFolder home;
    const QString path = QDir(home.path()).filePath(QStringLiteral("Navtex.txt"));
    Store("IA12", 2, 46000.25, 3, "GALE WARNING\nAREA 58-54.4N 010-39.5E");
    Store("IB01", 1, 46001.5, 0, "second");
    DispatcherHandlers.NavtexStore.NavtexMessages[DispatcherHandlers.NavtexStore.NavtexLatest].kept = true;
    SaveNavtexMessages(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_TRUE(bytes.startsWith("## "));
    const int firstHeaderEnd = bytes.indexOf("\r\r\n");
    ASSERT_GT(firstHeaderEnd, 0);
    // The message stored last comes first in the file. The final number of the header is the
    // length of the text, 6 for "second".
    EXPECT_EQ(bytes.left(firstHeaderEnd), QByteArray("##  0 0 IB01 46001.500000 1 0 1 0 0 6"));
    EXPECT_TRUE(bytes.contains("GALE WARNING\r\nAREA 58-54.4N"));

    ClearNavtexMessages();
    LoadNavtexMessages(path);
    // Loading fills the ring from slot 299 downwards in file order, so the newest message is in
    // 299 and the older one in 298.
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[299].text, "second");
    EXPECT_TRUE(DispatcherHandlers.NavtexStore.NavtexMessages[299].kept);
    // The line break written as CR LF is a single LF again after loading.
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[298].text,
              "GALE WARNING\nAREA 58-54.4N 010-39.5E");
    EXPECT_STREQ(DispatcherHandlers.NavtexStore.NavtexMessages[298].code, "IA12");
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[298].frequency, 2);
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[298].badChars, 3);
    EXPECT_DOUBLE_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[298].received, 46000.25);
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[298].position.lat, deg2nrm(58 + 54.4 / 60));
    // Saving what was loaded writes the same file.
    DispatcherHandlers.NavtexStore.NavtexLatest = 299;
    SaveNavtexMessages(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// The length in the header decides where a text ends, so the next header may follow without a line
// break. Reading stops at a damaged header, and messages before it stay. A length of 0 uses no
// slot: "ok" lands in 299. A length far beyond the file leaves an empty text.
TEST_F(NavtexStoreTest, DamagedFilesLoadWhatCameBeforeTheDamage)
{
    testsupport::TempProgramFolder home;
    const QString path = QDir(home.path()).filePath(QStringLiteral("Navtex.txt"));
    const struct {
        QByteArray content;
        std::vector<std::string> texts; // slots 299 downwards
    } cases[] = {
        {"## 1 0 IA01 46000.0 0 0 1 0 0 3\r\r\nabc## 2 0 IA02 46000.0 0 0 1 0 0 3\r\r\ndef", {"abc", "def"}},
        {"## 1 0 IA01 46000.0 0 0 1 0 0 3\r\r\nabcXX 2 0 IA02 46000.0 0 0 1 0 0 3\r\r\ndef", {"abc"}},
        {"## 1 0 IA01 46000.0 0 0 1 0 0 3\r\r\nabc## garbage\r\n", {"abc"}},
        {"## 1 0 IA01 46000.0 0 0 1 0 0 0\r\r\n## 1 0 IA01 46000.0 0 0 1 0 0 2\r\r\nok", {"ok"}},
        {"## 1 0 IA01 46000.0 0 0 1 0 0 2000000000\r\r\nshort", {""}},
        {"## 1 0 IA01 46000.0 0 0 1 0 0 -5\r\r\n", {}},
        {QByteArray(300, '#'), {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Each row reads into the same slots, so texts of the row before have to go first.
        ClearNavtexMessages();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        LoadNavtexMessages(path);
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[299 - i].text, c.texts[i])
                << c.content.constData();
        // The slot after the last expected text must be empty, which shows that nothing was loaded
        // from behind the damage.
        EXPECT_TRUE(DispatcherHandlers.NavtexStore.NavtexMessages[299 - c.texts.size()].text.empty())
            << c.content.constData();
    }
    ClearNavtexMessages();
    // A file that does not exist leaves the store empty.
    LoadNavtexMessages(QDir(home.path()).filePath(QStringLiteral("missing.txt")));
    EXPECT_EQ(StoredCount(), 0);
}

// Bit 0 is A: 17 hex sets bits 0, 1, 2 and 4, which gives A-C and E. Two neighbours are listed
// singly, three or more become a range. Bits above 25 have no letter, so 0FFFFFFF still reads A-Z.
TEST_F(NavtexStoreTest, MasksAsLetterRanges)
{
    const struct {
        const char* hex;
        const char* text;
    } cases[] = {
        {"00000017", "A-C, E"}, {"00000003", "A, B"}, {"00000000", "<empty>"},
        {"0000000F", "A-D"},    {"02000001", "A, Z"}, {"0FFFFFFF", "A-Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavtexMaskToText(c.hex), c.text) << c.hex;
}

} // namespace
