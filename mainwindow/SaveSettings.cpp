// Saving the settings record, the main ini file and the display presets.
#include "mainwindow/SaveSettings.h"

#include "platform/win/ProgramFolder.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MainIni.h"
#include "senc/SdkVersions.h"
#include "state/MainWindowState.h"
#include "state/SetupParametersFile.h"
#include "state/SystemColours.h"
#include "tools/BrgList.h"

void SaveSettings(bool restoreSystemColours)
{
    // A program that never loaded its settings never overwrites them.
    if (!mainWindowState.InitialsLoaded || SetupParameters.mmsi == kNoRecordMmsi)
        return;
    // The record takes the live control states first (the main window's refresh hook); a record that
    // cannot be written is skipped; the ini file and the presets are still written.
    SaveSetupParameters();
    WriteMainIni();
    if (sdkVersions.ChartKitVersion >= 502)
        SaveDisplayPresets(ProgramPath("ViewGroups.ini"), ProgramPath("MapConfig.ini"));
    if (BrgList)
        BrgList->SaveToCsv(true);
    if (restoreSystemColours)
        RestoreSystemColours();
}
