// The system initialisation of the first start-up tick.
#include "mainwindow/SystemInitialisation.h"

#include "alerts/AlertSettings.h"
#include "engine/ChartEngineClasses.h"
#include "engine/store/InstalledDatabases.h"
#include "mainwindow/ConsoleDevices.h"
#include "mainwindow/Form1.h"
#include "mainwindow/KeyHook.h"
#include "net450/NetworkConfig.h"
#include "overlays/CursorExchange.h"
#include "overlays/UserObjectCursorHooks.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MainIni.h"
#include "senc/SdkVersions.h"
#include "senc/Splash.h"
#include "sensors/MonitorCalibration.h"
#include "sensors/SerialPortTable.h"
#include "settings/TranslatedMessage.h"
#include "state/SettingsNotice.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"
#include "state/StartupState.h"
#include "state/SystemColours.h"
#include "state/TickClock.h"
#include "state/UnsavedFilesNotice.h"
#include "targets/TargetTable.h"
#include "tools/BrgList.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserDbMessages.h"
#include "windows/chartloader/TCIMainWin.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <ctime>

std::string LowResolutionCaption(int width, int height)
{
    if (width >= 1280 && height >= 1024)
        return {};
    char caption[64];
    std::snprintf(caption, sizeof caption, "Detecded screen resolution = %dx%d", width, height);
    return caption;
}

void WarnLowResolution(int width, int height)
{
    const std::string caption = LowResolutionCaption(width, height);
    if (caption.empty())
        return;
    DestroySplash();
    // The pointer waits beside the box, where the main window's boxes stand.
    if (Form1)
        QCursor::setPos(
            Form1->mapToGlobal(QPoint(Form1->MainWindowCentreX - 25, Form1->MainWindowCentreY + 60)));
    ShowMessageBox(nullptr, QStringLiteral("Resolution below 1280x1024 is not supported !"),
                   QString::fromLatin1(caption.c_str()), MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
}

namespace {

void CheckScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        SystemValues.ScreenWidth = screen->geometry().width();
        SystemValues.ScreenHeight = screen->geometry().height();
    }
    WarnLowResolution(SystemValues.ScreenWidth, SystemValues.ScreenHeight);
}

void CreateDataFolders()
{
    QDir folder(ProgramFolderPath());
    for (const char* name : {"Log", "Temp", "Data", "Info", "Screens", "Replay", "Data_A"})
        folder.mkpath(QString::fromLatin1(name));
}

