/*
 * Finds the S-57 source data in a folder and describes it for a build. ExchangeSetFolder decides
 * which folder holds the set; ReadSourceSet starts from that, collects the cells and checks that
 * the files listed in the catalogue exist. Comparing their content is a separate step,
 * CrcMismatches, which works on the set already read. The stick and serial-file queries follow the
 * same folder rules. No results are kept between calls, so each one looks at the disk again.
 */
#include "engine/sdk/SourceFolder.h"

#include "engine/import/Importer.h"
#include "engine/sdk/SencDatabase.h"
#include "platform/iso8211/Iso8211Reader.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <cstdio>

namespace chartsdk {

namespace {

// An empty string stands both for a path PathUnder doesn't give and for one that doesn't exist.
// Files and folders both pass, so callers that need a folder test for it themselves.
QString ExistingUnder(const QString& folder, const char* relative)
{
    const QString path = PathUnder(folder, relative);
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

// The cells of a folder and its sub-folders, leaving out SENC databases (which keep copies of their
// cells) and a stick's INFO folder.
std::vector<QString> PlainCells(const QString& folder)
{
    if (QFileInfo::exists(QDir(folder).filePath(kSencCatalogueFile)))
        return {};
    std::vector<QString> cells;
    const QDir dir(folder);
    for (const QString& file : ce::Importer::CellFiles(folder)) {
        const QString relative = dir.relativeFilePath(file);
        // The path is relative to the searched folder, so only an INFO folder directly beneath it
        // is skipped; "charts/INFO/" further down is kept.
        if (relative.startsWith(QStringLiteral("INFO/"), Qt::CaseInsensitive))
            continue;
        // S-63 signature files lie beside their cells under the cell's name with a letter for its digit.
        if (const QString name = QFileInfo(file).completeBaseName();
            name.size() == 8 && QStringLiteral("IJKLMNPQ").contains(name[2].toUpper()))
            continue;
        bool inDatabase = false;
        // Climbs from the cell's folder towards the searched one, looking for a SENC catalogue at
        // each level. For /a and a cell in /a/b/c it tests /a/b/c and /a/b, then stops because /a
        // is no longer than the searched path; /a itself was tested at the start.
        for (QString at = QFileInfo(file).absolutePath(); !inDatabase && at.size() > dir.absolutePath().size();
             at = QFileInfo(at).absolutePath())
            inDatabase = QFileInfo::exists(QDir(at).filePath(kSencCatalogueFile));
        if (!inDatabase)
            cells.push_back(file);
    }
    return cells;
}

bool HasCatalogue(const QString& folder) { return !ExistingUnder(folder, "CATALOG.031").isEmpty(); }

// Texts of one CATD record. An absent subfield is stored as an empty string, which for the CRC
// means there is nothing to compare.
struct CatalogueEntry {
    std::string file, impl, crc;
};

// The CATD records; false when the file is damaged.
bool ReadCatalogue(const QString& path, std::vector<CatalogueEntry>& entries, std::string& problem)
{
    iso8211::Reader reader;
    if (!reader.open(path)) {
        problem = "CATALOG.031 cannot be read: " + reader.error();
        return false;
    }
    iso8211::Record record;
    while (reader.next(record)) {
        const iso8211::Field* catd = record.field("CATD");
        if (!catd || !catd->valid()) {
            problem = "CATALOG.031 has a record without a valid catalogue directory field";
            return false;
        }
        entries.push_back({catd->text("FILE").value_or(""), catd->text("IMPL").value_or(""),
                           catd->text("CRCS").value_or("")});
    }
    // The loop ends in the same way at the end of the file and at a damaged record, so only the
    // reader's error text tells them apart.
    if (!reader.error().empty()) {
        problem = "CATALOG.031 is damaged: " + reader.error();
        return false;
    }
    return true;
}

// Cells and their updates are told by a suffix of exactly three digits: ".000" and ".012" pass,
// ".TXT" and ".00" don't.
bool IsCellFileName(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix();
    return suffix.size() == 3 && suffix[0].isDigit() && suffix[1].isDigit() && suffix[2].isDigit();
}

// The CRC-32 as eight upper-case hex digits, read in blocks of 65536 bytes so that large files
// aren't loaded whole. A file that can't be opened gives "", which differs from any CRC in the
// catalogue and so counts as a mismatch. An empty file gives "00000000".
std::string FileCrc(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    uLong crc = crc32(0, nullptr, 0);
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 16);
        // A failed read returns an empty block without reaching the end of the file; without this
        // exit the loop would not finish.
        if (block.isEmpty())
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.constData()), static_cast<uInt>(block.size()));
    }
    // Eight digits and the terminator. The mask keeps the value to 32 bits where uLong is wider.
    char text[9];
    std::snprintf(text, sizeof text, "%08lX", crc & 0xFFFFFFFFul);
    return text;
}

} // namespace

