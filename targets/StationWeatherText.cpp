/*
 * Turns a station's stored report into label and value rows, leaving out each value whose number
 * lies in its "not available" range. StationWeatherRows first settles which of two report formats
 * the numbers follow, because the same field can differ in offset, scale and limits between them.
 * It then adds rows in a fixed order, which StationWeatherRowLabels repeats as a plain list.
 * StationReportIsOld works separately, from the day and hour alone.
 */
#include "targets/StationWeatherText.h"

namespace {

// The newer report format stores the channel character plus 20.
constexpr int kNewFormatMark = 85;

QString Whole(int v, const char* unit)
{
    return QString::number(v) + QString::fromUtf8(unit);
}

QString Degrees(int v)
{
    return Whole(v, " \u00B0");
}

QString Celsius(double v)
{
    return QString::asprintf("%.1f", v) + QStringLiteral(" \u00B0C");
}

// A value of tenths with its last step meaning "or greater".
QString Tenths(int v, int greaterFrom, const char* unit)
{
    const QString text = QString::asprintf("%.1f", v * 0.1) + QString::fromUtf8(unit);
    // With greaterFrom 251 and unit " kt", 250 gives "25.0 kt" and 251 gives "25.1 kt or greater".
    // Larger numbers mean no value, and the callers filter them out first.
    return v == greaterFrom ? text + QStringLiteral(" or greater") : text;
}

QString Wind(int v)
{
    return v == 126 ? QStringLiteral("126 kt or greater") : Whole(v, " kt");
}

// A 10- or 11-bit two's complement temperature in tenths, as the newer format sends it.
double SignedTenths(int v, int negativeFrom, int span)
{
    // For air temperature (601, 2048), 2047 becomes -1 and so -0.1, while 600 stays 60.0. Numbers
    // between the positive and negative ranges must be rejected by the caller.
    return (v >= negativeFrom ? v - span : v) * 0.1;
}

const char* Trend(int v, bool leadingBlank)
{
    static const char* const kWith[] = {" steady", " decreasing", " increasing"};
    // Adding 1 to the pointer skips the leading blank. v indexes the table directly, so callers
    // must pass 0 to 2.
    return leadingBlank ? kWith[v] : kWith[v] + 1;
}

} // namespace

