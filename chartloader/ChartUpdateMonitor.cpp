// The chart update monitor thread and its comparison of a medium with the installed cells.
#include "chartloader/ChartUpdateMonitor.h"
#include "exchangeset/S57Contents.h"
#include "state/ChartViews.h"

#include "chartengine/MapView.h"
#include "chartloader/LoaderJobView.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63Manager.h"

#include "platform/sys/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <thread>
#include <utility>

namespace {

// Compares the charts in up to two folders with those installed and turns the difference into a
// short notice. Start builds the monitor on the caller's thread and runs Execute on a detached
// one, which picks a check by the kind of source. The checks read a medium, hand its cell list to
// the counting functions and leave their result in the Notice fields. Those fields are the shared
// state: an empty NoticeText means nothing was found, and Start then posts nothing to the window.
std::pair<std::string, std::string> SplitFileName(const std::string& file)
{
    const auto dot = file.rfind('.');
    if (dot == std::string::npos)
        return {file, {}};
    return {file.substr(0, dot), file.substr(dot + 1)};
}

// The installed cell is as new as the medium's entry, or newer.
bool InstalledIsCurrent(const S63_Cell& e, const S57_VerifyData& i)
{
    // Dates are tried first and can settle the matter alone: a later installed date wins whatever
    // the edition. Otherwise edition and update decide, so installed edition 3 update 5 is not
    // current against a medium's edition 3 update 6.
    if (!e.issueDateUnknown && i.issueDate > e.issueDate)
        return true;
    if (!e.updateDateUnknown && i.updateDate > e.updateDate)
        return true;
    return i.edition > e.edition || (i.edition == e.edition && i.updateNumber >= e.updateNumber);
}

} // namespace

bool IsExistingFolder(const std::string& path)
{
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isDir();
}

std::string UpdateNoticeText(int newCells, int updatedCells)
{
    // Large enough for two ten-digit counts with the words around them (41 characters with the
    // terminator). It starts empty, so two zero counts give the empty text that callers take as no
    // notice.
    char text[64] = "";
    if (newCells > 0 && updatedCells > 0)
        std::snprintf(text, sizeof text, "%d new, %d updated cells", newCells, updatedCells);
    else if (newCells > 0)
        std::snprintf(text, sizeof text, "%d new cells", newCells);
    else if (updatedCells > 0)
        std::snprintf(text, sizeof text, "%d updated cells", updatedCells);
    return text;
}

void CountNewCells(const std::map<std::string, S63_Cell>& cells,
                   const std::map<std::string, S57_VerifyData>& installed, int& newCells, int& updatedCells)
{
    newCells = updatedCells = 0;
    // Base names counted so far, each with how often as new and as updated.
    std::map<std::string, std::pair<int, int>> counted;
    // Counting is per file, not per cell: an uninstalled cell with files 000 and 001 adds two to
    // newCells.
    for (const auto& [file, e] : cells) {
        const auto [base, extension] = SplitFileName(e.fileName.empty() ? file : e.fileName);
        const auto found = installed.find(base);
        const S57_VerifyData* i = found == installed.end() ? nullptr : &found->second;
        if (e.edition != 0) {
            if (!i) {
                // The per-base tally grows with the total, so that a later cancellation can take
                // out exactly what this base added.
                ++newCells, ++counted[base].first;
            } else if (e.updateNumber > 0 && extension == "000") {
                // A re-issue: a base cell file that already holds its updates.
                if (!(i->baseEdition > e.edition ||
                      (i->baseEdition == e.edition && i->baseUpdate >= e.updateNumber)))
                    ++updatedCells, ++counted[base].second;
            } else if (!InstalledIsCurrent(e, *i)) {
                ++updatedCells, ++counted[base].second;
            }
        } else if (!i) {
            // Cancelled on the same medium before it was ever installed: none of it counts.
            newCells -= counted[base].first;
            updatedCells -= counted[base].second;
            // Zeroed so that a second cancellation of the same base does not subtract the same
            // files again.
            counted[base] = {0, 0};
        } else {
            // Cancelling an installed cell changes the installation, so it counts as an update.
            ++updatedCells, ++counted[base].second;
        }
    }
}

