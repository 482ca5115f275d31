// The chart loading job: sources, cells, import, finalisation, database state, installed medium, summary
// and the window's finished state.
#include "chartloader/ChartLoadThread.h"

#include "chartlibrary/FormCCErrorReport.h"
#include "chartloader/LoaderJobView.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S57Importer.h"
#include "exchangeset/S63Manager.h"

#include "platform/sys/Thread.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <thread>

// Carries a chart load from start to finish on a worker thread. Launch starts the thread, which
// runs Execute and then deletes the job; derived jobs override Execute and reuse the rest. Execute
// hooks the job into the manager and importer, loads the cells of each source through LoadCells,
// then finalises the database, updates its state and writes the summary. Window work goes through
// Synchronize to the GUI thread, and the flags in LoadProgress tell the job to stop and others
// that it is running.
std::string Hex(long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%#08lx", static_cast<unsigned long>(static_cast<std::uint32_t>(value)));
    return text;
}

void ChartLoadThread::Start(const std::string& logFileName, LoaderJobView* window,
                            LoadProgressState& progress)
{
    Launch(new ChartLoadThread(progress), logFileName, window);
}

// The job must come from new, as the thread deletes it when Execute returns; the caller must not
// use the pointer afterwards.
void ChartLoadThread::Launch(ChartLoadThread* job, const std::string& logFileName, LoaderJobView* window)
{
    job->LogFileName = logFileName;
    job->window_ = window;
    // Taken here already, so that a second press of a load button cannot start a second job before this
    // one has begun.
    job->LoadProgress.LoadInProgress = true;
    // Counted before the thread starts and taken off only after the job is deleted, so a count of
    // zero means no job object is left.
    ++RunningLoaderJobs;
    // At the lowest priority, so that the chart display keeps its pace during a load.
    StartThread("LoaderJob", ThreadPriority::Lowest, [job] {
        job->Execute();
        delete job;
        --RunningLoaderJobs;
    }).detach();
}

void ChartLoadThread::Synchronize(const std::function<void()>& call)
{
    // A blocking queued call to the thread it is made from would wait for itself forever, so on
    // the GUI thread, or without a window, the call runs directly.
    if (!window_ || QThread::currentThread() == window_->JobWidget()->thread()) {
        call();
        return;
    }
    // Blocks until the GUI thread has run the call, which is why callers may capture their local
    // variables by reference.
    QMetaObject::invokeMethod(window_->JobWidget(), call, Qt::BlockingQueuedConnection);
}

void ChartLoadThread::Log(const std::string& text, bool timeStamped, bool keep)
{
    if (LoadProgress.g_s63ProgressData)
        LoadProgress.g_s63ProgressData->AddLog(text, timeStamped, false, keep);
}

void ChartLoadThread::LogReplaceLast(const std::string& text)
{
    if (LoadProgress.g_s63ProgressData)
        LoadProgress.g_s63ProgressData->AddLog(text, false, true, false);
}

void ChartLoadThread::Report(const std::string& text)
{
    Log(text, false, false);
    WriteLogFile(text, true, false);
}

void ChartLoadThread::File(const std::string& text)
{
    WriteLogFile(text, true, false);
}

// Written without stamps, as a gap after a job's lines in the log file.
void ChartLoadThread::BlankFileLines()
{
    for (int i = 0; i < 3; ++i)
        WriteLogFile("", false, false);
}

void ChartLoadThread::ReportCellProgress()
{
    S63Manager* manager = g_s63Manager;
    if (!manager || !LoadProgress.g_s63ProgressData)
        return;
    // The total is at least 1 even with no cells, which keeps the upper bound of the clamp from
    // falling below its lower one. With a counter of 5 and 20 cells the caption says 5 of 20 and
    // the position is 4, since the fifth cell is not done yet.
    const int total = std::max(1, manager->CellsToLoad);
    const int position = std::clamp(manager->CellCounter - 1, 0, total);
    char caption[96];
    std::snprintf(caption, sizeof caption, "Loading chart cell %d of %d", manager->CellCounter,
                  manager->CellsToLoad);
    const std::string detail = manager->RemainingTime != 0 ? RemainingTimeText(manager->RemainingTime) : "";
    LoadProgress.g_s63ProgressData->Set(position, total, caption, detail);
}

