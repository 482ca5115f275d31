// Files made by the writer read back through the reader: values, exact bytes, defaults and the
// writer's refusals.
#include "platform/iso8211/Iso8211Reader.h"
#include "platform/iso8211/Iso8211Writer.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/iso8211/tests/Iso8211Samples.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace iso8211;

// Sends values through the writer and reads the bytes back, so both sides must agree on the
// layout. A test fills a RecordValues, hands it to Writer::addRecord, opens the writer's bytes
// with a Reader and calls next for one record after another. The values are then compared by
// label, and in places the raw bytes are compared too, because a mistake shared by writer and
// reader would cancel out in the values. Other tests cover refused values, saving to disk, and
// leaders patched by hand into forms the reader must accept.
TEST(Iso8211RoundTrip, CatalogueReadsBack)
{
    Reader r;
    ASSERT_TRUE(r.openBytes(WriteCatalogue())) << r.error();
    EXPECT_EQ(r.leader().interchangeLevel, '3');
    EXPECT_EQ(r.leader().leaderId, 'L');
    EXPECT_EQ(r.leader().extendedCharacterSet, " ! ");
    ASSERT_EQ(r.fieldDefns().size(), 3u);
    EXPECT_EQ(r.fieldDefn("CATD")->name, "Catalog Directory field");
    EXPECT_EQ(r.fieldDefn("0000")->arrayDescriptor, "0001CATD");

    Record rec;
    ASSERT_TRUE(r.next(rec)) << r.error();
    ASSERT_EQ(rec.fields().size(), 2u);
    EXPECT_EQ(rec.fields()[0].tag(), "0001");
    // The length is given because the bytes are zeros, and a plain C string would end at the first
    // one.
    EXPECT_EQ(rec.fields()[0].data(), std::string_view("\0\0", 2));
    EXPECT_EQ(rec.fields()[0].integer(""), 0);
    const Field* catd = rec.field("CATD");
    ASSERT_TRUE(catd);
    EXPECT_EQ(catd->text("FILE"), "CATALOG.031");
    EXPECT_EQ(catd->text("RCID"), "0000000001"); // ten digits with leading zeros
    EXPECT_EQ(catd->integer("RCID"), 1);
    EXPECT_EQ(catd->text("SLAT"), ""); // unset variable subfields are empty, not zero
    EXPECT_FALSE(catd->real("SLAT"));
    EXPECT_EQ(catd->text("CRCS"), "");
    EXPECT_EQ(catd->text("COMT"), "Exchange Set Catalog file");
    // Fixed-width RCNM, RCID and IMPL have no terminator, while the variable subfields end with
    // 0x1F even when empty. The literal is split after \x1f because the A of ASC and the E of
    // Exchange are hex digits and would be taken into the escape.
    EXPECT_EQ(catd->data(), std::string_view("CD0000000001CATALOG.031\x1f\x1fV01X01\x1f"
                                             "ASC\x1f\x1f\x1f\x1f\x1f"
                                             "Exchange Set Catalog file\x1f"));

    ASSERT_TRUE(r.next(rec)) << r.error();
    // The field is looked up again because the old pointer led into the record that next has just
    // refilled.
    catd = rec.field("CATD");
    ASSERT_TRUE(catd);
    EXPECT_EQ(rec.field("0001")->data(), std::string_view("\x01\x00", 2));
    EXPECT_EQ(catd->text("IMPL"), "BIN"); // A(3) cuts
    // This is 59.6 rounded to a float and written with sixteen digits, which is why the number
    // itself is compared as a float below.
    EXPECT_EQ(catd->text("SLAT"), "59.59999847412109");
    EXPECT_FLOAT_EQ(float(*catd->real("SLAT")), 59.6f);
    EXPECT_EQ(catd->text("WLON"), "-151.5");
    EXPECT_EQ(catd->text("NLAT"), "60");
    EXPECT_EQ(catd->real("ELON"), -151.25);
    EXPECT_EQ(catd->text("COMT"), "VERSION=1.0,EDTN=3,UPDN=0");
    EXPECT_FALSE(catd->value("NONE"));
    // The second argument picks the occurrence, counted from zero, and this record holds one CATD.
    EXPECT_FALSE(rec.field("CATD", 1));

    EXPECT_FALSE(r.next(rec));
    EXPECT_EQ(r.error(), "");
}

