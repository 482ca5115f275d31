/*
 * Compares the extension of a typed file name with the chosen file type and, if they differ,
 * offers the name with that type's extension.
 */
#include "routes/RouteFileName.h"

#include "platform/vcl/MessageBox.h"

#include <QFileInfo>

QString WithRouteExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    // Takes off the last suffix and its dot, so "a.b.txt" keeps "a.b".
    const QString base = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    return base + extension;
}

QString ConfirmRouteFileName(QWidget* owner, const QString& chosen, const QString& filterCaption,
                             const QString& extension)
{
    // The typed suffix alone is lowered, so `extension` must come in lower case with its dot.
    if (QStringLiteral(".") + QFileInfo(chosen).suffix().toLower() == extension)
        return chosen;
    const QString changed = WithRouteExtension(chosen, extension);
    const QString question =
        QStringLiteral("You have specified filename '%1', but have selected the filetype '%2'.\n\n"
                       "Do you want the filename changed to '%3 instead?")
            .arg(QFileInfo(chosen).fileName(), filterCaption, QFileInfo(changed).fileName());
    if (ShowMessageBox(owner, question, QStringLiteral("Change route filename?"),
                       MB_YESNO | MB_ICONQUESTION) == IDYES)
        return changed;
    return chosen;
}
