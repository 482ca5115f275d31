// The chart loader's shared progress record and what its loading thread offers the importer: log lines,
// the lists of loaded and refused cells, and answers to import errors.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct S63_LogMessage {
    std::string text;
    int kind = 0;
    int flags = 0;
    double time = 0;
    bool replaceLast = false;
};

struct S63_ProgressData {
    std::mutex lock;
    int position = 0;
    int total = 0;
    std::string processingText;
    std::string timeText;
    bool changed = false;
    std::deque<S63_LogMessage> log;

    // Stores the four values and sets the changed flag.
    void Set(int position, int total, const std::string& processing, const std::string& time);
    void AddLog(const S63_LogMessage& message);
};

// Null until the chart loader's initialisation creates it.
extern S63_ProgressData* g_s63ProgressData;

class ChartLoadThread {
public:
    std::vector<std::string> notLoadedCells;
    std::vector<std::string> loadedCells;
    std::int32_t loadedCount = 0;

    void Log(const std::string& text, int kind, int flags);
    void LogReplaceLast(const std::string& text);
    // One line of the day's log file "Log/S63Import yymmdd.log" under the program folder.
    void WriteLogFile(const std::string& text, bool stamped, bool indented);
    void ReportDatabaseStateProgress(int position, int total);
    // Shows the import errors report on the GUI thread and returns its answer: 1 continue, 2 skip, 3 stop;
    // 1 while the report window does not exist.
    int PostImportMessage(const std::string& message, const std::string& cell);

    // The import errors report, once the loader window provides it.
    std::function<int(const std::string& message, const std::string& cell)> importMessageHandler;
};
