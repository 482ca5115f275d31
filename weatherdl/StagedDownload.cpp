/*
 * Writes a download to a ".part" file on a thread of its own and gives it its final name only when
 * all of it is on disk. Append queues pieces under the mutex and Run writes them in order. Commit
 * returns at once and lets the queue drain, while Cancel and the destructor drop the queue and
 * wait for the thread to end.
 */
#include "weatherdl/StagedDownload.h"

#include <QFile>

#include <utility>

#include <cstdio>
#include <unistd.h>

namespace {

// Pieces waiting for the writer: the network waits for the disk beyond this.
constexpr qint64 kMaxQueued = 8 * 1024 * 1024;

} // namespace

StagedDownload::StagedDownload(const QString& path, QObject* parent) : QObject(parent)
{
    writer_ = std::thread([this, path] { Run(path); });
}

StagedDownload::~StagedDownload()
{
    done_ = nullptr;
    Stop(false);
}

void StagedDownload::Append(const QByteArray& piece)
{
    if (piece.isEmpty())
        return;
    // Keeps the first and last four bytes across piece borders: "ab" then "cdef" gives head "abcd"
    // and tail "cdef".
    if (head_.size() < 4)
        head_ += piece.left(4 - head_.size());
    tail_ = (tail_ + piece.right(4)).right(4);
    size_ += piece.size();
    std::unique_lock<std::mutex> lock(mutex_);
    if (ending_)
        return;
    // The limit is tested before the piece is added, so the queue can exceed it by one piece.
    // Ending also lifts the wait, as Stop empties the queue.
    room_.wait(lock, [this] { return queued_ < kMaxQueued || ending_; });
    pieces_.push_back(piece);
    queued_ += piece.size();
    wake_.notify_one();
}

void StagedDownload::Commit(std::function<void(bool stored)> done)
{
    // Set before ending_, since the writer may finish as soon as it sees that flag.
    done_ = std::move(done);
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    commit_ = true;
    wake_.notify_one();
}

void StagedDownload::Cancel()
{
    done_ = nullptr;
    Stop(false);
}

void StagedDownload::Stop(bool commit)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!ending_) {
            ending_ = true;
            commit_ = commit;
        } else if (!commit) {
            // A cancel withdraws an earlier commit; the reverse cannot happen here.
            commit_ = false;
        }
        pieces_.clear();
        queued_ = 0;
        wake_.notify_one();
        room_.notify_all();
    }
    // False once the thread has been joined, which lets the destructor follow Cancel.
    if (writer_.joinable())
        writer_.join();
}

void StagedDownload::Run(QString path)
{
    // Written aside under a name of its own, so that what has come can be seen, and renamed at the end.
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (;;) {
        QByteArray piece;
        bool finish = false;
        bool commit = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return !pieces_.empty() || ending_; });
            if (!pieces_.empty()) {
                piece = std::move(pieces_.front());
                pieces_.pop_front();
                queued_ -= piece.size();
                room_.notify_all();
            } else {
                finish = true;
                commit = commit_;
            }
        }
        if (finish) {
            // Synced before the rename, so the final name does not appear ahead of the data; an
            // earlier open or write failure skips both.
            bool stored = commit && ok && file.flush() && ::fsync(file.handle()) == 0;
            file.close();
            stored = stored &&
                     ::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0;
            if (!stored)
                QFile::remove(part);
            if (commit) {
                // The outcome goes back to the GUI thread; a download dropped meanwhile hears nothing.
                QMetaObject::invokeMethod(
                    this,
                    [this, stored] {
                        if (auto done = std::exchange(done_, nullptr))
                            done(stored);
                    },
                    Qt::QueuedConnection);
            }
            return;
        }
        // Each piece reaches the disk as it comes.
        ok = ok && file.write(piece) == piece.size() && file.flush();
    }
}