void ChartLoadThread::CellLoaded(const std::string& cell)
{
    LoadedCells.push_back(cell);
    ++LoadedCount;
}

void ChartLoadThread::CellFailed(const std::string& cell)
{
    FailedCells.push_back(cell);
}

void ChartLoadThread::CellCheckFailed(std::int32_t check)
{
    CellCheckResult = check;
}

// Positions that make no sense, negative or beyond the total, are dropped and the last shown
// progress stays.
void ChartLoadThread::ReportDatabaseStateProgress(int position, int total)
{
    if (position < 0 || total < 0 || position > total || !LoadProgress.g_s63ProgressData)
        return;
    LoadProgress.g_s63ProgressData->Set(position, total, "Updating chart database state...", "");
}

// A handler that is set replaces the report window completely and is called on the calling thread.
int ChartLoadThread::PostImportMessage(const std::string& message, const std::string& cell)
{
    return importMessageHandler ? importMessageHandler(message, cell) : AskImportReport(message, cell);
}

int ChartLoadThread::AskImportReport(const std::string& message, const std::string& cell)
{
    // The operator answers on the GUI thread through the import error report, as for the main window's
    // imports.
    // Without the report nobody can be asked: the cell is loaded as it is, as the importer itself does.
    const QString report = QString::fromStdString(ImportReportText(message, cell));
    int reply = 1;
    // The worker waits here until the operator has answered, so reply is set before it is
    // returned. The pointer to the report is tested inside the call, on the GUI thread.
    Synchronize([&] {
        if (FormCCErrorReport)
            reply = FormCCErrorReport->Ask(report, window_ ? window_->JobWidget() : nullptr);
    });
    return reply;
}

// Connects the manager and importer to this job, or clears the links again. The callbacks capture
// this job, so they must not be called once it is deleted. The two integers that OnLog passes are
// dropped; such lines are queued unstamped and not kept.
void ChartLoadThread::Attach(bool on, bool manager, bool importer)
{
    if (S63Manager* m = g_s63Manager; m && manager) {
        m->LoadingThread = on ? this : nullptr;
        m->OnLogFile = on ? [this](const std::string& t, bool s, bool i) { WriteLogFile(t, s, i); }
                          : std::function<void(const std::string&, bool, bool)>();
        m->OnLog = on ? [this](const std::string& t, int, int) { Log(t, false, false); }
                      : std::function<void(const std::string&, int, int)>();
        m->OnReplaceLastLog = on ? [this](const std::string& t) { LogReplaceLast(t); }
                                 : std::function<void(const std::string&)>();
    }
    if (S57Importer* i = LoadProgress.g_s57Importer; i && importer) {
        i->ownerThread = on ? this : nullptr;
        i->OnLogFile = on ? [this](const std::string& t, bool s, bool d) { WriteLogFile(t, s, d); }
                          : std::function<void(const std::string&, bool, bool)>();
        i->OnLog = on ? [this](const std::string& t, int, int) { Log(t, false, false); }
                      : std::function<void(const std::string&, int, int)>();
        i->OnStatus = on ? [this](const std::string& t) { LogReplaceLast(t); }
                         : std::function<void(const std::string&)>();
    }
}

