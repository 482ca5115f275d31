// The CM-93 v3 database set-up: the installed databases, the examination of a medium, its signature check,
// and installing, updating and removing a database through the database administration, whose results are
// reduced to small numbers that the CM-93 load thread words for the operator.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDAdminProgressLink;
struct S63_ProgressData;
struct ICDAdmin;

struct TSetupDatabase {
    std::string Name;
    std::int32_t Edition = 0;
    bool Current = false;
};

class SetupManager {
public:
    SetupManager();
    ~SetupManager();
    SetupManager(const SetupManager&) = delete;
    SetupManager& operator=(const SetupManager&) = delete;

    // Connects the progress sink; nothing when unconfigured, without component or when connected.
    void Advise();
    void ReadInstalledDatabases();
    // Examines MediumPath: MediumDatabase, MediumEdition, Found, State and InstalledIndex.
    void ExamineMedium();
    // 0 valid, 1 failure in the call, 3 path, 7 system, 9 failed, 10 cannot be checked.
    int CheckSignature();
    // 0 done, 1 unknown, 2 disk full, 3 path, 4 registry, 5 database file, 6 file system, 7 system.
    int InstallDatabase();
    int UpdateDatabase();
    // 0 done, 1 unknown or no database, 4 registry, 6 file system, 7 system.
    int RemoveDatabase();
    // A progress event: written to the loader's progress record when the percent or the second changed.
    void ReportProgress(std::int32_t percent);
    void ReportProgressAt(std::int32_t percent, int second);

    // The component's codes as result numbers.
    static int SignatureResult(HRESULT hr, std::int32_t valid);
    static int InstallResult(HRESULT hr);
    static int RemoveResult(HRESULT hr);
    // The system ID from its first decimal digit; empty without one.
    static std::string SystemNumberOf(const std::string& systemId);

    std::string WorkingFolder;
    std::string KeyPath;
    std::string SystemID;
    std::string SystemNumber;
    bool Configured = false;
    bool AnyDatabaseInstalled = false;
    bool WorldInstalled = false;
    std::string MediumPath; // with a trailing separator
    std::string MediumDatabase;
    std::int32_t MediumEdition = 0;
    bool Found = false;
    std::int32_t State = 0; // -1 none, 0 not examined, 1 not installed, 2 same, 3 newer, 4 older medium
    std::int32_t InstalledIndex = -1;
    std::vector<TSetupDatabase> Installed;
    std::int32_t CurrentIndex = -1;
    std::string StepText; // written by the load thread, shown with the progress
    std::mutex StepLock;  // StepText is read on the copying thread
    // The chart loader's progress record the copy reports to; none when null.
    S63_ProgressData* progressData = nullptr;

private:
    RefPtr<ICDAdmin> admin_;
    std::unique_ptr<CDAdminProgressLink> progress_;
};
