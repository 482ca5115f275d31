// Reading a source folder: serial file, certificates, catalogue or loose cells, status list, distributor
// layouts and authentication.
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63FileNames.h"
#include "exchangeset/S63Paths.h"
#include "exchangeset/S63Records.h"
#include "exchangeset/S63Results.h"
#include "exchangeset/S63Utils.h"

#include "common/DayCountDate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Reads one source folder into an S63_CD: finds the serial, certificate and catalogue files,
// recognises the distributor layout, then fills the cell list from the catalogue or from loose
// cell files. Read drives the rest. ReadSerial has to run before the layout and S-57 checks,
// because they use the server code, set type and serialRead flag it leaves behind. ScanCellFolder
// serves plain S-57 folders without a catalogue. Failures come back as negative codes, and fields
// filled before a failure keep their values.
bool Contains(const std::string& name, const char* what)
{
    // Only the name is put in capitals, so `what` must be given in capitals to match.
    return s63names::Upper(name).find(what) != std::string::npos;
}

// Files of a folder (no folders), in the order the file system lists them.
std::vector<std::string> FilesOf(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep an unreadable folder from throwing: the loop ends and the names
    // gathered so far, perhaps none, are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            names.push_back(it->path().filename().string());
    return names;
}

// The ENC_ROOT folder of a source, or empty.
std::string EncRoot(const std::string& source)
{
    const std::string root = s63paths::Under(source, "ENC_ROOT");
    return s63paths::FolderExists(root) ? root : std::string();
}

// Integer of a serial field, `fallback` when it is not a number.
int SerialNumber(const std::string& text, int fallback)
{
    const int value = s63names::WholeNumber(s63names::Trimmed(text));
    return value < 0 ? fallback : value;
}

} // namespace

