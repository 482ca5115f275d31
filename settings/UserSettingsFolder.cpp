// The folder of the user settings files and the paths of chosen names.
#include "settings/UserSettingsFolder.h"

#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kExtension = QStringLiteral(".vrlcfg");

// The chosen name as an absolute, cleaned path, a relative name counted from the folder; empty for a blank
// name or one that ends in "." or "..".
QString ChosenPath(const QString& folder, const QString& chosen)
{
    if (chosen.trimmed().isEmpty() || chosen.contains(QChar(0)))
        return {};
    const QString path = QDir::cleanPath(folder.isEmpty() ? QFileInfo(chosen).absoluteFilePath()
                                                          : QDir(folder).absoluteFilePath(chosen));
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return path;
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
    const QString path = ChosenPath(folder, name);
    if (path.isEmpty() || QFileInfo(path).isDir())
        return {};
    return path;
}

QString UserSettingsLoadPath(const QString& folder, const QString& chosen)
{
    const QString path = ChosenPath(folder, chosen);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return path;
}
