// Preparation of one queued cell into the one-cell temporary exchange set: authentication (S-63), the cell
// file and its CRC, its header, the program's own S-58 checks while the simple verifier is in place, the
// support files and the set's catalogue.
#include "exchangeset/S63Manager.h"

#include "common/DayCountDate.h"
#include "engine/import/S63CellCipher.h"
#include "exchangeset/ImportReporter.h"
#include "exchangeset/S63Results.h"
#include "exchangeset/S63Utils.h"

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the trailing separator so that a file name can be appended directly. A path without a
// separator gives an empty string.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool CopyOver(const std::string& from, const std::string& to)
{
    std::error_code ec;
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) || ec)
        return false;
    // A copy of a read-only file can come out read-only too, which would block later overwriting.
    // A failure here does not fail the copy.
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, ec);
    return true;
}

// CRC text of a file, empty when it cannot be computed.
std::string CrcText(const std::string& path)
{
    std::uint32_t crc = 0;
    return FileCRC32(crc, path) == 0 ? CRC32ToText(crc) : std::string();
}

// The earlier version counts only if it is the same named cell, has an all-digit extension and
// non-negative numbers, and its issue date is not 1.0, the mark of an impossible date.
bool UsablePredecessor(const S57_VerifyData& last, const S57_VerifyData& header)
{
    return last.cellName == header.cellName && !last.cellName.empty() && !last.fileExtension.empty() &&
           last.fileExtension.find_first_not_of("0123456789") == std::string::npos && last.edition >= 0 &&
           last.updateNumber >= 0 && last.issueDate != 1.0;
}

} // namespace

// A missing or uncopyable support file is tolerated with 0. Only a copy whose CRC differs from the
// stated one stops the cell, with -46.
int S63Manager::CopyCellSupportFile(const S63_SupportFile& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file.path, ec))
        return 0;
    std::string name = FileNameOf(file.path);
    // "INFO.HTM" is stored as "INFO.TXT" in the work folder. The comparison is case-sensitive, so
    // "info.htm" keeps its name.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".HTM") == 0)
        name.replace(name.size() - 4, 4, ".TXT");
    const std::string target = WorkFolder + name;
    if (!CopyOver(file.path, target))
        return 0;
    // An empty CRC or "0" means that none was stated. The sum is taken over the copy, so it covers
    // the copying as well.
    if (!file.crc.empty() && file.crc != "0" && CrcText(target) != file.crc)
        return -46;
    return 0;
}

// Runs at the start of each cell, before FinishPreparation raises CellCounter, so an interval
// spans the whole time from one cell's start to the next. The first cell only sets the starting
// time.
void S63Manager::AdvanceTiming()
{
    const double now = DayCountNow();
    if (CellCounter == 1) {
        LastCellTime = now;
        RemainingTime = 0;
    } else if (CellsToLoad != 0) {
        const double interval = now - LastCellTime;
        LastCellTime = now;
        ++TimedCells;
        // Running mean without a stored sum: intervals of 4 and then 6 give 4 + (6 - 4) / 2 = 5.
        // With 10 cells to load and CellCounter at 3, the time left is (10 - 3 + 1) * 5 = 40.
        AverageCellTime =
            TimedCells == 1 ? interval : AverageCellTime + (interval - AverageCellTime) / TimedCells;
        RemainingTime = (CellsToLoad - CellCounter + 1) * AverageCellTime;
    } else {
        RemainingTime = 0;
    }
}

// The work folder is reset before the queue is looked at, so this happens even on the call that
// finds the queue used up and returns kFinished.
int S63Manager::TakeQueuedCell(S63_Cell*& queued)
{
    if (const int rc = ResetFolder(WorkFolder, true); rc < 0)
        return rc;
    if (NextCell >= CellQueue.size())
        return s63::kFinished;
    // NextCell moves on before the null test, so an empty entry costs one -40 and the next call
    // goes on to the following cell.
    queued = CellQueue[NextCell++];
    if (!queued)
        return -40;
    // This is a copy. Changes to currentCell do not reach the queue, which is why the queue's own
    // entry is handed out as well.
    currentCell = *queued;
    return 0;
}

