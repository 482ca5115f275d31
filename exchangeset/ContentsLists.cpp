// The installed cells of a chart database (read from the database, kept in its contents file) and the list
// of cells seen newer than installed.
#include "exchangeset/S63Manager.h"

#include "engine/ChartEngineIds.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "exchangeset/ImportReporter.h"
#include "exchangeset/S63Results.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Variant.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// LoadContentsList compares the first line with this text exactly, so any change to it makes
// existing files fail with -57.
constexpr char kContentsHeader[] = "Cellname;EDTN;UPDN;ISDT;UADT;Base cell EDTN;Base cell UPDN;";
// Checked in the same way by LoadOutdatedList, which answers a mismatch with -65.
constexpr char kOutdatedHeader[] = "DBName;Cellname;EDTN;UPDN;Seen EDTN;Seen UPDN;";

bool Parenthesised(const std::string& name)
{
    return name.size() >= 2 && name.front() == '(' && name.back() == ')';
}

std::u16string Wide(const std::string& text)
{
    return QString::fromStdString(text).toStdU16String();
}

// Keeps two failures apart: created is false when the database object cannot be made, while
// created true with a null result means that the named database did not open. Callers treat only
// the first as an error.
RefPtr<IGeoDatabase> OpenDatabase(const std::string& name, bool* created)
{
    RefPtr<IGeoDatabase> db;
    *created = CoCreateInstance(CLSID_GeoDatabase, &db) == S_OK && db;
    if (*created && db->Open(Wide(name).c_str()) != S_OK)
        return {};
    return db;
}

// Lines of a text file without their line ends; false when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return true;
}

// Writes CRLF line ends, which ReadLines strips again. The folder is created first, and an
// exception from that is caught by the calling methods.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    const QString file = QString::fromStdString(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return WriteFileAtomically(file, text);
}

// FILETIME (100 ns since 1601) as a day-count date; false for values the system cannot convert.
bool FileTimeToDate(std::uint64_t fileTime, double& date)
{
    if (fileTime >= 0x8000000000000000ull)
        return false;
    // A day has 864000000000 units, and 109205 days lie between 1601-01-01 and the day-count
    // origin, 1899-12-30. For 1970-01-01 this gives 134774 - 109205 = 25569.
    date = static_cast<double>(fileTime) / 864000000000.0 - 109205.0;
    return true;
}

} // namespace

// "(S57 Baltic)" gives "S63SYS/S57 Baltic contents.csv". An empty result means that the database
// has no contents file.
std::string S63Manager::ContentsListPath(const std::string& database)
{
    if (!Parenthesised(database))
        return {};
    const std::string inner = database.substr(1, database.size() - 2);
    // A separator in the name would lead the path out of the S63SYS folder.
    if (inner.find_first_of("/\\") != std::string::npos)
        return {};
    return ProgramPath(std::string_view("S63SYS/" + inner + " contents.csv")).toStdString();
}

std::string S63Manager::OutdatedListPath()
{
    return ProgramPath("S63SYS/S57 outdated.csv").toStdString();
}

