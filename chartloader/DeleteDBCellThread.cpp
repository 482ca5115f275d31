// Deleting one cell from a chart database on the loader's worker thread, asked for by the chart library.
#include "chartloader/ChartLoadThread.h"

#include "chartlibrary/FormCC.h"
#include "chartloader/LoaderJobView.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/S63Manager.h"

void DeleteDBCellThread::Start(const std::string& logFileName, LoaderJobView* window,
                               LoadProgressState& progress, const std::string& cellName,
                               const std::string& databaseName)
{
    auto* job = new DeleteDBCellThread(progress);
    job->CellName = cellName;
    job->DatabaseName = databaseName;
    Launch(job, logFileName, window);
}

void DeleteDBCellThread::Execute()
{
    try {
        [&] {
            S63Manager* manager = g_s63Manager;
            if (!manager)
                return;
            LoadProgress.LoadInProgress = true;
            // Only the manager reports here; the importer has no part in a deletion.
            Attach(true, true, false);
            Synchronize([this] { ShowInitiating(); });
            LoadProgress.LoadAbortRequested = false;
            const std::string start = "Deleting chart cell " + CellName + " from database " + DatabaseName;
            Log(start, false, true);
            File(start);
            if (const int rc = manager->DeleteCells(DatabaseName, {CellName}); rc < 0) {
                Report("Cell delete error: " + S63Manager::ResultText(rc));
                return;
            }
            if (DatabaseName.size() > 4 && DatabaseName.compare(0, 4, "(S63") == 0) {
                if (const int rc = manager->RemoveCellFromContents(DatabaseName, CellName); rc < 0) {
                    Report("Database state save error: " + S63Manager::ResultText(rc));
                    return;
                }
            }
            Log("Cell deleted successfully", false, true);
            Log("", false, true);
            File("Cell deleted successfully");
        }();
    } catch (...) {
        Log("Critical Error: Unhandled exception occurred during cell delete proceess!", false, true);
        File("Critical Error: Unhandled exception occurred during cell delete proceess!");
    }
    if (terminated_)
        return;
    // Every deletion, whatever its outcome, ends its part of the log with three empty lines.
    BlankFileLines();
    Synchronize([this] { ShowCellDeleted(); });
    Attach(false, true, false);
    LoadProgress.LoadInProgress = false;
    LoadProgress.LoadAbortRequested = true;
}

void DeleteDBCellThread::ShowCellDeleted()
{
    ShowFinished("Cell deleted");
    if (!window_)
        return;
    // The operator came from the chart library and goes back to it.
    window_->HideJobView();
    if (FormCC)
        FormCC->show();
}