// A name matches only a listed file in the cell's own folder, spelled exactly alike; names without
// a match are passed over. Marking the medium's entry as copied keeps it out of the leftovers that
// CopySupportFiles adds to the last cell, but another cell naming the same file still gets it.
void S63Manager::TakeNamedSupportFiles(S63_CD& m, const std::vector<std::string>& names)
{
    const std::string folder = FolderOf(currentCell.path);
    for (const std::string& name : names)
        for (S63_SupportFile& support : m.supportFiles)
            if (support.path == folder + name) {
                currentCell.supportFiles.push_back(support);
                support.copied = true;
                break;
            }
}

// Compares the header with the version in cellVersions[1] if that is usable, otherwise with the
// cell's entry in contents, otherwise with nothing. The result of CheckUpdateSequence is returned
// unchanged; 1 (new edition) and 2 (cancellation) are also logged.
int S63Manager::CheckCellSequence(const S57_VerifyData& header, bool plainS57)
{
    const std::string file = header.cellName + "." + header.fileExtension;
    ReplaceLastLog("verifying...");
    LogFile(file + " S57 Verification", true);
    const S57_VerifyData* predecessor = nullptr;
    if (UsablePredecessor(cellVersions[1], header))
        predecessor = &cellVersions[1];
    else if (const auto it = contents.find(header.cellName); it != contents.end())
        predecessor = &it->second;
    const int check = CheckUpdateSequence(predecessor, &header);
    if (check == 1) {
        const std::string text = "INFO: New Edition " + std::to_string(header.edition) + " is available";
        LogFile(plainS57 ? file + " " + text : text, true);
        ReplaceLastLog(plainS57 ? text + "..." : "..." + text);
    } else if (check == 2) {
        LogFile(file + " INFO: This is a cell cancellation update.", true);
        ReplaceLastLog("INFO: This is a cell cancellation update...");
    }
    // Stored whatever the check returned.
    cellVersions[0] = header;
    return check;
}

int S63Manager::CopySupportFiles(S63_CD& m)
{
    for (const S63_SupportFile& support : currentCell.supportFiles)
        if (const int rc = CopyCellSupportFile(support); rc < 0)
            return rc;
    // TakeQueuedCell has already advanced NextCell, so with three queued cells it equals 3 while
    // the third is prepared. Only that last cell goes on to take the support files no cell has
    // named.
    if (NextCell < CellQueue.size())
        return 0;
    for (S63_SupportFile& support : m.supportFiles) {
        std::error_code ec;
        if (support.copied || !fs::is_regular_file(support.path, ec))
            continue;
        support.copied = true;
        currentCell.supportFiles.push_back(support);
        if (const int rc = CopyCellSupportFile(support); rc < 0)
            return rc;
    }
    return 0;
}

// Every outcome passes through here and raises CellCounter, on which the timing depends. A
// negative result is reported as a failed cell; otherwise the check value is reported, but only
// with the simple verifier active and not at the end of the queue.
int S63Manager::FinishPreparation(int result, int check)
{
    ++CellCounter;
    if (LoadingThread && result < 0)
        LoadingThread->CellFailed(currentCell.fileName);
    else if (LoadingThread && simpleVerifierActive && result != s63::kFinished)
        LoadingThread->CellCheckFailed(check);
    return result;
}

// Common frame for S-63 and plain S-57 cells: timing, taking the cell, the caller's prepare step,
// support files, catalogue. The steps sit in an inner lambda so that an early return or an
// exception still reaches FinishPreparation.
int S63Manager::PrepareQueuedCell(S63_CD& m, const std::function<int(S63_Cell& queued, int& check)>& prepare)
{
    int result = 0;
    int check = -1;
    try {
        AdvanceTiming();
        result = [&] {
            S63_Cell* queued = nullptr;
            if (const int rc = TakeQueuedCell(queued); rc != 0)
                return rc;
            // Tested against 0 and not for a negative value, because prepare returns kFinished
            // when the user declines to continue.
            if (const int rc = prepare(*queued, check); rc != 0)
                return rc;
            if (const int rc = CopySupportFiles(m); rc < 0)
                return rc;
            // Comes last, once the cell and its support files have been copied. Positive return
            // values are turned into 0.
            const int written = WriteCatalog();
            return written < 0 ? written : 0;
        }();
    } catch (...) {
        result = s63::kException;
    }
    return FinishPreparation(result, check);
}

