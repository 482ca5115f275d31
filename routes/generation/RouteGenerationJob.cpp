/*
 * Runs one piece of work at a time on a thread of its own. The worker touches none of the job's
 * state: its progress and end are queued to the owner's event loop, where each report checks the
 * job's serial before it calls back. Start and Cancel change that serial, so they belong on the
 * owner's thread too.
 */
#include "routes/generation/RouteGenerationJob.h"

#include <QMetaObject>
#include <QPointer>

void RouteGenerationJob::Start(std::function<HRESULT(const CRoutesProgress&)> work,
                               std::function<void(int)> progress, std::function<void(HRESULT)> done)
{
    Cancel();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    const unsigned serial = ++serial_;
    QPointer<QObject> owner(owner_);
    // Only the main thread reads serial_; a report of an older job finds it moved on.
    const auto current = [this, serial] { return serial == serial_ && running_; };
    CRoutesProgress run;
    run.cancel = cancel_.get();
    run.progress = [owner, current, progress](int percent) {
        if (owner && progress)
            QMetaObject::invokeMethod(
                owner,
                [current, progress, percent] {
                    if (current())
                        progress(percent);
                },
                Qt::QueuedConnection);
    };
    // The run holds only a raw pointer to the cancel flag; the captured shared_ptr keeps the flag
    // alive until the thread ends.
    thread_ = std::thread([owner, current, done, work = std::move(work), run, flag = cancel_, this]() {
        const HRESULT hr = work(run);
        if (owner)
            QMetaObject::invokeMethod(
                owner,
                [this, current, done, hr] {
                    if (!current())
                        return;
                    if (thread_.joinable())
                        thread_.join();
                    // Joined and marked as ended before done runs, so done may start the next job.
                    running_ = false;
                    if (done)
                        done(hr);
                },
                Qt::QueuedConnection);
    });
}

void RouteGenerationJob::Cancel()
{
    if (cancel_)
        cancel_->store(true);
    if (thread_.joinable())
        thread_.join();
    // Reports may still be queued after the join. A job started with serial 2 finds 3 here and
    // drops them.
    ++serial_;
    running_ = false;
}
