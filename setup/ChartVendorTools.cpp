/*
 * Starts one of two outside chart database tools once the operator has agreed. Whether
 * ChartManager.exe lies below the chart system's folder is looked up once per start and decides
 * both the name shown and the key read, so the two agree. Without a set-up manager there is
 * neither folder nor command, and the attempt ends in the error box.
 */
#include "setup/ChartVendorTools.h"

#include "platform/vcl/MessageBox.h"
#include "platform/win/ProgramFolder.h"
#include "setup/ConfiguredCommand.h"
#include "setup/SetupManager.h"

#include <QFileInfo>
#include <QProcess>

bool ChartManagerInstalled()
{
    return SetupManager && !SetupManager->ChartSystemFolder().isEmpty() &&
           QFileInfo::exists(PathUnder(SetupManager->ChartSystemFolder(), "System\\ChartManager.exe"));
}

void StartChartDatabaseTool(QWidget* owner)
{
    const bool manager = ChartManagerInstalled();
    const QString name =
        manager ? QStringLiteral("C-Map Chart Manager") : QStringLiteral("C-Map GeoDatabase Administrator");
    if (ShowMessageBox(owner,
                       QStringLiteral("We recommend that you use the Skarvon Setup program to install chart "
                                      "Databases. \n\nContinue starting ") +
                           name + QLatin1Char('?'),
                       QStringLiteral("Attention"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The tool itself is whatever the service engineer set up for it; unset, nothing starts.
    const QString folder = SetupManager ? SetupManager->ChartSystemFolder() : QString();
    const QStringList command = SetupManager
                                    ? ConfiguredCommand(SetupManager->WorkingFolder(),
                                                        manager ? "chart_manager_tool" : "geodb_admin_tool")
                                    : QStringList();
    // The tests run from left to right, so command.front() is reached only with a non-empty list.
    // The first word is the program, the others its arguments, and the folder becomes its working
    // directory.
    const bool started = !folder.isEmpty() && QFileInfo(folder).isDir() && !command.isEmpty() &&
                         QProcess::startDetached(command.front(), command.mid(1), folder);
    if (!started)
        ShowMessageBox(owner, QStringLiteral("Could not start ") + name + QLatin1Char('.'),
                       QStringLiteral("Error Encountered"), MB_OK | MB_ICONERROR);
}
