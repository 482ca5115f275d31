// Runs the Chart Loader's SENC jobs (build a source, or install a ready SENC database) on the processing
// thread and shows them on the loader's processing page, polled every 500 ms.
#pragma once

#include "senc/SENCBuilderManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SencJobView;
class TProcessSENCThread;

class OstrelInstallManager {
public:
    // How a source is taken in: built as an exchange set, built as a chart-service stick, or the SENC
    // database it carries installed.
    enum Mode : std::int32_t { kBuildExchangeSet = 0, kBuildStick = 1, kInstallSenc = 4 };

    OstrelInstallManager();
    ~OstrelInstallManager();
    OstrelInstallManager(const OstrelInstallManager&) = delete;
    OstrelInstallManager& operator=(const OstrelInstallManager&) = delete;

    std::int32_t StartImport(std::int32_t mode, const std::vector<std::string>& sources,
                             const std::string& databaseName, const std::vector<std::string>& lines,
                             const std::string& logFileName);
    void Abort();
    void Poll();
    void WriteLog(const std::string& text, bool stamped) const;
    static std::string ResultText(std::int32_t code);

    // Overall percent of a progress snapshot: the step's share within the source's share.
    static double OverallProgress(const SENCProgress& progress);
    // The log line of one collected message; empty when the message shows nothing. `problem` tells
    // whether it belongs to the list of errors and warnings at the end.
    static std::string MessageLine(const SENCBuilderEventsListener::CompilationMessage& message, bool& problem);

    bool Running() const { return !m_BuildListener.IsNull(); }

    // The Chart Loader window's processing page, set by the window that makes the manager; every step that
    // touches it is skipped without one.
    SencJobView* view = nullptr;

private:
    void EndJob();
    void Show(const std::string& line);

    std::string m_LogFileName;
    std::shared_ptr<TProcessSENCThread> m_Worker;
    SENCBuilderEventsListenerSP m_BuildListener;
    std::int32_t m_PollCount = 0;
    bool m_Finished = false;
    std::vector<std::string> m_Problems;
    bool m_AbortRequested = false;
};
