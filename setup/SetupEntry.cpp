// The set-up program's entry.
#include "setup/SetupEntry.h"

#include "common/ProgramTitles.h"
#include "engine/ChartEngineClasses.h"
#include "engine/store/InstalledDatabases.h"
#include "net450/Manage450Win.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/AppInstance.h"
#include "platform/win/ProgramFolder.h"
#include "setup/NetConfigWin.h"
#include "setup/SetupForm.h"
#include "setup/SetupNetworkWindow.h"
#include "state/UnsavedFilesNotice.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

constexpr unsigned kBoxFlags = MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL;

} // namespace

SetupWindows::~SetupWindows()
{
    // The network window first: it refers to the other two.
    network.reset();
    // The reset leaves this pointer dangling. The form is destroyed last, as members go in reverse
    // order of declaration, and its code takes a non-null manage450Win as a living window.
    if (form)
        form->manage450Win = nullptr;
}

// Registration comes before the form, whose constructor creates the manager. The network window
// comes last because it takes references to the other two.
void CreateSetupWindows(SetupWindows& windows)
{
    // The chart database administration the form's manager creates.
    RegisterChartEngineClasses();
    RegisterInstalledDatabasesClass();
    windows.form = std::make_unique<TSetupForm>();
    windows.netConfig = std::make_unique<TNetConfigWin>();
    windows.form->netConfigWin = windows.netConfig.get();
    windows.network = CreateSetupNetworkWindow(*windows.form, *windows.netConfig);
}

int SetupWinMain(int& argc, char** argv)
{
    // Declared before the windows so that it outlives them. Qt allows one application object per
    // process, so an existing one is used.
    std::unique_ptr<QApplication> ownApp;
    if (!QCoreApplication::instance())
        ownApp = std::make_unique<QApplication>(argc, argv);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Rounded, so 96.4 dpi passes, while 120 dpi (125 % scaling) is refused.
    if (!screen || qRound(screen->logicalDotsPerInch()) != 96) {
        ShowMessageBox(nullptr, QStringLiteral("Set Windows text size to 96 dpi!"),
                       QStringLiteral("Wrong resolution!"), kBoxFlags);
        return 0;
    }
    const QString folder = ProgramFolderPath();
    // Lives until the function returns, so the claim also covers the saving done while the form
    // closes.
    AppInstance instance;
    if (!instance.Claim(folder, QString::fromLatin1(kSetupTitle))) {
        // Ending without a word would look like a failed start; a lock that cannot be made is a fault.
        std::fprintf(stderr, "setup: %s\n", qPrintable(instance.Failure()));
        // Tells two failures apart: another set-up program running from this folder ends this one
        // quietly with 0, and a claim that failed for some other reason is shown and returns 1.
        if (!AppInstance::IsRunning(folder, QString::fromLatin1(kSetupTitle))) {
            ShowMessageBox(nullptr, instance.Failure(), QString::fromLatin1(kSetupTitle), MB_ICONERROR);
            return 1;
        }
        return 0;
    }
    for (const char* title : {kProgramTitle, kProgramTitleEcs}) {
        if (AppInstance::IsRunning(folder, QString::fromLatin1(title))) {
            ShowMessageBox(nullptr, QStringLiteral("Stop %1 and try again!").arg(QString::fromLatin1(title)),
                           QStringLiteral("Error !"), kBoxFlags);
            return 0;
        }
    }

    QCoreApplication::setApplicationName(QString::fromLatin1(kSetupTitle));
    InstallUnsavedFilesNotice();
    auto windows = std::make_unique<SetupWindows>();
    // An exception leaves the windows possibly half made. Control still reaches the common end
    // below, which is why the destructor of SetupWindows tests `form` before using it.
    try {
        CreateSetupWindows(*windows);
        windows->form->show();
        QCoreApplication::exec();
    } catch (const std::exception& e) {
        ShowMessageBox(nullptr, QString::fromLocal8Bit(e.what()), QString::fromLatin1(kSetupTitle),
                       MB_ICONERROR);
    } catch (...) {
        ShowMessageBox(nullptr, QString(), QString::fromLatin1(kSetupTitle), MB_ICONERROR);
    }
    // The save at closing comes after the last turn of the event loop.
    TellUnsavedFiles(true);
    // Destroyed here, while the application object still exists; widgets must not outlive it.
    windows.reset();
    return 0;
}
