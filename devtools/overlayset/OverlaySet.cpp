/*
 * Builds two overlay cells in memory, one of temporary and no-information notices and one of
 * preliminary notices, and turns them into an exchange set on disk. Each cell is encoded into a
 * scratch folder and read back, so that the same bytes are written to ENC_ROOT, checksummed and
 * handed to the signer. Every file put under ENC_ROOT adds an entry to a list, and the catalogue
 * is written from that list once the cells, signatures and notice files are out. The first failure
 * ends the run with a reason; files already written stay.
 */
#include "devtools/overlayset/OverlaySet.h"

#include "devtools/demochart/ChainNodeTopology.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/demochart/S57CellWriter.h"
#include "devtools/overlayset/NoticeFiles.h"
#include "devtools/overlayset/WholeFile.h"
#include "engine/import/S57Reader.h"
#include "platform/iso8211/CatalogueDefns.h"
#include "platform/iso8211/Iso8211Writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace overlayset {

namespace {

using namespace demochart;

// Used for the cell headers, the catalogue comments and the serial file. The serial file's week
// text "WK49-26" is a literal of its own, so a new date needs a new week there.
constexpr const char* kIssueDate = "20261201";

// Boxes are given as west, south, east, north in degrees, the order MakeRectangle takes its
// arguments in.
ChartObject Area(const char* cls, const GeoBox& b, std::vector<ChartAttribute> attrs)
{
    ChartObject o =
        MakeObject(cls, Primitive::Area, std::move(attrs), MakeRectangle(b.west, b.south, b.east, b.north));
    // Set for areas only; points and lines keep what MakeObject gives them.
    o.truncatedAtLimit = false;
    return o;
}

// MakePoint takes the longitude first, unlike the usual latitude and longitude order.
ChartObject Point(const char* cls, demochart::GeoPoint p, std::vector<ChartAttribute> attrs)
{
    return MakeObject(cls, Primitive::Point, std::move(attrs), MakePoint(p.lon, p.lat));
}

// Each point is longitude, then latitude, as in the cable notice's {10.600, 58.870}.
ChartObject Line(const char* cls, std::vector<XY> points, std::vector<ChartAttribute> attrs)
{
    return MakeObject(cls, Primitive::Line, std::move(attrs), MakeLine(points));
}

// Starts a cell with its header and one M_COVR object over the whole box; the callers append their
// notices after it. Both cells share the usage and the scale set here.
CellContent Cell(const char* name, const GeoBox& box)
{
    CellContent c;
    c.header.name = name;
    c.header.intendedUsage = 4;
    c.header.compilationScale = 45000;
    c.header.west = box.west;
    c.header.south = box.south;
    c.header.east = box.east;
    c.header.north = box.north;
    c.header.issueDate = kIssueDate;
    c.header.comment = kNotForNavigation;
    // CATCOV 1 marks the box as covered by data. The notices belong inside this box.
    c.objects.push_back(Area("M_COVR", box, {{"CATCOV", "1"}}));
    return c;
}

// Temporary notices and a no-information area over the harbour approach. Notices without ENCAFF show
// wherever they lie; those naming cells show only over those cells.
CellContent NoticesCell()
{
    // This cell holds four aiotmp objects and one aionin, which the test counts, so a notice added
    // here changes the expected numbers. File names in TXTDSC and PICREP must match those that
    // NoticeFiles gives for this cell's folder.
    CellContent c = Cell(kOverlayCells[0], kApproachCellBox);
    c.objects.push_back(Area("aiotmp", {10.650, 58.895, 10.660, 58.902},
                             {{"OBJNAM", "T 12/26 Dredging works"},
                              {"INFORM", "T-notice 12/26: dredging in progress, keep clear of the works"},
                              {"DATSTA", "20261201"},
                              {"DATEND", "20270331"},
                              {"TXTDSC", "T1226A.TXT,T1226B.TXT"},
                              {"PICREP", "T1226.TIF"}}));
    c.objects.push_back(Area("aiotmp", {10.700, 58.860, 10.740, 58.880},
                             {{"OBJNAM", "T 14/26 Firing exercise area"},
                              {"INFORM", "T-notice 14/26: exercise area, entry prohibited while firing"},
                              {"ENCAFF", std::string(kApproachCellName)}}));
    c.objects.push_back(Point("aiotmp", kIslandLight,
                              {{"OBJNAM", "T 15/26 Vessa Island light"},
                               {"INFORM", "T-notice 15/26: Vessa Island light extinguished"}}));
    c.objects.push_back(Line("aiotmp", {{10.600, 58.870}, {10.630, 58.880}, {10.660, 58.884}},
                             {{"OBJNAM", "T 16/26 Cable laying"},
                              {"INFORM", "T-notice 16/26: cable laying in progress along this line"}}));
    c.objects.push_back(Area("aionin", {10.565, 58.852, 10.590, 58.866},
                             {{"OBJNAM", "No information"},
                              {"INFORM", "No notices in force for this area"},
                              {"ENCAFF", std::string(kApproachCellName)}}));
    return c;
}

// Preliminary notices by the harbour, one of them for ENCs.
CellContent PreliminaryCell()
{
    // Holds two aiopre objects, also counted by the test. The affected cells are joined with ';'
    // into one ENCAFF value, the harbour cell first and the approach cell second.
    CellContent c = Cell(kOverlayCells[1], kHarbourCellBox);
    std::string affected = kHarbourCellName;
    affected += ';';
    affected += kApproachCellName;
    c.objects.push_back(Area("aiopre", {10.670, 58.904, 10.685, 58.912},
                             {{"OBJNAM", "P 7/26 New survey"},
                              {"INFORM", "P-notice 7/26: new survey shows less water than charted"},
                              {"SORIND", "XX,XX,reprt,P7/26"},
                              {"TXTDSC", "P0726.TXT"},
                              {"PICREP", "P0726.TIF"},
                              {"ENCAFF", affected}}));
    c.objects.push_back(Point("aiopre", kWreck,
                              {{"OBJNAM", "P 8/26 (EP) Wreck reported"},
                               {"INFORM", "P-notice 8/26: wreck reported, position approximate"}}));
    return c;
}

// CRC-32 as eight upper-case hexadecimal digits with leading zeros: a checksum of 0x1A2B becomes
// "00001A2B".
std::string Crc(const QByteArray& bytes)
{
    // The inner call with a null buffer yields zlib's starting value. For an empty file the result
    // is "00000000".
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()),
                            static_cast<uInt>(bytes.size()));
    // Eight digits and the closing NUL. The mask below keeps the value to 32 bits where unsigned
    // long is wider.
    char text[9];
    std::snprintf(text, sizeof text, "%08lX", crc & 0xFFFFFFFFul);
    return text;
}