// The user-object layer's failures reach the operator as translated boxes. Once a stop message has ended
// the program, the further failures of the same cause are not shown.
void ShowUserDbMessagesAsBoxes()
{
    SetUserDbMessageSink([](const char* caption, int number, int type, const char* section) {
        if (!startupState.FatalStop)
            ShowTranslatedMessage(section, number, type, {}, caption);
    });
    SetUserDbNoticeSink([](const std::string& text) {
        DestroySplash();
        ShowMessageBox(nullptr, QString::fromStdString(text), QStringLiteral("User database"),
                       MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    });
}

// A display preset file that cannot be read is kept aside, so that the exit's save does not write over it,
// and the operator is told which and why.
void TellDamagedPresetFiles(const QStringList& files)
{
    for (const QString& file : files) {
        const std::string reason = IniRefusal(file);
        const QString kept = KeepDamagedSettingsFile(file);
        QString text = QStringLiteral("The settings file %1 cannot be read%2: the chart display presets take "
                                      "their default values.")
                           .arg(QDir::toNativeSeparators(file),
                                reason.empty() ? QString()
                                               : QStringLiteral(" (%1)").arg(QString::fromStdString(reason)));
        if (!kept.isEmpty())
            text += QStringLiteral("\nIt is kept as %1.").arg(QDir::toNativeSeparators(kept));
        DestroySplash();
        ShowMessageBox(nullptr, text, QStringLiteral("Settings"), MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    }
}

// Values derived from the settings once they are read.
void RepairLoadedSettings()
{
    TSetupParameters& s = SetupParameters;
    if (s.MinValue < 100) {
        s.MinValue = 10000;
        s.MaxValue = 50000;
    }
    s.res_scale = static_cast<float>(s.ResFact * 0.01);
    s.track_colour = 1;
    if (s.fitness_alarm_port >= 1 && s.fitness_alarm_port <= 16)
        s.port_active[s.fitness_alarm_port - 1] = 1;
}

} // namespace

void InstallSettingsFileNotices()
{
    RequireMainIniSections();
    RequireDisplayPresetSections(ProgramPath("ViewGroups.ini"), ProgramPath("MapConfig.ini"));
    // The preset files are told, and kept aside, where they are loaded.
    InstallDamagedSettingsNotice({QStringLiteral("ViewGroups.ini"), QStringLiteral("MapConfig.ini")});
    InstallUnsavedFilesNotice();
}

void InitialiseSystem(KeyHookState& keyHook)
{
    const QString folder = ProgramFolderPath();
    QDir::setCurrent(folder);
    SystemValues.ProgramFolder = ToCp1252(QDir::toNativeSeparators(folder));
    if (startupState.FatalStop)
        return;
    InstallSettingsFileNotices();
    // The chart engine's components, created by class identifier from here on.
    RegisterChartEngineClasses();
    RegisterInstalledDatabasesClass();
    // The chart loader's objects first; a stop message there ends the start-up.
    if (CIMainWin)
        CIMainWin->Init();
    if (startupState.FatalStop)
        return;
    StepTickClock();
    CheckScreen();
    CreateDataFolders();
    // The bearing list kept in the Log folder since the last run.
    if (BrgList)
        BrgList->LoadFromCsv(true);
    ResetTargetTable();
    // The console's devices: the key hook and the cursor exchange here, the operator keypad with the
    // keyboard initials. Each stays off without its port. No electronic log is connected.
    SplashStatus("Load libraries");
    LoadKeyHook(keyHook, ConsoleDevicePort(kKeyHookDeviceKey));
    LoadCursorExchange(ConsoleDevicePort(kCursorExchangeDeviceKey));
    SaveSystemColours();
    SetUserDatabaseFileNames(QFile::encodeName(folder).toStdString());
    SplashStatus("Init Db");
    ShowUserDbMessagesAsBoxes();
    OpenUserDatabase();
    if (startupState.FatalStop)
        return;
    InstallUserObjectCursorHooks();
    // A missing or damaged record gives the defaults without a word: Corvana.ini restores the settings.
    LoadSetupParameters();
    ShowMainIniMessage = [](const std::string& text, const std::string& caption) {
        ShowMessageBox(nullptr, FromCp1252(text), FromCp1252(caption), MB_ICONWARNING | MB_OK);
    };
    // A damaged ini or monitor file ends the reading there; the start-up goes on.
    if (ReadMainIni()) {
        LoadAlertSettings(ProgramPath("Corvana.ini"));
        LoadNetworkConfig();
        try {
            ReadMonitorCalibration(MonitorCalibrationFile(), SystemValues.ScreenWidth,
                                   SystemValues.ScreenHeight);
        } catch (const std::exception&) {
            ShowMainIniMessage("Check Corvana.ini file !", ".ini file read Error !");
        }
    }
    // The presets need a chart kit that takes every viewing group; older kits keep empty trees.
    if (sdkVersions.ChartKitVersion >= 502) {
        QStringList refused;
        LoadDisplayPresets(ProgramPath("ViewGroups.ini"), ProgramPath("MapConfig.ini"), &refused);
        TellDamagedPresetFiles(refused);
    }
    RepairLoadedSettings();
    ClearAutopilotPortWithoutTrackControl();
    startupState.SystemInitialised = true;
}

void CloseDevicesAndDatabase()
{
    CloseComPorts();
    CloseUserDatabase();
}