TEST(Iso8211RoundTrip, LeaderLayout)
{
    const std::string bytes = WriteCatalogue();
    // Offset 5 holds the interchange level, 6 the leader identifier and 10 the two digits of the
    // field control length. A data record has D as its identifier and leaves the others blank. The
    // record length and field area address are left out of the comparison because they change with
    // the content.
    EXPECT_EQ(bytes.substr(5, 7), "3LE1 09");
    EXPECT_EQ(bytes.substr(17, 7), " ! 3404");
    const std::size_t ddrLength = std::stoul(bytes.substr(0, 5));
    EXPECT_EQ(bytes.substr(ddrLength + 5, 7), " D     ");
    EXPECT_EQ(bytes.substr(ddrLength + 17, 7), "   3404");
}

TEST(Iso8211RoundTrip, DefaultsForUnsetSubfields)
{
    Writer w(CatalogueDefns());
    RecordValues rec;
    rec.add("CATD");
    ASSERT_TRUE(w.addRecord(rec)) << w.error();
    Reader r;
    ASSERT_TRUE(r.openBytes(w.bytes()));
    Record got;
    ASSERT_TRUE(r.next(got));
    // Unset fixed text is filled with blanks and an unset fixed integer with zeros: two blanks for
    // A(2), ten zeros for I(10). FILE, LFIL and VOLM are then one terminator each, IMPL is three
    // blanks, and the last six subfields are six terminators.
    EXPECT_EQ(got.field("CATD")->data(),
              std::string_view("  0000000000\x1f\x1f\x1f   \x1f\x1f\x1f\x1f\x1f\x1f"));
}

TEST(Iso8211RoundTrip, BinaryFormsAndRepeatingGroups)
{
    std::string error;
    // In the binary formats the first digit gives the kind, 1 for unsigned, 2 for signed and 4 for
    // floating point, and the second the width in bytes.
    auto nums = FieldDefn::make("NUMS", "numbers",
                                {{"U1", "b11"},
                                 {"U2", "b12"},
                                 {"U4", "b14"},
                                 {"S1", "b21"},
                                 {"S2", "b22"},
                                 {"S4", "b24"},
                                 {"F4", "b44"},
                                 {"F8", "b48"},
                                 {"BE", "B12"},
                                 {"NAME", "B(40)"},
                                 {"IN", "I"},
                                 {"RE", "R(4)"}},
                                false, DataType::Mixed, &error);
    auto pts = FieldDefn::make("SG2D", "points", {{"YCOO", "b24"}, {"XCOO", "b24"}}, true,
                               DataType::BitString, &error);
    ASSERT_TRUE(nums && pts) << error;
    Writer w({*nums, *pts});
    RecordValues rec;
    // Several values sit at the limit of their format, such as 255 in one byte and 4294967295 in
    // four. The floating-point values 0.5 and -1234.0625 are exact in binary, so they can be
    // compared for equality after the trip.
    rec.add("NUMS")
        .set("U1", 255)
        .set("U2", 65535)
        .set("U4", std::int64_t(4294967295))
        .set("S1", -128)
        .set("S2", -2)
        .set("S4", -1520979780)
        .set("F4", 0.5)
        .set("F8", -1234.0625)
        .set("BE", 0x0102)
        .setBytes("NAME", std::string("\x01\x02\x03", 3))
        .set("IN", -17)
        .set("RE", "03.1");
    auto& sg = rec.add("SG2D");
    sg.addRepeat().set("YCOO", 593748070).set("XCOO", -1520979780);
    sg.addRepeat().set("YCOO", 1).set("XCOO", -1);
    sg.addRepeat().set("YCOO", 2); // XCOO defaults to 0
    rec.add("SG2D");               // a second, empty occurrence
    ASSERT_TRUE(w.addRecord(rec)) << w.error();

    Reader r;
    ASSERT_TRUE(r.openBytes(w.bytes())) << r.error();
    Record got;
    ASSERT_TRUE(r.next(got)) << r.error();
    const Field* n = got.field("NUMS");
    ASSERT_TRUE(n && n->valid()) << (n ? n->error() : "");
    EXPECT_EQ(n->integer("U1"), 255);
    EXPECT_EQ(n->integer("U2"), 65535);
    EXPECT_EQ(n->integer("U4"), 4294967295);
    EXPECT_EQ(n->integer("S1"), -128);
    EXPECT_EQ(n->integer("S2"), -2);
    EXPECT_EQ(n->integer("S4"), -1520979780);
    EXPECT_EQ(n->text("S4"), "-1520979780");
    EXPECT_EQ(n->real("F4"), 0.5);
    EXPECT_EQ(n->real("F8"), -1234.0625);
    EXPECT_EQ(n->bytes("BE"), std::string_view("\x01\x02", 2)); // most significant byte first
    EXPECT_EQ(n->integer("BE"), 0x0102);
    // B(40) takes five bytes, so the three given are filled up with zeros at the end.
    EXPECT_EQ(n->bytes("NAME"), std::string_view("\x01\x02\x03\x00\x00", 5));
    EXPECT_FALSE(n->text("NAME")); // a bit string is no text
    EXPECT_FALSE(n->integer("NAME"));
    EXPECT_EQ(n->integer("IN"), -17);
    // The value was set as text, so its leading zero survives; only real turns it into 3.1.
    EXPECT_EQ(n->text("RE"), "03.1");
    EXPECT_DOUBLE_EQ(*n->real("RE"), 3.1);
    EXPECT_EQ(n->bytes("U2"), std::string_view("\xff\xff", 2));

    const Field* p = got.field("SG2D");
    ASSERT_TRUE(p && p->valid());
    EXPECT_EQ(p->repeatCount(), 3);
    // Three repeats of two subfields make six values, counting the XCOO that was never set.
    EXPECT_EQ(p->values().size(), 6u);
    EXPECT_EQ(p->integer("YCOO", 0), 593748070);
    EXPECT_EQ(p->integer("XCOO", 0), -1520979780);
    EXPECT_EQ(p->integer("XCOO", 1), -1);
    EXPECT_EQ(p->integer("XCOO", 2), 0);
    // A repeat index outside 0 to 2 gives no value rather than a neighbouring one.
    EXPECT_FALSE(p->value("XCOO", 3));
    EXPECT_FALSE(p->value("XCOO", -1));
    const Field* empty = got.field("SG2D", 1);
    // A field with no repeats is still present in the record; it must not be taken for a missing
    // one.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->repeatCount(), 0);
    EXPECT_FALSE(empty->value("YCOO"));
}

