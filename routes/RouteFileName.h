// The route save's check of a typed file name against the chosen file type.
#pragma once

#include <QString>

class QWidget;

// The name with its extension replaced (or added).
QString WithRouteExtension(const QString& path, const QString& extension);

// When the typed name's extension is not `extension` (".lst" ...), asks whether the name should take it
// ("Change route filename?"); returns the name to save under.
QString ConfirmRouteFileName(QWidget* owner, const QString& chosen, const QString& filterCaption,
                             const QString& extension);
