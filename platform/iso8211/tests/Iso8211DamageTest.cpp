// Damaged, cut and foreign input: the reader gives a clear error and never reads outside the data.
#include "platform/iso8211/Iso8211Reader.h"
#include "platform/iso8211/tests/Iso8211Samples.h"

#include <gtest/gtest.h>

using namespace iso8211;

namespace {

// Damages byte strings and checks what the reader makes of them. readAll opens the bytes, reads to
// the end and returns the result as an Outcome, so most checks compare plain values. number and
// patched read and overwrite parts of a sample by offset, which works because lengths and
// addresses are decimal text. Two tests use the reader directly because they look at one field of
// the first data record.
struct Outcome {
    bool opened = false;
    int records = 0;
    int invalidFields = 0;
    std::string error;
};

// Opens the bytes, reads every record and touches every value.
Outcome readAll(std::string bytes)
{
    Outcome out;
    Reader r;
    out.opened = r.openBytes(std::move(bytes));
    if (!out.opened) {
        out.error = r.error();
        return out;
    }
    Record rec;
    while (r.next(rec)) {
        ++out.records;
        for (const Field& f : rec.fields()) {
            if (!f.valid())
                ++out.invalidFields;
            // The results are dropped because the point is to run each conversion on damaged
            // bytes, whatever it returns.
            for (const Value& v : f.values()) {
                (void)v.text();
                (void)v.integer();
                (void)v.real();
            }
        }
    }
    // next returns false both at a clean end and on damage, so only the error text tells the two
    // apart.
    out.error = r.error();
    return out;
}

// std::stoul throws when it finds no digits, so this is for intact samples. A leader has its
// record length at 0 and its field area address at 12, five digits each.
std::size_t number(const std::string& bytes, std::size_t at, std::size_t width)
{
    return std::stoul(bytes.substr(at, width));
}

// Works on its own copy and replaces as many bytes as text holds, so everything behind the patch
// keeps its offset.
std::string patched(std::string bytes, std::size_t at, std::string_view text)
{
    bytes.replace(at, text.size(), text);
    return bytes;
}

} // namespace

TEST(Iso8211Damage, ForeignInputIsNotIso8211)
{
    std::vector<std::string> inputs;
    inputs.emplace_back();
    inputs.emplace_back("hello");
    inputs.emplace_back(100, '\0');
    inputs.emplace_back(30, '0');
    inputs.emplace_back("This is a plain text README that is long enough to hold a leader.\n");
    inputs.emplace_back("\x89PNG\r\n\x1a\n", 8);
    inputs.back().append(40, 'x');
    for (const std::string& in : inputs) {
        const Outcome o = readAll(in);
        EXPECT_FALSE(o.opened) << in;
        EXPECT_FALSE(o.error.empty()) << in;
    }
}

TEST(Iso8211Damage, CutAnywhereEndsWithAnErrorOrAtARecordBoundary)
{
    for (const std::string& file : {WriteCatalogue(), WriteMixedSample()}) {
        // Record boundaries: after the data descriptive record and after each data record.
        std::vector<std::size_t> boundaries;
        // Each record starts with its own length, so adding it leads to the next one: lengths of
        // 300 and 100 give the boundaries 300 and 400, the last being the file's end.
        for (std::size_t at = 0; at < file.size(); at += number(file, at, 5))
            boundaries.push_back(at + number(file, at, 5));
        const int allRecords = static_cast<int>(boundaries.size()) - 1;
        for (std::size_t cut = 0; cut < file.size(); ++cut) {
            const Outcome o = readAll(file.substr(0, cut));
            const bool atBoundary = std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end();
            if (cut < boundaries.front()) {
                EXPECT_FALSE(o.opened) << "cut at " << cut;
                EXPECT_FALSE(o.error.empty()) << "cut at " << cut;
            } else if (atBoundary) {
                // A file cut between two records looks like a complete, shorter file, so there is
                // nothing to report.
                EXPECT_EQ(o.error, "") << "cut at " << cut;
            } else {
                EXPECT_FALSE(o.error.empty()) << "cut at " << cut;
                EXPECT_LT(o.records, allRecords) << "cut at " << cut;
            }
        }
        // The loop stops one byte before the full size, so the uncut file is checked here.
        EXPECT_EQ(readAll(file).records, allRecords);
    }
}

TEST(Iso8211Damage, NamedCutsSayWhatIsWrong)
{
    const std::string file = WriteCatalogue();
    const std::size_t ddr = number(file, 0, 5);
    struct Case {
        std::size_t cut;
        const char* message;
    };
    // A leader takes 24 bytes: 23 are too few, while 30 hold a leader whose record length goes
    // past the data. The cuts behind the descriptive record repeat this for a data record.
    const Case cases[] = {
        {0, "too short for a leader"},
        {23, "too short for a leader"},
        {30, "bad record length"},
        {ddr - 1, "bad record length"},
        {ddr + 10, "ends inside a record leader"},
        {ddr + 40, "bad record length"},
        {file.size() - 1, "bad record length"},
    };
    for (const Case& c : cases) {
        const Outcome o = readAll(file.substr(0, c.cut));
        EXPECT_NE(o.error.find(c.message), std::string::npos) << "cut at " << c.cut << ": " << o.error;
    }
}

