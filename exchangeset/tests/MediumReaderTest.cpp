// Reading whole sources: serial files, layouts, loose cells, S-63 sets with signatures, the shared NOAA sets.
#include "ExchangeSetFiles.h"
#include "S63TestKeys.h"
#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63Utils.h"

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using estest::SerialRecord;
using estest::WriteText;

namespace {

// Checks how an S63_CD reads a source and what it leaves in its fields. Most tests write a small
// source below root, call Read on the manager's own medium and compare the result code, paths,
// flags and cell records. ReadSerial is the short way to the serial parser alone: it works on a
// fresh S63_CD and keeps a copy in last. Several tests change the folder and read again with the
// same medium, so they also show that nothing of the former read stays behind. The shared-data
// tests do the same on real sets.
class Medium : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager.Init();
        root = dir.path().toStdString();
    }
    // Writes the bytes as SERIAL.ENC and parses them with a new S63_CD, so a value left from an
    // earlier call cannot satisfy a later check. The record is copied to last even when the parser
    // refuses the file; check the result code before trusting the fields.
    int ReadSerial(const std::string& bytes)
    {
        WriteText(root + "/SERIAL.ENC", bytes);
        S63_CD cd;
        cd.owner = &manager;
        const int rc = cd.ReadSerial(root + "/SERIAL.ENC");
        last = cd;
        return rc;
    }
    // Works from the file on disk, so the file must be written before the call. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value; after a failed
    // read the text of whatever crc holds is still returned.
    std::string Crc(const std::string& path)
    {
        std::uint32_t crc = 0;
        EXPECT_EQ(FileCRC32(crc, path), 0) << path;
        return CRC32ToText(crc);
    }

    // Members are destroyed in reverse order, so the manager and its media go before the two
    // temporary folders they work in. Keep the folders declared first.
    testsupport::TempProgramFolder home;
    QTemporaryDir dir;
    std::string root;
    S63Manager manager;
    S63_CD last;
};

// Nothing here reports a date that cannot be encoded, so pass real calendar dates only.
double Date(int y, int m, int d)
{
    double date = 0;
    EncodeDayCountDate(y, m, d, date);
    return date;
}

} // namespace

TEST_F(Medium, SerialFiles)
{
    ASSERT_EQ(ReadSerial(SerialRecord("GB", "WK47_04", "20041122", "BASE", "01.00")), 0);
    EXPECT_EQ(last.dataServerCode, "GB");
    // The underscore of the file's WK47_04 is turned into a hyphen in the record.
    EXPECT_EQ(last.week, "WK47-04");
    EXPECT_EQ(last.publicationDate, Date(2004, 11, 22));
    EXPECT_EQ(last.exchangeSetType, "BASE");
    EXPECT_EQ(last.mediumNumber, 1);
    EXPECT_EQ(last.mediaCount, 1);
    EXPECT_TRUE(last.knownDataServer);
    EXPECT_EQ(last.confidence, 1);
    EXPECT_TRUE(last.serialRead);

    // With version 02.00 the text after the version gives the medium's place in the set: " 01,02"
    // is medium 1 of 2.
    ASSERT_EQ(ReadSerial(SerialRecord("GB", "WK47_04", "20041122", "BASE", "02.00", " 01,02")), 0);
    EXPECT_EQ(last.mediumNumber, 1);
    EXPECT_EQ(last.mediaCount, 2);
    // Version 02.00 without that text still reads and counts as one medium. An unlisted server
    // code such as ZZ is no error either; it only leaves knownDataServer false.
    ASSERT_EQ(ReadSerial(SerialRecord("ZZ", "WK47_04", "20041122", "UPDATE", "02.00")), 0);
    EXPECT_EQ(last.mediaCount, 1);
    EXPECT_EQ(last.exchangeSetType, "UPDATE");
    EXPECT_FALSE(last.knownDataServer);
    ASSERT_EQ(ReadSerial(SerialRecord("GB", "WK47_04", "20041122", "BASE", "01.00", "tail text")), 0);
    EXPECT_EQ(last.serialTail, "tail text");

    std::string crlf = SerialRecord("GB", "WK47_04", "20041122", "BASE", "01.00");
    // Removes the third byte from the end; the blank added below restores the length, so the
    // record is refused for its ending and not for its size.
    crlf.erase(crlf.size() - 3, 1);
    EXPECT_EQ(ReadSerial(crlf + " "), -36);
    // The codes tell the causes apart: -37 for a version other than 01.00 and 02.00, -36 for a
    // broken layout such as a medium number of AA, and -3 for 31 February, which has the right
    // digits but is no date.
    EXPECT_EQ(ReadSerial(SerialRecord("GB", "WK47_04", "20041122", "BASE", "03.00")), -37);
    EXPECT_EQ(ReadSerial(SerialRecord("GB", "WK47_04", "20041122", "BASE", "02.00", " AA,02")), -36);
    EXPECT_EQ(ReadSerial(SerialRecord("GB", "WK47_04", "20040231", "BASE", "01.00")), -3);
    // The explicit length carries the bytes behind the embedded zero into the string; built from
    // the pointer alone it would end after "GB".
    EXPECT_EQ(ReadSerial(std::string("GB\0WK47_04 20041122BASE      01.00", 35) + "\x0b\x0d\x0a"), -36);
    EXPECT_EQ(ReadSerial("short\x0b\x0d\x0a"), -36);
}

