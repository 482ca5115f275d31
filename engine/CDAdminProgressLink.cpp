/*
 * Passes progress events from the administration to a function through a separate
 * reference-counted sink, which the destructor silences before unadvising, because a reference
 * held elsewhere can keep the sink alive after the link is gone.
 */
#include "engine/CDAdminProgressLink.h"

#include "engine/ICDAdmin.h"
#include "engine/ICDAdminEvents.h"
#include "platform/com/ComObject.h"

#include <atomic>

class CDAdminProgressLink::Sink final : public ComObject<Sink, ICDAdminEvents> {
public:
    explicit Sink(std::function<void(std::int32_t)> onProgress) : onProgress_(std::move(onProgress)) {}
    HRESULT OnProgress(std::int32_t percent) override
    {
        if (live_.load() && onProgress_)
            onProgress_(percent);
        return S_OK;
    }
    void Forget() { live_ = false; }

private:
    const std::function<void(std::int32_t)> onProgress_;
    // Atomic because an event can arrive on the copy's thread while another thread destroys the
    // link.
    std::atomic<bool> live_{true};
};

CDAdminProgressLink::CDAdminProgressLink(ICDAdmin& admin, std::function<void(std::int32_t)> onProgress)
    : admin_(&admin)
{
    RefPtr<Sink> sink = MakeComObject<Sink>(std::move(onProgress));
    if (!sink)
        return;
    if (FAILED(admin.Advise(sink.Get(), &cookie_))) {
        // sink_ stays null on a refusal, so Connected() gives false and the destructor skips
        // Unadvise for a cookie it never got.
        sink->Forget();
        return;
    }
    sink_ = sink;
}

CDAdminProgressLink::~CDAdminProgressLink()
{
    if (!sink_)
        return;
    sink_->Forget();
    admin_->Unadvise(cookie_);
}

bool CDAdminProgressLink::Connected() const
{
    return sink_.Get() != nullptr;
}
