// The program folder and paths below it.
#include "platform/win/ProgramFolder.h"

#include "platform/win/Cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Finds the program folder and turns Windows-style relative paths into real paths below a folder.
// The ProgramPath and PathUnder overloads end in the QString form of PathUnder, which splits the
// path and lets ExistingName match each component against the disk.
QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

// The entry of `dir` named `name`, ignoring case when no entry has exactly that name.
QString ExistingName(const QString& dir, const QString& name)
{
    if (QFileInfo::exists(dir + QLatin1Char('/') + name))
        return name;
    // Sorting by name settles which entry wins when several differ only in case.
    const QStringList entries = QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // A name not on disk is kept as written, so paths of files yet to be created work.
    return name;
}

} // namespace

QString ProgramFolderPath()
{
    const QString home = qEnvironmentVariable("CORVI3_HOME");
    const QString dir = home.isEmpty() ? ExecutableFolder() : QDir(home).absolutePath();
    return QDir::cleanPath(dir);
}

QString PathUnder(const QString& folder, const QString& relative)
{
    // A NUL would end the path early in system calls.
    if (relative.contains(QChar(0)))
        return {};
    QString path = QDir::cleanPath(folder);
    bool first = true;
    QString unified = relative;
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& part : unified.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return {};
        // Only the first component can be a drive: "C:\x" is refused, "a\C:" is not.
        if (first && part.size() >= 2 && part[1] == QLatin1Char(':') && part[0].isLetter())
            return {};
        first = false;
        // The lookup runs in the parent already matched, so "\Color\Standard.pal" can become
        // "color/standard.pal".
        const QString name = ExistingName(path, part);
        path = path == QLatin1String("/") ? path + name : path + QLatin1Char('/') + name;
    }
    return path;
}

QString PathUnder(const QString& folder, std::string_view relativeCp1252)
{
    return PathUnder(folder, FromCp1252(relativeCp1252));
}

QString ProgramPath(const QString& relative)
{
    return PathUnder(ProgramFolderPath(), relative);
}

QString ProgramPath(std::string_view relativeCp1252)
{
    return PathUnder(ProgramFolderPath(), FromCp1252(relativeCp1252));
}

// Takes string literals, which could otherwise convert to either of the other overloads; null
// counts as empty.
QString PathUnder(const QString& folder, const char* relativeCp1252)
{
    return PathUnder(folder, std::string_view(relativeCp1252 ? relativeCp1252 : ""));
}

QString ProgramPath(const char* relativeCp1252)
{
    return ProgramPath(std::string_view(relativeCp1252 ? relativeCp1252 : ""));
}
