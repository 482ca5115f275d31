// A delivered file written to its staging file as it arrives, on a thread of its own: the GUI thread only
// hands over the pieces, so a large file is neither held in memory nor written while the window waits.
// The first and last bytes are kept for the content check; the file is committed (renamed into place) or
// dropped at the end, and the outcome comes back on the GUI thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class StagedDownload : public QObject {
public:
    explicit StagedDownload(const QString& path, QObject* parent = nullptr);
    ~StagedDownload() override; // drops an unfinished file

    void Append(const QByteArray& piece);
    qint64 Size() const { return size_; }
    const QByteArray& Head() const { return head_; } // at most the first four bytes
    const QByteArray& Tail() const { return tail_; } // at most the last four bytes
    // Renames the written file into place; `done` runs on the GUI thread with the outcome. Nothing is
    // appended afterwards.
    void Commit(std::function<void(bool stored)> done);
    // Drops the file; nothing is stored.
    void Cancel();

private:
    void Run(QString path);
    void Stop(bool commit);

    qint64 size_ = 0;
    QByteArray head_, tail_;
    std::function<void(bool)> done_;
    std::mutex mutex_;
    std::condition_variable wake_, room_;
    std::deque<QByteArray> pieces_;
    qint64 queued_ = 0;
    bool ending_ = false;
    bool commit_ = false;
    std::thread writer_;
};
