// The report managers: each drives one report generator through a worker thread of lowest priority that
// runs one command per wake-up. The window calls every operation on the GUI thread and polls TakeEvent;
// the worker meets the manager only under its lock, to take a request and to publish the outcome.
#pragma once

#include "voyage/ReportGeneratorRun.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QSvgRenderer;

// Completion events.
enum ReportEvent : int { kReportNoEvent = 0, kReportReady = 1, kReportPrinted = 2, kReportPdfSaved = 3,
                         kReportError = 4 };

struct ReportManagerNames {
    ReportGeneratorNames generator;
    const char* folder;   // "Route": Temp/Route under the program folder
    const char* reporter; // "route" or "charts", in the GetPage text
};

class ReportManager {
public:
    explicit ReportManager(const ReportManagerNames& names);
    ~ReportManager();
    ReportManager(const ReportManager&) = delete;
    ReportManager& operator=(const ReportManager&) = delete;

    bool IsIdle() const;
    bool WaitIdle();
    void SetColors(std::int32_t text, std::int32_t background, std::int32_t face);
    void GetColors(std::int32_t& text, std::int32_t& background, std::int32_t& face) const;
    bool StartScreen();
    bool StartPrint();
    bool StartPdf(const QString& path);
    // Loads page `number` (from 1) of the last screen run into `page`.
    bool GetPage(int number, QSvgRenderer* page);
    int GetPageCount() const;
    std::string GetLastError() const;
    QString GetPdfPath() const;
    int TakeEvent();
    void ClearFiles(bool withInputs);
    int CountScreenPages() const;

    // Temp/<folder> and its Screen folder under the program folder.
    QString DataFolder() const;
    QString ScreenFolder() const;

protected:
    // Creates Temp and Temp/<folder>; false with the error set when one cannot be made.
    bool MakeDataFolder();
    void SetLastError(std::string text);
    // The input files deleted by ClearFiles(true).
    void SetInputFiles(std::initializer_list<const char*> names);

    struct Shared;
    std::shared_ptr<Shared> shared_;

private:
    bool Start(int command, const QString& pdf);
    static void Execute(std::shared_ptr<Shared> shared);

    ReportManagerNames names_;
    std::vector<std::string> inputs_;
    QString programFolder_;
    // Guarded by the shared lock.
    int command_ = kReportNone;
    std::int32_t colours_[3] = {0, 0xFFFFFF, 0xF0F0F0};
    QString pdfPath_;
    bool idle_ = true;
    int pageCount_ = 0;
    std::string lastError_;
    int event_ = kReportNoEvent;
    bool worker_ = false;
};

// The route report of the current route.
class TReportRouteManager : public ReportManager {
public:
    TReportRouteManager();
    ~TReportRouteManager();
    // Writes Temp/Route/route.rpd for the current route.
    bool PrepareData();
};

// The chart update status report of a chart database.
class TReportChartsManager : public ReportManager {
public:
    TReportChartsManager();
    ~TReportChartsManager();
    bool SetUserPreferences(const std::string& database, bool routeFiltered, bool officialOnly, bool allScales);
    // Writes Temp/Charts/config.chd and, route-filtered, route.chd.
    bool PrepareData();

private:
    std::string database_;
    bool officialOnly_ = true;
    bool routeFiltered_ = false;
    bool allScales_ = true;
};
