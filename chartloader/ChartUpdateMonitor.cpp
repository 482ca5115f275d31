// The chart update monitor thread and its comparison of a medium with the installed cells.
#include "chartloader/ChartUpdateMonitor.h"

#include "chartloader/TCIMainWin.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63Manager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <cstdio>
#include <thread>
#include <utility>

std::atomic<int> RunningUpdateMonitors{0};

namespace {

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
    for (const auto& [file, e] : cells) {
        const auto [base, extension] = SplitFileName(e.fileName.empty() ? file : e.fileName);
        const auto found = installed.find(base);
        const S57_VerifyData* i = found == installed.end() ? nullptr : &found->second;
        if (e.edition != 0) {
            if (!i) {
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
            counted[base] = {0, 0};
        } else {
            ++updatedCells, ++counted[base].second;
        }
    }
}

ChartUpdateMonitorThread::ChartUpdateMonitorThread(std::string folder, std::string secondFolder)
    : NoticeFolder(std::move(folder)), NoticeSecondFolder(std::move(secondFolder))
{
}

void ChartUpdateMonitorThread::Start(TCIMainWin* window, const std::string& folder,
                                     const std::string& secondFolder)
{
    auto* monitor = new ChartUpdateMonitorThread(folder, secondFolder);
    QPointer<TCIMainWin> target(window);
    ++RunningUpdateMonitors;
    std::thread([monitor, target] {
        try {
            monitor->Execute();
        } catch (...) {
        }
        // Published on the GUI thread, under the notice lock; an empty result leaves an older notice.
        const std::string folder = monitor->NoticeFolder, second = monitor->NoticeSecondFolder,
                          text = monitor->NoticeText, database = monitor->NoticeDatabase;
        delete monitor;
        if (!text.empty() && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), [target, folder, second, text, database] {
                if (!target)
                    return;
                std::lock_guard hold(target->NoticeLock);
                target->NoticeFolder = folder;
                target->NoticeSecondFolder = second;
                target->NoticeText = text;
                target->NoticeDatabase = database;
            });
        --RunningUpdateMonitors;
    }).detach();
}

void ChartUpdateMonitorThread::Execute()
{
    if (!g_s63Manager)
        return;
    const S63Manager* manager = g_s63Manager;
    const std::string first = NoticeFolder;
    try {
        if (IsExistingFolder(NoticeFolder)) {
            // AIO and multi-media sets and CM-93 media are not examined here; their folders give no notice.
            if (IsChartStickSource(manager, NoticeFolder) || IsNautiskSource(manager, NoticeFolder) ||
                IsS63Source(manager, NoticeFolder))
                CheckS63();
            if (NoticeText.empty())
                NoticeFolder.clear();
        }
        // A second folder of its own would be an AIO folder, which is not examined: it brings nothing.
        if (NoticeSecondFolder != first)
            NoticeSecondFolder.clear();
    } catch (...) {
    }
}

void ChartUpdateMonitorThread::CheckS63()
{
    // A medium record of its own: the window may be reading its medium meanwhile.
    S63_CD medium;
    medium.owner = g_s63Manager;
    if (medium.Read(NoticeFolder, false, false, false) < 0)
        return;
    NoticeDatabase = "(S63-" + medium.dataServerCode + ")";
    if ((medium.signaturesMissing && medium.confidence < 1) || medium.cells.empty())
        return;
    std::map<std::string, S57_VerifyData> installed;
    if (g_s63Manager->LoadContentsList(NoticeDatabase, installed) < 0)
        return;
    int newCells = 0, updatedCells = 0;
    CountNewCells(medium.cells, installed, newCells, updatedCells);
    NoticeText = UpdateNoticeText(newCells, updatedCells);
}