// Stages share one status: negative is an error, -40 ends the whole load, and 3 ends the cells of
// a source. Errors in the closing stages are reported, and mostly limit what follows instead of
// ending the job.
void ChartLoadThread::Execute()
{
    int status = 0;
    try {
        // The load runs inside a lambda so that its early returns leave only the load: the work
        // folder and the window's finished state are still dealt with below.
        [&] {
            S63Manager* manager = g_s63Manager;
            S57Importer* importer = LoadProgress.g_s57Importer;
            if (!manager || !importer)
                return;
            LoadProgress.LoadInProgress = true;
            Attach(true);
            Synchronize([this] { ShowInitiating(); });
            LoadProgress.LoadAbortRequested = false;
            LoadedCount = 0;
            if (const int hr = importer->BeginSession(); hr < 0) {
                Report("S-57 Components error while preparing for loading: " + Hex(hr));
                BlankFileLines();
                return;
            }
            // The selected exchange sets of a multi-media set, or the manager's own exchange set.
            S63_MediaListing& listing = manager->mediaListing;
            // A listing that has been read means a multi-media set; otherwise the one source is
            // -1, which stands for the manager's own exchange set.
            const bool multiMedia = listing.listingRead;
            std::vector<int> sources;
            if (multiMedia) {
                if (!ReadSelectedMedia(listing)) {
                    status = -40;
                    return;
                }
                // Exchange sets of the other media are listed but cannot be loaded from this one.
                for (std::size_t i = 0; i < listing.exchangeSets.size(); ++i)
                    if (listing.exchangeSets[i].selected && listing.exchangeSets[i].medium.authChecked)
                        sources.push_back(static_cast<int>(i));
            } else {
                sources.push_back(-1);
            }
            // Turns true once a source has been started and its cells worked through, so
            // StartExchangeSet can tell the first source from those that follow.
            bool continuing = false, startFailed = false;
            for (const int source : sources) {
                if (terminated_ || LoadProgress.LoadAbortRequested || status == -40)
                    break;
                // For source -1 the medium is null and the index passed on is 0; otherwise the
                // medium is a pointer into the listing, which must not be resized during the loop.
                S63_CD* given = source < 0 ? nullptr : &listing.exchangeSets[static_cast<std::size_t>(source)].medium;
                status = manager->StartExchangeSet(this, given, std::max(source, 0), continuing);
                startFailed = status < 0;
                if (status < 0) {
                    // A single exchange set that cannot start ends the load, while in a
                    // multi-media set the next selected one is tried.
                    if (!multiMedia) {
                        Report("Chart loading aborted! Reason: " + S63Manager::ResultText(status));
                        BlankFileLines();
                        return;
                    }
                    Report("Exchange set loading aborted. Reason: " + S63Manager::ResultText(status));
                    continue;
                }
                LoadCells(*manager, *importer, given, status);
                continuing = true;
            }
            // The last medium could not be started: nothing to finish.
            if (status == -40 || startFailed)
                return;
            // A cell that failed just before an abort does not keep the database from being finalised.
            status = 0;

            // Closing steps, also after an abort.
            Synchronize([this] { ShowFinalizing(); });
            // An error here does not stop the finalising, but the negative status skips the
            // database state update and the registering further down.
            status = manager->CleanupImport();
            if (status < 0) {
                LogReplaceLast("Cleanup Error: " + S63Manager::ResultText(status));
                File("Cleanup Error: " + S63Manager::ResultText(status));
            }
            Log("Finalizing import...", false, false);
            File("Finalizing import...");
            Synchronize([this] { ShowFinalizingImport(); });
            // A database whose earlier session was interrupted is finalised in full, not just for
            // the cells of this load.
            const bool full = window_ && window_->IsInterruptedDatabase(manager->DatabaseName);
            Finalize(*importer, manager->DatabaseName, manager->DatabaseFolder, full);
            std::map<std::string, S57_VerifyData> contents;
            const std::string& name = manager->DatabaseName;
            // Done only if at least one cell was loaded and cleanup succeeded. Names starting with
            // "(S" qualify, but only those starting with "(S63" also have the contents saved, so
            // "(S57" is read and not saved.
            if (LoadedCount > 0 && status >= 0 && name.size() > 2 && name.compare(0, 2, "(S") == 0) {
                Log("Updating chart database state...", false, false);
                File("Updating chart database state...");
                Synchronize([this] { ShowUpdatingState(); });
                status = manager->ReadDatabaseContents(name, contents, this);
                if (status < 0) {
                    Report("Chart database status update error: " + S63Manager::ResultText(status));
                } else if (name.size() > 4 && name.compare(0, 4, "(S63") == 0) {
                    status = manager->SaveContentsList(name, contents);
                    if (status < 0)
                        Report("Chart database status save error: " + S63Manager::ResultText(status));
                }
            }
            // Update media are not registered as an installed base, and neither is a single plain
            // S-57 medium.
            const bool registers = multiMedia ? listing.exchangeSetType != "UPDATE"
                                              : manager->medium.exchangeSetType != "UPDATE" &&
                                                    !manager->medium.isPlainS57;
            // By now status may come from the database state step, so a failure to read or save
            // the contents also prevents registering.
            if (!terminated_ && !LoadProgress.LoadAbortRequested && status >= 0 && registers) {
                const S63_BaseEntry entry =
                    multiMedia ? listing.MakeBaseEntry() : manager->medium.MakeBaseEntry();
                // Registering happens with or without a window; the window is only needed to show
                // the error.
                if (const int rc = manager->RegisterBase(entry); rc < 0 && window_) {
                    const std::string text =
                        "Error registering media as installed: " + S63Manager::ResultText(rc);
                    Synchronize([this, &text] { window_->Message(text); });
                }
            }
            if (name.size() > 4 && name.compare(0, 4, "(S57") == 0)
                if (const int rc = manager->UpdateOutdatedList(); rc < 0)
                    Report("S57 outdated cell list update failed: " + S63Manager::ResultText(rc));
            // The contents are still empty here when the state step was skipped.
            WriteSummary(contents, LoadedCells, FailedCells);
            WriteSummaryCounts();
        }();
    } catch (...) {
        Log("Critical Error: Unhandled exception occurred during loading process!", false, true);
        File("Critical Error: Unhandled exception occurred during loading process!");
        BlankFileLines();
    }
    // Whichever way the job ended, its work folder goes with it.
    if (g_s63Manager)
        g_s63Manager->RemoveWorkFolder();
    if (terminated_)
        return;
    // Must come before LoadAbortRequested is set below: ShowFinished passes that flag to the
    // window, and a completed load would otherwise be shown as aborted.
    Synchronize([this] { ShowFinished(); });
    Attach(false);
    LoadProgress.LoadInProgress = false;
    // An import still open at this point is cancelled, so the importer does not stay busy after
    // the job.
    if (LoadProgress.g_s57Importer && LoadProgress.g_s57Importer->IsImporting())
        LoadProgress.g_s57Importer->Cancel();
    LoadProgress.LoadAbortRequested = true;
}

