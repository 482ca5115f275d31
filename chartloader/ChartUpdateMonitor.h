// The chart update monitor: a short-lived worker that looks at the folders charts were last loaded from and
// leaves the Chart Loader a notice when they hold cells newer than those installed.
#pragma once

#include "exchangeset/S63Records.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>

class LoaderJobView;

class ChartUpdateMonitorThread {
public:
    ChartUpdateMonitorThread(std::string folder, std::string secondFolder);

    // Runs a monitor on a detached thread of its own; its notice reaches `window` on the GUI thread.
    // `sencBuilder`: the loader's chart-service tools can build the overlay.
    static void Start(LoaderJobView* window, const std::string& folder, const std::string& secondFolder,
                      bool sencBuilder);
    // The checks, on the calling thread.
    void Execute();
    // An S-63 exchange set (or a stick) in NoticeFolder against the installed contents of its database.
    void CheckS63();
    // A chart stick or Nautisk set: the same comparison.
    void CheckStick() { CheckS63(); }
    // A multi-media set: its product listing against the installed contents.
    void CheckMedia();
    // AIO updates in `folder` against the overlay cells of the main view; true when some were found.
    bool CheckAIO(const std::string& folder);
    // A CM-93 database on the medium (or one folder down) newer than the installed one.
    void CheckCM93Issue();

    std::string NoticeFolder, NoticeSecondFolder, NoticeText, NoticeDatabase;

    // Monitors whose thread has not ended yet.
    static inline std::atomic<int> RunningUpdateMonitors{0};

private:
    // The overlay cells the main view had read when the monitor was made (none without a view).
    std::map<std::string, S57_VerifyData> loadedAio_;
    // Overlay updates are looked for only when the loader can build them.
    bool sencBuilder_ = false;
};

// The notice text for counts of new and updated entries: "%d new, %d updated cells", "%d new cells",
// "%d updated cells", or empty.
std::string UpdateNoticeText(int newCells, int updatedCells);

// Counts the cell files of a medium that are new or newer than the installed cells (a cancellation of an
// uninstalled cell takes that cell's entries out again).
void CountNewCells(const std::map<std::string, S63_Cell>& cells,
                   const std::map<std::string, S57_VerifyData>& installed, int& newCells, int& updatedCells);

// The overlay cells a medium brings that are new or newer than those loaded in the main view.
void CountNewAioCells(const std::map<std::string, S63_Cell>& cells,
                      const std::map<std::string, S57_VerifyData>& loaded, int& newCells, int& updatedCells);

// What the CM-93 set-up finds on a medium: state -1 no database, 1 not installed, 2 same edition as
// installed, 3 newer, 4 older.
struct CM93MediumState {
    int state = -1;
    std::string database;
    int edition = 0;
};
// The CM-93 set-up's examination of a medium folder; unset while the system has no CM-93 set-up.
extern std::function<CM93MediumState(const std::string& folder)> ExamineCM93Medium;

// A path naming an existing folder.
bool IsExistingFolder(const std::string& path);
