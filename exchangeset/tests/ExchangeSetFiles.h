// Small catalogues, cell files and serial files for the exchange-set tests, made with our ISO 8211 writer.
#pragma once

#include "platform/iso8211/CatalogueDefns.h"
#include "platform/iso8211/Iso8211Writer.h"

#include <QString>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace estest {

// Writes the input files for the exchange set tests: catalogues and cell files as real ISO 8211
// through the platform's writer, plain text files, and single SERIAL.ENC records as strings.
// WriteCatalogue and WriteCell first build the field definitions, then add one record after
// another and save the result. They create the target folder themselves and report trouble through
// ASSERT, which ends the helper but not the calling test.
struct CatalogueItem {
    // Not explicit, so tests can give an item as a short braced list such as {"GB100001.000"} and
    // leave the rest to the defaults.
    CatalogueItem(std::string file, std::string impl = "BIN", std::string crcs = {}, std::string comment = {},
                  double slat = 0, double wlon = 0, double nlat = 0, double elon = 0)
        : file(std::move(file)), impl(std::move(impl)), crcs(std::move(crcs)), comment(std::move(comment)),
          slat(slat), wlon(wlon), nlat(nlat), elon(elon)
    {
    }
    std::string file;
    std::string impl;
    std::string crcs;
    std::string comment;
    // Declared in the order south, west, north, east, the same order as in the constructor.
    double slat, wlon, nlat, elon;
};

// The catalogue's definitions with a five-digit ISO/IEC record identifier and another name for the directory
// field.
inline std::vector<iso8211::FieldDefn> CatalogueDefns()
{
    std::string error;
    std::vector<iso8211::FieldDefn> d = iso8211::CatalogueFieldDefns(&error);
    // Entry 1 is the record identifier. The format (I(5)) writes it as five digits of text, so the
    // reader is tested with a layout that differs from the definitions supplied by the platform.
    d[1] = *iso8211::FieldDefn::makeElementary("0001", "ISO/IEC 8211 Record Identifier",
                                               iso8211::DataType::Mixed, "", "(I(5))", &error);
    d[2].name = "Catalogue Directory Field";
    return d;
}

// CATALOG.031 with its own entry first, then the items in order.
inline void WriteCatalogue(const std::string& path, const std::vector<CatalogueItem>& items)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    iso8211::Writer w(CatalogueDefns());
    ASSERT_TRUE(w.ok()) << w.error();
    // CATALOG.031 takes identifier 1, so the first item of a test gets 2.
    std::vector<CatalogueItem> all{{"CATALOG.031", "ASC"}};
    all.insert(all.end(), items.begin(), items.end());
    int id = 0;
    for (const CatalogueItem& item : all) {
        ++id;
        iso8211::RecordValues record;
        // The record identifier and RCID carry the same running number.
        record.add("0001").set("", id);
        auto& catd = record.add("CATD");
        catd.set("RCNM", "CD")
            .set("RCID", id)
            .set("FILE", item.file)
            .set("VOLM", "V01X01")
            .set("IMPL", item.impl);
        // The box is written only if one of the two latitudes is not zero, so an item with the
        // default coordinates has no position at all.
        if (item.slat != 0 || item.nlat != 0)
            catd.set("SLAT", item.slat).set("WLON", item.wlon).set("NLAT", item.nlat).set("ELON", item.elon);
        catd.set("CRCS", item.crcs).set("COMT", item.comment);
        ASSERT_TRUE(w.addRecord(record)) << w.error();
    }
    ASSERT_TRUE(w.save(QString::fromStdString(path))) << w.error();
}

// The values are texts and not numbers, so that tests can also write faulty ones such as an
// edition X or a date with seven digits. The defaults describe a base cell of edition 1, update 0.
struct CellHeader {
    std::string edtn = "1";
    std::string updn = "0";
    std::string uadt = "20240102";
    std::string isdt = "20240105";
    std::vector<std::vector<std::string>> featureAttributes; // ATVL values of each feature record
};