// The serial parser accepts all three types, but only BASE yields a valid base entry. A new
// edition medium (NEWEDN) is given kind U like an update.
TEST_F(Medium, OnlyABaseMediumIsRegisteredAsABase)
{
    struct Case {
        const char* type;
        const char* kind;
    };
    for (const Case& c : {Case{"BASE", "B"}, Case{"UPDATE", "U"}, Case{"NEWEDN", "U"}}) {
        ASSERT_EQ(ReadSerial(SerialRecord("GB", "WK47_04", "20041122", c.type, "01.00")), 0) << c.type;
        const S63_BaseEntry entry = last.MakeBaseEntry();
        EXPECT_EQ(entry.kind, c.kind) << c.type;
        EXPECT_EQ(entry.IsValid(), std::string(c.kind) == "B") << c.type;
    }
}

TEST_F(Medium, EncRootHoldsTheSet)
{
    WriteText(root + "/ENC_ROOT/SERIAL.ENC", SerialRecord("GB", "WK47_04", "20041122", "BASE", "01.00"));
    estest::WriteCell(root + "/ENC_ROOT/GB/GB100001/1/0/GB100001.000", {});
    estest::WriteCatalogue(root + "/ENC_ROOT/CATALOG.031", {{"GB\\GB100001\\1\\0\\GB100001.000"}});
    // The manager's own medium is used because Init has set its owner, which Read needs.
    S63_CD& cd = manager.medium;
    ASSERT_EQ(cd.Read(root, false, false, false), 0);
    EXPECT_EQ(cd.catalogFolder, root + "/ENC_ROOT/");
    EXPECT_EQ(cd.cells.size(), 1u);
    // True although this set holds no certificate and no signature file, so the flag must not be
    // taken as proof of a valid signature.
    EXPECT_TRUE(cd.authChecked);
    EXPECT_FALSE(cd.isPlainS57);

    // With the serial file beside it, the ENC_ROOT read as plain S-57 belongs to an S-63 set.
    fs::rename(root + "/ENC_ROOT/SERIAL.ENC", root + "/SERIAL.ENC");
    EXPECT_EQ(cd.Read(root + "/ENC_ROOT", true, false, false), -35);
    fs::remove(root + "/SERIAL.ENC");
    // Without serial file and not plain S-57 nothing can be loaded.
    EXPECT_EQ(cd.Read(root, false, false, false), -35);
    // Same folder and same medium as the refused call before; only the plain S-57 argument
    // differs, and it reaches the cell records too.
    EXPECT_EQ(cd.Read(root, true, false, false), 0);
    EXPECT_TRUE(cd.isPlainS57);
    EXPECT_TRUE(cd.cells.at("GB100001.000").isPlainS57);
}

TEST_F(Medium, AioSerialInEncRoot)
{
    WriteText(root + "/ENC_ROOT/SERIAL.AIO", SerialRecord("GB", "WK01_24", "20240101", "BASE", "01.00"));
    estest::WriteCell(root + "/ENC_ROOT/GB800001.000", {});
    estest::WriteCatalogue(root + "/ENC_ROOT/CATALOG.031", {{"GB800001.000"}});
    S63_CD& cd = manager.medium;
    // The third argument asks for an AIO source, and the serial file is then SERIAL.AIO, found
    // here in ENC_ROOT although Read was given the folder above.
    ASSERT_EQ(cd.Read(root, false, true, false), 0);
    EXPECT_TRUE(cd.isAIO);
    EXPECT_EQ(cd.serialPath, root + "/ENC_ROOT/SERIAL.AIO");
    EXPECT_TRUE(cd.serialRead);
}

