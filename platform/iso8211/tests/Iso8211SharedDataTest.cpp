// The real exchange sets of the shared data: catalogue entries with their CRCs, cell headers compared
// with what GDAL's S-57 driver reports, and cells rewritten through the writer.
#include "platform/iso8211/Iso8211Reader.h"
#include "platform/iso8211/Iso8211Writer.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gdal.h>
#include <ogr_api.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <map>

using namespace iso8211;

namespace {

// One CATD record. An absent text subfield becomes an empty string, while the corners stay
// optional, so that a missing bounding box differs from one at zero.
struct CatalogueEntry {
    std::string file, lfil, impl, crcs;
    std::optional<double> slat, wlon, nlat, elon;
};

// Returns the entries in file order, which the tests rely on when they index them. Failures are
// only recorded here, so a file that does not open gives a short or empty list and the caller must
// check the size.
std::vector<CatalogueEntry> readCatalogue(const QString& path)
{
    std::vector<CatalogueEntry> out;
    Reader r;
    EXPECT_TRUE(r.open(path)) << r.error();
    Record rec;
    while (r.next(rec)) {
        const Field* catd = rec.field("CATD");
        EXPECT_TRUE(catd && catd->valid());
        // The expectation above does not stop the function, so a record without CATD has to be
        // left before the pointer is used.
        if (!catd)
            continue;
        EXPECT_EQ(catd->text("RCNM"), "CD");
        EXPECT_TRUE(catd->integer("RCID"));
        out.push_back({catd->text("FILE").value_or(""), catd->text("LFIL").value_or(""),
                       catd->text("IMPL").value_or(""), catd->text("CRCS").value_or(""), catd->real("SLAT"),
                       catd->real("WLON"), catd->real("NLAT"), catd->real("ELON")});
    }
    // next() also returns false on an error, so only an empty error text shows that the loop
    // reached the end of the file.
    EXPECT_EQ(r.error(), "") << path.toStdString();
    return out;
}

// Full paths of the matching files below the shared "enc" folder, or an empty list when that
// folder is absent, which the callers turn into a skipped test.
QStringList sharedFiles(const QString& nameFilter)
{
    QStringList files;
    const QString dir = testsupport::SharedDataDir();
    if (dir.isEmpty() || !QFileInfo(dir + "/enc").isDir())
        return files;
    QDirIterator it(dir + "/enc", {nameFilter}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // QDirIterator promises no order; sorting makes each run visit the files in the same sequence.
    files.sort();
    return files;
}

// The file's CRC-32 as eight upper-case hex digits, the form the catalogue texts are compared in.
// A file that cannot be opened gives a word that no hex text equals, so the comparison fails
// visibly.
std::string crcText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "unreadable";
    const QByteArray bytes = f.readAll();
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size()));
    char text[16];
    // Pads with zeros on the left: a CRC of 0x1A2B becomes "00001A2B".
    std::snprintf(text, sizeof text, "%08lX", crc);
    return text;
}

// The record's values given back to the writer, field by field.
RecordValues valuesOf(const Record& rec)
{
    RecordValues out;
    for (const Field& f : rec.fields()) {
        FieldValues& fv = out.add(f.tag());
        const FieldDefn* d = f.definition();
        // Without a usable definition, or without subfields to name, the values cannot be set one
        // by one, so the field's bytes are passed on whole.
        if (!d || !f.valid() || d->subfields.empty()) {
            fv.setRaw(f.data());
            continue;
        }
        for (std::size_t i = 0; i < f.values().size(); ++i) {
            const Value& v = f.values()[i];
            // Opens a new group at the first subfield of each repeat. With repeatStart 1 and three
            // subfields a group has two values, so groups open at i = 1, 3 and 5, and value 0
            // stays in front of them. Testing i against repeatStart first keeps the unsigned
            // subtraction from wrapping.
            if (i >= d->repeatStart && (i - d->repeatStart) % (d->subfields.size() - d->repeatStart) == 0)
                fv.addRepeat();
            const std::string& name = v.definition()->name;
            switch (v.kind()) {
            case FormatKind::Text:
            case FormatKind::Integer:
            case FormatKind::Real:
                // Numbers stored as characters go back as their characters. Through a double,
                // "03.1" would lose its leading zero and the bytes could differ.
                fv.set(name, *v.text());
                break;
            case FormatKind::Unsigned:
            case FormatKind::Signed:
                fv.set(name, *v.integer());
                break;
            case FormatKind::Float:
                fv.set(name, *v.real());
                break;
            case FormatKind::Bits:
                // Bit strings have no numeric form here, so their raw bytes are handed over.
                fv.setBytes(name, v.raw());
                break;
            }
        }
    }
    return out;
}

