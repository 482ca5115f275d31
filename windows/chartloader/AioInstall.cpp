// The information overlay's install from the loader's S-63 page, its removal with "Remove Installed", and
// the poll of the SENC job that the install starts.
#include "windows/chartloader/TCIMainWin.h"

#include "common/PrintfText.h"
#include "exchangeset/S63Manager.h"
#include "platform/vcl/MessageBox.h"
#include "senc/OstrelInstallManager.h"
#include "senc/OstrelS63Manager.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The overlay always goes to this SENC database, whatever the source calls itself.
constexpr char kAioDatabase[] = "AIO";

bool BuilderReady(const OstrelS63Manager* senc)
{
    return senc && senc->m_BuilderAvailable;
}

void Notice(const char* text, const char* caption)
{
    ShowMessageBox(nullptr, QString::fromLatin1(text), QString::fromLatin1(caption), MB_OK | MB_SYSTEMMODAL);
}

} // namespace

void TCIMainWin::StartSencImport()
{
    S63Manager* manager = g_s63Manager;
    OstrelInstallManager* installer = ostrelInstallManager;
    // One SENC job at a time: the worker's single slot would take a second one for the first one's end.
    if (!BuilderReady(ostrelS63Manager) || !manager || !installer || installer->Running())
        return;
    OstrelS63Manager& senc = *ostrelS63Manager;
    try {
        std::string name, folder, picture, readme;
        bool isSenc = false, installed = false, stick = false;
        double sourceDate = 0, installedDate = 0;
        if (senc.GetSourceInfo(SourceFolder, name, folder, picture, readme, isSenc, installed, sourceDate,
                               installedDate)) {
            stick = true;
        } else {
            folder = SourceFolder;
            if (senc.GetDatabaseInfo(folder, name, readme, installed, sourceDate, installedDate)) {
                isSenc = true;
            } else if (!senc.GetTargetDatabaseName(folder, name)) {
                folder = SourceFolder + "/ENC_ROOT";
                if (!senc.GetTargetDatabaseName(folder, name)) {
                    ShowMessageBox(nullptr,
                                   QStringLiteral("The Ostrel SDK doesn't recognize this directory as an ENC "
                                                  "source."),
                                   QStringLiteral("Error Encountered"), MB_OK | MB_SYSTEMMODAL);
                    return;
                }
            }
        }
        // A stick's SENC database no newer than the installed one is not installed again.
        if (stick && isSenc && sourceDate != 0 && sourceDate <= installedDate)
            return;
        manager->TargetDatabase = kAioDatabase;
        std::vector<std::string> lines;
        if (isSenc) {
            const char* format = stick ? "Starting %s of Ostrel Kelvask SENC (%s)"
                                       : "Starting %s of Ostrel SENC database (%s)";
            lines.push_back(PrintfText(format, installed ? "update" : "install", kAioDatabase));
        } else {
            manager->DescribeImportJob(lines);
        }
        const std::int32_t mode = isSenc  ? OstrelInstallManager::kInstallSenc
                                  : stick ? OstrelInstallManager::kBuildStick
                                          : OstrelInstallManager::kBuildExchangeSet;
        LockDatabase(kAioDatabase);
        if (installer->StartImport(mode, {folder}, kAioDatabase, lines, SessionLogPath) != 0) {
            // Nothing runs that would give the overlay back: give it back now and say so.
            UnlockDatabase();
            Notice("The AIO data could not be loaded: the SENC processing is not available.",
                   "Error Encountered");
        }
    } catch (...) {
    }
}

void TCIMainWin::ButtonResetDbClick()
{
    S63Manager* manager = g_s63Manager;
    if (!manager || !BuilderReady(ostrelS63Manager) || !manager->medium.isAIO)
        return;
    if (ShowMessageBox(nullptr,
                       QStringLiteral("All previously installed AIO data will be erased from the harddisk! "
                                      "Proceed?"),
                       QStringLiteral("WARNING"), MB_YESNO | MB_SYSTEMMODAL) != IDYES)
        return;
    LabelNoSource->setText(QStringLiteral("Removing the chart database 'AIO'. Please wait..."));
    PageControlChartRight->setCurrentWidget(TabChartNoSource);
    repaint();
    LockDatabase(kAioDatabase);
    if (ostrelS63Manager->DeleteDatabaseFolder(kAioDatabase)) {
        // The database is gone: nothing to attach again.
        LockedDatabase.clear();
        Notice("The AIO data has been successfully removed.", "Completed");
    } else {
        UnlockDatabase();
        Notice("An unknown error occurred while attempting to remove the AIO data.", "Error Encountered");
    }
    DirListCDChange();
}

void TCIMainWin::TimerOstrelLoadTimer()
{
    if (ostrelInstallManager)
        ostrelInstallManager->Poll();
}
