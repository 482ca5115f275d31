// CATALOG.031: catalogue directory records into the medium's cell map.
#include "exchangeset/S63FileNames.h"
#include "exchangeset/S63Paths.h"
#include "exchangeset/S63Records.h"
#include "exchangeset/S63Results.h"

#include "common/DayCountDate.h"
#include "platform/iso8211/Iso8211Reader.h"

#include <cstdio>
#include <stdexcept>

namespace {

// Subfields of one catalogue record as text and numbers, before ReadCatalog interprets them. A
// subfield that the record lacks stays empty or 0.
struct CatalogueEntry {
    std::string file, impl, crcs, comment;
    float slat = 0, wlon = 0, nlat = 0, elon = 0;
};

// Subfields of the record's first CATD field; -39 for a field without definition or data.
int ReadEntry(const iso8211::Record& record, CatalogueEntry& entry, bool& found)
{
    // A record without a CATD field returns 0 with found still false, and ReadCatalog passes over
    // it. A return of 0 alone doesn't mean that the entry was filled.
    found = false;
    for (const iso8211::Field& field : record.fields()) {
        // Comes before the tag check, so an undefined field ahead of CATD also fails the record.
        // Fields after CATD are not looked at.
        if (!field.definition())
            return -39;
        if (field.tag() != "CATD")
            continue;
        if (field.data().empty() || !field.valid())
            return -39;
        for (const iso8211::Value& value : field.values()) {
            if (!value.definition())
                return -39;
            if (value.kind() == iso8211::FormatKind::Bits)
                continue;
            const std::string& name = value.definition()->name;
            // A subfield without a readable value becomes empty text, or 0 for a coordinate, and
            // is not an error.
            const auto text = [&value] { return value.text().value_or(std::string()); };
            const auto real = [&value] { return static_cast<float>(value.real().value_or(0.0)); };
            if (name == "FILE")
                entry.file = text();
            else if (name == "IMPL")
                entry.impl = text();
            else if (name == "CRCS")
                entry.crcs = text();
            else if (name == "COMT")
                entry.comment = text();
            else if (name == "SLAT")
                entry.slat = real();
            else if (name == "WLON")
                entry.wlon = real();
            else if (name == "NLAT")
                entry.nlat = real();
            else if (name == "ELON")
                entry.elon = real();
        }
        found = true;
        return 0;
    }
    return 0;
}

// YYYYMMDD of a comment; -39 out of bounds, throws for an impossible date.
int CommentDate(const std::string& value, double& date)
{
    // Only the first eight characters are used; longer text is accepted.
    if (value.size() < 8)
        return -39;
    const int year = s63names::LeadingNumber(value.substr(0, 4), 0);
    const int month = s63names::LeadingNumber(value.substr(4, 2), 0);
    const int day = s63names::LeadingNumber(value.substr(6, 2), 0);
    // A part that can't be read falls back to 0 and is refused here together with a real 0.
    if (year == 0 || month == 0 || day == 0 || month > 12 || day > 31)
        return -39;
    // The bounds above are coarse: 20230231 passes them, and the calendar check is left to
    // EncodeDayCountDate. The exception ends in ReadCatalog's catch block, so the caller gets
    // kException and not -39.
    if (!EncodeDayCountDate(year, month, day, date))
        throw std::invalid_argument("impossible date");
    return 0;
}

// KEY=VALUE items of a cell's comment.
int ParseComment(const std::string& comment, S63_Cell& cell)
{
    std::size_t start = 0;
    // With <= an empty comment still makes one pass, where the empty item is skipped. Then start
    // is past the end and the loop stops.
    while (start <= comment.size()) {
        std::size_t end = comment.find(',', start);
        if (end == std::string::npos)
            end = comment.size();
        std::string item = comment.substr(start, end - start);
        start = end + 1;
        if (item.empty())
            continue;
        // Leading '=' signs are dropped, so "=EDTN=3" reads as "EDTN=3". An item of nothing but
        // '=' ends the parsing with success: values read so far stay and later items are ignored.
        const std::size_t first = item.find_first_not_of('=');
        if (first == std::string::npos)
            return 0;
        item.erase(0, first);
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos) {
            // A key without value cannot be applied.
            if (item == "VERSION" || item == "EDTN" || item == "UPDN" || item == "UADT" || item == "ISDT")
                return -39;
            continue;
        }
        // Splits at the first '=', so a value may contain more of them. Unknown keys fall through
        // without effect, and a repeated key overwrites the earlier value.
        const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "VERSION") {
            if (value != "1.0")
                return -37;
        } else if (key == "EDTN" || key == "UPDN") {
            const int number = s63names::LeadingNumber(value, 0);
            // LeadingNumber gives 0 for text without a number, so a real zero is accepted only
            // when written as "0".
            if (value != "0" && number == 0)
                return -39;
            (key == "EDTN" ? cell.edition : cell.updateNumber) = number;
        } else if (key == "UADT") {
            if (const int rc = CommentDate(value, cell.updateDate); rc != 0)
                return rc;
            // Cleared only after the date has been read, so a date never counts as known without a
            // value.
            cell.updateDateUnknown = false;
        } else if (key == "ISDT") {
            if (const int rc = CommentDate(value, cell.issueDate); rc != 0)
                return rc;
            cell.issueDateUnknown = false;
        }
    }
    return 0;
}

