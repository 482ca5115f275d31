// What the operator is told when the display program starts on default settings.
#include "state/SettingsNotice.h"

#include "platform/vcl/MessageBox.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>

namespace {

const QString kRunSetup = QStringLiteral("Run the set-up program to check the ship's settings.");

} // namespace

QString StartOnDefaultsText(SettingsFileState record, const SettingsFileProblem& problem,
                            const QString& folder)
{
    QStringList parts;
    if (record == SettingsFileState::Missing)
        parts << QStringLiteral("The settings file %1 was not found: the program starts with the default "
                                "settings (ship 100 x 25 m, no MMSI).")
                     .arg(QDir::toNativeSeparators(problem.file));
    else if (record == SettingsFileState::Damaged)
        parts << DamagedSettingsText(problem, QString()).trimmed();

    const QString ini = PathUnder(folder, "Corvana.ini");
    IniLoad status = IniLoad::Ok;
    SharedIniDocument(ini, &status);
    if (status == IniLoad::Missing) {
        parts << QStringLiteral("The settings file %1 was not found: its settings take their default values.")
                     .arg(QDir::toNativeSeparators(ini));
    } else if (status == IniLoad::Failed) {
        const std::string refusal = IniRefusal(ini);
        parts << QStringLiteral(
                     "The settings file %1 cannot be read%2: its settings take their default values "
                     "and it is not written at exit.")
                     .arg(QDir::toNativeSeparators(ini),
                          refusal.empty() ? QString()
                                          : QStringLiteral(" (%1)").arg(QString::fromStdString(refusal)));
    }
    if (parts.isEmpty())
        return {};
    parts << kRunSetup;
    return parts.join(QStringLiteral("\n\n"));
}

void TellStartOnDefaults(SettingsFileState record, const SettingsFileProblem& problem, const QString& folder)
{
    const QString text = StartOnDefaultsText(record, problem, folder);
    if (!text.isEmpty())
        ShowMessageBox(nullptr, text, QStringLiteral("Settings"), MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
}
