// Installs or updates the CM-93 v3 database of the examined medium on a worker thread: the signature check
// first, then the copy, every result worded on the processing page and in the session log.
#pragma once

#include "chartloader/ChartLoadThread.h"

class SetupManager;

class CM93LoadThread : public ChartLoadThread {
public:
    enum Kind { Install = 0, Update = 1 };

    using ChartLoadThread::ChartLoadThread;
    // `setup` is the loader window's, which outlives its jobs.
    static void Start(const std::string& logFileName, LoaderJobView* window, LoadProgressState& progress,
                      int kind, SetupManager& setup);
    void Execute() override;

    int JobKind = Install;

    // The question asked when the signature cannot be checked; the window's box when unset.
    std::function<bool(const std::string& text)> askContinue;

private:
    void ShowCM93Initiating();
    // Queues a kept line and writes it stamped to the log file.
    void Tell(const std::string& text);
    // A new step: its text on the progress page and in the log.
    void Step(const std::string& text);
    // The signature check with its report; true when the copy may go on.
    bool CheckSignature();

    SetupManager* setup_ = nullptr;
};