int S63Manager::PrepareNextCell(S63_CD* given)
{
    // The plain S-57 route works on medium, so given has no effect there.
    if (medium.isPlainS57)
        return PrepareNextS57Cell();
    S63_CD& m = given ? *given : medium;
    return PrepareQueuedCell(m, [&](S63_Cell&, int& check) {
        // A window line of its own, which the checks and the import continue.
        Log(currentCell.fileName + " ", 0, 0);

        // Authentication by the medium's scheme.
        const S63_PublicKey* key = keys.empty() ? nullptr : &keys.front();
        // The default is the first key, where LoadCertificate inserts IHO. A medium signed by a
        // known certificate selects its own key by index, and the index is checked against the
        // list before use.
        if (!m.signedByIho && m.signedByKnownDs && m.dsKeyIndex >= 0 &&
            m.dsKeyIndex < static_cast<int>(keys.size()))
            key = &keys[static_cast<std::size_t>(m.dsKeyIndex)];
        else if (!m.signedByIho && !m.signedByKnownDs && m.signedByIncludedDs)
            key = &m.dsCertificate;
        // The question and the verification after it stay out of the cell's timing.
        double asked = 0;
        // The flag is set before asking, so later cells do not repeat the question. Declining
        // returns kFinished and no further step is run for this cell.
        if (key == &m.dsCertificate && !IncludedCertificateAnswered) {
            asked = DayCountNow();
            IncludedCertificateAnswered = true;
            const bool yes = AskYesNo(
                "WARNING: One or more of the charts on this media have been signed with\n certificate "
                "included on the same media.\nAuthenticity of the data can therefore not be "
                "independently confirmed.\nDo you want to continue loading charts?");
            if (!yes) {
                // Moving the start time forward removes the wait from the next interval. If a cell
                // starts at 100, the wait lasts 30 and the next cell starts at 140, the interval
                // is 140 - 130 = 10 and not 40.
                LastCellTime += DayCountNow() - asked;
                return static_cast<int>(s63::kFinished);
            }
        }
        const int verified = currentCell.VerifySignature(key);
        // asked is non-zero only if the question was shown for this cell, so ordinary
        // verifications stay in the timing.
        if (asked != 0)
            LastCellTime += DayCountNow() - asked;
        if (verified < 0)
            return verified;

        const std::string cellCopy = WorkFolder + currentCell.fileName;
        if (!CopyOver(currentCell.path, cellCopy))
            return -30;
        // Unlike the plain S-57 route, this comparison has no exemption for an empty or "0" CRC.
        if (CrcText(cellCopy) != currentCell.crc)
            return -46;
        // The header of an encrypted cell is read from a decrypted view of it, kept inside the private
        // work folder; the importer decrypts the cell again with the permits it holds.
        QTemporaryDir plainFolder(QString::fromStdString(WorkFolder + ".plain-XXXXXX"));
        std::string headerFile = cellCopy;
        // A failed decryption gives an empty path, which skips the header step below without
        // failing the cell. The temporary folder is deleted when this lambda returns, so the plain
        // file must not be used in later steps.
        if (ce::IsEncryptedCellFile(QString::fromStdString(cellCopy))) {
            const QString plain = plainFolder.filePath(QString::fromStdString(currentCell.fileName));
            headerFile =
                plainFolder.isValid() && ce::DecryptCellFile(QString::fromStdString(cellCopy), plain, nullptr)
                    ? plain.toStdString()
                    : std::string();
        }
        S57_VerifyData header;
        std::vector<std::string> names;
        // Without a readable header no check is made and the importer's own checks decide.
        check = 0;
        // Support names are collected only if the medium has no structured paths; a null pointer
        // makes ReadCellHeader ignore them.
        if (!headerFile.empty() &&
            m.ReadCellHeader(headerFile, &header, m.hasStructuredPaths ? nullptr : &names) == 0) {
            TakeNamedSupportFiles(m, names);
            if (simpleVerifierActive)
                check = CheckCellSequence(header, false);
        }
        return 0;
    });
}

