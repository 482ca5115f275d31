/*
 * Records a key press as activity first, so even a key used up by restoring the monitor counts.
 */
#include "sensors/OperatorKey.h"

#include "sensors/SensorDataAge.h"
#include "state/MainWindowLink.h"

bool KeyRestoresMonitor()
{
    MainWindowLink* main = MainWindow();
    if (main == nullptr || !main->ExternalVideo())
        return false;
    main->RestoreMonitorInput();
    return true;
}

bool NoteOperatorKey()
{
    NoteOperatorActivity(0);
    return KeyRestoresMonitor();
}
