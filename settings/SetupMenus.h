// The entries of the "Setup" page's two menu combos and their texts from the language file.
#pragma once

#include <QString>

#include <string>
#include <vector>

// cmbSetup: title, chart library, chart loader, manual updates, CM-93 update, ENC update status, INT-1
// dictionary, radar window.
enum SetupMenuEntry {
    kSetupTitle,
    kSetupChartLibrary,
    kSetupChartLoader,
    kSetupManualUpdates,
    kSetupCm93Update,
    kSetupEncStatus,
    kSetupInt1,
    kSetupRadar,
};
// cmbAux: title, monitor calibration, the two conning options, database status export, function keys.
enum AuxMenuEntry { kAuxTitle, kAuxMonitor, kAuxConning1, kAuxConning2, kAuxExportStatus, kAuxFunctionKeys };

// While the chart loader shows, only the loader, INT-1 and radar entries act.
bool SetupEntryAllowedWhileLoading(int entry);

// The texts of section "MenuSetup" of `languageFile` (none read when it is empty or missing).
std::vector<QString> SetupMenuTexts(const QString& languageFile);
// `functionKeys`: the function-key entry is offered (service mode with an operator keyboard or panel).
std::vector<QString> AuxMenuTexts(const QString& languageFile, bool functionKeys);
