// The voyage log texts of the "Log" page: the 20-minute log and the detail log of a recorded day, the
// noon-to-noon report and the twelve-hour chart-cell log. Text files with CR LF line ends.
#pragma once

#include <QDate>
#include <QString>

#include <string>

// The own ship as the headers name it.
struct VoyageLogShip {
    std::string name; // Windows-1252
    long mmsi = 0;
};

// Nothing is written when an input or the output cannot be opened.
void Write20MinLog(const QString& replayFile, const QString& output, const VoyageLogShip& ship,
                   const QDate& date);
// `zoneHours`: UTC minus local standard time, in hours.
void WriteNoonReport(const QString& dayBeforeFile, const QString& replayFile, const QString& output,
                     const VoyageLogShip& ship, const QDate& date, long zoneHours);
void WriteEcdisLog(const QString& replayFile, const QString& output, const VoyageLogShip& ship,
                   const QDate& date, int hour);
void WriteEnc12hLog(const QString& encUsedFile, const QString& output, const VoyageLogShip& ship,
                    const QDate& date);

// The detail log's scale column of a scale-step index: 10 characters, right-aligned, ending in a blank.
std::string DetailLogScale(int index);