// Works through one source cell by cell. PrepareNextCell sets the status: 0 means a cell is ready
// to import, 3 ends the loop, and a negative value other than -40 skips to the next cell. The last
// status goes back to Execute through the reference.
void ChartLoadThread::LoadCells(S63Manager& manager, S57Importer& importer, S63_CD* given, int& status)
{
    while (!terminated_ && !LoadProgress.LoadAbortRequested && status != -40 && status != 3) {
        ReportCellProgress();
        status = manager.PrepareNextCell(given);
        const std::string cell = manager.currentCell.fileName;
        if (status < 0) {
            LogReplaceLast("Error: " + S63Manager::ResultText(status));
            File(cell + " ERROR: " + S63Manager::ResultText(status));
            continue;
        }
        // Preparing a cell can take time, so an abort made meanwhile is honoured before the import
        // starts.
        if (LoadProgress.LoadAbortRequested || terminated_)
            break;
        if (status != 3 && manager.simpleVerifierActive) {
            const int code = CellCheckResult;
            // Check codes split in two: -2000 and below count as skipped, while -1 to -1999 put
            // the cell on the failed list. So -2001 raises skippedCells, and -1500 adds the cell
            // to FailedCells.
            if (code <= -2000) {
                LogReplaceLast(S58CheckText(code));
                File(cell + ": " + S58CheckText(code));
                LogReplaceLast("...skipped");
                File("(Import automatically skipped)");
                ++manager.medium.skippedCells;
                continue;
            }
            if (code < 0) {
                // For S-63 data the codes -1000 and -1001 are reported with the manager's text for
                // result -60 instead of the S-58 check text.
                const bool s63 = !manager.medium.isPlainS57;
                const std::string text = s63 && (code == -1000 || code == -1001) ? S63Manager::ResultText(-60)
                                                                                 : S58CheckText(code);
                LogReplaceLast(text);
                File(cell + " VERIFICATION ERROR: " + text);
                LogReplaceLast("...skipped");
                File("(Import automatically skipped)");
                FailedCells.push_back(cell);
                continue;
            }
        }
        // Other positive results import nothing; a 3 then fails the loop condition and ends the
        // source.
        if (status != 0)
            continue;
        // A false return ends this source only: status is still 0, so Execute goes on with the
        // next one unless an abort was requested.
        if (!importer.ImportExchangeSet(manager.WorkFolder, manager.DatabaseName, cell,
                                        manager.DatabaseFolder, CellCheckResult))
            break;
    }
}

