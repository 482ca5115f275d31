// The voyage logs of the "Log" page.
#include "voyage/VoyageLogChoices.h"

#include "common/SystemValues.h"
#include "platform/win/ProgramFolder.h"
#include "voyage/ReplayRecorder.h"

#include <QFileInfo>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kReportWidth = 550;
constexpr int kDrFixWidth = 580;
constexpr int kLogHeight = 400;

} // namespace

// All three parts have two digits: 5 March 2024 gives DR240305.txt.
QString DrFixLogPath(const QDate& date)
{
    char name[40];
    std::snprintf(name, sizeof name, "\\Log\\DR%02d%02d%02d.txt", date.year() % 100, date.month(),
                  date.day());
    return ProgramPath(name);
}

QString ReplayRecordingPath(const QDate& date)
{
    // Only the date fields are set, with the year counted from 1900 and the month from 0 as
    // std::tm wants them.
    std::tm local{};
    local.tm_year = date.year() - 1900;
    local.tm_mon = date.month() - 1;
    local.tm_mday = date.day();
    return QString::fromStdString(ReplayFileName(SystemValues.ProgramFolder, local));
}

// Only the DR fix log has the date in its name; the others have one fixed file, whatever the date.
// The last two values are the content kind and the ENC log switch, which the ENC log sets, the DR
// fix log clears and the rest leave alone.
VoyageLogView VoyageLogViewOf(VoyageLog log, const QDate& date)
{
    switch (log) {
    case VoyageLog::TwentyMinutes:
        return {ProgramPath("\\log\\log20min.txt"), kReportWidth, kLogHeight, 3, -1};
    case VoyageLog::Noon:
        return {ProgramPath("\\log\\logNoon.txt"), kReportWidth, kLogHeight, 3, -1};
    case VoyageLog::Detail:
        return {ProgramPath("\\log\\logDetail.txt"), kReportWidth, kLogHeight, 5, -1};
    case VoyageLog::Enc12h:
        return {ProgramPath("\\log\\ENCused.txt"), kReportWidth, kLogHeight, 3, 1};
    case VoyageLog::DrFix:
        break;
    }
    return {DrFixLogPath(date), kDrFixWidth, kLogHeight, 0, 0};
}

LogsOfDate LogsOffered(const QDate& date)
{
    LogsOfDate offered;
    // An invalid date has no day to build a name from, so nothing is offered.
    if (!date.isValid())
        return offered;
    offered.drFix = QFileInfo(DrFixLogPath(date)).isFile();
    offered.fromReplay = QFileInfo(ReplayRecordingPath(date)).isFile();
    return offered;
}
