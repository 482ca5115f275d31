/*
 * Splits one configured value at white space into words; quotes get no special treatment, so an
 * argument cannot contain a space.
 */
#include "setup/ConfiguredCommand.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

#include <QRegularExpression>

QStringList ConfiguredCommand(const QString& folder, const char* key)
{
    const QString configured =
        QString::fromStdString(IniFile(PathUnder(folder, "Corvana.ini")).ReadString("Setup", key, ""));
    return configured.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}