QString NormalisedFolder(const std::string& path)
{
    QString p = QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
    p.replace('\\', '/');
    // Several trailing separators are removed, so "/charts//" becomes "/charts", but a lone "/" is
    // kept because it is the root.
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

QString ExchangeSetFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    if (HasCatalogue(folder))
        return folder;
    // ENC_ROOT is tried before loose cells because PlainCells also searches sub-folders: cells
    // inside ENC_ROOT would otherwise make the outer folder the set.
    const QString root = ExistingUnder(folder, "ENC_ROOT");
    if (!root.isEmpty() && QFileInfo(root).isDir() && (HasCatalogue(root) || !PlainCells(root).empty()))
        return root;
    return PlainCells(folder).empty() ? QString() : folder;
}

SDKResult ReadSourceSet(const QString& given, SourceSet& set, std::string& problem)
{
    set = SourceSet();
    set.folder = ExchangeSetFolder(given);
    if (set.folder.isEmpty()) {
        problem = "no S-57 cells or CATALOG.031 found";
        return sdkr::kNotFound;
    }
    set.catalogue = ExistingUnder(set.folder, "CATALOG.031");
    const QString parent = QFileInfo(set.folder).absolutePath();
    // The set folder may be ENC_ROOT with the serial file beside it, so the parent is looked at
    // too.
    set.overlay = !ExistingUnder(set.folder, "SERIAL.AIO").isEmpty() || !ExistingUnder(parent, "SERIAL.AIO").isEmpty();
    set.cells = PlainCells(set.folder);
    if (!set.catalogue.isEmpty()) {
        std::vector<CatalogueEntry> entries;
        if (!ReadCatalogue(set.catalogue, entries, problem))
            return sdkr::kWrongFormat;
        // The first missing cell file ends the reading, with the set filled only up to that point;
        // entries with other suffixes aren't checked.
        for (const CatalogueEntry& e : entries) {
            if (!IsCellFileName(QString::fromStdString(e.file)))
                continue;
            const QString path = PathUnder(set.folder, std::string_view(e.file));
            if (path.isEmpty() || !QFileInfo(path).isFile()) {
                problem = "the cell " + e.file + " listed in CATALOG.031 is missing";
                return sdkr::kNotFound;
            }
            set.catalogued.push_back({path, e.crc});
        }
    }
    // A CATALOG.031 alone is enough for ExchangeSetFolder, so a set can get this far without a
    // cell. The test comes after the catalogue, whose damage is therefore reported first.
    if (set.cells.empty()) {
        problem = "no S-57 cells found";
        return sdkr::kNotFound;
    }
    return sdkr::kOk;
}

std::vector<QString> CrcMismatches(const SourceSet& set)
{
    std::vector<QString> bad;
    // Files without a catalogue CRC are passed over. Case is ignored because FileCrc writes upper
    // case, so "1a2b3c4d" matches "1A2B3C4D".
    for (const SourceCell& c : set.catalogued)
        if (!c.crc.empty() && QString::fromStdString(FileCrc(c.file)).compare(QString::fromStdString(c.crc),
                                                                              Qt::CaseInsensitive) != 0)
            bad.push_back(c.file);
    return bad;
}

std::string DataServerCode(const QString& folder)
{
    const QString set = ExchangeSetFolder(folder);
    if (set.isEmpty())
        return {};
    // The set folder goes before its parent, and SERIAL.ENC before SERIAL.AIO. A file that is
    // missing, unreadable or doesn't start with two characters of A-Z or 0-9 is passed over for
    // the next: "GB" is taken, "gb" isn't.
    for (const QString& where : {set, QFileInfo(set).absolutePath()}) {
        for (const char* name : {"SERIAL.ENC", "SERIAL.AIO"}) {
            const QString path = ExistingUnder(where, name);
            QFile file(path);
            if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray head = file.read(2);
            const auto alnum = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
            if (head.size() == 2 && alnum(head[0]) && alnum(head[1]))
                return head.toStdString();
        }
    }
    return "??";
}

QString StickEncRoot(const QString& folder)
{
    if (ExistingUnder(folder, "INFO").isEmpty())
        return {};
    const QString root = ExistingUnder(folder, "ENC_ROOT");
    // An ENC_ROOT folder by itself isn't enough; it needs a catalogue or at least one cell.
    return !root.isEmpty() && (HasCatalogue(root) || !PlainCells(root).empty()) ? root : QString();
}

QString StickSencFolder(const QString& folder)
{
    const QString senc = ExistingUnder(folder, "INFO/SENC");
    // The database has to be readable; the mere presence of INFO/SENC doesn't count.
    return !senc.isEmpty() && ReadSencDatabase(senc) ? senc : QString();
}

} // namespace chartsdk