ChartUpdateMonitorThread::ChartUpdateMonitorThread(std::string folder, std::string secondFolder)
    : NoticeFolder(std::move(folder)), NoticeSecondFolder(std::move(secondFolder))
{
    // Taken here, on the window's thread: the view may read the overlay again while the monitor runs.
    if (g_map)
        loadedAio_ = g_map->AIOVerifyData();
}

void ChartUpdateMonitorThread::Start(LoaderJobView* window, const std::string& folder,
                                     const std::string& secondFolder, bool sencBuilder)
{
    auto* monitor = new ChartUpdateMonitorThread(folder, secondFolder);
    // Set before the thread starts, because CheckAIO reads it there without a lock.
    monitor->sencBuilder_ = sencBuilder;
    // The window's widget tells whether the window is still there when the notice comes.
    QPointer<QWidget> target(window ? window->JobWidget() : nullptr);
    // Raised before the thread exists, so a reader never sees zero between the start and the first
    // check.
    ++RunningUpdateMonitors;
    StartThread("UpdateMonitor", ThreadPriority::Lowest, [monitor, window, target] {
        // An exception leaving a thread's function would end the process, so it stops here;
        // whatever the fields hold by then is still published.
        try {
            monitor->Execute();
        } catch (...) {
        }
        // Published on the GUI thread, under the notice lock; an empty result leaves an older notice.
        const std::string folder = monitor->NoticeFolder, second = monitor->NoticeSecondFolder,
                          text = monitor->NoticeText, database = monitor->NoticeDatabase;
        // The strings were copied above, so the posted call does not depend on the monitor, which
        // is gone before the call runs.
        delete monitor;
        if (!text.empty() && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(),
                                      [window, target, folder, second, text, database] {
                                          // The raw window pointer is used only while its widget
                                          // lives. Testing on the GUI thread keeps the widget from
                                          // being destroyed between test and call; a null window
                                          // gives a null target and no notice.
                                          if (target)
                                              window->LeaveUpdateNotice(folder, second, text, database);
                                      });
        --RunningUpdateMonitors;
    }).detach();
}

void ChartUpdateMonitorThread::Execute()
{
    if (!g_s63Manager)
        return;
    const S63Manager* manager = g_s63Manager;
    // Kept because the steps below may clear NoticeFolder, while the second folder must still be
    // compared with the original path.
    const std::string first = NoticeFolder;
    bool aioFound = false;
    try {
        if (IsExistingFolder(NoticeFolder)) {
            // The order of the tests matters, as the first kind that matches decides the check.
            // Overlay findings move the folder to the second slot and leave the first empty.
            if (IsAIOSource(manager, NoticeFolder)) {
                if ((aioFound = CheckAIO(NoticeFolder))) {
                    NoticeSecondFolder = NoticeFolder;
                    NoticeFolder.clear();
                }
            } else if (IsChartStickSource(manager, NoticeFolder) || IsNautiskSource(manager, NoticeFolder)) {
                CheckS63();
            } else if (IsMultiMediaSource(manager, NoticeFolder)) {
                CheckMedia();
            } else if (IsS63Source(manager, NoticeFolder)) {
                CheckS63();
            } else if (ExamineCM93Medium) {
                // An unset examination function skips this branch, since calling an empty
                // std::function throws.
                CheckCM93Issue();
            }
            if (NoticeText.empty())
                NoticeFolder.clear();
        }
        // The same folder is not looked at twice.
        if (!aioFound && NoticeSecondFolder != first) {
            // The second folder is examined for overlay updates alone and keeps its place only
            // when some are found.
            if (!(IsExistingFolder(NoticeSecondFolder) && IsAIOSource(manager, NoticeSecondFolder) &&
                  CheckAIO(NoticeSecondFolder)))
                NoticeSecondFolder.clear();
        }
    } catch (...) {
    }
}

void ChartUpdateMonitorThread::CheckMedia()
{
    // A listing of its own: the window may be reading the manager's meanwhile.
    S63_MediaListing listing;
    listing.owner = g_s63Manager;
    if (listing.Read(NoticeFolder, true, false) < 0 || !listing.listingRead)
        return;
    NoticeDatabase = "(S63-" + listing.dataServerCode + ")";
    std::map<std::string, S57_VerifyData> installed;
    if (g_s63Manager->LoadContentsList(NoticeDatabase, installed) < 0)
        return;
    int newCells = 0, updatedCells = 0, cancelledCells = 0;
    if (!CountNewProducts(listing, newCells, updatedCells, cancelledCells, installed))
        return;
    // Cancelled products are shown as updates: 2 new, 3 updated and 1 cancelled read "2 new, 4
    // updated cells".
    NoticeText = UpdateNoticeText(newCells, updatedCells + cancelledCells);
}

