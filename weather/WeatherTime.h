// Automation dates of the forecast as the operator reads them.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// The UTC date and time of an automation date.
QDateTime WeatherDateTime(double date);
// "2011-01-15 12:00 UTC"; empty for a date outside the calendar.
QString WeatherTimeText(double date);
// The computer's clock now, as a UTC automation date.
double WeatherUtcNow();
// The computer's clock now as local time, at whole seconds, as an automation date with no zone offset.
double WeatherLocalNow();
// Seconds since 1970 (UTC) as an automation date.
double WeatherDateOf(std::int64_t secondsSince1970);

// Date-times as the pickers hold them: the whole days at midnight and the time of day.
double DayCountOfDate(const QDate& date);
QDate DateOfDayCount(double days);
double DayFractionOfTime(const QTime& time);
QTime TimeOfDayFraction(double fraction);
