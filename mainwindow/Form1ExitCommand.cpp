// The main window's exit command.
#include "app/Form1.h"
#include "app/MainWindowState.h"
#include "platform/win/ProgramFolder.h"
#include "presentation/DisplayPresets.h"
#include "senc/SdkVersions.h"
#include "sensors/OutputThreads.h"
#include "userdb/TDbObj.h"

// Saving the settings, closing the devices and switching the computer off join here as they are built;
// until then the command stops the timers and closes the main window, which ends the program.
void TForm1::ExitExecute(QObject*)
{
    StopTimers();
    if (InitialsLoaded)
        DbObj.SaveTrackEnd();
    if (ChartKitVersion >= 502)
        SaveDisplayPresets(ProgramPath("ViewGroups.ini"), ProgramPath("MapConfig.ini"));
    // The alert sounds fall silent before the program ends.
    SetAudibleAlarmState(false, false);
    close();
}
