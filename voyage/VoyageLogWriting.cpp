// The log buttons' writers.
#include "voyage/VoyageLogWriting.h"

#include "state/SetupParameters.h"
#include "voyage/EncUsage.h"
#include "voyage/VoyageLogs.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstring>

namespace {

// The length of the name is bounded by its array, which may be full without a closing zero.
VoyageLogShip OwnShip()
{
    VoyageLogShip ship;
    ship.name.assign(SetupParameters.name, strnlen(SetupParameters.name, sizeof SetupParameters.name));
    ship.mmsi = SetupParameters.mmsi;
    return ship;
}

// UTC minus local standard time, in whole hours.
long ZoneHours(const QDate& date)
{
    // Noon picks the offset in force on that day, and daylight saving is left out of it. The
    // division drops part hours: 5:30 ahead of UTC is 19800 seconds and gives -5.
    const QDateTime noon(date, QTime(12, 0));
    const int standard = QTimeZone::systemTimeZone().standardTimeOffset(noon);
    return -standard / 3600;
}

} // namespace

void WriteChosenVoyageLog(VoyageLog log, const QDate& date, int hour)
{
    // Taken from the same view the text window uses, so the file written is the file shown.
    const QString output = VoyageLogViewOf(log, date).path;
    const QString day = ReplayRecordingPath(date);
    switch (log) {
    case VoyageLog::TwentyMinutes:
        Write20MinLog(day, output, OwnShip(), date);
        break;
    case VoyageLog::Noon:
        // The report starts in the recording of the day before.
        WriteNoonReport(ReplayRecordingPath(date.addDays(-1)), day, output, OwnShip(), date, ZoneHours(date));
        break;
    case VoyageLog::Detail:
        // A negative hour selects the first hour of the day.
        WriteEcdisLog(day, output, OwnShip(), date, hour < 0 ? 0 : hour);
        break;
    case VoyageLog::Enc12h:
        WriteEnc12hLog(EncUsedFilePath(), output, OwnShip(), date);
        break;
    case VoyageLog::DrFix:
        break;
    }
}
