// The chart loader's loading thread and the jobs built on it; they fill the progress record the loader
// window's timer reads.
#pragma once

#include "exchangeset/ImportReporter.h"
#include "exchangeset/S57Contents.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class S57Importer;
class S63Manager;
class S63_CD;
class S63_MediaListing;
class LoaderJobView;
struct LoadProgressState;

// Loads the source that the exchange-set manager holds into its chart database, cell by cell, on a worker
// thread of its own. An object that is not started is a passive holder of the lists and the log writers.
class ChartLoadThread : public ImportReporter {
public:
    // `progress` is the loader window's job state, which outlives its jobs.
    explicit ChartLoadThread(LoadProgressState& progress)
        : importMessageHandler(
              [this](const std::string& m, const std::string& c) { return AskImportReport(m, c); }),
          LoadProgress(progress)
    {
    }
    virtual ~ChartLoadThread() = default;
    ChartLoadThread(const ChartLoadThread&) = delete;
    ChartLoadThread& operator=(const ChartLoadThread&) = delete;

    // Starts a job on a new detached thread that deletes the object when it ends. `window` receives the
    // synchronised calls on the GUI thread (none when null).
    static void Start(const std::string& logFileName, LoaderJobView* window, LoadProgressState& progress);
    // Jobs whose thread has not ended yet (the threads are detached, so the count is the process's).
    static inline std::atomic<int> RunningLoaderJobs{0};

    // The job itself (runs on the calling thread).
    virtual void Execute();

    void Log(const std::string& text, bool timeStamped, bool keep);
    void LogReplaceLast(const std::string& text);
    // One line of LogFileName: behind "dd.mm.yy hh:nn " when stamped, behind as many blanks when indented.
    void WriteLogFile(const std::string& text, bool stamped, bool indented);
    void ReportCellProgress();

    // What the exchange-set manager and the importer report: the cell lists and counts below.
    void CellLoaded(const std::string& cell) override;
    void CellFailed(const std::string& cell) override;
    void CellCheckFailed(std::int32_t check) override;
    void ReportDatabaseStateProgress(int position, int total) override;
    // Shows the import errors report and returns its answer: 1 continue, 2 skip, 3 stop; 1 without one.
    int PostImportMessage(const std::string& message, const std::string& cell) override;

    // The SUMMARY block of a load from the database contents and the two lists.
    void WriteSummary(const std::map<std::string, S57_VerifyData>& contents,
                      const std::vector<std::string>& loaded, const std::vector<std::string>& failed);
    void WriteSummaryCounts();

    std::vector<std::string> FailedCells;
    std::vector<std::string> LoadedCells;
    std::vector<std::string> SummaryLines;
    std::int32_t LoadedCount = 0;
    std::int32_t CellCheckResult = 0;
    std::string LogFileName;

    // Who answers the importer's questions: the import errors report (AskImportReport) unless replaced.
    std::function<int(const std::string& message, const std::string& cell)> importMessageHandler;
    // The message as the operator reads it in the import errors report, shown modally; its answer.
    int AskImportReport(const std::string& message, const std::string& cell);

protected:
    // Runs `call` on the GUI thread and waits for it (directly when there is no window).
    void Synchronize(const std::function<void()>& call);
    void Report(const std::string& text);
    void File(const std::string& text);
    void BlankFileLines();

    // Runs `job` on a new detached thread that deletes it when it ends, as Start does.
    static void Launch(ChartLoadThread* job, const std::string& logFileName, LoaderJobView* window);
    // Finalises the database, reporting a failure; success ends an interrupted session's offer.
    void Finalize(S57Importer& importer, const std::string& database, const std::string& folder, bool full);
    // Prepares and imports the queued cells of the source started last.
    void LoadCells(S63Manager& manager, S57Importer& importer, S63_CD* given, int& status);
    // The cells of the chosen media of a multi-media set, read once before the load; false stops it.
    bool ReadSelectedMedia(S63_MediaListing& listing);
    void ShowInitiating();
    void ShowFinalizingImport();
    // The finished page; `finished` is the line under the bar, "%1" standing for the time.
    void ShowFinished(const char* finished = "Loading finished at %1");
    // Hooks the manager's and the importer's log lines to this job (or unhooks them).
    void Attach(bool on, bool manager = true, bool importer = true);

    LoaderJobView* window_ = nullptr;
    LoadProgressState& LoadProgress;
    bool terminated_ = false;

private:
    void ShowFinalizing();
    void ShowUpdatingState();
};

// Finalises a chart database whose last loading session was interrupted ("Finalize now").
class FinalizeDBThread : public ChartLoadThread {
public:
    using ChartLoadThread::ChartLoadThread;
    static void Start(const std::string& logFileName, LoaderJobView* window, LoadProgressState& progress,
                      const std::string& databaseFolder, const std::string& databaseName);
    void Execute() override;

    std::string DatabaseName;
    std::string DatabaseFolder;

protected:
    void ShowFinalizingImport();
};

// Deletes one cell from a chart database, asked for by the chart library; ends on the chart library.
class DeleteDBCellThread : public ChartLoadThread {
public:
    using ChartLoadThread::ChartLoadThread;
    static void Start(const std::string& logFileName, LoaderJobView* window, LoadProgressState& progress,
                      const std::string& cellName, const std::string& databaseName);
    void Execute() override;

    std::string DatabaseName;
    std::string CellName;

private:
    void ShowCellDeleted();
};

// A result code of the chart engine as the loader's logs write it ("%#08x").
std::string Hex(long value);

// Name of the day's session log file: "<program folder>/Log/S63Import yymmdd.log".
std::string SessionLogFileName();
