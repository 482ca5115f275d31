// Folders only this user can reach: for sockets, locks and work files that another local user must not be
// able to plant, read or swap.
#pragma once

#include <QString>

// True when `path` is a real folder (not a link) owned by this user that nobody else can enter or write.
bool IsPrivateFolder(const QString& path);

// Makes `path` a private folder: created owner-only when missing (its parent must exist); an own folder
// that others could reach is narrowed. False for a link, a file or a folder of another user.
bool EnsurePrivateFolder(const QString& path);

// The user's runtime folder: $XDG_RUNTIME_DIR when it is private, else "corvi3-<uid>" in the temporary
// folder made private. Empty when neither can be had safely.
QString UserRuntimeFolder();

// The ASCII letters and digits of `text`, anything else as '_': a name made of it cannot leave its folder.
QString SafeNamePart(const QString& text);

// A local socket path in the user's runtime folder: `name`, '-' and a key of the program folder `folder`, so
// that copies of the program in other folders never meet. Empty without a runtime folder.
QString RuntimeServerPath(const QString& name, const QString& folder);

// A new folder below `parent`, created exclusively under a random name that starts with `prefix`,
// owner-only. Empty when it cannot be made.
QString MakePrivateFolder(const QString& parent, const QString& prefix);

// Removes `path` with everything in it, never following a link: a link, at the top or inside, is removed
// itself and what it points to stays. True when nothing is left (also when nothing was there).
bool RemoveTreeNoFollow(const QString& path);

// An exclusive hold on a folder while a job works in it, so that a clean-up elsewhere passes it by.
class FolderHold {
public:
    FolderHold() = default;
    ~FolderHold();
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    // Takes the hold; false when the folder cannot be opened or is held already.
    bool Take(const QString& folder);
    void Release();
    bool Held() const { return fd_ >= 0; }

    // True when a hold on `folder` is taken now, in this process or another.
    static bool IsHeld(const QString& folder);

private:
    int fd_ = -1;
};
