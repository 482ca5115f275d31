// Finalising a chart database whose last loading session was interrupted: the loader's "Finalize now".
#include "chartloader/ChartLoadThread.h"

#include "chartloader/LoaderJobView.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/S57Importer.h"
#include "exchangeset/S63Manager.h"

// Completes an interrupted import on a worker thread by configuring the importer for the database
// and then running the finalisation. Start fills in a new job and passes it to Launch; Execute
// does the work and sends its window calls through Synchronize. Early returns and exceptions both
// lead to the same closing steps, which a terminated job skips. LoadInProgress and
// LoadAbortRequested are shared with the rest of the loader through LoadProgress.
void FinalizeDBThread::Start(const std::string& logFileName, LoaderJobView* window,
                             LoadProgressState& progress, const std::string& databaseFolder,
                             const std::string& databaseName)
{
    auto* job = new FinalizeDBThread(progress);
    job->DatabaseFolder = databaseFolder;
    job->DatabaseName = databaseName;
    Launch(job, logFileName, window);
}

// The importer's own events give the percentage while the finalisation runs; until then it stands full.
void FinalizeDBThread::ShowFinalizingImport()
{
    const char* wait = "This may take up to an hour. Please wait.";
    if (LoadProgress.g_s63ProgressData)
        LoadProgress.g_s63ProgressData->Set(100, 100, "Finalizing import...", wait);
    if (window_)
        window_->ShowJobWaiting("Finalizing import...", g_s63Manager ? g_s63Manager->CellsToLoad : 0, wait,
                                LoadProgress.LoadAbortRequested);
}

void FinalizeDBThread::Execute()
{
    try {
        // The work sits in a lambda so that a return leaves only the work: the closing steps after
        // the try block still run, even when there is no importer.
        [&] {
            S57Importer* importer = LoadProgress.g_s57Importer;
            if (!importer)
                return;
            LoadProgress.LoadInProgress = true;
            // Only the importer reports here; the exchange-set manager has no part in a finalisation.
            Attach(true, false, true);
            Synchronize([this] { ShowInitiating(); });
            // Cleared before the work because a job leaves this flag true when it ends.
            LoadProgress.LoadAbortRequested = false;
            Log("Starting full finalization of database " + DatabaseName, false, true);
            File("Starting full finalization of database " + DatabaseName);
            // Only negative results are failures; other success codes besides S_OK go on to the
            // finalisation.
            if (const HRESULT hr = importer->ConfigureImport(DatabaseName); hr < 0) {
                Report("S-57 Components error while preparing for finalization: " + Hex(hr));
                BlankFileLines();
                return;
            }
            Log("Finalizing import...", false, false);
            Synchronize([this] { ShowFinalizingImport(); });
            Finalize(*importer, DatabaseName, DatabaseFolder, true);
            Log("Finalization completed", false, true);
            Log("", false, true);
            File("Finalization completed");
            // The file gets three empty lines here and the screen log one; the error paths call
            // BlankFileLines instead.
            WriteLogFile("", false, false);
            Log("", false, true);
            WriteLogFile("", false, false);
            WriteLogFile("", false, false);
        }();
    } catch (...) {
        Log("Critical Error: Unhandled exception occurred during finalization process!", false, true);
        File("Critical Error: Unhandled exception occurred during finalization process!");
        BlankFileLines();
    }
    if (terminated_)
        return;
    Synchronize([this] { ShowFinished("Finalizing finished at %1"); });
    Attach(false, false, true);
    LoadProgress.LoadInProgress = false;
    // The importer is fetched again because the pointer above belongs to the lambda, and it may be
    // null here. Cancel is called only while an import is still open.
    if (LoadProgress.g_s57Importer && LoadProgress.g_s57Importer->IsImporting())
        LoadProgress.g_s57Importer->Cancel();
    LoadProgress.LoadAbortRequested = true;
}