// Holds a GDAL data set for the length of a scope, so that an assertion leaving the test early
// still closes it. The handle is null when opening failed, and users check that first.
struct GdalDataset {
    explicit GdalDataset(const QString& path)
    {
        GDALAllRegister();
        const char* drivers[] = {"S57", nullptr};
        // Keeps the S-57 driver from applying update files to the cell, so that GDAL reports the
        // values of this one file.
        const char* options[] = {"UPDATES=IGNORE", nullptr};
        ds = GDALOpenEx(path.toLocal8Bit().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options,
                        nullptr);
    }
    ~GdalDataset()
    {
        if (ds)
            GDALClose(ds);
    }
    GDALDatasetH ds = nullptr;
};

// Keyed by layer name, so two data sets compare equal whatever the order of their layers.
std::map<std::string, GIntBig> featureCounts(GDALDatasetH ds)
{
    std::map<std::string, GIntBig> counts;
    for (int i = 0; i < GDALDatasetGetLayerCount(ds); ++i) {
        OGRLayerH layer = GDALDatasetGetLayer(ds, i);
        // TRUE asks for the count even where the driver has to read through the layer to get it.
        counts[OGR_L_GetName(layer)] = OGR_L_GetFeatureCount(layer, TRUE);
    }
    return counts;
}

} // namespace

TEST(Iso8211SharedData, CatalogueEntriesAndCrcs)
{
    const QStringList catalogues = sharedFiles("CATALOG.031");
    if (catalogues.isEmpty())
        GTEST_SKIP() << "shared ENC data not present";
    int checked = 0;
    for (const QString& path : catalogues) {
        SCOPED_TRACE(path.toStdString());
        const std::vector<CatalogueEntry> entries = readCatalogue(path);
        // The catalogue's own entry and at least one more; this also makes front() below valid.
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries.front().file, "CATALOG.031");
        const QString folder = QFileInfo(path).absolutePath();
        for (const CatalogueEntry& e : entries) {
            if (e.file == "CATALOG.031")
                continue;
            // Catalogue paths use backslashes and are relative to the catalogue's folder:
            // "US5AK5PE\US209PEA.TXT" is looked up as "US5AK5PE/US209PEA.TXT" beside it.
            const QString file = folder + "/" + QString::fromStdString(e.file).replace('\\', '/');
            ASSERT_TRUE(QFileInfo::exists(file)) << e.file;
            if (e.crcs.empty())
                continue; // some catalogues give no CRC for their README
            std::string expected = e.crcs;
            // Restores leading zeros missing from the catalogue: "1A2B3C" has six digits and
            // becomes "001A2B3C". The size is tested before the subtraction, which is unsigned and
            // would wrap for a longer text.
            expected.insert(0, expected.size() < 8 ? 8 - expected.size() : 0, '0');
            EXPECT_EQ(crcText(file), expected) << e.file;
            ++checked;
        }
    }
    // Without this the test would pass even if no entry carried a CRC.
    EXPECT_GT(checked, 0);
}

