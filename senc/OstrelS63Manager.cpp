/*
 * Answers the Chart Loader's questions about a folder or a database name by combining two sources:
 * the builder manager recognises sticks and buildable sources, and OstrelGeodatabase finds and
 * dates databases. The constructor also publishes its builder manager in a mutex-guarded global,
 * from which the processing thread takes its own reference for a job. The query and delete methods
 * return false when there is no builder manager.
 */
#include "senc/OstrelS63Manager.h"

#include "senc/OstrelGeodatabase.h"

#include "engine/sdk/SdkHolders.h"

#include <filesystem>
#include <mutex>

namespace {

// The builder manager the processing thread borrows; set while an OstrelS63Manager holds one.
std::mutex sharedLock;
// Guarded by sharedLock, since the GUI thread sets it and the processing thread reads it.
dravn::ISENCBuilderManagerSP sharedBuilder;

std::wstring Wide(const std::string& text)
{
    return sdk::SDKStringHandler::FromText(text).Wide();
}

// Lets callers append exactly one "/" whichever way the folder was typed: "E:/data//" becomes
// "E:/data". The last character is kept, so "/" stays "/".
std::string WithoutSeparator(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

bool FileExists(const std::string& path)
{
    // With the error_code overload a missing or unreadable path gives false instead of an
    // exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

OstrelS63Manager::OstrelS63Manager(const std::wstring& certificateFolder)
{
    m_BuilderManager = new dravn::SENCBuilderManager(certificateFolder);
    m_BuilderAvailable = m_BuilderManager->IsBuilderAvailable();
    const std::lock_guard<std::mutex> lock(sharedLock);
    sharedBuilder = m_BuilderManager;
}

OstrelS63Manager::~OstrelS63Manager()
{
    const std::lock_guard<std::mutex> lock(sharedLock);
    // Only this object's own builder is withdrawn; one published by a later manager stays
    // available.
    if (sharedBuilder.Get() == m_BuilderManager.Get())
        sharedBuilder.Reset();
}

dravn::ISENCBuilderManagerSP BorrowSencBuilderManager()
{
    const std::lock_guard<std::mutex> lock(sharedLock);
    // The returned reference is taken under the lock and keeps the builder alive for the job, even
    // if the manager is destroyed meanwhile.
    return sharedBuilder;
}

bool OstrelS63Manager::GetSourceInfo(const std::string& folder, std::string& name, std::string& path,
                                     std::string& picturePath, std::string& readmePath, bool& isSenc,
                                     bool& installed, double& sourceDate, double& installedDate)
{
    installed = false;
    sourceDate = installedDate = 0;
    if (m_BuilderManager.IsNull())
        return false;
    const std::string base = WithoutSeparator(folder);
    std::string stickDatabase, encRoot, sencDatabase, sencPath;
    if (m_BuilderManager->DetectStickSource(base + "/", stickDatabase, encRoot, sencDatabase, sencPath) != 0)
        return false;
    // The picture path is built without checking that the file exists, unlike the readme path
    // below.
    picturePath = base + "/INFO/OSTREL/OpArea.JPG";
    // The carried SENC database is tried first, so a stick that holds both kinds is reported as
    // SENC. Name and path must both be present.
    if (!sencDatabase.empty() && !sencPath.empty()) {
        isSenc = true;
        path = WithoutSeparator(sencPath);
        name = sencDatabase;
        installed = !OstrelGeodatabase::FindDatabase(name).empty();
        sourceDate = OstrelGeodatabase::GetCatalogDate(Wide(sencPath));
        installedDate = OstrelGeodatabase::GetInstalledDatabaseDate(name);
        readmePath.clear();
        return true;
    }
    // ENC data has no compile date to read, so sourceDate stays at the 0 set above.
    if (!stickDatabase.empty() && !encRoot.empty()) {
        isSenc = false;
        path = base;
        name = stickDatabase;
        installed = !OstrelGeodatabase::FindDatabase(name).empty();
        installedDate = OstrelGeodatabase::GetInstalledDatabaseDate(name);
        readmePath = FileExists(path + "/README.TXT") ? path + "/README.TXT" : std::string();
        return true;
    }
    return false;
}

bool OstrelS63Manager::GetDatabaseInfo(const std::string& folder, std::string& name, std::string& readmePath,
                                       bool& installed, double& sourceDate, double& installedDate)
{
    if (m_BuilderManager.IsNull())
        return false;
    const std::wstring root = Wide(WithoutSeparator(folder));
    sdk::gdb::IWorkspaceSP workspace;
    if (!OstrelGeodatabase::Instance().OpenWorkspace(root, workspace) || workspace.IsNull())
        return false;
    std::string databaseName;
    // An empty name also ends here, since GetWorkspaceString then returns 0x80000012. The outputs
    // are written only after this check, so a failed call leaves them as they were.
    if (OstrelGeodatabase::GetWorkspaceString(workspace.Get(), sdk::gdb::kCatalogueName, databaseName) != 0)
        return false;
    sourceDate = OstrelGeodatabase::GetCatalogDate(root);
    name = databaseName;
    readmePath.clear();
    // Looked up by name: it tells that some database of this name is installed, not that this
    // folder is the installed one.
    installed = !OstrelGeodatabase::FindDatabase(name).empty();
    installedDate = OstrelGeodatabase::GetInstalledDatabaseDate(name);
    return true;
}

bool OstrelS63Manager::GetTargetDatabaseName(const std::string& folder, std::string& name)
{
    if (m_BuilderManager.IsNull())
        return false;
    std::string found;
    const SDKResult result = m_BuilderManager->GetSourceDatabaseName(WithoutSeparator(folder) + "/", found);
    // Only negative codes count as failure here, so the empty name needs its own test.
    if (result < 0 || found.empty())
        return false;
    name = found;
    return true;
}

bool OstrelS63Manager::IsDatabaseInstalled(const std::string& name)
{
    if (m_BuilderManager.IsNull() || name.empty())
        return false;
    return !OstrelGeodatabase::FindDatabase(name).empty();
}

bool OstrelS63Manager::DeleteDatabaseFolder(const std::string& name)
{
    if (m_BuilderManager.IsNull() || name.empty())
        return false;
    const std::string folder = OstrelGeodatabase::FindDatabase(name);
    // Without this check an unknown name would pass an empty path on to remove_all.
    if (folder.empty())
        return false;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ec)
        return false;
    // The builder forgets the database only once its folder is gone. A false result does not mean
    // that nothing was deleted: remove_all may have stopped halfway, or only the purge may have
    // failed.
    return m_BuilderManager->PurgeDatabase(name) == 0;
}
