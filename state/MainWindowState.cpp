// Main-window flags shared by the input, the keyboard and the main cycle.
#include "state/MainWindowState.h"

bool InitialsLoaded = false;
bool ExitInProgress = false;
bool LivePositionReceived = false;
bool DeadReckoningActive = false;
bool DeadReckoningPanelShown = false;
bool NewFixReceived = false;
bool TargetsChanged = false;
int ObjectRedrawCountdown = 0;
bool PositioningRunning = false;
bool ChartRedrawRequest = false;
bool ChartScreenRefreshPending = false;
int RedrawReason = 0;
bool ChartDatabaseListPending = false;
