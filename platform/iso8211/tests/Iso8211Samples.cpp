// Small files made by the writer for the tests.
#include "platform/iso8211/tests/Iso8211Samples.h"

#include "platform/iso8211/CatalogueDefns.h"
#include "platform/iso8211/Iso8211Writer.h"

#include <gtest/gtest.h>

namespace iso8211 {

std::vector<FieldDefn> CatalogueDefns()
{
    std::string error;
    return CatalogueFieldDefns(&error);
}

// Two records: the catalogue's own entry and one cell with a bounding box.
std::string WriteCatalogue()
{
    // The checks in this function and in WriteMixedSample are EXPECT rather than ASSERT because
    // GoogleTest's fatal assertions need a function returning void. A failure is recorded and the
    // remaining calls still run.
    Writer w(CatalogueDefns());
    EXPECT_TRUE(w.ok()) << w.error();
    RecordValues first;
    // Gives the b12 identifier as its two raw bytes, value 0. The explicit length 2 is needed
    // because a string built from the bare literal would end at the first NUL and be empty.
    first.add("0001").setRaw(std::string("\0\0", 2));
    first.add("CATD")
        .set("RCNM", "CD")
        .set("RCID", 1)
        .set("FILE", "CATALOG.031")
        .set("VOLM", "V01X01")
        .set("IMPL", "ASC")
        .set("COMT", "Exchange Set Catalog file");
    EXPECT_TRUE(w.addRecord(first)) << w.error();
    RecordValues cell;
    // The same field set through its value instead; it has no named subfields, hence the empty
    // name.
    cell.add("0001").set("", 1);
    // The corners mix exact and rounded doubles. 59.6f widens to about 59.5999985, while -151.25f,
    // -151.5 and 60.0 are exact in binary.
    cell.add("CATD")
        .set("RCNM", "CD")
        .set("RCID", 2)
        .set("FILE", "GB100001.000")
        .set("VOLM", "V01X01")
        .set("IMPL", "BINARY")
        .set("SLAT", double(59.6f))
        .set("WLON", -151.5)
        .set("NLAT", 60.0)
        .set("ELON", double(-151.25f))
        .set("CRCS", "1A2B3C4D")
        .set("COMT", "VERSION=1.0,EDTN=3,UPDN=0");
    EXPECT_TRUE(w.addRecord(cell)) << w.error();
    return w.bytes();
}

} // namespace iso8211

namespace iso8211 {

std::string WriteMixedSample()
{
    std::string error;
    std::vector<FieldDefn> d;
    // The last part lists parent and child tags in pairs: FRID under 0001, then ATTF and SG2D
    // under FRID.
    d.push_back(*FieldDefn::makeElementary("0000", "", DataType::CharacterString, "0001FRIDFRIDATTFFRIDSG2D",
                                           "", &error));
    d.push_back(*FieldDefn::makeElementary("0001", "ISO 8211 Record Identifier", DataType::BitString, "",
                                           "(b12)", &error));
    // RCNM to OBJL are binary, STED is four characters wide, which "03.1" fills exactly, and NAME
    // is given no value in the records below.
    d.push_back(*FieldDefn::make("FRID", "Feature record identifier field",
                                 {{"RCNM", "b11"},
                                  {"RCID", "b14"},
                                  {"PRIM", "b11"},
                                  {"OBJL", "b12"},
                                  {"NAME", "B(40)"},
                                  {"STED", "R(4)"}},
                                 false, DataType::Mixed, &error));
    d.push_back(*FieldDefn::make("ATTF", "Feature record attribute field", {{"ATTL", "b12"}, {"ATVL", "A"}},
                                 true, DataType::Mixed, &error));
    d.push_back(*FieldDefn::make("SG2D", "2-D coordinate field", {{"YCOO", "b24"}, {"XCOO", "b24"}}, true,
                                 DataType::BitString, &error));
    Writer w(d);
    EXPECT_TRUE(w.ok()) << w.error();
    for (int i = 1; i <= 3; ++i) {
        RecordValues rec;
        rec.add("0001").set("", i);
        rec.add("FRID").set("RCNM", 100).set("RCID", i).set("PRIM", 3).set("OBJL", 42).set("STED", "03.1");
        auto& attf = rec.add("ATTF");
        // Record i carries i attribute groups, so record 3 has ATTL 116, 117 and 118.
        for (int a = 0; a < i; ++a)
            attf.addRepeat().set("ATTL", 116 + a).set("ATVL", "value " + std::to_string(a));
        auto& sg = rec.add("SG2D");
        // Large values of both signs that still fit four-byte signed integers; XCOO runs from
        // -1520979780 down to -1520979782.
        for (int p = 0; p < 3; ++p)
            sg.addRepeat().set("YCOO", 593748070 + p).set("XCOO", -1520979780 - p);
        EXPECT_TRUE(w.addRecord(rec)) << w.error();
    }
    return w.bytes();
}

} // namespace iso8211
