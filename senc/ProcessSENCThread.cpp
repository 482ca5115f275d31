/*
 * Runs SENC jobs on a detached thread of lowest priority. SetJob fills the single job slot and
 * Poke wakes Execute, which copies the slot, runs the job through the borrowed builder manager,
 * stores the result and then raises the done flag for the polling side. Two locks are in use:
 * pokeLock_ for the wake-up flag, m_Lock for job, result and done.
 */
#include "senc/ProcessSENCThread.h"

#include "senc/OstrelS63Manager.h"
#include "senc/SENCBuilderManager.h"

#include "platform/sys/Thread.h"
#include "platform/vcl/MessageBox.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <thread>

TProcessSENCThread::TProcessSENCThread() = default;

void TProcessSENCThread::Start()
{
    // The lambda's shared_ptr keeps the object alive until the loop returns, since nobody joins
    // the detached thread. The object must already be owned by a shared_ptr here.
    StartThread("ProcessSENC", ThreadPriority::Lowest, [self = shared_from_this()] { self->Execute(); }).detach();
}

void TProcessSENCThread::Terminate()
{
    // Set before the poke, so that the woken loop sees it.
    terminated_ = true;
    Poke();
}

void TProcessSENCThread::Poke()
{
    {
        std::lock_guard<std::mutex> lock(pokeLock_);
        // The flag outlasts the notification: a poke sent during a job is found at the next wait,
        // and several of them merge into one.
        m_hPoke = true;
    }
    pokeSignal_.notify_all();
}

void TProcessSENCThread::SetJob(std::int32_t kind, const SENCBuilderEventsListenerSP& listener, bool stickSource,
                                const std::vector<std::string>& sources, const std::string& databaseName)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Job.kind = kind;
    m_Job.listener = listener;
    m_Job.stickSource = stickSource;
    m_Job.sources = sources;
    m_Job.databaseName = databaseName;
    // Takes m_Lock a second time on this thread, which is why the mutex is recursive.
    SetDone(false);
}

TProcessSENCThread::Job TProcessSENCThread::GetJob()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Returned by value, so a later SetJob cannot change the job being run.
    return m_Job;
}

void TProcessSENCThread::SetResult(std::int32_t code)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_ResultCode = code;
}

std::int32_t TProcessSENCThread::GetResult()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_ResultCode;
}

void TProcessSENCThread::SetDone(bool done)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Done = done;
}

bool TProcessSENCThread::IsDone()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Done;
}

std::int32_t TProcessSENCThread::Run(const Job& job)
{
    // Checked before front() is called below, which needs at least one source.
    if (job.kind == kInstallSenc && job.sources.empty())
        return sdkr::kWrongArgument;
    dravn::ISENCBuilderManagerSP builder = BorrowSencBuilderManager();
    if (builder.IsNull())
        return sdkr::kNullPointer;
    if (job.kind == kInstallSenc)
        return builder->InstallSencDatabase(job.sources.front(), job.databaseName, job.listener);
    std::wstring target;
    return builder->ImportSources(job.stickSource, job.sources, job.databaseName, job.listener, target);
}

void TProcessSENCThread::Execute()
{
    while (!terminated_) {
        try {
            {
                std::unique_lock<std::mutex> lock(pokeLock_);
                // The predicate filters out spurious wake-ups; after a second without a poke the
                // loop just tests terminated_ again.
                if (!pokeSignal_.wait_for(lock, std::chrono::milliseconds(1000), [this] { return m_hPoke; }))
                    continue;
                m_hPoke = false;
            }
            if (terminated_)
                break;
            SetDone(false);
            Job job = GetJob();
            const std::int32_t code = job.kind == kBuildSources || job.kind == kInstallSenc ? Run(job) : 0;
            // The result goes in before the done flag, so whoever sees done reads this job's code.
            SetResult(code);
            SetDone(true);
        } catch (...) {
            // Done stays false for the failed job, so this flag is how Poll learns that it is
            // over.
            alive_ = false;
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] {
                    // Posted to the application object, because a message box belongs on the GUI
                    // thread.
                    ShowMessageBox(nullptr,
                                   QStringLiteral("ProcessSENCThread experienced an unhandled exception and is "
                                                  "terminating!"),
                                   QStringLiteral("ProcessSENCThread Error"), MB_OK | MB_SYSTEMMODAL);
                });
            return;
        }
    }
}
