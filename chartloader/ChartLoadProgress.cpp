// The chart loader's progress record and its loading thread's log lines.
#include "chartloader/ChartLoadProgress.h"

#include "common/DayCountDate.h"
#include "platform/win/ProgramFolder.h"

#include <QDateTime>
#include <QDir>

#include <fstream>

// Holds the pointer to the shared progress record and the functions that fill it. Loading code
// calls the thread's log and progress methods, which add entries under the record's lock and raise
// its changed flag; while the record is null they do nothing. Lines for the log file take a
// separate path straight to disk.
S63_ProgressData* g_s63ProgressData = nullptr;

// The four values change under one lock, so a reader holding it cannot see a new position with an
// old total.
void S63_ProgressData::Set(int newPosition, int newTotal, const std::string& processing,
                           const std::string& time)
{
    std::lock_guard guard(lock);
    position = newPosition;
    total = newTotal;
    processingText = processing;
    timeText = time;
    changed = true;
}

void S63_ProgressData::AddLog(const S63_LogMessage& message)
{
    std::lock_guard guard(lock);
    log.push_back(message);
    changed = true;
}

void ChartLoadThread::Log(const std::string& text, int kind, int flags)
{
    if (g_s63ProgressData)
        g_s63ProgressData->AddLog({text, kind, flags, DayCountNow(), false});
}

// The last entry is not touched here: a new one is appended with replaceLast set, leaving the
// replacing to whoever reads the queue.
void ChartLoadThread::LogReplaceLast(const std::string& text)
{
    if (g_s63ProgressData)
        g_s63ProgressData->AddLog({text, 0, 0, DayCountNow(), true});
}

void ChartLoadThread::WriteLogFile(const std::string& text, bool stamped, bool indented)
{
    // One clock reading serves the file name and the stamp, so a line written at midnight cannot
    // carry another day than its file. On 14 March 2026 the file is "S63Import 260314.log".
    const QDateTime now = QDateTime::currentDateTime();
    const QString folder = ProgramPath("Log");
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath("S63Import " + now.toString("yyMMdd") + ".log");
    std::ofstream out(file.toStdString(), std::ios::app | std::ios::binary);
    // A file that cannot be opened loses the line silently; logging does not stop a load.
    if (!out)
        return;
    const std::string stamp = now.toString("dd.MM.yy hh:mm").toStdString();
    // A stamp wins over indenting. An indented line gets as many blanks as the stamp has
    // characters, 14 for "14.03.26 09:05", so its text lines up under stamped ones.
    if (stamped)
        out << stamp << ' ' << text << '\n';
    else if (indented)
        out << std::string(stamp.size(), ' ') << ' ' << text << '\n';
    else
        out << text << '\n';
}

void ChartLoadThread::ReportDatabaseStateProgress(int position, int total)
{
    if (g_s63ProgressData)
        g_s63ProgressData->Set(position, total, "Updating chart database state...", "");
}

int ChartLoadThread::PostImportMessage(const std::string& message, const std::string& cell)
{
    return importMessageHandler ? importMessageHandler(message, cell) : 1;
}