std::vector<StationWeatherRow> StationWeatherRows(const MetHydroData& d)
{
    const bool fi31 = d.format >= kNewFormatMark;
    std::vector<StationWeatherRow> rows;
    const auto add = [&rows](const char* label, const QString& value) {
        rows.emplace_back(QString::fromLatin1(label), value);
    };
    add("Date and time UTC", QString::asprintf("%d. %02d:%02d", d.day, d.hour, d.minute));
    if (d.averageWind < 127)
        add("Avg. wind speed", Wind(d.averageWind));
    if (d.windGust < 127)
        add("Wind gust", Wind(d.windGust));
    if (d.windDirection < 360)
        add("Wind direction", Degrees(d.windDirection));
    if (d.gustDirection < 360)
        add("Gust direction", Degrees(d.gustDirection));
    // In the newer format 601 to 1447 is the gap between the highest positive and the lowest
    // negative value: 1448 is 1448 - 2048 = -600, or -60.0. The older format has no sign but an
    // offset, so there 0 is -60.0 and 600 is 0.0.
    if (fi31 ? (d.airTemperature < 601 || d.airTemperature >= 1448) : d.airTemperature < 2047)
        add("Air temperature",
            Celsius(fi31 ? SignedTenths(d.airTemperature, 601, 2048) : (d.airTemperature - 600) * 0.1));
    if (d.humidity < 101)
        add("Rel. humidity", Whole(d.humidity, " %"));
    // The older format sends the dew point from -20.0 degrees up, in tenths.
    if (fi31 ? (d.dewPoint < 501 || d.dewPoint >= 824) : d.dewPoint < 1023)
        add("Dewpoint", Celsius(fi31 ? SignedTenths(d.dewPoint, 501, 1024) : (d.dewPoint - 200) * 0.1));
    // The offsets differ by one: 213 is 1012 hPa in the newer format and 1013 hPa in the older.
    // Only the newer one has open ends, at 0 (799) and 402 (1201).
    if (fi31 ? d.airPressure < 403 : d.airPressure < 511) {
        QString p = Whole(d.airPressure + (fi31 ? 799 : 800), " hPa");
        if (fi31 && d.airPressure == 0)
            p = QStringLiteral("799 hPa or less");
        else if (fi31 && d.airPressure == 402)
            p = QStringLiteral("1201 hPa or greater");
        add("Air pressure", p);
    }
    if (d.pressureTendency < 3)
        add("Pressure trend", QString::fromLatin1(Trend(d.pressureTendency, true)));
    // In the newer format 128 is added to a visibility to mean "or greater", so 228 reads "10.0 NM
    // or greater". Plain 127 is the missing value there, and 255 in the older format.
    if (fi31 ? d.visibility != 127 : d.visibility != 255) {
        if (fi31 && d.visibility >= 128)
            add("Visibility", QString::asprintf("%.1f NM or greater", (d.visibility - 128) * 0.1));
        else
            add("Visibility", QString::asprintf("%.1f NM", d.visibility * 0.1));
    }
    // The newer format counts centimetres from -10 m, so 1250 gives "+2.50 m from chart". The
    // older counts decimetres from -10 m, so 125 gives "+2.5 m from chart". The plus is written by
    // hand from the zero point up; below it the number brings its own minus.
    if (fi31 ? d.waterLevel < 4001 : d.waterLevel < 511) {
        QString level;
        if (fi31)
            level = QString::asprintf(d.waterLevel >= 1000 ? "+%.2f m from chart" : "%.2f m from chart",
                                      d.waterLevel * 0.01 - 10.0);
        else
            level = QString::asprintf(d.waterLevel >= 100 ? "+%.1f m from chart" : "%.1f m from chart",
                                      (d.waterLevel - 100) * 0.1);
        add("Water level (incl.tide)", level);
    }
    if (d.waterLevelTrend < 3)
        add("Water level trend", QString::fromLatin1(Trend(d.waterLevelTrend, false)));
    if (d.surfaceCurrentSpeed < 252)
        add("Surface current", Tenths(d.surfaceCurrentSpeed, 251, " kt"));
    if (d.surfaceCurrentDirection < 360)
        add("Surface current dir.", Degrees(d.surfaceCurrentDirection));
    // The tables keep both extra currents, and below them waves and swell, under the same limits
    // and row order. A change to either loop therefore applies to both of its entries.
    const struct {
        const char *speedLabel, *directionLabel, *levelLabel;
        int speed, direction, level;
    } currents[] = {
        {"Current 2", "Current 2 dir.", "Cur.2 level", d.current2Speed, d.current2Direction, d.current2Level},
        {"Current 3", "Current 3 dir.", "Cur.3 level", d.current3Speed, d.current3Direction, d.current3Level},
    };
    for (const auto& c : currents) {
        if (c.speed < 252)
            add(c.speedLabel, Tenths(c.speed, 251, " kt"));
        if (c.direction < 360)
            add(c.directionLabel, Degrees(c.direction));
        if (c.level < 31)
            add(c.levelLabel, Whole(c.level, " m below surface"));
    }
    const struct {
        const char *heightLabel, *periodLabel, *directionLabel;
        int height, period, direction;
    } waves[] = {
        {"Wave height", "Wave period", "Wave direction", d.waveHeight, d.wavePeriod, d.waveDirection},
        {"Swell height", "Swell period", "Swell dir.", d.swellHeight, d.swellPeriod, d.swellDirection},
    };
    for (const auto& w : waves) {
        if (w.height < 252)
            add(w.heightLabel, Tenths(w.height, 251, " m"));
        if (w.period < 61)
            add(w.periodLabel, Whole(w.period, " s"));
        if (w.direction < 360)
            add(w.directionLabel, Degrees(w.direction));
    }
    if (d.seaState < 13)
        add("Sea state", Whole(d.seaState, " B"));
    // As with the dew point, the newer format wraps at 1024: 924 is -100, or -10.0. In the older
    // format 0 is -10.0 and 100 is 0.0.
    if (fi31 ? (d.waterTemperature < 501 || d.waterTemperature >= 924) : d.waterTemperature < 1023)
        add("Water temp.",
            Celsius(fi31 ? SignedTenths(d.waterTemperature, 501, 1024) : (d.waterTemperature - 100) * 0.1));
    static const char* const kPrecipitation31[] = {"rain", "thunderstorm", "freezing rain", "mixed / ice",
                                                   "snow"};
    static const char* const kPrecipitation11[] = {"liquid",
                                                   "frozen",
                                                   "freezing",
                                                   "liquid/frozen",
                                                   "liquid/freezing",
                                                   "frozen/freezing",
                                                   "liq./frozen/freezing"};
    // The newer codes run from 1 to 5, hence the index less one; the older ones start at 0 and
    // index their table directly. Other codes add no row.
    if (fi31 && d.precipitation >= 1 && d.precipitation <= 5)
        add("Precipitation", QString::fromLatin1(kPrecipitation31[d.precipitation - 1]));
    else if (!fi31 && d.precipitation < 7)
        add("Precipitation", QString::fromLatin1(kPrecipitation11[d.precipitation]));
    if (d.salinity < 502)
        add("Salinity", Tenths(d.salinity, 501, " \u00B0/oo"));
    if (d.ice < 2)
        add("Ice", d.ice ? QStringLiteral("Yes") : QStringLiteral("No"));
    return rows;
}

bool StationReportIsOld(const MetHydroData& d, int utcDay, int utcHour)
{
    // A report from 20 h seen the next day at 2 h gives 24 + 2 - 20 = 6 and is not old; at 3 h it
    // gives 7 and is. Minutes play no part.
    return (d.day != utcDay ? 24 : 0) + utcHour - d.hour >= 7;
}

const std::vector<const char*>& StationWeatherRowLabels()
{
    // Texts and order must match the add calls in StationWeatherRows. A label put in the middle
    // shifts the text number of all those after it.
    static const std::vector<const char*> labels = {
        "Date and time UTC", "Avg. wind speed", "Wind gust", "Wind direction", "Gust direction",
        "Air temperature", "Rel. humidity", "Dewpoint", "Air pressure", "Pressure trend", "Visibility",
        "Water level (incl.tide)", "Water level trend", "Surface current", "Surface current dir.", "Current 2",
        "Current 2 dir.", "Cur.2 level", "Current 3", "Current 3 dir.", "Cur.3 level", "Wave height",
        "Wave period", "Wave direction", "Swell height", "Swell period", "Swell dir.", "Sea state",
        "Water temp.", "Precipitation", "Salinity", "Ice"};
    return labels;
}
