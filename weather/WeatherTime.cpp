#include "weather/WeatherTime.h"

#include "common/DayCountDate.h"

#include <QTimeZone>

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

double WeatherDateOf(std::int64_t secondsSince1970)
{
    constexpr double kDaysFrom1899To1970 = 25569.0;
    return kDaysFrom1899To1970 + static_cast<double>(secondsSince1970) / 86400.0;
}
