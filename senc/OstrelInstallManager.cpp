/*
 * Runs a SENC job from the GUI side: StartImport stores the job in the worker, wakes it and starts
 * the page's polling. Each Poll then empties the listener shared with the build into the page and
 * the session log, until the worker is done or dead. EndJob follows once per job: it reloads the
 * database, reports the outcome, repeats the collected problems and drops the listener. A non-null
 * listener is what marks a job as running, for Poll as well as for Running.
 */
#include "senc/OstrelInstallManager.h"

#include "common/SessionLogLine.h"
#include "engine/sdk/SdkGlue.h"
#include "senc/ProcessSENCThread.h"
#include "senc/SencJobView.h"
#include "senc/SencResultText.h"

OstrelInstallManager::OstrelInstallManager()
{
    try {
        // Start calls shared_from_this, so a shared_ptr must own the worker first. If creation or
        // start throws, the pointer stays empty and StartImport answers kNotInitialized.
        m_Worker = std::make_shared<TProcessSENCThread>();
        m_Worker->Start();
    } catch (...) {
        m_Worker.reset();
    }
}

OstrelInstallManager::~OstrelInstallManager()
{
    // The worker ends by itself (after its current job); nobody waits for it.
    if (m_Worker)
        m_Worker->Terminate();
}

std::string OstrelInstallManager::ResultText(std::int32_t code)
{
    return SencResultText(code);
}

void OstrelInstallManager::WriteLog(const std::string& text, bool stamped) const
{
    AppendSessionLogLine(m_LogFileName, text, stamped, false);
}

void OstrelInstallManager::Show(const std::string& line)
{
    if (view)
        view->ShowSencLine(line);
}

std::int32_t OstrelInstallManager::StartImport(std::int32_t mode, const std::vector<std::string>& sources,
                                               const std::string& databaseName,
                                               const std::vector<std::string>& lines,
                                               const std::string& logFileName)
{
    m_LogFileName = logFileName;
    if (!m_Worker || !m_Worker->IsAlive())
        return sdkr::kNotInitialized;
    m_PollCount = 0;
    if (view)
        view->BeginSencJob();
    m_Problems.clear();
    m_Finished = false;
    for (const std::string& line : lines) {
        Show(line);
        WriteLog(line, true);
    }
    if (view) {
        view->ShowSencStage("Unknown stage");
        view->ShowSencProgress(0);
    }
    std::int32_t kind = 0;
    if (mode == kBuildExchangeSet || mode == kBuildStick)
        kind = TProcessSENCThread::kBuildSources;
    else if (mode == kInstallSenc)
        kind = TProcessSENCThread::kInstallSenc;
    else
        return sdkr::kCannotPerform;
    // A new listener for each job, because its abort flag is never cleared once set.
    m_BuildListener = new SENCBuilderEventsListener();
    m_Worker->SetJob(kind, m_BuildListener, mode == kBuildStick, sources, databaseName);
    // The job must be in its slot before the poke, or the worker could wake and run the old one.
    // SetJob has also cleared the done flag, so the next Poll cannot take the previous job's end
    // for this one's.
    m_Worker->Poke();
    if (view)
        view->StartSencPolling();
    return 0;
}

void OstrelInstallManager::Abort()
{
    m_AbortRequested = true;
    if (!m_BuildListener.IsNull())
        m_BuildListener->Abort();
}

double OstrelInstallManager::OverallProgress(const SENCProgress& p)
{
    // Both counts are divisors below; while either is 0 the plain percent is returned.
    if (p.steps == 0 || p.sourceCount == 0)
        return p.percent;
    const double share = 100.0 / p.steps;
    // Steps count from 1, so step - 1 of them are complete. Step 2 of 4 at 50 percent: share is
    // 25, within is 25 + 25 * 50 * 0.01 = 37.5.
    const double within = (p.step - 1) * share + share * p.percent * 0.01;
    return p.sourceIndex * within / p.sourceCount;
}