TEST(Iso8211SharedData, CatalogueOfOneExchangeSet)
{
    CORVI_REQUIRE_SHARED(path, "enc/US5AK5PE_ENC_ROOT/CATALOG.031");
    const std::vector<CatalogueEntry> entries = readCatalogue(path);
    // Must be fatal, since entries 1 and 3 are indexed below.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].file, "US5AK5PE\\US209PEA.TXT");
    EXPECT_EQ(entries[1].impl, "TXT");
    EXPECT_FALSE(entries[1].slat);
    const CatalogueEntry& cell = entries[3];
    EXPECT_EQ(cell.file, "US5AK5PE\\US5AK5PE.000");
    EXPECT_EQ(cell.lfil, "Port Graham and Approaches");
    EXPECT_EQ(cell.impl, "BIN");
    EXPECT_EQ(cell.crcs, "50E90233");
    // The corners are compared exactly, with no tolerance, and an absent value fails as well
    // because an empty optional never equals a number.
    EXPECT_EQ(cell.slat, 59.325);
    EXPECT_EQ(cell.wlon, -152.1);
    EXPECT_EQ(cell.nlat, 59.4);
    EXPECT_EQ(cell.elon, -151.95);
}

// Every DSID, DSSI and DSPM value GDAL reports for a cell reads the same through our reader.
TEST(Iso8211SharedData, CellHeadersMatchGdal)
{
    QStringList cells = sharedFiles("*.000") + sharedFiles("*.001");
    if (cells.isEmpty())
        GTEST_SKIP() << "shared ENC data not present";
    for (const QString& path : cells) {
        SCOPED_TRACE(path.toStdString());
        Reader r;
        ASSERT_TRUE(r.open(path)) << r.error();
        // The records holding the data set's DSID, DSSI and DSPM fields, by tag.
        std::map<std::string, Record> header;
        Record rec;
        // The three fields may sit in different records, so a copy of the record is kept under
        // each tag it carries. The first record with a tag wins, and copies are needed because rec
        // is reused by every next().
        while (r.next(rec))
            for (const char* tag : {"DSID", "DSSI", "DSPM"})
                if (rec.field(tag) && !header.count(tag))
                    header[tag] = rec;
        ASSERT_EQ(r.error(), "");
        ASSERT_TRUE(header.count("DSID"));

        GdalDataset gdal(path);
        ASSERT_TRUE(gdal.ds);
        OGRLayerH layer = GDALDatasetGetLayerByName(gdal.ds, "DSID");
        ASSERT_TRUE(layer);
        OGR_L_ResetReading(layer);
        OGRFeatureH feature = OGR_L_GetNextFeature(layer);
        ASSERT_TRUE(feature);
        int compared = 0;
        for (int i = 0; i < OGR_F_GetFieldCount(feature); ++i) {
            OGRFieldDefnH fd = OGR_F_GetFieldDefnRef(feature, i);
            const std::string name = OGR_Fld_GetNameRef(fd);
            // Names such as "DSID_EXPP" are a four-letter tag, an underscore and a four-letter
            // subfield, nine characters in all; other attributes of the layer are passed over.
            if (name.size() != 9 || name[4] != '_' || !OGR_F_IsFieldSetAndNotNull(feature, i))
                continue; // not a subfield, or a field the file does not carry (DSPM of an update)
            const std::string tag = name.substr(0, 4);
            const Field* field = header.count(tag) ? header[tag].field(tag) : nullptr;
            ASSERT_TRUE(field) << name;
            const std::string sub = name.substr(5);
            // Checked before the comparisons, because value_or() below would turn a missing
            // subfield into 0 or an empty text, which could agree with GDAL by accident.
            ASSERT_TRUE(field->value(sub)) << name;
            switch (OGR_Fld_GetType(fd)) {
            case OFTInteger:
            case OFTInteger64:
                EXPECT_EQ(field->integer(sub).value_or(0), OGR_F_GetFieldAsInteger64(feature, i)) << name;
                break;
            case OFTReal:
                // Allows the few last-place units by which two separate conversions to double may
                // differ.
                EXPECT_DOUBLE_EQ(field->real(sub).value_or(0), OGR_F_GetFieldAsDouble(feature, i)) << name;
                break;
            default:
                EXPECT_EQ(field->text(sub).value_or(""), OGR_F_GetFieldAsString(feature, i)) << name;
                break;
            }
            ++compared;
        }
        // The caller owns a feature from OGR_L_GetNextFeature, and it has to go before the data
        // set closes at the end of this pass.
        OGR_F_Destroy(feature);
        // Guards against the name filter letting through almost nothing.
        EXPECT_GT(compared, 20);
    }
}

