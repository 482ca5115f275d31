// Imports plain S-57 exchange sets cell by cell into a named chart database through the engine's import
// component, with a log per cell, answers to import errors, the marker of a database in update and its
// finalisation.
#pragma once

#include "engine/import/CatalogueManager.h"
#include "platform/com/HResult.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class ImportReporter;
struct S63_ProgressData;

class S57Importer {
public:
    // Receives the import component's events for the importer.
    class Cm93v3CatManagerSink : public ce::CatalogueManagerEvents {
    public:
        explicit Cm93v3CatManagerSink(S57Importer* importer) : importer_(importer) {}
        void Detach() { importer_ = nullptr; }
        void OnStage(const std::string& stage) override;
        void OnMessage(int type, const std::string& cell, const std::string& text, int* answer) override;
        void OnCellDone(const std::string& cell, std::uint32_t flags) override;

    private:
        S57Importer* importer_;
    };

    S57Importer() = default;
    ~S57Importer();
    S57Importer(const S57Importer&) = delete;
    S57Importer& operator=(const S57Importer&) = delete;

    HRESULT Connect();
    void Disconnect();
    int BeginSession();
    HRESULT ConfigureImport(const std::string& database);
    // `databaseFolder` with a trailing separator; `importKind` 2 for a cell cancellation update.
    bool ImportExchangeSet(const std::string& sourceFolder, const std::string& database,
                           const std::string& cellName, const std::string& databaseFolder, int importKind);
    bool Cancel();
    HRESULT Finalize(const std::string& database, const std::string& databaseFolder, bool full);
    // Why the last import or finalisation failed when the chart database could not be opened or written.
    std::string LastError() const;
    // Removes the cell logs (".LLL") in a database folder that an interrupted import began and never
    // finished: the log names no outcome and the database holds nothing of the cell.
    static void RemoveUnfinishedCellLogs(const std::string& databaseFolder);
    std::string AgencyName(std::uint32_t code);
    void ShowMessage(const std::string& text);

    void OnStage(const std::string& stage);
    void OnMessage(int type, const std::string& cell, const std::string& text, int* answer);
    void OnCellDone(const std::string& cell, std::uint32_t flags);
    // 1 continue, 2 skip, other values stop.
    int AskImportMessage(const std::string& message, const std::string& cell);

    bool IsConnected() const { return connected; }
    bool IsImporting() const { return importing; }

    // Set by the chart loader for a run.
    bool automaticAnswers = false;
    ImportReporter* ownerThread = nullptr;
    std::function<void(const std::string& text, bool stamped, bool indented)> OnLogFile;
    std::function<void(const std::string& text, int kind, int flags)> OnLog;
    std::function<void(const std::string& text)> OnStatus;
    // Shows a message to the operator (a message box by default, when there is a screen).
    std::function<void(const std::string& text)> messageHandler;
    // The error report of the chart library, when it exists: answers 1 continue, 2 skip, 3 stop.
    std::function<int(const std::string& message, const std::string& cell)> reportWindow;
    // The chart loader's progress record the finalisation reports to; none when null.
    S63_ProgressData* progressData = nullptr;

private:
    void LogFile(const std::string& text, bool stamped, bool indented = false) const;
    void Log(const std::string& text) const;
    void Status(const std::string& text) const;
    // Base of the per-cell files of a reported cell name.
    std::string CellFileBase(const std::string& cell) const;
    void AppendToCellLog(const std::string& base, const std::string& text) const;
    bool HandleImportFailure(HRESULT hr);

    std::unique_ptr<ce::CatalogueManager> catalogueManager;
    bool connected = false;
    bool importing = false;
    bool newDatabase = false;
    std::string databaseName;
    std::string databaseFolder;
    std::string sourceFolder;
    std::string cellName;
    bool cellRefused = false;
    bool writeMarker = false;
    double progressStartTime = -1.0;
    int progressStartPercent = -1;
    int importKind = 0;
    std::map<std::uint32_t, std::string> agencyCache;
    std::unique_ptr<Cm93v3CatManagerSink> sink;
};

// The lines of an importer message as the operator reads them: "Chart: <cell>" first, then the message
// without its chart and loading lines; for cells named "NO..." without the two known insignificant warnings,
// counted in a closing line.
std::string ImportReportText(const std::string& message, const std::string& cell);

// "Estimated time remaining: ..." of a remaining time in days; "Unknown" when negative.
std::string RemainingTimeText(double days);