TEST(Iso8211Damage, DamagedLeadersAndDirectories)
{
    const std::string file = WriteCatalogue();
    const std::size_t ddr = number(file, 0, 5);
    // The address counts from the start of its record, so the byte before it is the directory's
    // terminator; for the data record, ddr has to be added as well.
    const std::size_t ddrBase = number(file, 12, 5);
    const std::size_t drBase = number(file, ddr + 12, 5);
    const std::size_t formats = file.find("(A(2)");
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Tag 4, length 3 and position 4 digits make an 11-byte directory entry. The first one starts
    // at 24, with its length at 28 and its position at 31. Position size 5 would make entries of
    // 12 bytes, and the 33 bytes of three entries do not divide by 12.
    const Case cases[] = {
        {"descriptive record length not a number", patched(file, 0, "x"), "bad record length"},
        {"descriptive record longer than the file", patched(file, 0, "99999"), "bad record length"},
        {"first record is a data record", patched(file, 6, "D"), "not an ISO 8211 file"},
        {"field area beyond the record", patched(file, 12, "99999"), "field area address"},
        {"field area inside the leader", patched(file, 12, "00010"), "field area address"},
        {"field control length not a number", patched(file, 10, "x9"), "field control length"},
        {"zero field length size", patched(file, 20, "0"), "directory entry sizes"},
        {"tag size not a digit", patched(file, 23, "x"), "directory entry sizes"},
        {"directory without terminator", patched(file, ddrBase - 1, "x"), "no terminator"},
        {"directory not whole entries", patched(file, 21, "5"), "whole entries"},
        {"description longer than the record", patched(file, 28, "999"), "beyond the end"},
        {"description position not a number", patched(file, 31, "z"), "not numeric"},
        {"format controls unreadable", patched(file, formats, "(Q(2)"), "damaged"},
        {"data record of unknown kind", patched(file, ddr + 6, "X"), "not a data record"},
        {"data record length not a number", patched(file, ddr + 2, "x"), "bad record length"},
        {"data record field area beyond", patched(file, ddr + 12, "99999"), "field area address"},
        {"data record directory without terminator", patched(file, ddr + drBase - 1, "x"), "no terminator"},
        {"data record field beyond the record", patched(file, ddr + 31, "9999"), "beyond the end"},
        {"data record field length not a number", patched(file, ddr + 28, "?"), "not numeric"},
    };
    for (const Case& c : cases) {
        const Outcome o = readAll(c.bytes);
        EXPECT_NE(o.error.find(c.message), std::string::npos) << c.what << ": got '" << o.error << "'";
    }
}

TEST(Iso8211Damage, FieldTooShortForItsFormatIsMarked)
{
    const std::string file = WriteCatalogue();
    // The patch below skips the 24-byte leader, the 11-byte entry of 0001 and the 4-byte CATD tag
    // to reach the length digits. Of the five bytes claimed, RCNM takes two, leaving three for the
    // ten digits of RCID.
    const std::size_t ddr = number(file, 0, 5);
    // The CATD entry of the first data record claims five bytes: RCID (I(10)) runs past the end.
    const std::string bytes = patched(file, ddr + 24 + 11 + 4, "005");
    Reader r;
    ASSERT_TRUE(r.openBytes(bytes));
    Record rec;
    ASSERT_TRUE(r.next(rec)) << r.error();
    const Field* catd = rec.field("CATD");
    ASSERT_TRUE(catd);
    EXPECT_FALSE(catd->valid());
    EXPECT_NE(catd->error().find("RCID"), std::string::npos) << catd->error();
    // Even RCNM, which did fit, is not offered: a damaged field gives no values, but its raw bytes
    // stay readable.
    EXPECT_TRUE(catd->values().empty());
    EXPECT_FALSE(catd->text("RCNM"));
    EXPECT_EQ(catd->data().substr(0, 2), "CD");
}

TEST(Iso8211Damage, EveryByteFlippedStillEnds)
{
    // 0x1E and 0x1F are the field and subfield terminators, so they make false ends; the digits
    // turn lengths and addresses into other readable numbers.
    const unsigned char replacements[] = {0x00, 0x1E, 0x1F, '0', '9', ' ', 0xFF};
    for (const std::string& file : {WriteCatalogue(), WriteMixedSample()}) {
        for (std::size_t at = 0; at < file.size(); ++at)
            for (unsigned char b : replacements) {
                std::string bytes = file;
                bytes[at] = static_cast<char>(b);
                const Outcome o = readAll(bytes);
                // A flip either leaves the file readable or gives an error; it never makes records up.
                EXPECT_LE(o.records, 3) << "byte " << at;
                if (!o.opened) {
                    EXPECT_FALSE(o.error.empty()) << "byte " << at;
                }
            }
    }
}

TEST(Iso8211Damage, UnknownFieldsAreKeptWithoutDefinition)
{
    const std::string file = WriteCatalogue();
    const std::size_t ddr = number(file, 0, 5);
    // Rename the first data record's CATD entry: the field stays, raw, without definition.
    const std::string bytes = patched(file, ddr + 24 + 11, "XXXX");
    Reader r;
    ASSERT_TRUE(r.openBytes(bytes));
    Record rec;
    ASSERT_TRUE(r.next(rec));
    const Field* f = rec.field("XXXX");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->definition(), nullptr);
    // Without a definition there is no format to break, so the field counts as valid and has no
    // values.
    EXPECT_TRUE(f->valid());
    EXPECT_TRUE(f->values().empty());
    EXPECT_FALSE(f->text("FILE"));
    EXPECT_EQ(f->data().substr(0, 2), "CD");
}