// A cell file: its DSID record, then one feature record per attribute list.
inline void WriteCell(const std::string& path, const CellHeader& header)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string error;
    using iso8211::DataType;
    using iso8211::FieldDefn;
    std::vector<FieldDefn> d;
    // Names the field tree as pairs of parent and child: 0001 holds DSID, 0001 holds FRID, and
    // FRID holds ATTF. A field added to the records below needs its pair here.
    d.push_back(*FieldDefn::makeElementary("0000", "", DataType::CharacterString, "0001DSID0001FRIDFRIDATTF",
                                           "", &error));
    // Unlike in the catalogue, the identifier is binary here: b12 is an unsigned number of two
    // bytes.
    d.push_back(*FieldDefn::makeElementary("0001", "ISO 8211 Record Identifier", DataType::BitString, "",
                                           "(b12)", &error));
    d.push_back(*FieldDefn::make("DSID", "Data set identification field",
                                 {{"RCNM", "b11"},
                                  {"RCID", "b14"},
                                  {"EXPP", "b11"},
                                  {"INTU", "b11"},
                                  {"DSNM", "A"},
                                  {"EDTN", "A"},
                                  {"UPDN", "A"},
                                  {"UADT", "A(8)"},
                                  {"ISDT", "A(8)"},
                                  {"STED", "R(4)"},
                                  {"PRSP", "b11"},
                                  {"PSDN", "A"},
                                  {"PRED", "A"},
                                  {"PROF", "b11"},
                                  {"AGEN", "b12"},
                                  {"COMT", "A"}},
                                 false, DataType::Mixed, &error));
    d.push_back(*FieldDefn::make(
        "FRID", "Feature record identifier field",
        {{"RCNM", "b11"}, {"RCID", "b14"}, {"PRIM", "b11"}, {"GRUP", "b11"}, {"OBJL", "b12"}}, false,
        DataType::Mixed, &error));
    // The true marks the subfields as repeating, which addRepeat below relies on to store several
    // attributes in one field.
    d.push_back(*FieldDefn::make("ATTF", "Feature record attribute field", {{"ATTL", "b12"}, {"ATVL", "A"}},
                                 true, DataType::Mixed, &error));
    iso8211::Writer w(d);
    ASSERT_TRUE(w.ok()) << w.error();
    iso8211::RecordValues dsid;
    dsid.add("0001").set("", 1);
    // DSNM is fixed and does not follow the path, so a cell saved as GB100001.001 still names
    // GB100001.000 inside.
    dsid.add("DSID")
        .set("RCNM", 10)
        .set("RCID", 1)
        .set("EXPP", 1)
        .set("INTU", 5)
        .set("DSNM", "GB100001.000")
        .set("EDTN", header.edtn)
        .set("UPDN", header.updn)
        .set("UADT", header.uadt)
        .set("ISDT", header.isdt)
        .set("STED", "03.1")
        .set("PRSP", 1)
        .set("PROF", 1)
        .set("AGEN", 540);
    ASSERT_TRUE(w.addRecord(dsid)) << w.error();
    int id = 1;
    // With no attribute lists the loop adds nothing and the file holds only its DSID record, as a
    // cancellation does.
    for (const auto& values : header.featureAttributes) {
        iso8211::RecordValues feature;
        // Counts on from the DSID record's 1, so the first feature gets 2.
        feature.add("0001").set("", ++id);
        feature.add("FRID").set("RCNM", 100).set("RCID", id).set("PRIM", 1).set("GRUP", 2).set("OBJL", 74);
        auto& attf = feature.add("ATTF");
        // Each value becomes one ATTL and ATVL pair with the same attribute code, in the order
        // given.
        for (const std::string& value : values)
            attf.addRepeat().set("ATTL", 300).set("ATVL", value);
        ASSERT_TRUE(w.addRecord(feature)) << w.error();
    }
    ASSERT_TRUE(w.save(QString::fromStdString(path))) << w.error();
}

inline void WriteText(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the line ends as written; in text mode Windows would turn \r\n into
    // \r\r\n, and headings and CRCs would no longer match.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A SERIAL.ENC record: code, week, yyyymmdd, type and version, padded as the scheme writes them.
inline std::string SerialRecord(const std::string& code, const std::string& week, const std::string& date,
                                const std::string& type, const std::string& version,
                                const std::string& tail = "")
{
    // resize fills short texts with blanks and cuts long ones, so a week text of seven characters
    // gets three blanks and one of twelve loses two.
    auto pad = [](std::string text, std::size_t width) {
        text.resize(width, ' ');
        return text;
    };
    // Code, date and version are not padded, so the caller has to pass them in full width or the
    // later columns shift. The record ends with the bytes 0B 0D 0A, after the optional tail.
    return code + pad(week, 10) + date + pad(type, 10) + version + tail + "\x0b\x0d\x0a";
}

} // namespace estest