TEST_F(Medium, LooseCellsOfAPlainFolder)
{
    estest::CellHeader header;
    // One named text exists and the other does not: the absent one is left out of the cell's
    // support files and does not fail the read.
    header.featureAttributes = {{"GB1X0001.TXT", "MISSING.TXT"}};
    estest::WriteCell(root + "/GB100001.000", header);
    // The header is reused for the update, so its text references are cleared first; otherwise the
    // update would name the same files.
    header.updn = "1";
    header.featureAttributes.clear();
    estest::WriteCell(root + "/GB100001.001", header);
    estest::WriteCell(root + "/GBI00001.000", {});
    WriteText(root + "/GB1X0001.TXT", "notes");
    WriteText(root + "/GB100001.TXT", "not a cell");
    S63_CD& cd = manager.medium;
    ASSERT_EQ(cd.Read(root, true, false, false), 0);
    // Five files lie in the folder but only two are cells. GBI00001.000 is left out in spite of
    // its .000 ending, and GB100001.TXT in spite of its cell name.
    ASSERT_EQ(cd.cells.size(), 2u);
    EXPECT_EQ(cd.baseCellCount, 1);
    EXPECT_EQ(cd.listedCells, 0);
    EXPECT_TRUE(cd.isoFileRead);
    const S63_Cell& base = cd.cells.at("GB100001.000");
    EXPECT_EQ(base.implementation, "BIN");
    // Without a catalogue to list it, the CRC has to be computed from the cell file itself.
    EXPECT_EQ(base.crc, Crc(base.path));
    EXPECT_EQ(base.edition, 1);
    EXPECT_FALSE(base.issueDateUnknown);
    ASSERT_EQ(base.supportFiles.size(), 1u);
    EXPECT_EQ(base.supportFiles[0].crc, Crc(root + "/GB1X0001.TXT"));
    EXPECT_EQ(cd.cells.at("GB100001.001").updateNumber, 1);
}

TEST_F(Medium, UpdateMediaAndStatusList)
{
    WriteText(root + "/SERIAL.ENC", SerialRecord("GB", "WK10_24", "20240301", "UPDATE", "01.00"));
    S63_CD& cd = manager.medium;
    ASSERT_EQ(cd.Read(root, false, false, true), 0);
    // The path is set even though no status list exists yet; the absent file just leaves the
    // entries empty.
    EXPECT_EQ(cd.statusListPath, root + "/INFO/STATUS.LST");
    EXPECT_TRUE(cd.statusList.entries.empty());
    EXPECT_TRUE(cd.authChecked);
    EXPECT_TRUE(cd.cells.empty());

    // This list says BASE while the serial file says UPDATE. The list is dropped by emptying its
    // path, and the medium still reads with 0.
    WriteText(root + "/INFO/STATUS.LST", "GB WK10-24  BASE      whatever more text\r\n");
    ASSERT_EQ(cd.Read(root, false, false, true), 0);
    EXPECT_EQ(cd.statusListPath, "");

    WriteText(root + "/INFO/STATUS.LST", "GB WK10-24  UPDATE    20240301 Update 10\r\n"
                                         "M1,GB,WK01_24,'AVCS, Base Media 1',20240101\r\n");
    ASSERT_EQ(cd.Read(root, false, false, true), 0);
    EXPECT_EQ(cd.statusListPath, root + "/INFO/STATUS.LST");
    // The heading line only ties the list to the medium, so one entry remains. Its quoted
    // description contains a comma, which must not end the field.
    ASSERT_EQ(cd.statusList.entries.size(), 1u);
    EXPECT_EQ(cd.statusList.entries.begin()->second.description, "AVCS, Base Media 1");
}