// Cuts a fixed-column record: server code at 0, week at 2, date at 12, set type at 20, version at
// 30, then a tail from 35. Returns 0, -36 for a record that does not fit, -37 for another version,
// or the argument and exception codes. serialRead is set last, so it marks a record that passed
// every check.
int S63_CD::ReadSerial(const std::string& path)
{
    try {
        if (!s63paths::FileExists(path))
            return s63::kInvalidArgument;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return -36;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // The file must end with the bytes 0B 0D 0A; 38 is the 35 characters of the fixed columns
        // plus these three.
        if (bytes.size() < 38 || bytes.compare(bytes.size() - 3, 3, "\x0b\x0d\x0a") != 0)
            return -36;
        std::string record = bytes.substr(0, bytes.size() - 3);
        // Text from a zero byte on is dropped, which can shorten the record, so its length is
        // tested again before the columns are cut.
        record = record.substr(0, record.find('\0'));
        if (record.size() < 35)
            return -36;
        dataServerCode = record.substr(0, 2);
        // An unknown server code is no error here; it only leaves the confidence count as it was.
        if (FindDataServer(dataServerCode) >= 0) {
            knownDataServer = true;
            ++confidence;
        }
        week = s63names::Trimmed(record.substr(2, 10));
        std::replace(week.begin(), week.end(), '_', '-');
        // The fallbacks 9999, 13 and 32 fail the test below, so an unreadable date part leaves
        // publicationDate alone instead of rejecting the record.
        const int year = SerialNumber(record.substr(12, 4), 9999);
        const int month = SerialNumber(record.substr(16, 2), 13);
        const int day = SerialNumber(record.substr(18, 2), 32);
        if (year != 9999 && month <= 12 && day <= 31) {
            if (!EncodeDayCountDate(year, month, day, publicationDate))
                throw std::invalid_argument("impossible date");
        }
        exchangeSetType = s63names::Trimmed(record.substr(20, 10));
        formatVersion = record.substr(30, 5);
        if (formatVersion != "01.00" && formatVersion != "02.00")
            return -37;
        mediumNumber = mediaCount = 1;
        // The characters at 35 and 38 are passed over, so a tail of V01X03 gives medium 1 of 3. It
        // takes 41 characters to reach the last digit.
        if (formatVersion == "02.00" && record.size() > 40) {
            mediumNumber = SerialNumber(record.substr(36, 2), -1);
            mediaCount = SerialNumber(record.substr(39, 2), -1);
            if (mediumNumber < 0 || mediaCount < 0)
                return -36;
        } else if (record.size() > 35) {
            // Any other tail is kept as raw text, and the medium stays number 1 of 1.
            serialTail = record.substr(35);
        }
        serialRead = true;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// The S-57 flag lets a source do without serial and catalogue, the AIO flag turns on the AIO names
// and lifts the need for a serial, and skipCatalogue leaves out the cells together with the checks
// that follow them.
int S63_CD::Read(const std::string& given, bool asS57, bool asAIO, bool skipCatalogue)
{
    // A copy: the folder may be this medium's own, which Clear() empties.
    const std::string path = given;
    try {
        if (!owner)
            return s63::kUnspecified;
        // Tested before Clear(), so a wrong folder leaves the medium's earlier contents in place.
        if (!s63paths::FolderExists(path))
            return s63::kInvalidArgument;
        Clear();
        sourceFolder = path;

        // A later match replaces an earlier one, and ENC_ROOT is scanned second, so a catalogue or
        // certificate there wins over one in the source folder.
        const auto scan = [&](const std::string& folder) {
            for (const std::string& name : FilesOf(folder)) {
                const std::string full = s63paths::WithSlash(folder) + name;
                if (asAIO && IsAIOFileName(name)) {
                    isAIO = true;
                } else if (asAIO && Contains(name, "SERIAL.AIO")) {
                    serialPath = full;
                    isAIO = true;
                }
                if (Contains(name, "SERIAL.ENC"))
                    serialPath = full;
                if (Contains(name, "PRIMAR.CRT"))
                    dsCertPath = full;
                if (Contains(name, "IHO.CRT"))
                    ihoCertPath = full;
                if (Contains(name, "CATALOG.031")) {
                    catalogPath = full;
                    catalogFolder = s63paths::WithSlash(folder);
                }
            }
        };
        // The set's README.TXT beside its catalogue counts whether or not the catalogue lists it.
        const auto readmeBesideCatalogue = [&] {
            for (const std::string& name : FilesOf(catalogFolder))
                if (s63names::Upper(name) == "README.TXT")
                    return catalogFolder + name;
            return std::string();
        };
        scan(path);
        const std::string encRoot = EncRoot(path);
        if (!encRoot.empty())
            scan(encRoot);

        // A serial that is present but bad ends the read, even for S-57; an absent one is judged
        // further down through serialRead.
        if (s63paths::FileExists(serialPath))
            if (const int rc = ReadSerial(serialPath); rc < 0)
                return rc;

        if (exchangeSetType == "UPDATE") {
            statusListPath = s63paths::WithSlash(path) + "INFO/STATUS.LST";
            const std::string found = s63paths::Under(path, "INFO/STATUS.LST");
            // An unreadable status list does not fail the read; the emptied path records that
            // there is none.
            if (statusList.ReadStatusList(found.empty() ? statusListPath : found) < 0)
                statusListPath.clear();
            else if (!found.empty())
                statusListPath = found;
        }

        const auto existing = [&](const char* relative) {
            const std::string file = s63paths::Under(path, relative);
            return s63paths::FileExists(file) ? file : std::string();
        };
        const bool stick = !existing("INFO/OSTREL/OpArea.GML").empty() &&
                           (!existing("INFO/OSTREL/InternalDB/ENCSync.db3").empty() ||
                            !existing("INFO/OSTREL/InternalDB/Trummel.db3").empty());
        // The layouts exclude one another and the first match wins, so a stick that also has the
        // folder tested next is still a stick.
        if (stick) {
            isChartStick = true;
            const std::string aio = s63paths::Under(path, "INFO/AIO");
            if (dataServerCode == "GB" && s63paths::FolderExists(aio) && IsAIOSource(owner, aio))
                aioFolder = aio;
            opAreaPicturePath = existing("INFO/OSTREL/OpArea.JPG");
            readmePath = existing("ENC_ROOT/README.TXT");
        } else if (s63paths::FolderExists(s63paths::Under(path, "INFO/NAUTISK"))) {
            isNautisk = true;
            readmePath = existing("ENC_ROOT/README.TXT");
        } else if (Contains(path, "CHARTCO")) {
            isChartCo = true;
            readmePath = existing("ENC_ROOT/readme.txt");
        }

        // When the caller names ENC_ROOT itself, the serial lies one level up, where the scan did
        // not look. For /media/set/ENC_ROOT/ the slash is cut off and /media/set is searched; a
        // valid serial there means the set is not plain S-57 and is refused.
        if (asS57 && !serialRead && !catalogFolder.empty()) {
            std::string folder = catalogFolder;
            while (!folder.empty() && folder.back() == '/')
                folder.pop_back();
            const std::size_t cut = folder.find_last_of("/\\");
            const std::string parent = cut == std::string::npos ? folder : folder.substr(0, cut);
            for (const char* serial : {"SERIAL.ENC", "SERIAL.AIO"}) {
                const std::string file = s63paths::Under(parent, serial);
                if (s63paths::FileExists(file)) {
                    // A separate object takes the serial's fields, so the probe leaves this medium
                    // unchanged.
                    S63_CD probe;
                    if (probe.ReadSerial(file) == 0)
                        return -35;
                }
            }
        }
        // Must be settled before the cells are scanned, since ScanCellFolder copies it into each
        // cell.
        isPlainS57 = asS57 && !serialRead;

        if (!skipCatalogue) {
            if (s63paths::FileExists(catalogPath)) {
                if (const int rc = ReadCatalog(catalogPath); rc < 0)
                    return rc;
            } else if (!isPlainS57) {
                return -35;
            } else {
                ScanCellFolder(encRoot.empty() ? path : encRoot);
            }
            if (cells.empty())
                return -35;
            if (!asS57 && !asAIO && !serialRead)
                return -35;
            if (!asS57 && !isoFileRead)
                return -35;
        }
        // A readme found earlier, for instance by a layout branch, takes precedence.
        if (readmePath.empty() && !catalogFolder.empty())
            readmePath = readmeBesideCatalogue();
        Authenticate();
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// Builds the cell list from the files themselves. A file whose checksum or header cannot be read
// is left out without an error, so the caller tests for an empty list.
void S63_CD::ScanCellFolder(const std::string& folder)
{
    const std::string base = s63paths::WithSlash(folder);
    for (const std::string& name : FilesOf(folder)) {
        // Accepts names such as GB123456.001: twelve characters, with a number from position 9.
        if (name.size() != 12 || s63names::WholeNumber(name.substr(9)) < 0 || IsSignatureFileName(name))
            continue;
        S63_Cell cell;
        cell.fileName = name;
        cell.path = base + name;
        cell.implementation = "BIN";
        cell.isPlainS57 = isPlainS57;
        std::uint32_t crc = 0;
        if (FileCRC32(crc, cell.path) != 0)
            continue;
        cell.crc = CRC32ToText(crc);
        S57_VerifyData header;
        std::vector<std::string> names;
        if (ReadCellHeader(cell.path, &header, &names) != 0)
            continue;
        cell.edition = header.edition;
        cell.updateNumber = header.updateNumber;
        // 1.0 stands for a date that was not set, so the cell keeps its own default and its
        // unknown flag.
        if (header.issueDate != 1.0) {
            cell.issueDate = header.issueDate;
            cell.issueDateUnknown = false;
        }
        if (header.updateDate != 1.0) {
            cell.updateDate = header.updateDate;
            cell.updateDateUnknown = false;
        }
        for (const std::string& support : names) {
            const std::string supportPath = s63paths::Under(folder, support);
            std::uint32_t supportCrc = 0;
            // A support file that cannot be found or read is dropped alone; the cell stays.
            if (!supportPath.empty() && FileCRC32(supportCrc, supportPath) == 0)
                cell.supportFiles.push_back({supportPath, "BIN", CRC32ToText(supportCrc), false});
        }
        // The key includes the extension, so GB123456.000 and GB123456.001 are separate entries
        // and only the first counts as a base cell.
        cells[name] = cell;
        if (name.compare(9, 3, "000") == 0)
            ++baseCellCount;
    }
}
