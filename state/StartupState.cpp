// Process-wide flags of the program start.
#include "state/StartupState.h"

bool FormsCreated = false;
bool InitialisationStarted = false;
bool SystemInitialised = false;
bool FatalStop = false;
std::int32_t SettingsApplyGuard = -1;
SplashLinks SplashHooks;
