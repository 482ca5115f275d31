// Notice of volumes that arrive or go.
#include "platform/win/VolumeWatcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

VolumeWatcher::VolumeWatcher(std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed))
{
    // The mount table reports each mount and unmount as a priority event on an open descriptor.
    fd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Exception, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        if (changed_)
            changed_();
    });
}

VolumeWatcher::~VolumeWatcher()
{
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}
