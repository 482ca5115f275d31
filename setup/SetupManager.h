// The set-up program's chart-database manager, as far as the shell uses it: the working folder and the
// chart system's folder and identifier from the registry.
#pragma once

#include <QString>

class TSetupManager {
public:
    TSetupManager();
    // Connects the event sink of the database administration component (none here).
    void Advise() {}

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

private:
    QString workingFolder_;
    QString chartSystemFolder_;
    QString systemId_;
    QString systemIdDigits_;
};

extern TSetupManager* SetupManager;
