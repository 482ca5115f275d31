// The CM-93 load thread.
#include "chartloader/CM93LoadThread.h"

#include "chartloader/DatabaseResults.h"
#include "chartloader/LoaderJobView.h"
#include "chartloader/SetupManager.h"
#include "exchangeset/LoadProgress.h"

// Runs a CM-93 database install or update as a loader job: Start fills in the job and hands it to
// the base class, whose worker thread calls Execute. Execute checks the signature first and copies
// only if that check lets it. Results go to the log queue and the log file through Tell, and new
// steps go through Step, which also refreshes the window. The step text is shared with the GUI
// thread through the SetupManager and guarded by its StepLock, so the setup must outlive the job.
void CM93LoadThread::Start(const std::string& logFileName, LoaderJobView* window, LoadProgressState& progress,
                           int kind, SetupManager& setup)
{
    auto* job = new CM93LoadThread(progress);
    job->JobKind = kind;
    job->setup_ = &setup;
    Launch(job, logFileName, window);
}

void CM93LoadThread::Tell(const std::string& text)
{
    Log(text, false, true);
    WriteLogFile(text, true, false);
}

// The text is stored before the window is refreshed, because ShowCM93Initiating reads it back from
// the setup.
void CM93LoadThread::Step(const std::string& text)
{
    if (SetupManager* setup = setup_) {
        // The lock must be released before Synchronize: the GUI thread takes the same lock in
        // ShowCM93Initiating while this thread waits for it, so holding it here would deadlock.
        std::lock_guard hold(setup->StepLock);
        setup->StepText = text;
    }
    Synchronize([this] { ShowCM93Initiating(); });
    Log(text, false, false);
    WriteLogFile(text, true, false);
}

bool CM93LoadThread::CheckSignature()
{
    SetupManager& setup = *setup_;
    Step("Checking " + setup.MediumDatabase + "(" + std::to_string(setup.MediumEdition) + ") signature");
    Log("The signature of the new chart database is being checked. This operation may take a few minutes, "
        "please wait.",
        false, true);
    int result = setup.CheckSignature();
    switch (result) {
    case 1:
        Tell("An unknown error occurred during the signature check of the chart database.");
        break;
    case 3:
        Tell("The directory name for the chart database is invalid (Path error).");
        break;
    case 7:
        Tell("An unknown Windows error occurred during the chart database signature check process (Windows "
             "error).");
        break;
    case 9:
        Tell("Signature check of the chart database failed, and it can not be loaded.");
        break;
    // The one result the operator can override: a yes turns 10 into 0, so the method returns true
    // and the copy goes ahead; a no leaves 10 and the job ends without copying.
    case 10: {
        Tell("Signature check of the chart database cannot be performed.");
        const std::string question =
            "Signature check of the chart database cannot be performed.\nDo you want to load the chart "
            "database anyway?";
        bool yes = false;
        // A set askContinue is called directly on the worker thread; the window's own box has to
        // run on the GUI thread. Without either, the answer stays no.
        if (askContinue)
            yes = askContinue(question);
        else
            Synchronize([&] { yes = window_ && window_->AskCaption(question, "Continue?"); });
        if (yes) {
            Tell("(operation continued by user)");
            result = 0;
        } else {
            Tell("(operation stopped by user)");
        }
        break;
    }
    default:
        Tell("Chart database signature is ok.");
        break;
    }
    return result == 0;
}

void CM93LoadThread::Execute()
{
    try {
        if (setup_) {
            LoadProgress.LoadInProgress = true;
            LoadProgress.LoadAbortRequested = false;
            SetupManager& setup = *setup_;
            if (CheckSignature()) {
                // A kind other than Install is treated as an update.
                if (JobKind == Install) {
                    Step("Installing " + setup.MediumDatabase + "(" + std::to_string(setup.MediumEdition) +
                         ")");
                    Log("The chart Database is being copied to harddisk and registered. This operation may "
                        "take a "
                        "few minutes, please wait.",
                        false, true);
                    Tell(DatabaseResultText(kInstallResultTexts, setup.InstallDatabase()));
                } else {
                    Step("Updating " + setup.MediumDatabase + " to " + std::to_string(setup.MediumEdition));
                    Log("The chart database is being updated to the new edition. This operation may take a "
                        "few "
                        "minutes, please wait.",
                        false, true);
                    Tell(DatabaseResultText(kUpdateResultTexts, setup.UpdateDatabase()));
                }
            }
        }
    } catch (...) {
        Tell("Critical Error: Unhandled exception occurred during loading process!");
    }
    // These closing steps also run after a failed check or an exception, so the window does not
    // stay in its loading state and LoadInProgress is cleared.
    BlankFileLines();
    Synchronize([this] { ShowFinished("Finished at %1"); });
    LoadProgress.LoadInProgress = false;
}

// Called through Synchronize. Without a window it returns at once, leaving the progress record
// untouched too.
void CM93LoadThread::ShowCM93Initiating()
{
    if (!window_)
        return;
    window_->ShowJobInitiating(false);
    if (LoadProgress.g_s63ProgressData && setup_) {
        std::string step;
        {
            // The text is copied out so that StepLock is not held while the progress record is
            // updated.
            std::lock_guard hold(setup_->StepLock);
            step = setup_->StepText;
        }
        LoadProgress.g_s63ProgressData->Set(0, 100, "Jeppesen database", step);
    }
}
