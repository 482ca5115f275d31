// The start-up flags back at their load values, so that a test or a benchmark can start the program again in
// the same process.
#pragma once

#include "state/MainWindowState.h"
#include "state/StartupState.h"

namespace testsupport {

inline void ResetStartupFlags()
{
    startupState.FormsCreated = false;
    startupState.InitialisationStarted = false;
    startupState.SystemInitialised = false;
    mainWindowState.InitialsLoaded = false;
    startupState.FatalStop = false;
    startupState.SettingsApplyGuard = -1;
}

} // namespace testsupport
