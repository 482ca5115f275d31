// The page a SENC build or install shows its progress on: the Chart Loader window's processing page.
#pragma once

#include <string>

class SencJobView {
public:
    // Emptied, the bar at 0 of 100, the stop button "ABORT", the page in front and the spiral shown.
    virtual void BeginSencJob() = 0;
    virtual void ShowSencLine(const std::string& line) = 0;
    virtual void ShowSencStage(const std::string& text) = 0;
    virtual void ShowSencProgress(int percent) = 0;
    // The timer that polls the job.
    virtual void StartSencPolling() = 0;
    virtual void TurnSencSpiral() = 0;
    // The spiral hidden and the polling timer stopped.
    virtual void StopSencPolling() = 0;
    // Takes back the chart database the job wrote.
    virtual void ReloadSencDatabase() = 0;
    // The stop button now leaves the page.
    virtual void OfferSencReturn() = 0;

protected:
    ~SencJobView() = default;
};
