/*
 * Works out how a downloaded data set appears in a list: its date, age, period text, row colour
 * and kind. The functions keep no state of their own. The age builds on the list date and on a
 * present time that the caller passes in, and the choice of what to load builds on the file kind
 * and the chart kit version.
 */
#include "weatherdl/WeatherFileList.h"

#include "platform/win/Cp1252.h"
#include "senc/SdkVersions.h"
#include "settings/TranslatedMessage.h"
#include "weather/WeatherRequestFiles.h"
#include "weather/WeatherTime.h"

#include <QLocale>

#include <algorithm>

double WeatherFileListDate(const WeatherFileInfo& file)
{
    return file.StartDate == -1.0 ? file.SendTime : file.StartDate;
}

WeatherFileAge WeatherFileAgeAt(const WeatherFileInfo& file, double now)
{
    const double date = WeatherFileListDate(file);
    // With the date 45000 and a Period of 5, a file is current up to 45002.5, ageing up to 45005
    // and expired after that.
    if (!(date + file.Period / 2.0 < now))
        return WeatherFileAge::Current;
    if (!(date + file.Period < now))
        return WeatherFileAge::Ageing;
    return WeatherFileAge::Expired;
}

QString WeatherShortDate(double date)
{
    return QLocale().toString(WeatherDateTime(date).date(), QLocale::ShortFormat);
}

QString WeatherFilePeriodText(const WeatherFileInfo& file)
{
    const auto tr = [](const char* key, const char* english) {
        return FromCp1252(LanguageText("WeatherFiles", key, english));
    };
    // Both dates are filled in by one call, then each further arg takes the lowest number left: %3
    // the step, %4 the unit. A translation may move the markers but must keep their numbers.
    return tr("t16", "%1  to  %2   (Resolution: %3 %4)")
        .arg(WeatherShortDate(file.StartDate), WeatherShortDate(file.StartDate + file.Period))
        .arg(file.TimeStep)
        .arg(file.TimeStep == 1 ? tr("t17", "hour") : tr("t18", "hours"));
}

QColor WeatherFileRowBrush(QColor colour, int row)
{
    if (row % 2 == 0)
        return colour;
    constexpr int kDarker = 13;
    // A channel of 200 becomes 187 and one of 5 becomes 0. Alpha is not carried over, so the
    // darker colour is opaque.
    return QColor(std::max(0, colour.red() - kDarker), std::max(0, colour.green() - kDarker),
                  std::max(0, colour.blue() - kDarker));
}

WeatherFileKindOf WeatherFileKind(const QString& path)
{
    const QString name =
        path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
    // The dot is sought in the name alone, so a dot in a folder name does not count as an
    // extension.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot).toUpper();
    // GRIB files go by several endings; the forecasts are read by their content.
    for (const char* grib : {".GRB", ".GRB2", ".GRIB", ".GRIB2"})
        if (extension == QLatin1String(grib))
            return WeatherFileKindOf::Forecast;
    if (extension == QLatin1String(".XML"))
        return WeatherFileKindOf::Cyclones;
    return WeatherFileKindOf::Other;
}

bool IsForecastToLoad(const QString& path)
{
    return sdkVersions.ChartKitVersion >= kDatabaseChartKitVersion ||
           WeatherFileKind(path) == WeatherFileKindOf::Forecast;
}