// Plain S-57 cells carry no signature step. The header fills gaps in what is known of the cell,
// and the highest version seen is noted in SeenCells for UpdateOutdatedList.
int S63Manager::PrepareNextS57Cell()
{
    S63_CD& m = medium;
    return PrepareQueuedCell(m, [&](S63_Cell& queued, int& check) {
        Log(currentCell.fileName + " Preparing...", 0, 0);
        LogFile(currentCell.fileName + " Preparation", true);
        std::error_code ec;
        if (currentCell.fileName.empty() || !fs::is_regular_file(currentCell.path, ec))
            return -30;
        const std::string cellCopy = WorkFolder + currentCell.fileName;
        if (!CopyOver(currentCell.path, cellCopy))
            return -56;
        // The CRC is optional here: an empty one or "0" skips the comparison.
        if (!currentCell.crc.empty() && currentCell.crc != "0" && CrcText(cellCopy) != currentCell.crc)
            return -46;
        S57_VerifyData header;
        std::vector<std::string> names;
        check = 0;
        if (m.ReadCellHeader(cellCopy, &header, m.hasStructuredPaths ? nullptr : &names) == 0) {
            if (currentCell.updateDateUnknown && header.updateDate != 1.0) {
                currentCell.updateDate = header.updateDate;
                currentCell.updateDateUnknown = false;
            }
            // The update date has to be settled first because it stands in for an issue date the
            // header lacks. It is written to header too, since CheckCellSequence stores that
            // header and UsablePredecessor rejects an issue date of 1.0.
            if (currentCell.issueDateUnknown) {
                if (header.issueDate != 1.0) {
                    currentCell.issueDate = header.issueDate;
                    currentCell.issueDateUnknown = false;
                } else if (!currentCell.updateDateUnknown) {
                    currentCell.issueDate = header.issueDate = currentCell.updateDate;
                    currentCell.issueDateUnknown = false;
                }
            }
            // Only gaps are filled: edition -1 and update number 0 count as unknown. The numbers
            // are then written to the queue's entry, since currentCell is a copy.
            if (currentCell.comment.empty()) {
                if (header.edition != -1 && currentCell.edition == -1)
                    currentCell.edition = header.edition;
                if (header.updateNumber > 0 && currentCell.updateNumber == 0)
                    currentCell.updateNumber = header.updateNumber;
                queued.edition = currentCell.edition;
                queued.updateNumber = currentCell.updateNumber;
            }
            // The highest edition and update seen of the cell, for the list of outdated cells.
            const std::string key = DatabaseName + header.cellName;
            // Edition decides first, update number only between equal editions. With 3/5 at hand,
            // a stored 4/1 or 3/7 wins, while 2/9 is ignored.
            int seenEdition = currentCell.edition, seenUpdate = currentCell.updateNumber;
            if (const auto it = outdated.find(key); it != outdated.end()) {
                if (it->second.seenEdition > seenEdition) {
                    seenEdition = it->second.seenEdition;
                    seenUpdate = it->second.seenUpdate;
                } else if (it->second.seenEdition == seenEdition && it->second.seenUpdate > seenUpdate) {
                    seenUpdate = it->second.seenUpdate;
                }
            }
            S57_OutdatedEntry& seen = SeenCells[key];
            seen.dbName = DatabaseName;
            seen.cellName = header.cellName;
            // The installed version stays at -1 until UpdateOutdatedList fills it from the
            // database; an entry still at -1 there is not listed.
            seen.edition = seen.updateNumber = -1;
            seen.seenEdition = seenEdition;
            seen.seenUpdate = seenUpdate;

            TakeNamedSupportFiles(m, names);
            if (simpleVerifierActive)
                check = CheckCellSequence(header, true);
        }
        return 0;
    });
}
