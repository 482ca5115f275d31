/*
 * Tells which removable media have been mounted since the last look, and moves a path from one
 * medium to another. Arrived reads the mount table again, keeps the points that are new and lie on
 * a removable medium, and makes this reading the one to compare with next. The constructor takes
 * the first reading, so media already mounted then do not count as arrived.
 */
#include "chartlibrary/RemovableMedia.h"

#include <QFile>
#include <QRegularExpression>

namespace removablemedia {
namespace {

// "\040" and the like: mount tables escape blanks, tabs, new lines and backslashes.
QString Unescape(const QString& field)
{
    QString out;
    for (int i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash and read as octal: "\040" is 32, a blank.
        // Otherwise the backslash is kept as it stands.
        if (field[i] == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

QStringList MountPoints(const QString& table)
{
    QStringList points;
    for (const QString& line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The second field is the mount point. It is decoded after the split, or a blank in a
        // label would cut it in two.
        if (fields.size() >= 2)
            points << Unescape(fields[1]);
    }
    return points;
}

QString MediumOf(const QString& path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // The lookahead ends the match at a folder boundary: "/media/ann/CHARTS/enc" gives
    // "/media/ann/CHARTS".
    static const QRegularExpression mount(
        QStringLiteral("^(/media/[^/]+/[^/]+|/run/media/[^/]+/[^/]+|/mnt/[^/]+)(?=/|$)"));
    if (const auto m = drive.match(path); m.hasMatch())
        return m.captured(0);
    if (const auto m = mount.match(path); m.hasMatch())
        return m.captured(1);
    return {};
}

QString OnMedium(const QString& path, const QString& medium)
{
    const QString old = MediumOf(path);
    if (old.isEmpty() || medium.isEmpty())
        return path;
    QString moved = path;
    return moved.replace(old, medium, Qt::CaseSensitive);
}

MountTable::MountTable(QString file, QObject* parent) : QObject(parent), file_(std::move(file))
{
    known_ = Read();
}

QStringList MountTable::Read() const
{
    QFile table(file_);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    // Proc files have no size: read until the end.
    return MountPoints(QString::fromUtf8(table.readAll()));
}

QStringList MountTable::Arrived()
{
    const QStringList now = Read();
    QStringList arrived;
    for (const QString& point : now)
        if (!known_.contains(point) && !MediumOf(point).isEmpty())
            arrived << point;
    // A table that could not be read counts as empty, so the next successful reading reports its
    // media as arrived.
    known_ = now;
    return arrived;
}

} // namespace removablemedia
