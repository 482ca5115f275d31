// A received file written beside its name and renamed over it, without ever following a link: the
// staging file is made new in the folder (never opened through a name that could be a link), and a link
// that stands at the name when the file is complete is refused, not written through or replaced.
#pragma once

#include <QByteArray>
#include <QString>

class StagedUpload {
public:
    StagedUpload() = default;
    ~StagedUpload();
    StagedUpload(const StagedUpload&) = delete;
    StagedUpload& operator=(const StagedUpload&) = delete;

    enum class Opened { Ok, NameRefused, Failed };
    // NameRefused when the folder is a link or the name holds a link or something other than a file;
    // Failed when the staging file cannot be made.
    Opened Open(const QString& path);
    bool Write(const QByteArray& bytes);
    // Synced and renamed over the name; false (and nothing changed) when a link or another kind of entry
    // stands there now.
    bool Commit();
    // The staging file goes; the name is left as it was.
    void Cancel();

private:
    bool NameTakenByOther() const;

    int folder_ = -1;
    int file_ = -1;
    QByteArray name_;
    QByteArray staging_;
};