// Rebuilds the map from the data set records. A database that does not open returns 0 and leaves
// the map as it was; once opened, the map is cleared, so a failing enumeration returns 0 with an
// empty map.
int S63Manager::ReadDatabaseContents(const std::string& database, std::map<std::string, S57_VerifyData>& map,
                                     ImportReporter* thread)
{
    try {
        bool created = false;
        RefPtr<IGeoDatabase> db = OpenDatabase(database, &created);
        if (!created)
            return -41;
        if (!db)
            return 0;
        map.clear();
        RefPtr<IGeoDataSetIterator> it;
        if (db->EnumDataSets(it.Put()) != S_OK || !it)
            return 0;
        // The first pass only counts, to give the progress report its total. Reset is then needed
        // to start again from the first data set.
        int count = 0;
        GUID key;
        ULONG fetched = 0;
        while (it->Next(1, &key, &fetched) == S_OK && fetched == 1)
            ++count;
        if (it->Reset() != S_OK)
            return 0;
        int number = 0;
        while (it->Next(1, &key, &fetched) == S_OK && fetched == 1) {
            ++number;
            if (thread && number % 10 == 0)
                thread->ReportDatabaseStateProgress(number, count);
            RefPtr<IGeoDataSet> dataset;
            if (db->OpenDataSet(key, dataset.Put()) != S_OK || !dataset)
                continue;
            SAFEARRAY* raw = nullptr;
            // The length test covers all fixed offsets read below, the farthest being 60 + 256 =
            // 316. A rejected array is freed here, an accepted one by its holder.
            if (dataset->GetInfo(&raw) != S_OK || !raw || raw->data.size() < 576) {
                SafeArrayDestroy(raw);
                continue;
            }
            SafeArrayHolder info(raw);
            const std::uint8_t* record = raw->data.data();
            const char* name = reinterpret_cast<const char*>(record + 60);
            // The name may fill all 256 bytes without a terminating zero, so its length is
            // bounded.
            const std::string fileName(name, strnlen(name, 256));
            std::uint16_t edition = 0, update = 0;
            std::uint64_t updateTime = 0, issueTime = 0;
            std::int32_t agency = 0;
            // memcpy is used because the 8-byte times at offsets 28 and 36 are not aligned for
            // direct access.
            std::memcpy(&edition, record + 24, 2);
            std::memcpy(&update, record + 26, 2);
            std::memcpy(&updateTime, record + 28, 8);
            std::memcpy(&issueTime, record + 36, 8);
            std::memcpy(&agency, record + 52, 4);
            S57_VerifyData data;
            const std::size_t dot = fileName.rfind('.');
            const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
            data.fileExtension = extension.empty() ? std::string() : extension.substr(1);
            data.cellName = fileName;
            // Strips the extension just as ReadCellHeader does, so that the keys of this map match
            // the cell names taken from headers.
            if (!extension.empty())
                for (std::size_t at; (at = data.cellName.find(extension)) != std::string::npos;)
                    data.cellName.erase(at, extension.size());
            // The base values keep the record's own numbers; property 2, if it is present as
            // VT_UI4, then replaces only updateNumber.
            data.edition = data.baseEdition = edition;
            data.updateNumber = data.baseUpdate = update;
            Variant property;
            if (dataset->GetProperty(2, &property) == S_OK && property.vt == VT_UI4)
                data.updateNumber = static_cast<int>(property.ulVal);
            // A time that cannot be converted drops the whole data set from the map, not just its
            // date.
            if (!FileTimeToDate(issueTime, data.issueDate) || !FileTimeToDate(updateTime, data.updateDate))
                continue;
            data.agencyCode = agency;
            map[data.cellName] = data;
        }
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// The rows come from the file; the database is opened only to see that it exists, and if it does
// not open the map stays untouched with 0 returned. A row that fails to parse ends the load with
// the earlier rows already in the map.
int S63Manager::LoadContentsList(const std::string& database, std::map<std::string, S57_VerifyData>& map)
{
    try {
        const std::string path = ContentsListPath(database);
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec))
            return -64;
        bool created = false;
        RefPtr<IGeoDatabase> db = OpenDatabase(database, &created);
        if (!created)
            return -64;
        if (!db)
            return 0;
        map.clear();
        std::vector<std::string> lines;
        if (!ReadLines(path, lines))
            return -57;
        if (lines.empty() || lines[0] != kContentsHeader)
            return -57;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            S57_VerifyData data;
            if (const int rc = data.Parse(lines[i]); rc < 0)
                return rc;
            map[data.cellName] = data;
        }
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// Rewrites the whole file from the map. Entries that format to an empty line are left out.
int S63Manager::SaveContentsList(const std::string& database,
                                 const std::map<std::string, S57_VerifyData>& map)
{
    try {
        const std::string path = ContentsListPath(database);
        if (path.empty())
            return -64;
        std::vector<std::string> lines{kContentsHeader};
        for (const auto& [name, data] : map)
            if (std::string line = data.Format(); !line.empty())
                lines.push_back(line);
        return WriteLines(path, lines) ? 0 : -64;
    } catch (...) {
        return s63::kException;
    }
}

// Applies only to databases whose names begin with "(S63". The file is loaded, changed and saved
// as a whole, and a cell that is not listed returns 0 without a write.
int S63Manager::RemoveCellFromContents(const std::string& database, const std::string& cell)
{
    try {
        if (database.empty() || cell.empty() || database.size() <= 4 || database.compare(0, 4, "(S63") != 0)
            return s63::kUnspecified;
        std::map<std::string, S57_VerifyData> map;
        if (const int rc = LoadContentsList(database, map); rc < 0)
            return rc;
        if (map.erase(cell) == 0)
            return 0;
        return SaveContentsList(database, map);
    } catch (...) {
        return s63::kException;
    }
}

// The list is emptied first, so a missing file gives kSkipped with nothing listed. Keys are
// database name plus cell name, the same form IsCellOutdated and SeenCells use.
int S63Manager::LoadOutdatedList()
{
    try {
        outdated.clear();
        const std::string path = OutdatedListPath();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            return s63::kSkipped;
        std::vector<std::string> lines;
        if (!ReadLines(path, lines) || lines.empty() || lines[0] != kOutdatedHeader)
            return -65;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            S57_OutdatedEntry entry;
            if (const int rc = entry.Parse(lines[i]); rc < 0)
                return rc;
            outdated[entry.dbName + entry.cellName] = entry;
        }
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

int S63Manager::SaveOutdatedList()
{
    try {
        std::vector<std::string> lines{kOutdatedHeader};
        for (const auto& [key, entry] : outdated)
            if (std::string line = entry.Format(); !line.empty())
                lines.push_back(line);
        return WriteLines(OutdatedListPath(), lines) ? 0 : -65;
    } catch (...) {
        return s63::kException;
    }
}

// Completes the entries gathered in SeenCells with the installed versions and keeps only cells
// seen newer than installed. It must run after the import, because the installed numbers are read
// from the database here.
int S63Manager::UpdateOutdatedList()
{
    try {
        if (!medium.isPlainS57)
            return s63::kSkipped;
        std::map<std::string, S57_VerifyData> installed;
        if (const int rc = ReadDatabaseContents(DatabaseName, installed, nullptr); rc < 0)
            return rc;
        // Seen cells that are not installed keep their -1 and so fail the known test below.
        for (const auto& [cell, data] : installed)
            if (const auto it = SeenCells.find(DatabaseName + cell); it != SeenCells.end()) {
                it->second.edition = data.edition;
                it->second.updateNumber = data.updateNumber;
            }
        // Worked on aside: the window reads the list while a load runs.
        std::map<std::string, S57_OutdatedEntry> next = outdated;
        // Cells gone from the database leave the list; short names are not cells and stay.
        std::erase_if(next, [&](const auto& item) {
            const S57_OutdatedEntry& e = item.second;
            return e.dbName == DatabaseName && e.cellName.size() > 4 && installed.count(e.cellName) == 0;
        });
        for (const auto& [key, seen] : SeenCells) {
            // With 3/5 installed, a seen 4/0 or 3/7 is newer and 2/9 is not.
            const bool newer = seen.seenEdition > seen.edition ||
                               (seen.seenEdition == seen.edition && seen.seenUpdate > seen.updateNumber);
            const bool known =
                seen.edition > 0 && seen.updateNumber >= 0 && seen.seenEdition > 0 && seen.seenUpdate >= 0;
            // The else branch also removes an older entry for the cell, so one that has been
            // brought up to date leaves the list.
            if (newer && known)
                next[key] = seen;
            else
                next.erase(key);
        }
        {
            // The lock is held only for the swap. The old list ends up in next and is freed after
            // the lock is released.
            std::lock_guard hold(outdatedLock_);
            outdated.swap(next);
        }
        if (const int rc = SaveOutdatedList(); rc < 0)
            return rc;
        // Reached only after a successful save; if saving fails, the seen cells are kept for
        // another call.
        SeenCells.clear();
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// Being in the list is the whole answer, since UpdateOutdatedList keeps out cells that are not
// behind. The lock prevents a lookup in the middle of its swap.
bool S63Manager::IsCellOutdated(const std::string& database, const std::string& cell) const
{
    if (database.empty() || cell.empty())
        return false;
    std::lock_guard hold(outdatedLock_);
    return outdated.count(database + cell) > 0;
}
