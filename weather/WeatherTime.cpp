/*
 * Converts between day counts from 30 December 1899, whose fraction is the time of day, and Qt
 * dates and times, Unix seconds and the computer's clock. A day count that cannot be decoded gives
 * an invalid QDateTime, which WeatherTimeText turns into an empty string. The last four functions
 * split a day count into date and time of day for the pickers and put it together again.
 */
#include "weather/WeatherTime.h"

#include "common/DayCountDate.h"

#include <QTimeZone>

#include <cmath>

namespace {

const QDate kDateOrigin(1899, 12, 30);

} // namespace

QDateTime WeatherDateTime(double date)
{
    DateTimeParts p;
    if (!DecodeDayCountDate(date, p))
        return {};
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second), Qt::UTC);
}

QString WeatherTimeText(double date)
{
    const QDateTime t = WeatherDateTime(date);
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd hh:mm 'UTC'")) : QString();
}

double WeatherUtcNow()
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return epoch.msecsTo(QDateTime::currentDateTimeUtc()) / 86400000.0;
}

double WeatherLocalNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Adds up the date and clock fields instead of elapsed time, so changes of the zone offset
    // since 1899 do not shift the result.
    return static_cast<double>(kDateOrigin.daysTo(now.date())) + now.time().hour() / 24.0 +
           now.time().minute() / 1440.0 + now.time().second() / 86400.0;
}

double WeatherDateOf(std::int64_t secondsSince1970)
{
    constexpr double kDaysFrom1899To1970 = 25569.0;
    return kDaysFrom1899To1970 + static_cast<double>(secondsSince1970) / 86400.0;
}

double DayCountOfDate(const QDate& date)
{
    return static_cast<double>(kDateOrigin.daysTo(date));
}

QDate DateOfDayCount(double days)
{
    // Rounds down, not towards zero: -0.5 belongs to 29 December 1899.
    return kDateOrigin.addDays(static_cast<qint64>(std::floor(days)));
}

double DayFractionOfTime(const QTime& time)
{
    return time.msecsSinceStartOfDay() / 86400000.0;
}

QTime TimeOfDayFraction(double fraction)
{
    // Rounds to whole seconds; 0.999999 rounds to 86400, which the remainder turns into midnight.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::llround(fraction * 86400.0) % 86400 * 1000));
}