TEST(Iso8211RoundTrip, WideTextFields)
{
    std::string error;
    auto natf = FieldDefn::make("NATF", "national attributes", {{"ATTL", "b12"}, {"ATVL", "A"}}, true,
                                DataType::Mixed, &error);
    ASSERT_TRUE(natf);
    natf->escape = "%/A";
    Writer w({*natf});
    RecordValues rec;
    auto& f = rec.add("NATF");
    // Text goes in and comes back as UTF-8, but the escape makes the field store wide characters.
    // One byte of U+011F equals the subfield terminator, so a search by single bytes would end the
    // text in the middle of that character.
    f.addRepeat().set("ATTL", 300).set("ATVL", "Ström \xe2\x9c\x93");
    f.addRepeat().set("ATTL", 301).set("ATVL", "\xc4\x9f"); // U+011F holds a 0x1F byte
    ASSERT_TRUE(w.addRecord(rec)) << w.error();
    Reader r;
    ASSERT_TRUE(r.openBytes(w.bytes())) << r.error();
    EXPECT_TRUE(r.fieldDefn("NATF")->wide());
    Record got;
    ASSERT_TRUE(r.next(got));
    const Field* g = got.field("NATF");
    ASSERT_TRUE(g && g->valid()) << g->error();
    EXPECT_EQ(g->repeatCount(), 2);
    EXPECT_EQ(g->text("ATVL", 0), "Ström \xe2\x9c\x93");
    EXPECT_EQ(g->text("ATVL", 1), "\xc4\x9f");
    EXPECT_EQ(g->integer("ATTL", 1), 301);
}

