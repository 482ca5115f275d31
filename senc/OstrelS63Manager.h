// The Chart Loader's view of SENC sources and installed SENC databases; owns the program's one SENC
// builder manager, which the processing thread borrows for each job.
#pragma once

#include "senc/SENCBuilderManager.h"

#include <string>

class OstrelS63Manager {
public:
    // The certificate folder is handed to the builder for S-63 sources.
    explicit OstrelS63Manager(const std::wstring& certificateFolder);
    ~OstrelS63Manager();
    OstrelS63Manager(const OstrelS63Manager&) = delete;
    OstrelS63Manager& operator=(const OstrelS63Manager&) = delete;

    // A chart-service stick: the SENC database it carries (first), or its ENC data.
    bool GetSourceInfo(const std::string& folder, std::string& name, std::string& path, std::string& picturePath,
                       std::string& readmePath, bool& isSenc, bool& installed, double& sourceDate,
                       double& installedDate);
    // A folder that is a SENC database itself.
    bool GetDatabaseInfo(const std::string& folder, std::string& name, std::string& readmePath, bool& installed,
                         double& sourceDate, double& installedDate);
    // The SENC database a buildable source goes to.
    bool GetTargetDatabaseName(const std::string& folder, std::string& name);
    bool IsDatabaseInstalled(const std::string& name);
    // Deletes the installed database's folder without asking, then has the builder forget it.
    bool DeleteDatabaseFolder(const std::string& name);

    dravn::ISENCBuilderManagerSP m_BuilderManager;
    bool m_BuilderAvailable = false;
};

// A reference to the program's builder manager for one job; empty without one. Safe from any thread.
dravn::ISENCBuilderManagerSP BorrowSencBuilderManager();
