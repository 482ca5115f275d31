// The private work folder of a load, and what an interrupted load left behind.
#include "exchangeset/S63Manager.h"

#include "engine/import/Importer.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/S57Importer.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

std::string S63Manager::WorkFoldersRoot()
{
    return ProgramPath("S63SYS/Work").toStdString();
}

int S63Manager::MakeWorkFolder()
{
    RemoveWorkFolder();
    // Each load gets a folder of its own that nobody else can enter: a cell checked there stays the cell
    // that is imported.
    const QString root = QString::fromStdString(WorkFoldersRoot());
    if (root.isEmpty() || !QDir().mkpath(QFileInfo(root).path()) || !EnsurePrivateFolder(root))
        return -40;
    const QString folder = MakePrivateFolder(root, QStringLiteral("S63Import-"));
    if (folder.isEmpty())
        return -40;
    if (!workFolderHold_.Take(folder)) {
        RemoveTreeNoFollow(folder);
        return -40;
    }
    WorkFolder = folder.toStdString() + "/";
    return 0;
}

int S63Manager::RemoveWorkFolder()
{
    if (WorkFolder.empty())
        return 0;
    const bool removed = RemoveTreeNoFollow(QString::fromStdString(WorkFolder));
    workFolderHold_.Release();
    WorkFolder.clear();
    return removed ? 0 : -56;
}

void S63Manager::RemoveLeftovers()
{
    const QString root = QString::fromStdString(WorkFoldersRoot());
    if (!root.isEmpty() && IsPrivateFolder(root)) {
        const QDir work(root);
        for (const QString& name :
             work.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (!FolderHold::IsHeld(work.filePath(name)))
                RemoveTreeNoFollow(work.filePath(name));
    }
    for (const ce::InstalledDatabase& database : ce::DatabaseRegistry::List()) {
        ce::Importer::RemoveLeftovers(database.folder);
        S57Importer::RemoveUnfinishedCellLogs(database.folder.toStdString());
    }
}
