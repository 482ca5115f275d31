// The display program's load and save of the settings record file.
#include "platform/win/ProgramFolder.h"
#include "state/MainWindowState.h"
#include "state/SetupParametersFile.h"

std::function<void()> RefreshSetupParametersFromControls;

SettingsFileState LoadSetupParameters(SettingsFileProblem* problem)
{
    const SettingsFileState state =
        LoadSettingsRecord(ProgramFolderPath(), SetupParameters, NewRecord::Defaults, problem);
    // navtex_option3 becomes 7 after each load, whatever the file or the defaults put there.
    SetupParameters.navtex_option3 = 7;
    return state;
}

bool SetupParametersSavable()
{
    return mainWindowState.InitialsLoaded && SetupParameters.mmsi != kNoRecordMmsi;
}

bool SaveSetupParameters()
{
    if (!SetupParametersSavable())
        return false;
    // Runs before the marker is set and the record written, so what the hook puts into
    // SetupParameters reaches the file. The test is needed because calling an empty std::function
    // throws.
    if (RefreshSetupParametersFromControls)
        RefreshSetupParametersFromControls();
    SetupParameters.validity_marker = kRecordValidityMarker;
    return WriteSettingsFile(ProgramPath("dta4.res"), SetupParameters);
}
