// The worker that runs SENC jobs for the install manager: one job slot, woken by a poke, self-freeing.
#pragma once

#include "senc/SENCBuilderManager.h"

#include <atomic>
#include <memory>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TProcessSENCThread : public std::enable_shared_from_this<TProcessSENCThread> {
public:
    enum JobKind : std::int32_t { kBuildSources = 1, kInstallSenc = 4 };

    // Created idle and not yet running; Start begins its loop, which holds the object until it ends.
    TProcessSENCThread();
    ~TProcessSENCThread() = default;
    TProcessSENCThread(const TProcessSENCThread&) = delete;
    TProcessSENCThread& operator=(const TProcessSENCThread&) = delete;

    void Start();
    // Asks the loop to end and wakes it; an idle worker ends at once, a busy one after its job.
    void Terminate();
    void Poke();

    void SetJob(std::int32_t kind, const SENCBuilderEventsListenerSP& listener, bool stickSource,
                const std::vector<std::string>& sources, const std::string& databaseName);
    void SetResult(std::int32_t code);
    std::int32_t GetResult();
    void SetDone(bool done);
    bool IsDone();
    // False once the loop ended on an unexpected exception: the worker is gone.
    bool IsAlive() const { return alive_; }

private:
    struct Job {
        std::int32_t kind = 0;
        SENCBuilderEventsListenerSP listener;
        bool stickSource = false;
        std::vector<std::string> sources;
        std::string databaseName;
    };
    Job GetJob();
    void Execute();
    static std::int32_t Run(const Job& job);

    std::recursive_mutex m_Lock;
    // The poke: a manual-reset event.
    std::mutex pokeLock_;
    std::condition_variable pokeSignal_;
    bool m_hPoke = false;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> alive_{true};

    Job m_Job;
    bool m_Done = false;
    std::int32_t m_ResultCode = 0;
};