// agency\cell\edition\update\ (optionally under ENC_ROOT\).
struct FolderInfo {
    std::string cellName;
    // -1 stands for a number that the folder doesn't give.
    int edition = -1;
    int update = -1;
    bool structured = false;
};

// Splits the folder at its backslashes. "ENC_ROOT\GB\GB5X01SW\3\2\" gives cell GB5X01SW, edition
// 3, update 2 and structured set. A folder of another shape returns early with edition -1 and the
// update taken from the file extension.
FolderInfo ParseFolder(const std::string& folder, int extensionNumber)
{
    FolderInfo info;
    info.update = extensionNumber;
    if (folder.empty() || folder == "ENC_ROOT\\" || folder.find('\\') == std::string::npos)
        return info;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = folder.find('\\', start)) != std::string::npos; start = at + 1)
        pieces.push_back(folder.substr(start, at - start));
    pieces.push_back(folder.substr(start));
    std::size_t i = 0;
    // Skips the root folder, or the empty piece that a leading backslash leaves, so that i points
    // at the agency.
    if (pieces[0] == "ENC_ROOT" || pieces[0].empty())
        i = 1;
    // The agency must have two characters and the cell name eight; this is what tells a cell
    // folder from other folders.
    if (pieces.size() < i + 2 || pieces[i].size() != 2 || pieces[i + 1].size() != 8)
        return info;
    info.cellName = pieces[i + 1];
    bool editionGiven = false, updateGiven = false;
    if (pieces.size() > i + 2) {
        info.edition = s63names::WholeNumber(pieces[i + 2]);
        editionGiven = info.edition >= 0;
        if (editionGiven && pieces.size() > i + 3) {
            info.update = s63names::WholeNumber(pieces[i + 3]);
            updateGiven = info.update >= 0;
        }
    }
    info.structured = editionGiven && updateGiven;
    return info;
}

} // namespace