// Each record of a real cell, taken apart into values and written again, gives the same field bytes, and
// GDAL reads the rewritten cell as it reads the original.
TEST(Iso8211SharedData, RewrittenCellsMatchTheirOriginals)
{
    // The wildcard stands for one character, so this takes base cells and their updates from .000
    // to .009.
    QStringList cells = sharedFiles("*.00?");
    if (cells.isEmpty())
        GTEST_SKIP() << "shared ENC data not present";
    testsupport::TempProgramFolder home;
    for (const QString& path : cells) {
        SCOPED_TRACE(path.toStdString());
        Reader r;
        ASSERT_TRUE(r.open(path)) << r.error();
        // The writer starts from the definitions just read, so the values are encoded with the
        // cell's own formats.
        Writer w(r.fieldDefns());
        ASSERT_TRUE(w.ok()) << w.error();
        std::vector<Record> originals;
        Record rec;
        while (r.next(rec)) {
            ASSERT_TRUE(w.addRecord(valuesOf(rec))) << w.error();
            // Kept for the comparison below, as rec is overwritten by the next read.
            originals.push_back(rec);
        }
        ASSERT_EQ(r.error(), "");

        Reader back;
        ASSERT_TRUE(back.openBytes(w.bytes())) << back.error();
        ASSERT_EQ(back.fieldDefns().size(), r.fieldDefns().size());
        for (std::size_t i = 0; i < r.fieldDefns().size(); ++i) {
            EXPECT_EQ(back.fieldDefns()[i].tag, r.fieldDefns()[i].tag);
            EXPECT_EQ(back.fieldDefns()[i].name, r.fieldDefns()[i].name);
            EXPECT_EQ(back.fieldDefns()[i].arrayDescriptor, r.fieldDefns()[i].arrayDescriptor);
            EXPECT_EQ(back.fieldDefns()[i].formatControls, r.fieldDefns()[i].formatControls);
        }
        std::size_t n = 0;
        while (back.next(rec)) {
            // Catches extra records before originals is indexed; missing ones show up in the count
            // after the loop.
            ASSERT_LT(n, originals.size());
            const Record& o = originals[n++];
            ASSERT_EQ(rec.fields().size(), o.fields().size());
            for (std::size_t i = 0; i < o.fields().size(); ++i) {
                ASSERT_EQ(rec.fields()[i].tag(), o.fields()[i].tag());
                // Compares encoded bytes, not values, so a change of padding or width is noticed
                // too. n has already moved on, so the message counts records from 1.
                ASSERT_EQ(rec.fields()[i].data(), o.fields()[i].data()) << "record " << n << " field " << i;
            }
        }
        EXPECT_EQ(back.error(), "");
        EXPECT_EQ(n, originals.size());

        // GDAL on the rewritten copy of the smaller cells (the large ones take long to open).
        if (QFileInfo(path).size() > 400000)
            continue;
        // The copy keeps the cell's file name, inside the temporary folder.
        const QString copy = home.file(QFileInfo(path).fileName());
        ASSERT_TRUE(w.save(copy)) << w.error();
        GdalDataset original(path), rewritten(copy);
        ASSERT_TRUE(original.ds && rewritten.ds);
        EXPECT_EQ(featureCounts(rewritten.ds), featureCounts(original.ds));
        // Two empty maps would also be equal, so the rewritten cell must show at least two layers.
        EXPECT_GE(featureCounts(rewritten.ds).size(), 2u);
    }
}
