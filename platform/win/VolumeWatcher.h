// Notice of volumes that arrive or go: the mount table of the process changed.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

class VolumeWatcher : public QObject {
public:
    // `changed` runs on the owner's thread after each change of the mount table.
    explicit VolumeWatcher(std::function<void()> changed, QObject* parent = nullptr);
    ~VolumeWatcher() override;
    // False when the mount table cannot be watched (the notices then never come).
    bool IsWatching() const { return notifier_ != nullptr; }

private:
    std::function<void()> changed_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
