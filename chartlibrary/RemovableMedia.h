// Removable media arriving: which mount points are new, and the folders of the last chart and overlay loads
// found again on a new medium.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TForm1;

namespace removablemedia {

// The mount points of a mount table text (/proc/self/mounts format), octal escapes decoded.
QStringList MountPoints(const QString& table);
// The medium part of a path: a drive ("E:"), or the mount folder of a removable medium
// (/media/<user>/<label>, /run/media/<user>/<label>, /mnt/<label>); empty for any other path.
QString MediumOf(const QString& path);
// The path with every occurrence of its medium part replaced by `medium` (case-sensitive); unchanged when
// the path has no medium part or `medium` is empty.
QString OnMedium(const QString& path, const QString& medium);

// Follows the mount table between notices.
class MountTable : public QObject {
public:
    explicit MountTable(QString file = QStringLiteral("/proc/self/mounts"), QObject* parent = nullptr);
    // Reads the table again: the mount points that were not there at the last reading.
    QStringList Arrived();
    const QString& File() const { return file_; }

private:
    QStringList Read() const;
    QString file_;
    QStringList known_;
};

// The main window's notice of a changed mount table: the service markers again and, for a medium that
// arrived with the folder of the last chart (or overlay) load, the chart loader showing that folder.
void OnVolumesChanged(TForm1* form);

} // namespace removablemedia