TEST(Iso8211RoundTrip, WriterRefusesWhatDoesNotFit)
{
    std::string error;
    auto d = FieldDefn::make(
        "TEST", "test",
        {{"U1", "b11"}, {"S2", "b22"}, {"I3", "I(3)"}, {"BITS", "B(16)"}, {"F", "b44"}, {"T", "A"}}, false,
        DataType::Mixed, &error);
    ASSERT_TRUE(d);
    struct Case {
        const char* what;
        std::function<void(FieldValues&)> fill;
    };
    // Most cases go just past a limit: b11 holds 0 to 255, b22 goes down to -32768, and B(16) has
    // room for two bytes, not three. The others give a value of the wrong type or name something
    // the definition does not have.
    const Case cases[] = {
        {"unsigned too large", [](FieldValues& f) { f.set("U1", 256); }},
        {"unsigned negative", [](FieldValues& f) { f.set("U1", -1); }},
        {"signed too small", [](FieldValues& f) { f.set("S2", -32769); }},
        {"text for a binary integer", [](FieldValues& f) { f.set("U1", "x"); }},
        {"fraction for a binary integer", [](FieldValues& f) { f.set("U1", 1.5); }},
        {"too many digits", [](FieldValues& f) { f.set("I3", 12345); }},
        {"fraction for an integer", [](FieldValues& f) { f.set("I3", 0.25); }},
        {"bit string too long", [](FieldValues& f) { f.setBytes("BITS", "abc"); }},
        {"text for a float", [](FieldValues& f) { f.set("F", "1.0"); }},
        {"bytes for a text", [](FieldValues& f) { f.setBytes("T", "x"); }},
        {"unknown subfield", [](FieldValues& f) { f.set("NOPE", 1); }},
        {"repeat of a field without group", [](FieldValues& f) { f.addRepeat().set("U1", 1); }},
    };
    for (const Case& c : cases) {
        Writer w({*d});
        RecordValues rec;
        c.fill(rec.add("TEST"));
        EXPECT_FALSE(w.addRecord(rec)) << c.what;
        EXPECT_FALSE(w.error().empty()) << c.what;
        // The failed record leaves nothing behind and the writer goes on.
        RecordValues good;
        good.add("TEST").set("U1", 1);
        EXPECT_TRUE(w.addRecord(good)) << c.what << ": " << w.error();
        Reader r;
        ASSERT_TRUE(r.openBytes(w.bytes()));
        Record got;
        // Exactly one record must come back: the good one is there, and the second next finds
        // nothing left of the refused one.
        ASSERT_TRUE(r.next(got));
        EXPECT_FALSE(r.next(got)) << c.what;
    }

    Writer w({*d});
    RecordValues unknown;
    unknown.add("ZZZZ").set("A", 1);
    EXPECT_FALSE(w.addRecord(unknown));
    RecordValues huge;
    // The record length has five digits, so 99999 is the most it can state, and this text alone is
    // longer.
    huge.add("TEST").set("T", std::string(100000, 'x'));
    EXPECT_FALSE(w.addRecord(huge));
    EXPECT_NE(w.error().find("too long"), std::string::npos);

    FieldDefn broken;
    broken.tag = "BRKN";
    broken.structure = DataStructure::Vector;
    broken.arrayDescriptor = "A!B";
    broken.formatControls = "(A)";
    Writer bad({broken});
    // The constructor cannot return a failure, so the unusable definition, two labels for one
    // format, is reported through ok.
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.addRecord(unknown));
}

TEST(Iso8211RoundTrip, SavesAsideAndReadsFromFile)
{
    testsupport::TempProgramFolder home;
    Writer w(CatalogueDefns());
    RecordValues rec;
    rec.add("CATD").set("FILE", "A.000");
    ASSERT_TRUE(w.addRecord(rec));
    const QString path = home.file("CATALOG.031");
    ASSERT_TRUE(w.save(path)) << w.error();
    Reader r;
    ASSERT_TRUE(r.open(path)) << r.error();
    Record got;
    ASSERT_TRUE(r.next(got));
    EXPECT_EQ(got.field("CATD")->text("FILE"), "A.000");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"CATALOG.031"}); // no temporary left

    // save does not create folders, so a path below one that does not exist fails and leaves an
    // error.
    EXPECT_FALSE(w.save(home.file("missing/CATALOG.031")));
    EXPECT_FALSE(w.error().empty());
    Reader missing;
    EXPECT_FALSE(missing.open(home.file("nothing.031")));
    EXPECT_NE(missing.error().find("no such file"), std::string::npos);
}

