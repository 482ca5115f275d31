// Start of one chart source: description in the load log, required BASE media, installed contents of the
// target database and the queue of cells to prepare.
#include "exchangeset/S63Manager.h"

#include "common/PrintfText.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63Results.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The database contents are keyed by this name, so a base file and its updates meet under one key:
// "AB123456.000" and "AB123456.003" both give "AB123456". A name without a dot comes back whole.
std::string BaseName(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string Extension(const std::string& fileName)
{
    // The result has no dot, so "AB123456.000" gives "000", the form the cell loop compares with.
    // Without a dot it is empty, which never equals "000".
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

// The installed record shows a same or newer issue of the cell (the cell is then skipped).
bool InstalledIsSameOrNewer(const S63_Cell& cell, const S57_VerifyData& installed)
{
    // The dates come before the edition, so a later installed date settles the matter whatever the
    // edition numbers say. A date marked unknown takes no part.
    if (!cell.issueDateUnknown && installed.issueDate > cell.issueDate)
        return true;
    if (!cell.updateDateUnknown && installed.updateDate > cell.updateDate)
        return true;
    if (cell.edition < installed.edition)
        return true;
    // With installed edition 2 update 5, a cell of edition 2 update 6 or of edition 3 is new,
    // while edition 2 update 5 counts as installed.
    if (cell.edition != installed.edition || installed.updateNumber < cell.updateNumber)
        return false;
    return true;
}

} // namespace

void S63Manager::ResetTiming()
{
    // CellCounter restarts at 1, whereas NextCell, the position in the queue, restarts at 0 in the
    // callers.
    CellCounter = 1;
    RemainingTime = AverageCellTime = 0;
    TimedCells = 0;
}

void S63Manager::LogSkipped(const char* format, int count) const
{
    // The format must hold exactly one %d. The text is built once so that both logs show the same
    // line.
    const std::string text = PrintfText(format, count);
    LogFile(text, true);
    Log(text, 0, 0);
}

// Returns 0 with CellQueue filled, or a negative code: -35 for a source without serial or cells,
// -63 when the operator declines to go on, or the code of a failed step. A given medium is used in
// place of the manager's own one. A continuation keeps the contents, totals and timing of the load
// it carries on.
int S63Manager::StartExchangeSet(ImportReporter* thread, S63_CD* given, int mediaIndex, bool continuation)
{
    try {
        // Plain S57 cells have no serial, data server or required BASE media, so they take their
        // own route, which ignores the other three arguments.
        if (medium.isPlainS57)
            return StartS57Set(thread);
        S63_CD& m = given ? *given : medium;
        const auto logged = [this](const std::string& text) {
            Log(text, 0, 0);
            LogFile(text, true);
        };
        if (!continuation)
            contents.clear();
        // Cleared first and decided again only at the very end, so each early return leaves the
        // verifier off.
        simpleVerifierActive = false;
        cellVersions[0] = cellVersions[1] = S57_VerifyData();
        // The queue holds pointers into a medium's cell map. It has to be emptied before the
        // medium may be replaced by a fresh reading below.
        CellQueue.clear();

        if (m.isChartStick || m.isNautisk || m.isChartCo) {
            const char* format = m.isChartStick ? "Ostrel ENC Kelvask (%s %s CD, Issue: %s)"
                                 : m.isNautisk  ? "Nautisk Exchange Set (%s %s CD, Issue: %s)"
                                                : "ChartCo Exchange Set (%s %s CD, Issue: %s)";
            std::string text = format;
            // Each pass fills the first %s still left, so the values must stand in the order of
            // the placeholders.
            for (const std::string& value : {m.DataServerName(), m.exchangeSetType, m.week})
                text.replace(text.find("%s"), 2, value);
            SourceDescription = text;
            logged("Starting import of " + SourceDescription);
            if (m.isChartStick || m.isNautisk) {
                logged("Updating loading queue...");
                // Read aside, so that a failed reading leaves what was read before.
                S63_CD fresh;
                // The owner is set before reading, and falls back to this manager when the old
                // medium had none.
                fresh.owner = m.owner ? m.owner : this;
                const std::string folder = m.sourceFolder;
                // A failed reading is only logged; the load goes on with the cells read earlier.
                if (const int rc = fresh.Read(folder, false, false, false); rc < 0)
                    logged("Error updating loading queue: " + ResultText(rc));
                else
                    m = std::move(fresh);
            }
        }
        const bool multiMedia = mediaListing.listingRead;
        // An index outside the listing, such as -1, only leaves out the lines about the single
        // medium further down.
        const bool listed =
            multiMedia && mediaIndex >= 0 && mediaIndex < static_cast<int>(mediaListing.exchangeSets.size());
        if (multiMedia && !continuation) {
            // The heading names the whole set, so it is written for the first selected medium
            // alone.
            if (mediaIndex == mediaListing.FirstSelected()) {
                SourceDescription = mediaListing.mediaName;
                logged("Starting import of " + SourceDescription);
                logged("(" + mediaListing.serviceName + ")");
                LogConfidence(m);
            }
        } else if (!m.isChartStick && !m.isNautisk && !continuation) {
            std::string text = "%s %s CD, Issue: %s";
            for (const std::string& value : {m.DataServerName(), m.exchangeSetType, m.week})
                text.replace(text.find("%s"), 2, value);
            SourceDescription = text;
            logged("Starting import of " + SourceDescription);
            LogConfidence(m);
        }
        if (listed) {
            const S63_MediaListingEntry& entry = mediaListing.exchangeSets[static_cast<std::size_t>(mediaIndex)];
            Log("", 0, 0);
            LogFile("", false);
            logged("Importing from " + entry.title);
            logged("(" + entry.subtitle + ")");
        }
        // Tested after the fresh reading, since that may have replaced both the serial state and
        // the cells.
        if (!m.serialRead || m.cells.empty())
            return -35;

        // Asked once per load: a continuation has passed this point already, and the two kinds of
        // source named here are exempt.
        if (!continuation && !medium.isChartStick && !medium.isNautisk) {
            std::vector<std::string> missing;
            if (multiMedia ? !CheckRequiredBasesForMedia(mediaListing, missing)
                           : !CheckRequiredBases(medium, missing)) {
                // The count decides only the wording: whether the operator is told of an update
                // that does not fit the installed charts or of BASE media never installed.
                const bool installed =
                    CountInstalledBases(multiMedia ? mediaListing.dataServerCode : medium.dataServerCode) > 0;
                std::string text;
                if (missing.size() == 1) {
                    text = installed
                               ? "This update is not compatible with currently installed ENCs. Please "
                                 "install \n'" +
                                     missing[0] + "'\nand then continue with the update process."
                               : "The required BASE media have not been installed yet. Please install \n'" +
                                     missing[0] + "'\nand then install this UPDATE media.";
                } else {
                    text = installed
                               ? "This update is not compatible with currently installed ENCs.Please "
                                 "install\n the following exchange sets and then continue with the "
                                 "update process:"
                               : "The required BASE media have not been installed yet. Please "
                                 "install\nthe following media and then install this UPDATE media again:";
                    for (const std::string& name : missing)
                        text += "\n'" + name + "'";
                }
                // Without a question handler or a widgets application the answer is no, so such a
                // load ends here with -63.
                if (!AskYesNo(text + "\nContinue anyway?"))
                    return -63;
                std::size_t start = 0;
                // The log takes single lines, so the message is cut at its line breaks: "A\nB"
                // logs "A" in the loop and "B", which has no break after it, behind the loop. The
                // closing question is not part of the text and is not logged.
                for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
                    logged(text.substr(start, at - start));
                logged(text.substr(start));
            }
        }
        // The copy belongs to the whole load, so a continuation does not repeat it.
        if (!continuation)
            if (const int rc = CopyProductsFile(); rc < 0)
                return rc;

        // A data server code "XY" gives the database "(S63-XY)", so each data server has a
        // database of its own.
        DatabaseName = "(S63-" + m.dataServerCode + ")";
        if (const int rc = MakeWorkFolder(); rc < 0)
            return rc;
        // No separator is added between root and name, so the root has to end with one.
        DatabaseFolder = ce::DatabaseRegistry::DatabasesRoot().toStdString() + DatabaseName + "/";

        // Only for a signature that was accepted through a data server certificate and not through
        // the IHO.
        if (!m.signedByIho && (m.signedByKnownDs || m.signedByIncludedDs)) {
            Log("The following notice applies for all ENCS in this exchange set: SSE 26-This ENC is not "
                "authenticated by the IHO acting as the Scheme Administrator",
                0, 0);
            LogFile("The following notice applies for all ENCS in this exchange set:", true);
            LogFile("SSE 26-This ENC is not authenticated by the IHO acting as the Scheme Administrator",
                    true);
        }

        // The stored contents list is tried first; the database itself is read only when that list
        // cannot be loaded. A continuation goes on with the contents it already has.
        if (!continuation && LoadContentsList(DatabaseName, contents) < 0)
            ReadDatabaseContents(DatabaseName, contents, thread);

        int cancelled = 0;
        for (auto& [fileName, cell] : m.cells) {
            // Every cell counts as skipped at first and is taken back when queued: 10 cells with 7
            // queued add 3. For a given medium its count is left alone.
            if (!given)
                ++m.skippedCells;
            const std::string base = BaseName(fileName);
            const auto found = contents.find(base);
            const S57_VerifyData* installed = found == contents.end() ? nullptr : &found->second;
            bool queue = false;
            // Edition 0 is a cancellation. It is queued when the cell is installed, so that it can
            // be carried out there. Otherwise there is nothing to cancel in the database, and
            // files of the same cell queued earlier in this loop are dropped instead.
            if (cell.edition == 0) {
                if (installed) {
                    queue = true;
                } else {
                    for (auto it = CellQueue.begin(); it != CellQueue.end();) {
                        if (BaseName((*it)->fileName) == base) {
                            // erase returns the entry after the removed one, so the iterator is
                            // advanced only in the other branch; doing both would pass over an
                            // entry.
                            it = CellQueue.erase(it);
                            ++medium.skippedCells;
                            ++cancelled;
                        } else {
                            ++it;
                        }
                    }
                }
            } else if (cell.updateNumber > 0 && Extension(fileName) == "000") {
                // A base file that already contains updates is measured against the installed base
                // file, not against the latest installed update. With installed base edition 3 and
                // base update 0, a cell of edition 3 update 5 is queued; with base update 5 it is
                // not. Edition 4 is queued in either case, edition 2 in neither.
                if (!installed)
                    queue = true;
                else if (cell.edition < installed->baseEdition)
                    queue = false;
                else
                    queue =
                        cell.edition != installed->baseEdition || installed->baseUpdate < cell.updateNumber;
            } else {
                queue = !installed || !InstalledIsSameOrNewer(cell, *installed);
            }
            if (queue) {
                // The address of the map's own entry is stored, so the medium's cells must stay in
                // place until the queue is done with.
                CellQueue.push_back(&cell);
                if (!given)
                    --m.skippedCells;
            }
        }
        NextCell = 0;
        if (m.skippedCells != 0)
            LogSkipped("(%d cells have already been installed and have been skipped)", m.skippedCells);
        // A continuation leaves the total and the timing alone, so that progress runs on across
        // the media.
        if (!continuation) {
            CellsToLoad = static_cast<std::int32_t>(CellQueue.size());
            // A multi-media load counts what the listing places on every selected medium read, less what is
            // installed and what cancellations took out of the queue.
            if (multiMedia) {
                // Starting below zero takes the cancelled files off the sum. With 100 listed
                // cells, 2 cancelled and 10 installed, 88 remain.
                CellsToLoad = -cancelled;
                for (const S63_MediaListingEntry& e : mediaListing.exchangeSets) {
                    // Media not selected, or selected but not yet checked, add nothing to the
                    // total.
                    if (!e.selected || !e.medium.authChecked)
                        continue;
                    CellsToLoad += e.medium.listedCells;
                    for (const auto& [fileName, cell] : e.medium.cells) {
                        const auto found = contents.find(BaseName(fileName));
                        if (found != contents.end() && InstalledIsSameOrNewer(cell, found->second))
                            --CellsToLoad;
                    }
                }
            }
            ResetTiming();
        }
        simpleVerifierActive = IsSimpleVerifierActive(this);
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

void S63Manager::LogConfidence(const S63_CD& m) const
{
    // The one-line verdict is always written; the details follow between two rules, in the log
    // file only, and without details the rules are left out too.
    LogFile("Confidence is " + m.ConfidenceText(), true);
    std::vector<std::string> details;
    m.ConfidenceDetails(&details);
    if (details.empty())
        return;
    LogFile(std::string(44, '-'), false, true);
    for (const std::string& line : details)
        LogFile(line, false, true);
    LogFile(std::string(44, '-'), false, true);
}

// Works on the manager's own medium and the database named by TargetDatabase. Returns 0 with the
// queue filled, -35 when the medium is unchecked or has no cells, or the code of a failed step.
int S63Manager::StartS57Set(ImportReporter* thread)
{
    try {
        contents.clear();
        simpleVerifierActive = false;
        cellVersions[0] = cellVersions[1] = S57_VerifyData();
        CellQueue.clear();
        S63_CD& m = medium;
        if (!m.authChecked || m.cells.empty())
            return -35;
        SourceDescription = "S57 cells from " + m.sourceFolder + " to database " + TargetDatabase;
        Log("Starting import of " + SourceDescription, 0, 0);
        LogFile("Starting import of " + SourceDescription, true);
        char counts[96];
        // The cell map holds base files and updates together, so 12 files with 5 base cells give
        // "5 cells and 7 updates".
        std::snprintf(counts, sizeof counts, "Media contains %d cells and %d updates", m.baseCellCount,
                      static_cast<int>(m.cells.size()) - m.baseCellCount);
        LogFile(counts, true);
        DatabaseName = TargetDatabase;
        if (const int rc = MakeWorkFolder(); rc < 0)
            return rc;
        DatabaseFolder = ce::DatabaseRegistry::DatabasesRoot().toStdString() + DatabaseName + "/";
        // The contents always come from the database here; no stored list is tried first.
        ReadDatabaseContents(DatabaseName, contents, thread);

        for (auto& [fileName, cell] : m.cells) {
            ++m.skippedCells;
            // A deselected cell stays in the skipped count and is also counted apart, which lets
            // the two log lines below tell the reasons from each other.
            if (cell.deselected) {
                ++m.deselectedCells;
                continue;
            }
            const auto found = contents.find(BaseName(fileName));
            bool skip = false;
            if (found != contents.end()) {
                const S57_VerifyData& installed = found->second;
                // The same order of tests as for S63 cells, except that edition -1 is kept out of
                // the older-edition test; it would otherwise lie below any installed edition from
                // 0 up.
                skip = (!cell.issueDateUnknown && installed.issueDate > cell.issueDate) ||
                       (!cell.updateDateUnknown && installed.updateDate > cell.updateDate) ||
                       (cell.edition != -1 && cell.edition < installed.edition) ||
                       (cell.edition == installed.edition && installed.updateNumber >= cell.updateNumber);
            }
            if (!skip) {
                CellQueue.push_back(&cell);
                --m.skippedCells;
            }
        }
        NextCell = 0;
        if (m.skippedCells != 0) {
            // With 9 skipped cells, 4 of them deselected, 5 were already installed.
            const int installed = m.skippedCells - m.deselectedCells;
            if (installed > 0)
                LogSkipped("(%d cells have already been installed and have been skipped)", installed);
            if (m.deselectedCells > 0)
                LogSkipped("(%d cells were deselected by the user and have been skipped)", m.deselectedCells);
        }
        CellsToLoad = static_cast<std::int32_t>(m.cells.size()) - m.skippedCells;
        ResetTiming();
        simpleVerifierActive = IsSimpleVerifierActive(this);
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

int S63Manager::CleanupImport()
{
    try {
        // A folder that stays behind is emptied again by the next load.
        RemoveWorkFolder();
        // The converter and the verifier leave their logs beside themselves.
        for (const auto& [value, log] :
             {std::pair{"Converter", "cm933cmp.log"}, {"Verifier", "s573ver.log"}}) {
            // An unregistered program gives an empty path, and so no folder to look in.
            const std::string program = RegisteredEngineProgram(value);
            if (program.empty())
                continue;
            // With the error code a log that is missing or cannot be removed raises no exception,
            // and the cleanup goes on.
            std::error_code ec;
            fs::remove(fs::path(program).parent_path() / log, ec);
        }
        contents.clear();
        // Drops the pointers into the medium's cells, so none outlives the import.
        CellQueue.clear();
        NextCell = 0;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}
