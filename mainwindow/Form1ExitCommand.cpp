// The main window's exit command and the close of the window, which runs it.
#include "mainwindow/Form1.h"
#include "mainwindow/KeyHook.h"
#include "mainwindow/SaveSettings.h"
#include "mainwindow/SystemInitialisation.h"
#include "overlays/CursorExchange.h"
#include "platform/ftp/FtpServer.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Timers.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WindowMessages.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/MonitorCommands.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OutputThreads.h"
#include "sensors/TrackControlState.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/SetupCommands.h"
#include "state/UnsavedFilesNotice.h"
#include "userdb/TDbObj.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDebug>

#include <chrono>
#include <thread>

namespace {

constexpr std::uint32_t WM_CLOSE = 0x10;

void Wait(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The first question is the exit button's hint, which the language file may change.
QString ExitQuestion(const TForm1* form)
{
    if (const auto* button = form->findChild<QAbstractButton*>(QStringLiteral("ExitBtn")))
        return button->toolTip();
    return QStringLiteral("Exit Skarvon ?");
}

// A monitored route is released: the output sends the empty route to the autopilot before the ports close.
void ReleaseMonitoredRoute()
{
    if (!RouteMonitor.RouteMonitoringOn)
        return;
    PrimaryRoute.id = 0;
    TrackControl.RouteOutputCountdown = 0;
    if (mainWindowState.InitialsLoaded)
        TriggerComOut();
    Wait(500);
}

// The watchdog would start the program again; in service mode it is told to close.
void CloseWatchdog()
{
    const QString folder = ProgramFolderPath();
    for (const char* title : {"Dovideviz", "Ruradavad7"}) {
        WindowMessage message;
        message.message = WM_CLOSE;
        SendWindowMessage(WindowServerName(folder, {}, QString::fromLatin1(title)), message, false);
    }
}

// The computer goes off only through the configured command; without one the program just ends.
void SwitchComputerOff()
{
    std::vector<std::string> command = SetupCommand("shutdown_command");
    if (command.empty()) {
        qInfo().noquote() << "<Exit> computer left on: no shutdown command configured";
        return;
    }
    QStringList arguments;
    for (std::size_t i = 1; i < command.size(); ++i)
        arguments << QString::fromStdString(command[i]);
    const bool started = StartSetupCommand(command, arguments);
    qInfo().noquote() << (started ? "<Exit> shutdown command started" : "<Exit> shutdown command failed");
}

} // namespace

// The operator's exit (a sender) asks first; the close of the window and a fatal message's end (none) do
// not. Settings are saved, alerts silenced, the monitored route released, the track closed and the station
// links closed; then service mode ends the program, and otherwise the computer is switched off.
void TForm1::ExitExecute(QObject* sender)
{
    RunExit(sender, false);
}

void TForm1::EndOnTerminate()
{
    RunExit(nullptr, true);
}

void TForm1::RunExit(QObject* sender, bool systemEnding)
{
    if (mainWindowState.ExitInProgress)
        return;
    // While the other equipment shares the cursor, the display stays (unless the system is going down).
    const int exchange = CursorExchangeActiveState();
    if (!systemEnding && (exchange == 1 || exchange == 2))
        return;
    MovePointerToConfirmation(this);
    if (sender && ShowMessageBox(this, ExitQuestion(this), QStringLiteral("Skarvon"),
                                 MB_YESNO | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST) != IDYES)
        return;
    SaveSettings(!(ServiceMarkers.ServiceMode && !sender));
    TellUnsavedFiles(true);
    SetAudibleAlarmState(false, false);
    Wait(100);
    // The bridge monitor goes back to its day back light.
    QueueMonitorCommand(2);
    // The panel is dimmed and the camera switched off; the panel and keyboards are still read, so that a
    // declined switch-off leaves them working.
    if (mainWindowState.InitialsLoaded)
        QuietenOperatorDevices();
    ReleaseMonitoredRoute();
    // Before the links close and the computer goes off.
    StoreWeatherRequests();
    ReleaseKeyHook(keyHook);
    if (mainWindowState.InitialsLoaded)
        DbObj.SaveTrackEnd();
    fileTransfer.FtpServer1->Stop();
    CloseNetworkLinks();
    CheckServiceMarkers();
    if (ServiceMarkers.ServiceMode && !systemEnding) {
        mainWindowState.ExitInProgress = true;
        StopTimers();
        BlankKeyboardLamps();
        SaveNavtexStore();
        if (mainWindowState.InitialsLoaded)
            Wait(500);
        CloseWatchdog();
        CloseDevicesAndDatabase();
        close();
        return;
    }
    MovePointerToConfirmation(this);
    if (sender && ShowMessageBox(this,
                                 FromCp1252(LanguageText(
                                     "Messages", 7, "Do you really want to switch off Skarvon computer ?")),
                                 QStringLiteral("Skarvon"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    mainWindowState.ExitInProgress = true;
    ReleaseMonitoredRoute();
    StopTimers();
    BlankKeyboardLamps();
    SaveNavtexStore();
    // The output threads get time to send the silenced alerts and the empty route before the ports close.
    if (mainWindowState.InitialsLoaded)
        Wait(500);
    CloseDevicesAndDatabase();
    if (!systemEnding)
        SwitchComputerOff();
    close();
}

void TForm1::FormClose()
{
    ExitExecute(nullptr);
}
