// The program's one access point to the SDK's SENC geodatabase: open a database folder as a workspace,
// read a database's name and date, find the installed database of a name. Used on the GUI thread.
#pragma once

#include "senc/SdkComponentCreation.h"

#include <string>

class OstrelGeodatabase {
public:
    static OstrelGeodatabase& Instance();

    // A new reference to the workspace factory, made at first use; empty when it cannot be made (tried
    // again next time).
    static sdk::gdb::IWorkspaceFactorySP GetFactory();
    // Opens the database at `rootPath`, with its manual-update path when the path names a geodatabase.
    bool OpenWorkspace(const std::wstring& rootPath, sdk::gdb::IWorkspaceSP& workspace);
    // The name of the database at a folder (or of an installed database's name); empty on failure.
    static std::string GetWorkspaceName(const std::wstring& folderOrName);
    // Property `index` of a workspace as text: the read's code, 0x80000012 when empty, 0x80000004 when
    // not text.
    static SDKResult GetWorkspaceString(sdk::gdb::IWorkspace* workspace, std::int32_t index, std::string& text);
    // The folder of the installed database named exactly `name`; empty when none.
    static std::string FindDatabase(const std::string& name);
    // Compile date (days since 30.12.1899, time as fraction) of the installed database `name`; 0 when none.
    static double GetInstalledDatabaseDate(const std::string& name);
    // Compile date of the database at `folder`; 0 on failure.
    static double GetCatalogDate(const std::wstring& folder);

    // The manual-update path that OpenWorkspace gives a root path ("" when none).
    static std::wstring ManualUpdatePathFor(const std::wstring& rootPath);
    // Releases the factory (end of run, tests).
    static void Reset();

private:
    sdk::gdb::IWorkspaceFactorySP m_Factory;
    sdk::ISDKComponentSP m_FactoryCompanion;
};
