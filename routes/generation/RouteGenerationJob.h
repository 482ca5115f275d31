// One route generation off the main thread: the work runs on its own thread with a cancel flag and
// reports its progress and its end back to the main thread through the owner's event queue. Starting a
// new job or cancelling stops the one running first; what a stopped job reports afterwards is dropped.
#pragma once

#include "platform/com/HResult.h"
#include "routes/CRoutesManager.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class RouteGenerationJob {
public:
    explicit RouteGenerationJob(QObject* owner) : owner_(owner) {}
    ~RouteGenerationJob() { Cancel(); }
    RouteGenerationJob(const RouteGenerationJob&) = delete;
    RouteGenerationJob& operator=(const RouteGenerationJob&) = delete;

    // Runs work on a new thread; progress and done are called on the owner's thread.
    void Start(std::function<HRESULT(const CRoutesProgress&)> work, std::function<void(int)> progress,
               std::function<void(HRESULT)> done);
    // Stops the running job and waits for its thread; its done is not called.
    void Cancel();
    bool Running() const { return running_; }

private:
    QObject* owner_;
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    unsigned serial_ = 0;
    bool running_ = false;
};
