// Counts Qt's log messages that contain given texts, from any thread, while the counter lives.
#include "devtools/testsupport/QtMessageCounter.h"

#include <atomic>

namespace testsupport {

namespace {

std::atomic<QtMessageCounter*> active{nullptr};

} // namespace

QtMessageCounter::QtMessageCounter(QStringList texts)
    : texts_(std::move(texts)), counts_(static_cast<std::size_t>(texts_.size()), 0)
{
    // Set before Handle is installed, so that a message arriving at once finds this counter.
    active = this;
    previous_ = qInstallMessageHandler(&QtMessageCounter::Handle);
}

QtMessageCounter::~QtMessageCounter()
{
    // The earlier handler goes back first, so that new messages bypass Handle by the time active
    // is cleared.
    qInstallMessageHandler(previous_);
    active = nullptr;
}

int QtMessageCounter::Count(const QString& text) const
{
    std::lock_guard lock(mutex_);
    const qsizetype i = texts_.indexOf(text);
    return i < 0 ? 0 : counts_[static_cast<std::size_t>(i)];
}

void QtMessageCounter::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageCounter* self = active.load();
    if (!self)
        return;
    {
        std::lock_guard lock(self->mutex_);
        // Each listed text found adds one, however often it occurs: with "ab" and "b" listed, the
        // message "abab" raises both counts by one.
        for (qsizetype i = 0; i < self->texts_.size(); ++i)
            if (message.contains(self->texts_[i]))
                ++self->counts_[static_cast<std::size_t>(i)];
    }
    if (self->previous_)
        self->previous_(type, context, message);
}

} // namespace testsupport
