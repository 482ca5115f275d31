// Program instances keyed by their application title: the stand-in for finding another program's
// application window by its title.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

class QLocalServer;

// An instance holds a title while it lives: a lock file in the program folder and a local server whose
// socket lies in the user's private runtime folder, named from the title and the folder. The two programs
// that share a program folder see each other through both; a lock left by a process that died does not
// count, and no other user can plant either of them.
class AppInstance {
public:
    AppInstance();
    ~AppInstance();
    AppInstance(const AppInstance&) = delete;
    AppInstance& operator=(const AppInstance&) = delete;

    // Takes the title for this process; false when a live process holds it already or the lock cannot be
    // made, with the reason in Failure().
    bool Claim(const QString& folder, const QString& title);
    // Why the last Claim failed: "<title> is already running in <folder>" or what kept the lock from being
    // made.
    QString Failure() const { return failure_; }
    // Gives the title up (also done by the destructor).
    void Release();

    // True when a live process holds the title in `folder`.
    static bool IsRunning(const QString& folder, const QString& title);

    static QString LockPath(const QString& folder, const QString& title);
    // Full path of the socket in the user's runtime folder; empty when there is no private one (the lock
    // alone then decides).
    static QString ServerName(const QString& folder, const QString& title);

private:
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    QString failure_;
};