// One catalogue record. The box is not owned and is null for entries without an extent; the boxes
// used are the demo chart's constants, which outlive the list.
struct Catalogued {
    std::string file; // relative, '\' separated
    std::string impl, crc;
    const GeoBox* box;
    std::string comment; // a cell's edition, update and dates, as exchange sets list them
};

// Writes one record per entry, in list order. Nothing is saved until all records were accepted,
// and `error` must not be null here.
bool WriteCatalogue(const QString& path, const std::vector<Catalogued>& entries, std::string* error)
{
    std::string why;
    std::vector<iso8211::FieldDefn> defns = iso8211::CatalogueFieldDefns(&why);
    if (defns.empty()) {
        *error = "catalogue definitions: " + why;
        return false;
    }
    // The definitions are moved into the writer, so they have to be checked for emptiness before
    // this.
    iso8211::Writer writer(std::move(defns));
    int id = 0;
    for (const Catalogued& e : entries) {
        iso8211::RecordValues values;
        // The explicit length keeps the NUL bytes, which would otherwise end the string. This runs
        // before RCID raises `id`, so 0 still means the first entry here.
        values.add("0001").setRaw(std::string(id == 0 ? "\x00\x00" : "\x01\x00", 2));
        auto& catd = values.add("CATD");
        // RCID counts from 1, so the catalogue's own entry is 1 and the first cell is 2.
        catd.set("RCNM", "CD").set("RCID", ++id).set("FILE", e.file).set("VOLM", "V01X01").set("IMPL", e.impl);
        if (e.box)
            catd.set("SLAT", e.box->south).set("WLON", e.box->west).set("NLAT", e.box->north).set("ELON", e.box->east);
        catd.set("CRCS", e.crc).set("COMT", e.comment);
        if (!writer.addRecord(values)) {
            *error = "catalogue record for " + e.file;
            return false;
        }
    }
    if (!writer.save(path)) {
        *error = "cannot write " + path.toStdString();
        return false;
    }
    return true;
}

// Adds the notices of one class to a cell. The caller runs it once for each class it supports, so
// a notice with a class other than "aiotmp" or "aiopre" ends up in neither cell.
void AddNotices(CellContent& cell, const char* objectClass, const std::vector<ExtraNotice>& notices)
{
    for (const ExtraNotice& n : notices) {
        if (n.objectClass != objectClass)
            continue;
        // The name comes first, then ENCAFF if cells are given, then the further attributes in the
        // caller's order. Nothing is merged, so an acronym repeated there is added a second time.
        std::vector<ChartAttribute> attributes{{"OBJNAM", n.name}};
        if (!n.cells.empty())
            attributes.push_back({"ENCAFF", n.cells});
        for (const auto& [acronym, value] : n.attributes)
            attributes.push_back({acronym, value});
        cell.objects.push_back(Area(objectClass, {n.west, n.south, n.east, n.north}, std::move(attributes)));
    }
}

} // namespace