bool ChartUpdateMonitorThread::CheckAIO(const std::string& folder)
{
    if (!g_map || !sencBuilder_)
        return false;
    S63_CD medium;
    medium.owner = g_s63Manager;
    if (medium.Read(folder, false, true, false) < 0)
        return false;
    // Missing signatures rule a medium out only when its confidence is zero or below.
    if (!medium.isAIO || (medium.signaturesMissing && medium.confidence <= 0) || medium.cells.empty())
        return false;
    int newCells = 0, updatedCells = 0;
    CountNewAioCells(medium.cells, loadedAio_, newCells, updatedCells);
    if (newCells == 0 && updatedCells == 0)
        return false;
    // Text is already present when the first folder had findings. The overlay is then appended, as
    // in "3 new cells, AIO updates", and NoticeDatabase stays that of the first folder.
    if (!NoticeText.empty()) {
        NoticeText += ", AIO updates";
    } else {
        NoticeText = "Updates";
        NoticeDatabase = "AIO";
    }
    return true;
}

void ChartUpdateMonitorThread::CheckCM93Issue()
{
    CM93MediumState medium = ExamineCM93Medium(NoticeFolder);
    if (medium.state == -1) {
        // A database may lie one folder down: the first five entries of the folder are tried.
        QDir dir(QString::fromStdString(NoticeFolder));
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
        // Files use up the five tries as well as folders, and the search ends at the first entry
        // with a state other than -1.
        for (int i = 0; i < entries.size() && i < 5 && medium.state == -1; ++i)
            medium = ExamineCM93Medium(NoticeFolder + "/" + entries[i].toStdString());
    }
    NoticeDatabase = medium.database;
    // States 2 and 4 leave the text empty, so Execute drops the folder.
    if (medium.state == 1 || medium.state == 3)
        NoticeText = "New issue [" + std::to_string(medium.edition) + "]";
}

void ChartUpdateMonitorThread::CheckS63()
{
    // A medium record of its own: the window may be reading its medium meanwhile.
    S63_CD medium;
    medium.owner = g_s63Manager;
    if (medium.Read(NoticeFolder, false, false, false) < 0)
        return;
    NoticeDatabase = "(S63-" + medium.dataServerCode + ")";
    // The database name is already set here, but without a text no notice goes out.
    if ((medium.signaturesMissing && medium.confidence < 1) || medium.cells.empty())
        return;
    std::map<std::string, S57_VerifyData> installed;
    if (g_s63Manager->LoadContentsList(NoticeDatabase, installed) < 0)
        return;
    int newCells = 0, updatedCells = 0;
    CountNewCells(medium.cells, installed, newCells, updatedCells);
    NoticeText = UpdateNoticeText(newCells, updatedCells);
}

void CountNewAioCells(const std::map<std::string, S63_Cell>& cells,
                      const std::map<std::string, S57_VerifyData>& loaded, int& newCells, int& updatedCells)
{
    newCells = updatedCells = 0;
    for (const auto& [file, e] : cells) {
        const auto [base, extension] = SplitFileName(e.fileName.empty() ? file : e.fileName);
        const auto found = loaded.find(base);
        if (found == loaded.end()) {
            ++newCells;
            continue;
        }
        const S57_VerifyData& i = found->second;
        // Unlike the installed-cell comparison, dates play no part. Loaded edition 2 update 3
        // covers a file of edition 2 update 3 but not update 4; cancellations and re-issued base
        // files of a loaded cell count without comparison.
        if (e.edition == 0 || (e.updateNumber > 0 && extension == "000") ||
            !(i.edition > e.edition || (i.edition == e.edition && i.updateNumber >= e.updateNumber)))
            ++updatedCells;
    }
}

// Empty until a CM-93 set-up assigns it; Execute tests it before taking the CM-93 branch.
std::function<CM93MediumState(const std::string& folder)> ExamineCM93Medium;
