// The display program's entry.
#include "app/ProgramEntry.h"

#include "app/FormCreation.h"
#include "app/TerminateSignal.h"
#include "chartlibrary/MissingFiles.h"
#include "mainwindow/SystemInitialisation.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/AppInstance.h"
#include "platform/win/ProgramFolder.h"
#include "senc/SdkVersions.h"
#include "senc/Splash.h"
#include "state/MainWindowLink.h"
#include "state/SetupParametersFile.h"
#include "state/StartupState.h"
#include "state/TickGuard.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <string>

bool SplashSuppressed(const char* const* argv, int argc)
{
    std::string line;
    for (int i = 0; i < argc && argv[i]; ++i) {
        if (i)
            line += ' ';
        line += argv[i];
    }
    for (char& c : line)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return line.find("/NOSPLASH") != std::string::npos;
}

void ReportStartupException(const std::exception& e)
{
    if (startupState.SettingsApplyGuard != kSettingsBeingApplied) {
        ShowStandardException(e);
        return;
    }
    ShowMessageBox(nullptr, QStringLiteral("Loading defaut. RESTART Skarvon !"),
                   QStringLiteral("Corrupted setup parameters"), MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL);
    // The next start begins with the default settings; the record is kept aside, not lost.
    const QString record = ProgramPath("dta4.res");
    if (!record.isEmpty() && QFileInfo::exists(record) && KeepDamagedSettingsFile(record).isEmpty())
        QFile::remove(record);
}

void EndOnTerminateSignal()
{
    if (MainWindowLink* window = MainWindow())
        window->Run(MainCommand::EndOnTerminate);
    QCoreApplication::quit();
}

int ProgramEntry(int& argc, char** argv)
{
    std::unique_ptr<QApplication> ownApp;
    if (!QCoreApplication::instance())
        ownApp = std::make_unique<QApplication>(argc, argv);

    const QString folder = ProgramFolderPath();
    if (!QFileInfo(folder).isDir()) {
        // Nothing can start without its files; the text also goes to the log of whoever started us.
        const QString text = MissingProgramFolderText(folder);
        std::fprintf(stderr, "corvi3: %s\n", qPrintable(text));
        ShowMessageBox(nullptr, text, QString::fromLatin1(kProgramTitle),
                       MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL);
        return 0;
    }
    // The title the set-up program and a second start look for; the windows are known by it.
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
    AppInstance instance;
    if (!instance.Claim(folder, QString::fromLatin1(kProgramTitle))) {
        // Ending without a word would look like a failed start; a lock that cannot be made is a fault.
        std::fprintf(stderr, "corvi3: %s\n", qPrintable(instance.Failure()));
        if (!AppInstance::IsRunning(folder, QString::fromLatin1(kProgramTitle))) {
            ShowMessageBox(nullptr, instance.Failure(), QString::fromLatin1(kProgramTitle),
                           MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL);
        }
        return 0;
    }
    if (AppInstance::IsRunning(folder, QString::fromLatin1(kSetupTitle))) {
        ShowMessageBox(nullptr, QStringLiteral("Stop Setup and try again!"), QStringLiteral("Error !"),
                       MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
        return 0;
    }

    InstallSettingsFileNotices();
    std::vector<QWidget*> forms;
    // A system shutdown saves what "Exit" saves, without its questions; a signal that comes before the
    // event loop runs is taken up once it does.
    const TerminateSignalWatcher terminate(EndOnTerminateSignal);
    try {
        if (!SplashSuppressed(argv, argc)) {
            frmSplash = new TfrmSplash(nullptr);
            frmSplash->show();
            QCoreApplication::processEvents();
        } else {
            // The splash settles the chart kit's version; without it the display presets would be
            // skipped at start and at every save.
            DetectSdkVersions();
        }
        SplashStatus("Create UI forms");
        forms = CreateForms();
        startupState.FormsCreated = true;
        SplashStatus("Run application");
        if (MainWindowLink* window = MainWindow())
            window->Window()->show();
        QCoreApplication::exec();
        if (std::exception_ptr pending = TakeEntryException())
            std::rethrow_exception(pending);
    } catch (const std::exception& e) {
        ReportStartupException(e);
    }
    DestroySplash();
    // Windows go in the reverse order of their creation.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        delete *it;
    // Whatever ended the run, the watchdog and the start scripts see the same code; the boxes said why.
    return 0;
}
