// The chart information for the VDR screen sender.
#include "voyage/VdrChartInfo.h"

#include "state/MainWindowLink.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WindowMessages.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"

#include <QDateTime>
#include <QLocalSocket>
#include <QWidget>

#include <cstdio>

namespace {

// The send waits for the screen sender; one that does not answer holds the display no longer than this.
constexpr int kSendTimeoutMs = 2000;
// The probe blocks its caller, the constructor included, for up to this long when nothing answers.
constexpr int kLookupTimeoutMs = 200;

// OLE dates count days from 30 December 1899, and the cast drops the time of day held in the
// fraction: 45292.75 gives "20240101".
std::string YearMonthDay(double oleDate)
{
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(oleDate));
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year(), date.month(), date.day());
    return text;
}

// Removes ".000" wherever it stands, not just at the end. The search starts from the front again
// because a removal can join the pieces to a new match: ".0.00000" becomes ".000" and then
// nothing. Each pass shortens the name, so the loop ends.
std::string WithoutBaseExtension(std::string name)
{
    for (std::size_t at = name.find(".000"); at != std::string::npos; at = name.find(".000"))
        name.erase(at, 4);
    return name;
}

std::uint8_t Byte(int value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

std::string VdrChartText(const std::vector<TMapLegendData>& rows)
{
    std::string text = "identifier=VDRI\r\nidentifier.version=1.0\r\n";
    char line[320];
    int n = 0;
    for (const TMapLegendData& row : rows) {
        char key[32];
        std::snprintf(key, sizeof key, "chart.chart%d", ++n);
        std::snprintf(line, sizeof line, "%s=%s\r\n", key, WithoutBaseExtension(row.cellName).c_str());
        text += line;
        // The edition date serves two lines: an update number of 0 is dated with it, and only a
        // later update has its own date. Edition 3 of 1 January 2024 without updates gives
        // "edition=3/20240101" and "update=0/20240101". An edition of 0 leaves the value empty.
        const std::string edition = YearMonthDay(row.editionDate);
        if (row.edition == 0)
            std::snprintf(line, sizeof line, "%s.edition=\r\n", key);
        else
            std::snprintf(line, sizeof line, "%s.edition=%d/%s\r\n", key, row.edition, edition.c_str());
        text += line;
        if (row.updateNumber == 0)
            std::snprintf(line, sizeof line, "%s.update=0/%s\r\n", key, edition.c_str());
        else
            std::snprintf(line, sizeof line, "%s.update=%d/%s\r\n", key, row.updateNumber,
                          YearMonthDay(row.updateDate).c_str());
        text += line;
    }
    return text;
}

QByteArray VdrChartBlock(const std::vector<TMapLegendData>& rows, bool operatorActive, const VdrHeaderTime& utc,
                         int milliseconds)
{
    int year = utc.year;
    // Brings both year forms to two digits: 2024 becomes 24, a value below 256 is taken as it is,
    // and 1999 would give -1 and so ends as 0.
    if (year >= 256)
        year -= 2000;
    if (year < 0)
        year = 0;
    QByteArray block;
    // Nine bytes come before the text: this one, the activity flag and the seven time values
    // below. Their order is the format, so nothing may be inserted between them.
    block.append(static_cast<char>(9));
    block.append(static_cast<char>(operatorActive ? 1 : 0));
    // The milliseconds keep only their remainder to fit one byte: 700 is sent as 188.
    for (int v : {year, utc.month, utc.day, utc.hour, utc.minute, utc.second, milliseconds % 256})
        block.append(static_cast<char>(Byte(v)));
    const std::string text = VdrChartText(rows);
    block.append(text.data(), static_cast<qsizetype>(text.size()));
    // Counts towards the size of the block and is therefore sent; the terminator QByteArray keeps
    // by itself would not be.
    block.append('\0');
    return block;
}

VdrHeaderTime VdrTimeNow(const std::tm& computerUtc)
{
    const SensorDateTimeRecord& s = SensorDateTime;
    // Only the date decides, because zero is a valid hour, minute and second.
    if (s.year != 0 && s.month != 0 && s.day != 0)
        return {s.year, s.month, s.day, s.hour, s.minute, s.second};
    // std::tm counts years from 1900 and months from 0: a tm_year of 124 is 2024 and gives 24. The
    // year 2000 and earlier ones give 0.
    const int year = computerUtc.tm_year + 1900;
    return {year > 2000 ? year - 2000 : 0, computerUtc.tm_mon + 1, computerUtc.tm_mday,
            computerUtc.tm_hour, computerUtc.tm_min, computerUtc.tm_sec};
}

QString ScreenSenderServerName()
{
    return WindowServerName(ProgramFolderPath(), QStringLiteral("TMainWin"),
                            QStringLiteral("Dravn Screen Sender"));
}

VDRDataCollector::VDRDataCollector()
{
    FindScreenSender();
}

void VDRDataCollector::FindScreenSender()
{
    // Forgotten first, so that a missing name or a failed probe leaves it empty, which the other
    // methods take as no screen sender.
    sender_.clear();
    const QString name = ScreenSenderServerName();
    if (name.isEmpty())
        return;
    // The connection only shows that someone listens: it carries no data and is closed at once.
    // What is kept is the name, which each send uses anew.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kLookupTimeoutMs)) {
        sender_ = name;
        probe.disconnectFromServer();
    }
}

void VDRDataCollector::SendChartInfo(const std::vector<TMapLegendData>& rows)
{
    if (sender_.isEmpty() || MainWindow() == nullptr)
        return;
    // Read once, so the time fields and the milliseconds belong to the same moment. The
    // milliseconds come from this clock even when the sensor supplies the rest.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::tm utc{};
    utc.tm_year = now.date().year() - 1900;
    utc.tm_mon = now.date().month() - 1;
    utc.tm_mday = now.date().day();
    utc.tm_hour = now.time().hour();
    utc.tm_min = now.time().minute();
    utc.tm_sec = now.time().second();
    const bool active =
        SensorData.BnwasActivityCounter >= 0 && SensorData.BnwasActivityCounter <= kVdrActivitySeconds;
    WindowMessage message;
    message.message = WM_COPYDATA;
    message.dwData = kVdrChartInfoId;
    message.data = VdrChartBlock(rows, active, VdrTimeNow(utc), now.time().msec());
    // The answer is not used; a screen sender that has gone makes the send fail without effect.
    SendWindowMessage(sender_, message, true, nullptr, kSendTimeoutMs);
}

void VDRDataCollector::ActivitySecondTick(const std::vector<TMapLegendData>& rows)
{
    // A counter made negative elsewhere closes the period without a closing message.
    if (SensorData.BnwasActivityCounter < 0) {
        periodOpen_ = false;
        return;
    }
    // With the counter at 0, the first tick sends the information as active and counts to 1, and
    // the thirtieth reaches 30 and closes the period. A counter set back to 0 in between lengthens
    // the period without another opening message.
    if (!periodOpen_) {
        periodOpen_ = true;
        SendChartInfo(rows);
    }
    if (++SensorData.BnwasActivityCounter >= kVdrActivitySeconds) {
        // Set before the send, which reads the counter for its activity flag: the closing message
        // thus reports the operator as inactive.
        SensorData.BnwasActivityCounter = -1;
        periodOpen_ = false;
        SendChartInfo(rows);
    }
}