TEST(Iso8211RoundTrip, ReusedLeaderAndLongRecordLength)
{
    std::string error;
    // Both subfields have a fixed width, so each field area takes seven bytes: four digits, two
    // letters and the field terminator. A reused leader needs this, since its directory must fit
    // the next area as well.
    auto fixed =
        FieldDefn::make("FIXD", "fixed", {{"N", "I(4)"}, {"C", "A(2)"}}, false, DataType::Mixed, &error);
    ASSERT_TRUE(fixed);
    Writer w({*fixed});
    RecordValues a;
    a.add("FIXD").set("N", 7).set("C", "ab");
    ASSERT_TRUE(w.addRecord(a));
    std::string bytes = w.bytes();
    const std::size_t ddr = std::stoul(bytes.substr(0, 5));
    // Leader 'R': the next record is only a field area laid out like this one.
    bytes[ddr + 6] = 'R';
    // These seven bytes have no leader or directory of their own; the reader must place them by
    // the entry of the record before.
    bytes += "0042cd\x1e";
    Reader r;
    ASSERT_TRUE(r.openBytes(bytes)) << r.error();
    Record got;
    ASSERT_TRUE(r.next(got)) << r.error();
    EXPECT_EQ(got.field("FIXD")->integer("N"), 7);
    ASSERT_TRUE(r.next(got)) << r.error();
    EXPECT_EQ(got.field("FIXD")->integer("N"), 42);
    EXPECT_EQ(got.field("FIXD")->text("C"), "cd");
    EXPECT_FALSE(r.next(got));
    EXPECT_EQ(r.error(), "");

    // A half area after a reused leader is damage.
    ASSERT_TRUE(r.openBytes(bytes + "0043"));
    // Opening succeeds because the descriptive record is whole. The loop reads the good records
    // until next fails on the last four bytes, which are too few for a seven-byte area.
    while (r.next(got)) {
    }
    EXPECT_NE(r.error(), "");

    // Record length 00000: the extent comes from the directory.
    std::string zero = w.bytes();
    zero.replace(ddr, 5, "00000");
    ASSERT_TRUE(r.openBytes(zero + "  ")); // blank padding after the last record ends the file
    ASSERT_TRUE(r.next(got)) << r.error();
    EXPECT_EQ(got.field("FIXD")->text("C"), "ab");
    EXPECT_FALSE(r.next(got));
    // The same reader failed on the previous input, so an empty error here also shows that opening
    // new bytes clears the old one.
    EXPECT_EQ(r.error(), "");
}

// Records of other fields, in another order, read one after the other into the same record: each field
// gets its own definition and values; a record kept after the reader is gone still holds its bytes.
TEST(Iso8211RoundTrip, RecordsOfChangingFieldsReadIntoOneRecord)
{
    std::string error;
    auto first = FieldDefn::make("FRST", "first", {{"N", "I(4)"}}, false, DataType::Mixed, &error);
    auto second = FieldDefn::make("SCND", "second", {{"T", "A"}, {"M", "I(2)"}}, false, DataType::Mixed, &error);
    ASSERT_TRUE(first && second) << error;
    Writer w({*first, *second});
    // Order, number and repetition of fields change from one record to the next, so anything the
    // reader carries over from the record before would show.
    const std::vector<std::vector<std::string>> layouts = {
        {"FRST", "SCND"}, {"SCND", "FRST"}, {"FRST"}, {"SCND", "SCND"}, {"SCND", "FRST", "FRST"}};
    for (const auto& layout : layouts) {
        RecordValues rec;
        // The values come from the position in the layout: FRST at position 2 holds 12 and SCND at
        // position 1 holds t1 and 1. A field that got its neighbour's values would therefore be
        // noticed.
        for (std::size_t i = 0; i < layout.size(); ++i) {
            if (layout[i] == "FRST")
                rec.add("FRST").set("N", static_cast<int>(i) + 10);
            else
                rec.add("SCND").set("T", "t" + std::to_string(i)).set("M", static_cast<int>(i));
        }
        ASSERT_TRUE(w.addRecord(rec)) << w.error();
    }
    // Declared outside the block so that it outlives the reader and the writer's bytes are no
    // longer open when it is checked.
    Record kept;
    {
        Reader r;
        ASSERT_TRUE(r.openBytes(w.bytes())) << r.error();
        Record got;
        for (const auto& layout : layouts) {
            ASSERT_TRUE(r.next(got)) << r.error();
            ASSERT_EQ(got.fields().size(), layout.size());
            for (std::size_t i = 0; i < layout.size(); ++i) {
                const Field& f = got.fields()[i];
                SCOPED_TRACE(layout[i] + " at " + std::to_string(i));
                // Asserted, not just expected, because the next line goes through the pointer.
                ASSERT_NE(f.definition(), nullptr);
                EXPECT_EQ(f.definition()->tag, layout[i]);
                if (layout[i] == "FRST") {
                    EXPECT_EQ(f.integer("N"), static_cast<int>(i) + 10);
                } else {
                    EXPECT_EQ(f.text("T"), "t" + std::to_string(i));
                    EXPECT_EQ(f.integer("M"), static_cast<int>(i));
                }
            }
        }
        // got holds the record of the last layout here. The copy is made before the next call to
        // next, which works on got and must leave the copy alone.
        kept = got;
        EXPECT_FALSE(r.next(got));
        EXPECT_EQ(r.error(), "");
    }
    ASSERT_EQ(kept.fields().size(), 3u);
    // The last layout is SCND, FRST, FRST, so index 2 is an FRST that was written as 2 + 10.
    EXPECT_EQ(kept.fields()[2].integer("N"), 12);
    // (the leader's record length is the record's size)
    EXPECT_EQ(std::stoul(std::string(kept.bytes().substr(0, 5))), kept.bytes().size());
}
