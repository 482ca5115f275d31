// The folder of the user settings files and the check of chosen names.
#include "settings/UserSettingsFolder.h"

#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kExtension = QStringLiteral(".vrlcfg");

// The chosen name as an absolute, cleaned path, or empty when it does not lie directly in the folder.
QString InFolder(const QString& folder, const QString& chosen)
{
    if (folder.isEmpty() || chosen.trimmed().isEmpty() || chosen.contains(QChar(0)))
        return {};
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(chosen));
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // Links in the folder's own path are the folder's business; the file's parent must be the folder.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString own = QFileInfo(folder).canonicalFilePath();
    if (parent.isEmpty() || parent != own)
        return {};
    return QDir(own).filePath(name);
}

} // namespace

QString UserSettingsFolder()
{
    const QString folder = ProgramPath("user_settings");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return folder;
}

QString UserSettingsSavePath(const QString& folder, const QString& chosen)
{
    // The name itself, before the extension makes "" or ".." look like a file name.
    const QString typed = QFileInfo(chosen).fileName();
    if (typed.trimmed().isEmpty() || typed == QLatin1String(".") || typed == QLatin1String(".."))
        return {};
    QString name = chosen;
    if (!name.toLower().endsWith(kExtension))
        name += kExtension;
    const QString path = InFolder(folder, name);
    if (path.isEmpty() || QFileInfo(path).isDir())
        return {};
    return path;
}

QString UserSettingsLoadPath(const QString& folder, const QString& chosen)
{
    const QString path = InFolder(folder, chosen);
    const QFileInfo info(path);
    if (path.isEmpty() || info.isSymLink() || !info.isFile())
        return {};
    return path;
}