// Files are only ever added to one folder, so each step shows which layout wins when the signs of
// several are present, and that the flag of the former layout is cleared again.
TEST_F(Medium, DistributorLayouts)
{
    const std::string chartCo = root + "/ChartCo/Week12";
    WriteText(chartCo + "/ENC_ROOT/readme.txt", "read me");
    S63_CD& cd = manager.medium;
    ASSERT_EQ(cd.Read(chartCo, false, false, true), 0);
    EXPECT_TRUE(cd.isChartCo);
    EXPECT_EQ(cd.readmePath, chartCo + "/ENC_ROOT/readme.txt");

    WriteText(chartCo + "/INFO/NAUTISK/x.txt", "x");
    ASSERT_EQ(cd.Read(chartCo, false, false, true), 0);
    EXPECT_TRUE(cd.isNautisk);
    EXPECT_FALSE(cd.isChartCo);

    // The files hold a single letter, so the layout is recognised by names and places and not by
    // content.
    WriteText(chartCo + "/INFO/OSTREL/OpArea.GML", "x");
    WriteText(chartCo + "/INFO/OSTREL/InternalDB/Trummel.db3", "x");
    WriteText(chartCo + "/INFO/OSTREL/OpArea.JPG", "x");
    ASSERT_EQ(cd.Read(chartCo, false, false, true), 0);
    EXPECT_TRUE(cd.isChartStick);
    EXPECT_FALSE(cd.isNautisk);
    EXPECT_EQ(cd.opAreaPicturePath, chartCo + "/INFO/OSTREL/OpArea.JPG");
    // Names match in any letter case, as on the media's own file systems.
    EXPECT_EQ(cd.readmePath, chartCo + "/ENC_ROOT/readme.txt");

    // -2 stands for a folder that does not exist. The orphan below gets an existing folder but has
    // no owner, which gives -1.
    EXPECT_EQ(cd.Read(root + "/nothere", false, false, false), -2);
    S63_CD orphan;
    EXPECT_EQ(orphan.Read(root, false, false, false), -1);
}

// An S-63 set made here: serial file, IHO.CRT, catalogue, signed cells; the store trusts the SA.
TEST_F(Medium, SignedSetIsAuthenticatedAndScored)
{
    s63test::DsaPtr sa = s63test::MakeKey();
    s63test::DsaPtr server = s63test::MakeKey();
    const std::string certFolder = S63Manager::CertificateFolder();
    fs::create_directories(certFolder);
    // The same key is passed as subject and signer, which makes this the self-signed root. The two
    // marker files below hold its CRC, so it has to be written first.
    s63test::WriteDsaCertificate(certFolder + "/IHO.CRT", sa.get(), sa.get());
    WriteText(certFolder + "/IHO.LOADED", Crc(certFolder + "/IHO.CRT") + "\r\n");
    WriteText(certFolder + "/IHO.TRUSTED", Crc(certFolder + "/IHO.CRT") + "\r\n");
    ASSERT_EQ(manager.LoadCertificate("IHO"), 0);

    const std::string enc = root + "/ENC_ROOT";
    WriteText(root + "/SERIAL.ENC", SerialRecord("GB", "WK47_04", "20041122", "BASE", "01.00"));
    const std::string cellPath = enc + "/GB/GB100001/1/0/GB100001.000";
    estest::WriteCell(cellPath, {});
    s63test::WriteDsaCertificate(enc + "/IHO.CRT", sa.get(), sa.get());
    // The order matters: the signature is made over the finished cell file, and the catalogue
    // comes last because it lists the CRCs of both.
    s63test::WriteSignatureFile(enc + "/GB/GB100001/1/0/GBI00001.000", cellPath, server.get(), sa.get());
    estest::WriteCatalogue(enc + "/CATALOG.031", {{"GB\\GB100001\\1\\0\\GB100001.000", "BIN", Crc(cellPath)},
                                                  {"GB\\GB100001\\1\\0\\GBI00001.000", "ASC",
                                                   Crc(enc + "/GB/GB100001/1/0/GBI00001.000")}});
    S63_CD& cd = manager.medium;
    ASSERT_EQ(cd.Read(root, false, false, false), 0);
    // For comparison, the serial file parsed alone gives a confidence of 1.
    EXPECT_EQ(cd.confidence, 9);
    EXPECT_EQ(cd.ConfidenceText(), "High (9)");
    EXPECT_TRUE(cd.cells.at("GB100001.000").authenticated);

    // A flipped byte in the cell: no key verifies it any more.
    std::string bytes = s63test::ReadFile(cellPath);
    // Changes one bit in the middle byte, so the length stays. Neither the signature file nor the
    // catalogue is written again.
    bytes[bytes.size() / 2] ^= 0x20;
    WriteText(cellPath, bytes);
    // A failed authentication does not fail the read: the result stays 0 and only the confidence
    // falls, here from 9 to 2.
    ASSERT_EQ(cd.Read(root, false, false, false), 0);
    EXPECT_EQ(cd.confidence, 2);
    EXPECT_EQ(cd.ConfidenceText(), "Low (2)");
    EXPECT_FALSE(cd.signedByIho);
    EXPECT_FALSE(cd.cells.at("GB100001.000").authenticated);
    // Asking one key directly gives -29, which is a failed check and not the -27 of a signature
    // file that was not found.
    EXPECT_EQ(cd.cells.at("GB100001.000").VerifySignature(&manager.keys[0]), -29);
    EXPECT_NE(Crc(cellPath), cd.cells.at("GB100001.000").crc);
}