bool GenerateOverlaySet(const std::string& folder, std::string* error, const SetOptions& options)
{
    // Gives the rest of the function a valid target, as it and its helpers write to *error without
    // a check.
    std::string ignored;
    if (!error)
        error = &ignored;
    // The overlay classes and ENCAFF are in the extended class list only.
    ce::S57Reader::PrepareGdal();
    const QDir dir(QString::fromStdString(folder));
    // Removed with its contents when the function returns, on failure as well.
    QTemporaryDir scratch;
    if (!QDir().mkpath(dir.filePath("ENC_ROOT")) || !scratch.isValid()) {
        *error = "cannot create " + dir.filePath("ENC_ROOT").toStdString();
        return false;
    }
    // The catalogue lists itself first, with an empty checksum, since a file cannot hold the
    // checksum of its own finished content.
    std::vector<Catalogued> entries{{"CATALOG.031", "ASC", "", nullptr, {}}};
    // In the same order as the cells in the loop below; `index` moves on once per cell, so the two
    // lists must be changed together.
    const GeoBox* boxes[] = {&kApproachCellBox, &kHarbourCellBox};
    int index = 0;
    CellContent notices = NoticesCell(), preliminary = PreliminaryCell();
    AddNotices(notices, "aiotmp", options.notices);
    AddNotices(preliminary, "aiopre", options.notices);
    for (const CellContent* content : {&notices, &preliminary}) {
        const CellContent& cell = *content;
        const QString name = QString::fromStdString(cell.header.name);
        const QString scratchPath = scratch.filePath(name + ".000");
        try {
            if (!WriteS57Cell(scratchPath.toStdString(), cell, BuildTopology(cell), error))
                return false;
        } catch (const std::exception& e) {
            *error = cell.header.name + ": " + e.what();
            return false;
        }
        QFile written(scratchPath);
        if (!written.open(QIODevice::ReadOnly)) {
            *error = "cannot read " + scratchPath.toStdString();
            return false;
        }
        // Checksum and signature are both made from these bytes, the very ones written to the set.
        const QByteArray bytes = written.readAll();
        // The cell folder made here also receives the signature and the notice files later;
        // WriteWholeFile is not asked to create folders.
        if (!QDir().mkpath(dir.filePath("ENC_ROOT/" + name)) ||
            !WriteWholeFile(dir.filePath("ENC_ROOT/" + name + "/" + name + ".000"), bytes, error))
            return false;
        entries.push_back({cell.header.name + "\\" + cell.header.name + ".000", "BIN", Crc(bytes), boxes[index++],
                           std::string("VERSION=1.0,EDTN=1,UPDN=0,UADT=") + kIssueDate + ",ISDT=" + kIssueDate});
        if (options.signer) {
            // The signer sees the finished cell. An empty signature name is taken as a failure and
            // ends the run.
            const SignatureFile signature = options.signer(cell.header.name, bytes);
            if (signature.name.empty()) {
                *error = "cannot sign " + cell.header.name;
                return false;
            }
            const QString path =
                dir.filePath("ENC_ROOT/" + name + "/" + QString::fromStdString(signature.name));
            if (!WriteWholeFile(path, signature.bytes, error))
                return false;
            // The signature gets its own entry right after its cell, with its own checksum and no
            // extent.
            entries.push_back(
                {cell.header.name + "\\" + signature.name, "ASC", Crc(signature.bytes), nullptr, {}});
        }
    }
    // Runs after the cell loop because these files go into the folders made there.
    for (const NoticeFile& file : NoticeFiles()) {
        const std::string relative = std::string(file.cell) + "\\" + file.name;
        if (!WriteWholeFile(dir.filePath(QString("ENC_ROOT/%1/%2").arg(file.cell, file.name)), file.bytes, error))
            return false;
        // The comparison is case-sensitive, so only names ending in upper-case ".TXT" are listed
        // as text.
        const bool text = QString::fromLatin1(file.name).endsWith(QLatin1String(".TXT"));
        entries.push_back({relative, text ? "TXT" : "BIN", Crc(file.bytes), nullptr, {}});
    }
    // Last of the files in ENC_ROOT, as it needs the checksums of all the others.
    if (!WriteCatalogue(dir.filePath("ENC_ROOT/CATALOG.031"), entries, error))
        return false;
    // Data server, week, issue date, set type, format version; ended as serial files are.
    const QByteArray serial = QByteArray(kDataServerCode) + "WK49-26   " + kIssueDate + "BASE      " + "01.00" +
                              "\x0b\x0d\x0a";
    const QByteArray readme = QByteArray(kNotForNavigation) +
                              "\n\nAn invented information overlay for the demo harbour: temporary and preliminary "
                              "notices as\ncaution areas, a restricted area and new objects. Never use it for "
                              "navigation.\n";
    // The readme is written only if the serial file was; neither is listed in the catalogue.
    return WriteWholeFile(dir.filePath("SERIAL.AIO"), serial, error) &&
           WriteWholeFile(dir.filePath("README.txt"), readme, error);
}

} // namespace overlayset
