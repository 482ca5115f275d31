// The set-up program's chart-database manager, as far as the shell uses it: the working folder and the
// chart system's folder and identifier from the registry.
#pragma once

#include "platform/com/Unknown.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDAdminProgressLink;
struct ICDAdmin;

struct TSetupDatabase {
    std::string name;
    std::int32_t edition = 0;
    bool isDefault = false;
};

class TSetupManager {
public:
    TSetupManager();
    ~TSetupManager();
    TSetupManager(const TSetupManager&) = delete;
    TSetupManager& operator=(const TSetupManager&) = delete;
    // Connects the administration's progress events to `Progress` (once; nothing without the component).
    void Advise();
    // Percent done of the running install or update; the copy runs on the caller's thread.
    std::function<void(int percent)> Progress;

    // The program folder with a trailing separator: the folder of every settings file.
    const QString& WorkingFolder() const { return workingFolder_; }
    // "KeyPath" of the chart system, with its trailing separator as stored; empty when not installed.
    const QString& ChartSystemFolder() const { return chartSystemFolder_; }
    // The chart system identifier from its first digit on.
    const QString& SystemIdDigits() const { return systemIdDigits_; }
    bool ChartSystemPresent() const { return !chartSystemFolder_.isEmpty() && !systemId_.isEmpty(); }
    // Copies the colour calibration archive to "Color/newcolor.zip" and unpacks it into "Color"; false when
    // the archive or the folder is missing or the archive cannot be unpacked.
    bool InstallColorCalibration(const QString& archivePath);

    // The chart databases through the engine's database administration (none without the chart system).
    bool AdministrationPresent() const { return admin_ != nullptr; }
    void ReadInstalledDatabases();
    // Examines MediumPath: MediumDatabase, MediumEdition, State and InstalledIndex.
    void ExamineMedium();
    // An installed database chosen by name: state 2 with its index; -1 when there is none of that name.
    void SelectInstalledDatabase(const std::string& name);
    // Results 0 done, 1 unknown, 2 disk full, 3 path, 4 registry, 5 database file, 6 file system, 7 system.
    int InstallDatabase();
    int UpdateDatabase();
    int SetDefaultDatabase();
    int RemoveDatabase();

    std::string MediumPath;
    std::string MediumDatabase;
    std::int32_t MediumEdition = 0;
    // -1 none found, 0 not examined, 1 not installed, 2 same edition or chosen, 3 newer, 4 older medium.
    std::int32_t State = 0;
    std::int32_t InstalledIndex = -1;
    std::vector<TSetupDatabase> Installed;
    std::int32_t DefaultIndex = -1;

private:
    // A change of the databases: 0 with the installed list read again when it went through, else `failed`.
    int AfterChange(HRESULT hr, int failed);

    QString workingFolder_;
    QString chartSystemFolder_;
    QString systemId_;
    QString systemIdDigits_;
    RefPtr<ICDAdmin> admin_;
    std::unique_ptr<CDAdminProgressLink> progress_;
};

extern TSetupManager* SetupManager;
