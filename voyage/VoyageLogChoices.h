// The voyage logs offered on the "Log" page: which of them a date has, and how the text window shows each.
#pragma once

#include <QDate>
#include <QString>

enum class VoyageLog { TwentyMinutes, Noon, Detail, Enc12h, DrFix };

// How the text window shows a log.
struct VoyageLogView {
    QString path; // under the program folder
    int width = 0;
    int height = 0;
    int contentKind = 0;
    int encLog = -1; // 1 set, 0 cleared, -1 left as it is
};
VoyageLogView VoyageLogViewOf(VoyageLog log, const QDate& date);

// The dead-reckoning fix log of a day: Log/DRyymmdd.txt under the program folder.
QString DrFixLogPath(const QDate& date);
// The replay recording of a day: Replay/yymmdd.rpl under the program folder.
QString ReplayRecordingPath(const QDate& date);

// The logs a date offers: the DR fix log when that day's DR file exists; the 20-minute, noon and detailed
// logs when that day's replay recording exists (they are made from it).
struct LogsOfDate {
    bool drFix = false;
    bool fromReplay = false;
};
LogsOfDate LogsOffered(const QDate& date);