bool ChartLoadThread::ReadSelectedMedia(S63_MediaListing& listing)
{
    // The page read the media without their catalogues; the cells of the chosen ones are read now. One set
    // read already (its details were shown) does not stand for the others.
    bool allRead = true;
    // Only entries that will be loaded matter, selected ones with authChecked set. With none of
    // them the flag stays true and nothing is read again.
    for (const S63_MediaListingEntry& e : listing.exchangeSets)
        if (e.selected && e.medium.authChecked && e.medium.cells.empty())
            allRead = false;
    if (allRead)
        return true;
    // A copy of the folder, so changes Read makes to the listing cannot alter its own argument.
    const std::string root = listing.folder;
    return listing.Read(root, false, true) >= 0 && listing.listingRead;
}

// Failures and exceptions are reported here and not passed on, so Execute continues with its
// closing steps. The mark for an interrupted database is removed only after success, so a failed
// attempt leaves it in place for a later load.
void ChartLoadThread::Finalize(S57Importer& importer, const std::string& database, const std::string& folder,
                               bool full)
{
    try {
        const HRESULT hr = importer.Finalize(database, folder, full);
        if (hr < 0) {
            Report("Finalize Error: " + Hex(hr));
            if (const std::string why = importer.LastError(); !why.empty())
                Report(why);
        } else if (window_) {
            // The session that was cut short is finished now.
            Synchronize([this] { window_->ForgetInterruptedDatabase(); });
        }
    } catch (...) {
        Report("Error: Exception occurred while finalizing!");
    }
}

// Switches the importer to automatic answers on the GUI thread before the session begins, even
// when there is no window to update.
void ChartLoadThread::ShowInitiating()
{
    if (LoadProgress.g_s57Importer)
        LoadProgress.g_s57Importer->automaticAnswers = true;
    if (window_)
        window_->ShowJobInitiating(true);
}

// Position and total are both the cell count, so the progress shows as complete while the closing
// steps run.
void ChartLoadThread::ShowFinalizing()
{
    const int total = g_s63Manager ? g_s63Manager->CellsToLoad : 0;
    if (LoadProgress.g_s63ProgressData)
        LoadProgress.g_s63ProgressData->Set(total, total, "Finalizing...", "");
    if (window_)
        window_->ShowJobStep("Finalizing...", total);
}

void ChartLoadThread::ShowFinalizingImport()
{
    const int total = g_s63Manager ? g_s63Manager->CellsToLoad : 0;
    const char* wait = "This may take up to an hour. Please wait.";
    if (LoadProgress.g_s63ProgressData)
        LoadProgress.g_s63ProgressData->Set(total, total, "Finalizing import...", wait);
    if (window_)
        window_->ShowJobWaiting("Finalizing import...", total, wait, LoadProgress.LoadAbortRequested);
}

void ChartLoadThread::ShowUpdatingState()
{
    const int total = g_s63Manager ? g_s63Manager->CellsToLoad : 0;
    const char* wait = "This may take up to an hour. Please wait.";
    if (LoadProgress.g_s63ProgressData)
        LoadProgress.g_s63ProgressData->Set(total, total, "Updating chart database state...", wait);
    // The window gets a total of 0 here, unlike in the finalising step, while the progress record
    // keeps the cell count.
    if (window_)
        window_->ShowJobWaiting("Updating chart database state...", 0, wait, LoadProgress.LoadAbortRequested);
}

// The text may hold a %1 placeholder, as in "Finished at %1" from the CM-93 job; it is handed to
// the window unfilled.
void ChartLoadThread::ShowFinished(const char* finished)
{
    if (window_)
        window_->ShowJobFinished(finished, LoadProgress.LoadAbortRequested);
}
