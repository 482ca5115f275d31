// The progress record of the chart loader's jobs with its queue of log lines: worker threads write, the
// loader window's timer reads on the GUI thread.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

class S57Importer;

struct S63_LogMessage {
    std::string Text;
    double Time = 0; // local day-count date when queued
    bool TimeStamped = false;
    bool Keep = false;
    bool ContinuesLine = false;
};

struct S63_ProgressData {
    std::mutex Lock;
    std::deque<S63_LogMessage> LogQueue;
    int Position = 0;
    int Total = 100;
    std::string Caption;
    std::string Detail;
    std::atomic<bool> Changed{false};

    // Stores the four values and sets Changed.
    void Set(int position, int total, const std::string& caption, const std::string& detail);
    // Copies the four values out and clears Changed.
    void Get(int& position, int& total, std::string& caption, std::string& detail);
    void AddLog(const std::string& text, bool timeStamped, bool continuesLine, bool keep);
    // The oldest queued line, removed from the queue; false when the queue is empty.
    bool TakeLog(S63_LogMessage& message);
};

// The chart loader's job state: the loader window owns it and gives it to the jobs it starts on worker
// threads.
struct LoadProgressState {
    // Null until the chart loader's initialisation creates them; deleted with the window.
    S63_ProgressData* g_s63ProgressData = nullptr;
    S57Importer* g_s57Importer = nullptr;
    // A loader job is running; no second one starts meanwhile.
    std::atomic<bool> LoadInProgress{false};
    // The operator asked the running job to stop; polled between cells.
    std::atomic<bool> LoadAbortRequested{false};
};
