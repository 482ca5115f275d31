// The Chart Loader's CM-93 v3 page: what the medium's database is against the installed ones, and Start.
#include "chartloader/CM93LoadThread.h"
#include "chartloader/ChartUpdateMonitor.h"
#include "chartloader/SetupManager.h"
#include "windows/chartloader/TCIMainWin.h"

#include "chartengine/MapManager.h"
#include "exchangeset/LoadProgress.h"
#include "state/MainIniValues.h"
#include "state/ServiceMarkers.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <initializer_list>

namespace {

QString PageText(const std::string& text)
{
    return QString::fromStdString(text);
}

// The examination of a folder and of at most its first five entries, stopping at the first database found.
void ExamineWithEntries(SetupManager& setup, const std::string& folder)
{
    // MediumPath must end in a slash. State -1 afterwards means nothing was found here and lets
    // the search go on to the entries; any other state, 0 included, ends it.
    setup.MediumPath = folder + "/";
    setup.ExamineMedium();
    if (setup.State != -1)
        return;
    // Files and hidden entries count towards the five as well, in name order, so a folder of
    // twelve entries costs at most six examinations. If none succeeds, MediumPath stays at the
    // last entry tried.
    const QStringList entries =
        QDir(PageText(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (int i = 0; i < entries.size() && i < 5 && setup.State == -1; ++i) {
        setup.MediumPath = folder + "/" + entries[i].toStdString() + "/";
        setup.ExamineMedium();
    }
}

// A choice Start acts on: checked and offered (one left checked from an earlier medium is not).
bool Offered(const QRadioButton* choice)
{
    // isHidden() is tested rather than isVisible(): it tells whether the button itself was hidden,
    // so the answer does not depend on whether the page around it is on show.
    return choice->isChecked() && !choice->isHidden() && choice->isEnabled();
}

} // namespace

void TCIMainWin::InitCM93Setup()
{
    // The window owns this set-up until FreeCM93Setup deletes it; the page's other methods treat a
    // null pointer as "no CM-93 support" and do nothing.
    setupManager = new SetupManager();
    setupManager->progressData = LoadProgress.g_s63ProgressData;
    setupManager->Advise();
    // The update monitor examines with a set-up of its own: the window's medium fields stay the window's.
    ExamineCM93Medium = [](const std::string& folder) {
        // A local set-up, destroyed on return, so only the three copied values leave the function.
        // Unlike ProbeCM93Source it looks at the given folder alone, not at its entries.
        SetupManager setup;
        setup.MediumPath = folder + "/";
        setup.ExamineMedium();
        CM93MediumState state;
        state.state = setup.State;
        state.database = setup.MediumDatabase;
        state.edition = setup.MediumEdition;
        return state;
    };
}

void TCIMainWin::FreeCM93Setup()
{
    // The pointer is cleared after the delete because ProbeCM93Source, ShowCM93Database and
    // btnDBExecuteClick all test it before use.
    ExamineCM93Medium = nullptr;
    delete setupManager;
    setupManager = nullptr;
}

bool TCIMainWin::ProbeCM93Source()
{
    if (!setupManager)
        return false;
    ExamineWithEntries(*setupManager, SourceFolder);
    // Shown before the state is tested, so the "No Chart Database Found" texts are also in place
    // when the probe fails. Only a state above 0 brings the CM-93 page forward.
    ShowCM93Database();
    if (setupManager->State <= 0)
        return false;
    PageControlChartRight->setCurrentWidget(TabChartCM93v3);
    return true;
}

void TCIMainWin::ShowCM93Database()
{
    const std::initializer_list<QWidget*> choices{radInstall, lblInstall, radUpdate,
                                                  lblUpdate,  radRemove,  lblRemove};
    for (QWidget* w : {static_cast<QWidget*>(FoundHeader), static_cast<QWidget*>(FoundText),
                       static_cast<QWidget*>(lblAlternativer), static_cast<QWidget*>(btnDBExecute)})
        w->hide();
    // Every choice is disabled as well as hidden, and the switch below enables only what this
    // medium allows; Offered relies on that to ignore a check mark left from the medium before.
    for (QWidget* w : choices) {
        w->hide();
        w->setEnabled(false);
    }
    if (!setupManager)
        return;
    const SetupManager& setup = *setupManager;
    const auto offer = [](QRadioButton* choice, QLabel* label, bool check) {
        choice->setEnabled(true);
        label->setEnabled(true);
        if (check)
            choice->setChecked(true);
    };
    // The states handled are 1 not installed, 2 same edition, 3 newer and 4 older than the
    // installed one. State 0 leaves the page blank, and the default branch takes the rest, such as
    // -1.
    switch (setup.State) {
    case 0:
        return;
    case 1:
        offer(radInstall, lblInstall, true);
        FoundText->setText("This Database has not been installed yet.");
        break;
    case 2:
    case 4:
        // Removal is for service mode only. Without it, states 2 and 4 show the choices greyed,
        // and Start finds none offered and does nothing.
        if (ServiceMarkers.ServiceMode)
            offer(radRemove, lblRemove, true);
        FoundText->setText(setup.State == 2 ? "This Database has already been installed."
                                            : "This Database is an older edition of an installed DB.");
        break;
    case 3:
        offer(radUpdate, lblUpdate, false);
        if (ServiceMarkers.ServiceMode)
            offer(radRemove, lblRemove, false);
        // Update is checked last so that it stays the preselected choice even when service mode
        // offers removal beside it.
        radUpdate->setChecked(true);
        FoundText->setText("This Database is a newer edition of an installed DB.");
        break;
    default:
        FoundHeader->setText("No Chart Database Found");
        FoundText->setText("The specified drive does not contain any Databases.");
        FoundHeader->show();
        FoundText->show();
        return;
    }
    lblAlternativer->show();
    btnDBExecute->show();
    for (QWidget* w : choices)
        w->show();
    FoundHeader->setText(
        PageText("Found: " + setup.MediumDatabase + "(" + std::to_string(setup.MediumEdition) + ")"));
    FoundHeader->show();
    FoundText->show();
}

void TCIMainWin::btnDBExecuteClick()
{
    SetupManager* setup = setupManager;
    // A running load blocks all three actions, since they share this one set-up and the progress
    // data.
    if (!setup || LoadProgress.LoadInProgress)
        return;
    int kind = CM93LoadThread::Install;
    if (Offered(radInstall)) {
        kind = CM93LoadThread::Install;
    } else if (Offered(radUpdate)) {
        // The question comes only when the operator started the update by hand and the database is
        // on display; a 1-click load must run without waiting for an answer.
        if (!OneClickActive && g_MapManager && g_MapManager->IsDatabaseLoaded(setup->MediumDatabase) &&
            !Ask("WARNING: The chart database " + setup->MediumDatabase +
                 " will be unavailable while updating.\nAre you sure you want to update now?"))
            return;
        kind = CM93LoadThread::Update;
    } else if (Offered(radRemove)) {
        if (!AskCaption("The chart database " + setup->MediumDatabase +
                            " will be erased from the harddisk.\nAre you sure you want to remove it?",
                        "WARNING"))
            return;
        // Removal runs right here, not in the load thread, and the database is locked first, once
        // the operator has agreed.
        LockDatabase(setup->MediumDatabase);
        switch (const int result = setup->RemoveDatabase()) {
        case 1:
        case 4:
        case 6:
        case 7: {
            // Indexed by the result. Only entries 1, 4, 6 and 7 have a text, matching the cases
            // above, so a new failure code needs both a case label and an entry.
            static const char* const texts[8] = {
                "",
                "An unknown error occurred while attempting to remove the chart database.",
                "",
                "",
                "An error in the registry information for the chart database prevented the database from "
                "being "
                "removed (Registry error).",
                "",
                "A windows file system error occurred during the chart database removal process (Filesystem "
                "error).",
                "An unknown Windows error occurred during the chart database removal process (Windows "
                "error)."};
            MessageCaption(texts[result], "Error Encountered");
            break;
        }
        default:
            MessageCaption("The chart database has been successfully removed.", "Completed");
            break;
        }
        // A removed database is not added back.
        LockedDatabase.clear();
        DirListCDChange();
        return;
    } else {
        return;
    }
    // Only install and update get this far. The database is locked before the thread starts, and
    // it is still locked when this method returns.
    MainIniValues.LatestChartLoadPath = SourceFolder;
    LockDatabase(setup->MediumDatabase);
    CM93LoadThread::Start(SessionLogPath, this, LoadProgress, kind, *setup);
}