std::string OstrelInstallManager::MessageLine(const SENCBuilderEventsListener::CompilationMessage& message, bool& problem)
{
    problem = false;
    const std::string text = sdk::NarrowString(message.text);
    switch (message.kind) {
    case 1: {
        // The wording comes from the code, not from isError, which the listener sets for warnings
        // too. Both kinds count as problems.
        std::string line = std::string("SENC Builder ") + (IsSseWarning(message.code) ? "warning: " : "error: ") +
                           ResultText(message.code);
        if (!text.empty())
            line += ", CellName: " + text;
        problem = true;
        return line;
    }
    case 2:
        problem = message.isError;
        return std::string("SENC Converter ") + (message.isError ? "error: " : "message: ") + text;
    case 3:
        // The Make SENC tool's plain output is neither shown nor logged.
        if (!message.isError)
            return {};
        problem = true;
        return "Make SENC error: " + text;
    case 4:
        return text;
    default:
        return {};
    }
}

void OstrelInstallManager::Poll()
{
    if (m_BuildListener.IsNull())
        return;
    ++m_PollCount;
    const SENCProgress progress = m_BuildListener->GetProgress();
    if (view)
        view->ShowSencProgress(static_cast<int>(OverallProgress(progress)));
    std::vector<SENCBuilderEventsListener::CompilationMessage> messages;
    m_BuildListener->TakeMessages(messages);
    for (const SENCBuilderEventsListener::CompilationMessage& message : messages) {
        bool problem = false;
        const std::string line = MessageLine(message, problem);
        if (problem)
            m_Problems.push_back(line);
        // A stage text goes to the stage label and, like the other lines, to the list and the log.
        if (message.kind == 4 && !line.empty() && view)
            view->ShowSencStage(line);
        if (!m_Finished && !line.empty()) {
            Show(line);
            WriteLog(line, true);
        }
    }
    // A worker that died on an unexpected fault never reports done: the job ends with an internal error.
    if (!m_Finished && m_Worker && (m_Worker->IsDone() || !m_Worker->IsAlive())) {
        // EndJob releases m_BuildListener, so nothing after it may use the listener.
        EndJob();
        return;
    }
    // Every second poll, which is once a second at the 500 ms interval.
    if (!m_Finished && m_PollCount % 2 == 0 && view)
        view->TurnSencSpiral();
}

void OstrelInstallManager::EndJob()
{
    // Set before the view calls, so that a Poll arriving during them neither prints lines nor ends
    // the job again.
    m_Finished = true;
    // The last poll may have read the worker's progress just before it ended.
    if (view) {
        view->ShowSencProgress(100);
        view->StopSencPolling();
    }
    // A dead worker stored no result for this job; its old value, 0 at first, would read as
    // success.
    const std::int32_t code = m_Worker->IsAlive() ? m_Worker->GetResult() : sdkr::kInternal;
    if (view) {
        view->ShowSencStage("Reloading database");
        Show("Reloading database");
        view->ReloadSencDatabase();
    }
    std::string result;
    // An error code takes precedence over the abort request.
    if (code < 0)
        result = "Aborted due to errors";
    else if (m_AbortRequested)
        result = "Aborted by user";
    else
        result = "Completed successfully";
    if (view)
        view->ShowSencStage(result);
    m_AbortRequested = false;
    Show(result);
    WriteLog(result, true);
    if (view)
        view->OfferSencReturn();
    m_BuildListener.Reset();
    if (!m_Problems.empty()) {
        std::vector<std::string> block{std::string(40, '-'),
                                       "The following errors and/or warnings were issued during the loading "
                                       "process:"};
        block.insert(block.end(), m_Problems.begin(), m_Problems.end());
        block.push_back(std::string(40, '-'));
        // The problems already appeared, stamped, as they came in; this summary repeats them
        // unstamped.
        for (const std::string& line : block) {
            Show(line);
            WriteLog(line, false);
        }
    }
    // The blank lines go to the log only and set this job apart from what is appended next.
    for (int i = 0; i < 3; ++i)
        WriteLog("", false);
}
