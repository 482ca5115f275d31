// The main window's exit command and the close of the window, which runs it.
#include "app/Form1.h"
#include "app/MainWindowState.h"
#include "app/SaveSettings.h"
#include "app/SystemInitialisation.h"
#include "platform/vcl/Timers.h"
#include "sensors/OutputThreads.h"
#include "userdb/TDbObj.h"

#include <chrono>
#include <thread>

// The operator's exit (a sender), the close of the window and a fatal message's end (none) all save the
// settings, silence the alerts, close the track and release the devices, then close the window, which
// ends the program. Switching the computer off is not part of this system.
void TForm1::ExitExecute(QObject*)
{
    if (ExitInProgress)
        return;
    SaveSettings(true);
    SetAudibleAlarmState(false, false);
    if (InitialsLoaded)
        DbObj.SaveTrackEnd();
    ExitInProgress = true;
    StopTimers();
    iThreadTimers1->SetEnabled(1, false);
    // The output threads get time to send the silenced alerts before their ports close.
    if (InitialsLoaded)
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    CloseDevicesAndDatabase();
    close();
}

void TForm1::FormClose()
{
    ExitExecute(nullptr);
}
