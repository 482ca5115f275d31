// The catalogue of the one-cell temporary exchange set, read back with the ISO 8211 reader.
#include "exchangeset/S63Manager.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/iso8211/Iso8211Reader.h"

#include <QDir>

#include <map>

#include <gtest/gtest.h>

namespace {

// Has S63Manager write the catalogue for one cell with two support files, then reads it back and
// compares it subfield by subfield. The test fills WorkFolder and currentCell, WriteCatalog puts
// CATALOG.031 into that folder, and ReadCatalogue flattens each record into an Entry, in file
// order.
struct Entry {
    std::string identifier; // "0001" data
    std::map<std::string, std::string> values;
};

// A file that cannot be opened gives an empty list, which the size check in the test then reports.
// If a subfield name came twice in one record, the later value would win.
std::vector<Entry> ReadCatalogue(const QString& path)
{
    std::vector<Entry> entries;
    iso8211::Reader reader;
    if (!reader.open(path))
        return entries;
    iso8211::Record record;
    while (reader.next(record)) {
        Entry entry;
        for (const iso8211::Field& field : record.fields()) {
            if (field.tag() == "0001")
                entry.identifier = std::string(field.data());
            if (field.tag() == "CATD")
                for (const iso8211::Value& value : field.values())
                    entry.values[value.definition()->name] = std::string(value.raw());
        }
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

TEST(TempCatalogue, OneCellWithItsSupportFiles)
{
    testsupport::TempProgramFolder home;
    S63Manager manager;
    manager.WorkFolder = home.path().toStdString() + "/";
    manager.currentCell.fileName = "GB100001.000";
    manager.currentCell.implementation = "BINARY";
    manager.currentCell.southLat = 59.6f;
    manager.currentCell.westLon = -1.5f;
    manager.currentCell.northLat = 60.0f;
    manager.currentCell.eastLon = 2.25f;
    manager.currentCell.crc = "0A1B2C3D";
    manager.currentCell.comment = "EDTN=1,UPDN=0";
    // The support files are given with full paths, but their FILE subfields must hold the last
    // part only, such as NOTE.HTM.
    manager.currentCell.supportFiles = {{"/media/GB/GB100001/NOTE.HTM", "TX", "11223344", false},
                                        {"/media/GB/GB100001/PIC.TIF", "BIN", "", false}};
    ASSERT_EQ(manager.WriteCatalog(), 0);

    const std::vector<Entry> entries = ReadCatalogue(home.file("CATALOG.031"));
    // One record for the catalogue itself, one for the cell and one for each of the two support
    // files. ASSERT stops here on a mismatch, as the indexing below needs all four.
    ASSERT_EQ(entries.size(), 4u);
    const char* identifiers[] = {"\x00\x00", "\x01\x00", "\x01\x00", "\x01\x00"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The identifiers contain zero bytes, so the length 2 is given; built from the pointer
        // alone, the string would end at the first zero.
        EXPECT_EQ(entries[i].identifier, std::string(identifiers[i], 2)) << i;
        EXPECT_EQ(entries[i].values.at("RCNM"), "CD");
        // Nine zeros and one digit make the ten characters of RCID, numbered from 1: entry 0 has
        // 0000000001. This form holds only up to nine records.
        EXPECT_EQ(entries[i].values.at("RCID"), "000000000" + std::to_string(i + 1));
        EXPECT_EQ(entries[i].values.at("VOLM"), "V01X01");
    }
    EXPECT_EQ(entries[0].values.at("FILE"), "CATALOG.031");
    EXPECT_EQ(entries[0].values.at("IMPL"), "ASC");
    EXPECT_EQ(entries[0].values.at("COMT"), "Exchange Set Catalog file");
    // at() throws for a missing name, so these subfields must be present and empty, not left out.
    for (const char* empty : {"LFIL", "SLAT", "WLON", "NLAT", "ELON", "CRCS"})
        EXPECT_EQ(entries[0].values.at(empty), "") << empty;
    EXPECT_EQ(entries[1].values.at("FILE"), "GB100001.000");
    // IMPL comes out three characters wide: BINARY is cut to BIN, and TX below is padded with a
    // blank.
    EXPECT_EQ(entries[1].values.at("IMPL"), "BIN");
    // 59.6f has no exact float value, and the text shows the nearest one to 16 digits. 2.25 is
    // exact and stays short.
    EXPECT_EQ(entries[1].values.at("SLAT"), "59.59999847412109");
    EXPECT_EQ(entries[1].values.at("ELON"), "2.25");
    EXPECT_EQ(entries[1].values.at("CRCS"), "0A1B2C3D");
    EXPECT_EQ(entries[1].values.at("COMT"), "EDTN=1,UPDN=0");
    EXPECT_EQ(entries[2].values.at("FILE"), "NOTE.HTM");
    EXPECT_EQ(entries[2].values.at("IMPL"), "TX ");
    EXPECT_EQ(entries[2].values.at("CRCS"), "11223344");
    EXPECT_EQ(entries[3].values.at("FILE"), "PIC.TIF");

    // WriteCatalog is expected to fail with -1 when the work folder does not exist.
    manager.WorkFolder = home.path().toStdString() + "/missing/";
    EXPECT_EQ(manager.WriteCatalog(), -1);
}
