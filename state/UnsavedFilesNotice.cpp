// What the operator is told of files that could not be saved.
#include "state/UnsavedFilesNotice.h"

#include "platform/vcl/MessageBox.h"
#include "platform/win/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QStringList>

#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace {

struct UnsavedFile {
    QString path;
    QString reason;
};

// Shared by the writers that report failures and by the GUI thread that shows them; the mutex
// guards the other three members. A failure moves from pending to told when its text is built.
struct UnsavedFiles {
    std::mutex mutex;
    std::vector<UnsavedFile> pending;
    std::set<std::pair<QString, QString>> told;
    bool showing = false;
};

UnsavedFiles& Unsaved()
{
    // Built on first use, which C++ makes safe even when two threads get here at once.
    static UnsavedFiles unsaved;
    return unsaved;
}

} // namespace

QString UnsavedFileText(const QString& path, const QString& reason)
{
    return QStringLiteral("The file %1 could not be saved (%2): it keeps what it held before.")
        .arg(QDir::toNativeSeparators(path), reason.isEmpty() ? QStringLiteral("unknown error") : reason);
}

void InstallUnsavedFilesNotice()
{
    // Noted only: the writer may hold locks or run on a worker thread, so the box waits for the event loop.
    SetFileWriteFailureReporter([](const QString& path, const QString& reason) {
        UnsavedFiles& u = Unsaved();
        {
            // A failure that is already waiting queues no second call. The lock ends before the
            // call is queued.
            std::lock_guard lock(u.mutex);
            for (const UnsavedFile& f : u.pending)
                if (f.path == path && f.reason == reason)
                    return;
            u.pending.push_back({path, reason});
        }
        // Without an application object the failure just stays pending until TellUnsavedFiles is
        // called directly.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { TellUnsavedFiles(); }, Qt::QueuedConnection);
    });
}

void TellUnsavedFiles(bool atExit)
{
    UnsavedFiles& u = Unsaved();
    QStringList texts;
    {
        std::lock_guard lock(u.mutex);
        if (u.showing && !atExit)
            return; // the box shown now tells these after it
        for (const UnsavedFile& f : u.pending) {
            // The insert must stand first: it then runs at exit too, and the failure is recorded
            // as told.
            if (u.told.insert({f.path, f.reason}).second || atExit)
                texts << UnsavedFileText(f.path, f.reason);
        }
        u.pending.clear();
        if (texts.isEmpty())
            return;
        u.showing = true;
    }
    // The mutex is not held here, because the box runs an event loop and a write failing meanwhile
    // must be able to note itself.
    ShowMessageBox(nullptr, texts.join(QStringLiteral("\n\n")), QStringLiteral("File not saved"),
                   MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    bool more = false;
    {
        std::lock_guard lock(u.mutex);
        u.showing = false;
        more = !u.pending.empty();
    }
    // Tells what arrived while the box was open.
    if (more)
        TellUnsavedFiles(atExit);
}