int S63_CD::ReadCatalog(const std::string& path)
{
    try {
        if (!s63paths::FileExists(path))
            return s63::kInvalidArgument;
        if (!owner)
            return s63::kUnspecified;
        iso8211::Reader reader;
        if (!reader.open(QString::fromStdString(path)))
            return -39;
        iso8211::Record record;
        // Each record becomes a support file, a signature or a cell. A record that fails ends the
        // whole read with its code, while entries already stored from earlier records remain.
        while (reader.next(record)) {
            CatalogueEntry entry;
            bool found = false;
            if (const int rc = ReadEntry(record, entry, found); rc != 0)
                return rc;
            if (!found || entry.file.empty())
                continue;
            // Everything below, ParseFolder included, looks for backslashes only, so forward
            // slashes are converted first.
            std::string file = entry.file;
            for (char& c : file)
                if (c == '/')
                    c = '\\';
            const std::size_t dot = file.rfind('.');
            const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
            // Needs a dot and at least three characters after it.
            if (extension.size() < 4)
                continue;
            const std::size_t slash = file.rfind('\\');
            const std::string fileName = slash == std::string::npos ? file : file.substr(slash + 1);
            const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
            std::string baseName = fileName;
            for (std::size_t at; (at = baseName.find(extension)) != std::string::npos;)
                baseName.erase(at, extension.size());
            // "GB5X01SW.002" gives 2, while an extension that is not a number gives a negative
            // value. The sign later separates cells and signatures from support files.
            const int extensionNumber = s63names::WholeNumber(extension.substr(1));
            if (baseName == "CATALOG")
                continue;
            // A name that would leave the medium's folder is not taken.
            const std::string fullPath = s63paths::Under(catalogFolder, file);
            if (fullPath.empty())
                continue;
            const std::string crc = PadCrcText(entry.crcs, 8);

            if ((folder.empty() || folder == "ENC_ROOT\\") && fileName == "README.TXT") {
                readmePath = fullPath;
                supportFiles.push_back({readmePath, entry.impl, crc, false});
                continue;
            }
            const FolderInfo info = ParseFolder(folder, extensionNumber);
            if (info.structured)
                hasStructuredPaths = true;

            // Text and picture files and the like have no numeric extension. They go to the cell
            // their folder names, or to the medium's own list if no such cell is found.
            if (extensionNumber < 0) {
                S63_SupportFile support{fullPath, entry.impl, crc, false};
                S63_Cell* cellOwner = nullptr;
                if (info.structured) {
                    char key[64];
                    // Builds the map key in file-name form: cell GB5X01SW with update 2 gives
                    // "GB5X01SW.002". The cast is sound because a structured folder has an update
                    // of 0 or more.
                    std::snprintf(key, sizeof key, "%s.%03u", info.cellName.c_str(),
                                  static_cast<unsigned>(info.update));
                    // Eight characters, a dot and three digits; an update above 999 makes the key
                    // longer, and it is not looked up.
                    if (std::string(key).size() == 12) {
                        auto it = cells.find(key);
                        // Falls back to the base cell when the update itself is not in the map.
                        // Only cells already in the map can be found, so the order of the records
                        // matters.
                        if (it == cells.end())
                            it = cells.find(info.cellName + ".000");
                        if (it != cells.end())
                            cellOwner = &it->second;
                    }
                }
                (cellOwner ? cellOwner->supportFiles : supportFiles).push_back(support);
                continue;
            }
            if (IsSignatureFileName(fileName)) {
                const std::string key = SignatureToCellName(baseName) + extension;
                if (key.size() != 12)
                    continue;
                // Creates the entry if the signature is listed before its cell. The cell's record
                // then fills in the same entry, as both use the cell's file name as key.
                S63_Cell& cell = cells[key];
                cell.signaturePath = fullPath;
                cell.signatureCrc = crc;
                continue;
            }
            // Starts with the numbers from the folder and extension; EDTN and UPDN in the comment
            // override them. Parsing into a separate object keeps a faulty comment from touching
            // the map.
            S63_Cell parsed;
            parsed.edition = info.edition;
            parsed.updateNumber = info.update;
            if (const int rc = ParseComment(entry.comment, parsed); rc != 0)
                return rc;
            S63_Cell& cell = cells[fileName];
            // Fields are set one by one because the entry may already hold a signature; assigning
            // parsed as a whole would wipe it.
            cell.fileName = fileName;
            cell.edition = parsed.edition;
            cell.updateNumber = parsed.updateNumber;
            cell.path = fullPath;
            cell.implementation = entry.impl;
            cell.southLat = entry.slat;
            cell.westLon = entry.wlon;
            cell.northLat = entry.nlat;
            cell.eastLon = entry.elon;
            cell.crc = crc;
            cell.comment = entry.comment;
            cell.issueDate = parsed.issueDate;
            cell.updateDate = parsed.updateDate;
            cell.issueDateUnknown = parsed.issueDateUnknown;
            cell.updateDateUnknown = parsed.updateDateUnknown;
            cell.isPlainS57 = isPlainS57;
            // Counts records, not map entries, so a file listed twice counts twice.
            ++listedCells;
            if (extensionNumber == 0) {
                ++listedBaseCells;
                ++baseCellCount;
            }
        }
        // The loop also ends when the reader fails, so its error must be checked before the
        // catalogue counts as read.
        if (!reader.error().empty())
            return -39;
        isoFileRead = true;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}
