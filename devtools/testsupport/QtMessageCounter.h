// Counts Qt's log messages that contain given texts, from any thread, while the counter lives.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <vector>

namespace testsupport {

// One counter at a time, ended only after the threads that log; every message is also handed on to the
// handler installed before.
class QtMessageCounter {
public:
    explicit QtMessageCounter(QStringList texts);
    ~QtMessageCounter();
    QtMessageCounter(const QtMessageCounter&) = delete;
    QtMessageCounter& operator=(const QtMessageCounter&) = delete;

    // Messages seen so far that contain `text` (one of the texts given).
    int Count(const QString& text) const;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    const QStringList texts_;
    mutable std::mutex mutex_;
    std::vector<int> counts_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace testsupport
