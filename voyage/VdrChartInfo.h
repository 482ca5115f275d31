// The chart information for the VDR screen sender: which charts the display shows, with their editions and
// updates, and whether the operator is at the display.
#pragma once

#include "chartengine/MapViewTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

constexpr std::uint64_t kVdrChartInfoId = 377;
constexpr int kVdrActivitySeconds = 30;

// The time fields of the header: the sensor's UTC date when it is known, else the computer's.
struct VdrHeaderTime {
    int year = 0; // as received: two digits, or four
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The text: identifier lines, then per legend row its name, edition and update, CR LF each.
std::string VdrChartText(const std::vector<TMapLegendData>& rows);
// The whole block: 9 header bytes, the text and a 0.
QByteArray VdrChartBlock(const std::vector<TMapLegendData>& rows, bool operatorActive, const VdrHeaderTime& utc,
                         int milliseconds);
// The header time now: the sensor's date and time when its year, month and day are set, else `computerUtc`.
VdrHeaderTime VdrTimeNow(const std::tm& computerUtc);

// The screen sender's window, found by its class and title.
class VDRDataCollector {
public:
    VDRDataCollector();
    // Looks for the screen sender again; forgets one that has gone.
    void FindScreenSender();
    bool HasScreenSender() const { return !sender_.isEmpty(); }
    // Sends the legend rows as they are now; nothing without a screen sender.
    void SendChartInfo(const std::vector<TMapLegendData>& rows);
    // The one-second count of operator activity: the counter runs from the last input up to
    // kVdrActivitySeconds and then goes idle (-1). The start and the end of a period send the information.
    void ActivitySecondTick(const std::vector<TMapLegendData>& rows);

private:
    QString sender_;
    bool periodOpen_ = false;
};

// The screen sender's local socket in this program folder.
QString ScreenSenderServerName();