// The shared NOAA exchange sets: every catalogue entry, cell header and support file, CRCs recomputed.
TEST_F(Medium, SharedNoaaSetsAreReadWhole)
{
    const QString data = testsupport::SharedDataDir();
    if (data.isEmpty())
        GTEST_SKIP() << "shared data not present";
    const QStringList sets = QDir(data + "/enc").entryList({"*_ENC_ROOT"}, QDir::Dirs);
    if (sets.isEmpty())
        GTEST_SKIP() << "no NOAA exchange sets";
    for (const QString& set : sets) {
        SCOPED_TRACE(set.toStdString());
        const std::string folder = (data + "/enc/" + set).toStdString();
        // One medium serves all sets in turn, so the cell count of 1 below also shows that the
        // former set's cells are gone.
        S63_CD& cd = manager.medium;
        ASSERT_EQ(cd.Read(folder, true, false, false), 0);
        EXPECT_TRUE(cd.isPlainS57);
        EXPECT_TRUE(cd.isoFileRead);
        // These catalogues do not list their README.TXT: it is found beside the catalogue.
        EXPECT_EQ(cd.readmePath, folder + "/README.TXT");
        ASSERT_EQ(cd.cells.size(), 1u);
        EXPECT_EQ(cd.baseCellCount, 1);
        EXPECT_EQ(cd.listedBaseCells, 1);
        // The folder name begins with the eight-character cell name: US4MD81M_ENC_ROOT would give
        // US4MD81M.
        const std::string cellName = set.left(8).toStdString();
        const S63_Cell& cell = cd.cells.at(cellName + ".000");
        EXPECT_EQ(cell.path, folder + "/" + cellName + "/" + cellName + ".000");
        EXPECT_EQ(cell.crc, Crc(cell.path));
        // A south limit left at 0 would still lie below a northern one and pass the next check, so
        // it is excluded by itself.
        EXPECT_NE(cell.southLat, 0.f);
        EXPECT_LT(cell.southLat, cell.northLat);
        EXPECT_LT(cell.westLon, cell.eastLon);
        // Support files: the cell's texts and the medium's own files, every CRC matching.
        EXPECT_FALSE(cd.supportFiles.empty());
        for (const S63_SupportFile& support : cd.supportFiles) {
            EXPECT_TRUE(fs::exists(support.path)) << support.path;
            EXPECT_EQ(support.crc, Crc(support.path)) << support.path;
        }
        S57_VerifyData header;
        std::vector<std::string> names;
        // Reads the header once more without the medium's records; names receives the cell's text
        // files, which are looked up beside the cell.
        ASSERT_EQ(cd.ReadCellHeader(cell.path, &header, &names), 0);
        EXPECT_EQ(header.cellName, cellName);
        EXPECT_EQ(header.fileExtension, "000");
        EXPECT_GE(header.edition, 1);
        EXPECT_EQ(header.updateNumber, 0);
        EXPECT_GT(header.issueDate, Date(2000, 1, 1));
        EXPECT_GT(header.updateDate, Date(2000, 1, 1));
        EXPECT_FALSE(header.headerOnly);
        for (const std::string& name : names)
            EXPECT_TRUE(fs::exists(folder + "/" + cellName + "/" + name)) << name;
    }
}

// The cell of the shared folder without catalogue: a base cell and its three updates read from their headers.
TEST_F(Medium, SharedLooseCellWithUpdates)
{
    CORVI_REQUIRE_SHARED(folder, "enc/US4MD81M/US4MD81M.000");
    S63_CD& cd = manager.medium;
    // In spite of its name, folder is the path of the base cell file; the source to read is its
    // parent.
    const std::string source = QFileInfo(folder).path().toStdString();
    ASSERT_EQ(cd.Read(source, true, false, false), 0);
    ASSERT_EQ(cd.cells.size(), 4u);
    int update = 0;
    // Relies on the cells being visited in name order: .000, .001, .002 and .003 must carry the
    // update numbers 0 to 3.
    for (const auto& [name, cell] : cd.cells) {
        EXPECT_EQ(cell.updateNumber, update++) << name;
        EXPECT_GE(cell.edition, 1) << name;
    }
    EXPECT_FALSE(cd.cells.at("US4MD81M.000").supportFiles.empty());
}
