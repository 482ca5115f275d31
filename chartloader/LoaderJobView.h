// The Chart Loader window as the loader's jobs and the update monitor see it: the jobs' calls run on the
// window's thread (ChartLoadThread::Synchronize); the window implements it.
#pragma once

#include <string>

class QWidget;

class LoaderJobView {
public:
    // The widget whose thread runs the jobs' calls and that the import errors report sits over.
    virtual QWidget* JobWidget() = 0;

    // The processing page at a job's start: emptied, "Initiating...", the bar at 0, the spiral turning and
    // the progress timer running; a job that cannot be aborted (CM-93) has the stop button disabled.
    virtual void ShowJobInitiating(bool abortable) = 0;
    // A step of the job: its caption and the bar at `position`.
    virtual void ShowJobStep(const std::string& caption, int position) = 0;
    // A long step that cannot be stopped: the stop button disabled ("Aborted" after an abort request), the
    // caption, the bar at `position` and the line to wait by.
    virtual void ShowJobWaiting(const std::string& caption, int position, const std::string& wait,
                                bool aborted) = 0;
    // The finished page; `finished` is the line under the bar, "%1" standing for the time.
    virtual void ShowJobFinished(const char* finished, bool aborted) = 0;
    // The loader window hides (a cell deleted from the chart library goes back there).
    virtual void HideJobView() = 0;

    // A message box of the loader, and a Yes/No question under `caption` (true for Yes).
    virtual void Message(const std::string& text) const = 0;
    virtual bool AskCaption(const std::string& text, const char* caption) const = 0;

    // The chart database whose last loading session was interrupted, and forgetting it once finalised.
    virtual bool IsInterruptedDatabase(const std::string& database) const = 0;
    virtual void ForgetInterruptedDatabase() = 0;

    // The update monitor's notice, left for the main window to offer.
    virtual void LeaveUpdateNotice(const std::string& folder, const std::string& secondFolder,
                                   const std::string& text, const std::string& database) = 0;

protected:
    ~LoaderJobView() = default;
};
