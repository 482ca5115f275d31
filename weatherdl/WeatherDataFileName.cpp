/*
 * Splits a downloaded file's name into its time stamp and model name. ParseWeatherDataName first
 * checks for a data-file mark, then strips the marks, and reads both parts from what remains by
 * fixed character positions. The functions keep no state and touch no files.
 */
#include "weatherdl/WeatherDataFileName.h"

#include "platform/win/Cp1252.h"
#include "weather/WeatherTime.h"

#include <QDateTime>

namespace {

const QString kForecastMark = QStringLiteral(".prognosis.grb");
const QString kCyclonesMark = QStringLiteral(".cyclones.xml");
constexpr int kStampLength = 20;
// The 20 stamp characters, closing underscore included, plus at least two for the model.
constexpr int kShortestBaseName = 22;

// Characters from..from+length-1, counted from 1, as a whole number.
std::optional<int> Field(const QString& text, int from, int length)
{
    // A range past the end of the text gives an empty string, which fails to convert and yields
    // none.
    bool ok = false;
    const int value = text.mid(from - 1, length).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The separators are skipped unchecked. An impossible date such as 2008-02-31 yields none.
std::optional<double> Stamp(const QString& base)
{
    const auto year = Field(base, 1, 4), month = Field(base, 6, 2), day = Field(base, 9, 2);
    const auto hour = Field(base, 12, 2), minute = Field(base, 15, 2), second = Field(base, 18, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute, *second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return WeatherDateOf(QDateTime(date, time, Qt::UTC).toSecsSinceEpoch());
}

} // namespace

bool IsWeatherDataFileName(const QString& name)
{
    return name.contains(kForecastMark, Qt::CaseSensitive) || name.contains(kCyclonesMark, Qt::CaseSensitive);
}

QString WeatherDataBaseName(const QString& name)
{
    QString base = name;
    base.remove(kForecastMark, Qt::CaseSensitive);
    base.remove(kCyclonesMark, Qt::CaseSensitive);
    return base;
}

std::optional<WeatherDataName> ParseWeatherDataName(const QString& name)
{
    if (!IsWeatherDataFileName(name))
        return std::nullopt;
    WeatherDataName data;
    data.baseName = WeatherDataBaseName(name);
    if (data.baseName.size() < kShortestBaseName)
        return std::nullopt;
    data.model = ToCp1252(QStringView(data.baseName).mid(kStampLength));
    // An unreadable stamp does not reject the name, so callers must check it before use.
    data.stamp = Stamp(data.baseName);
    return data;
}
