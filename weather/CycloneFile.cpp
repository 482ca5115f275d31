/*
 * Reads cyclone tracks from XML and works out where a cyclone is at a given moment. ParseCyclones
 * checks each attribute against its range and sorts each track by time, the order CycloneAt needs
 * for its search between neighbouring points. The caller's list is replaced only after the whole
 * text has been accepted, so a refused file leaves it as it was.
 */
#include "weather/CycloneFile.h"

#include "weather/GribReader.h"

#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// An automation date from an ISO 8601 text; false when it is not one.
bool IsoToDate(const QString& text, double& date)
{
    // Counts days from 30 December 1899 in UTC, with the time as a fraction: noon on 1 January
    // 1900 is 2.5. Qt reads a text without a zone as local time, and toUTC then shifts it.
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        return false;
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    date = static_cast<double>(epoch.msecsTo(t.toUTC())) / 86400000.0;
    return true;
}

bool Number(const QXmlStreamAttributes& a, const char* name, double lo, double hi, double& out, bool required)
{
    const QStringView v = a.value(QLatin1String(name));
    // A missing optional value leaves the output alone, so the point keeps its "not received"
    // default.
    if (v.isEmpty())
        return !required;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < lo || d > hi)
        return false;
    out = d;
    return true;
}

bool Whole(const QXmlStreamAttributes& a, const char* name, int lo, int hi, int& out)
{
    const QStringView v = a.value(QLatin1String(name));
    if (v.isEmpty())
        return true;
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!ok || i < lo || i > hi)
        return false;
    out = i;
    return true;
}

// False for a point whose values are missing or out of range.
bool ReadPoint(const QXmlStreamAttributes& a, CyclonePoint& p)
{
    return IsoToDate(a.value(QLatin1String("time")).toString(), p.time) &&
           Number(a, "lat", -90, 90, p.lat, true) && Number(a, "lon", -180, 360, p.lon, true) &&
           Whole(a, "status", 0, 99, p.status) && Whole(a, "category", 0, 99, p.category) &&
           Number(a, "course", 0, 360, p.course, false) && Number(a, "speed", 0, 200, p.speed, false) &&
           Number(a, "wind", 0, 200, p.wind, false) && Number(a, "gust", 0, 250, p.gust, false);
}

} // namespace

HRESULT ParseCyclones(const QByteArray& text, std::vector<Cyclone>& cyclones)
{
    QXmlStreamReader xml(text);
    std::vector<Cyclone> read;
    bool root = false, points = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (!root) {
            if (name != QLatin1String("Cyclones"))
                return kCycloneFormatWrong;
            root = true;
        } else if (name == QLatin1String("Cyclone")) {
            Cyclone c;
            c.name = xml.attributes().value(QLatin1String("name")).toString();
            c.wmoHeader = xml.attributes().value(QLatin1String("wmo")).toString();
            read.push_back(std::move(c));
        } else if (name == QLatin1String("Point") && !read.empty()) {
            // A bad point does not stop the reading, so broken XML further on is still reported as
            // a wrong format rather than as wrong points.
            CyclonePoint p;
            if (!ReadPoint(xml.attributes(), p))
                points = false;
            else
                read.back().track.push_back(p);
        }
    }
    if (xml.hasError() || !root)
        return kCycloneFormatWrong;
    if (!points)
        return kCyclonePointsWrong;
    // Cyclones without points are dropped, so CycloneAt finds at least one point in each that is
    // left. If none remain, the result is S_FALSE.
    std::erase_if(read, [](const Cyclone& c) { return c.track.empty(); });
    for (Cyclone& c : read)
        std::stable_sort(c.track.begin(), c.track.end(),
                         [](const CyclonePoint& a, const CyclonePoint& b) { return a.time < b.time; });
    cyclones = std::move(read);
    return cyclones.empty() ? S_FALSE : S_OK;
}

bool CycloneAt(const Cyclone& c, double time, CyclonePoint& at)
{
    if (c.track.empty() || time < c.track.front().time || time > c.track.back().time)
        return false;
    for (std::size_t i = 0; i + 1 < c.track.size(); ++i) {
        const CyclonePoint &a = c.track[i], &b = c.track[i + 1];
        if (time > b.time)
            continue;
        const double span = b.time - a.time;
        // Two points of the same time have no span; the share is then 0 instead of a division by
        // zero.
        const double f = span > 0 ? (time - a.time) / span : 0.0;
        // Details cannot be blended, so they come from the nearer point, the later one at exactly
        // half. With latitude 10 at 0 h and 14 at 12 h, 3 h gives a share of 0.25: latitude 11 and
        // the first point's winds.
        at = f < 0.5 ? a : b;
        at.time = time;
        at.lat = a.lat + f * (b.lat - a.lat);
        at.lon = a.lon + f * (b.lon - a.lon);
        if (f > 0 && f < 1)
            at.status = 4;
        return true;
    }
    // Reached for a track of a single point, when the time is exactly that point's.
    at = c.track.back();
    return true;
}

QString CycloneCategoryName(int category)
{
    switch (category) {
    case 2: return QStringLiteral("Tropical Storm");
    case 3: return QStringLiteral("Hurricane");
    case 4: return QStringLiteral("Typhoon");
    case 5: return QStringLiteral("Tropical Cyclone");
    default: return QStringLiteral("Tropical Depression");
    }
}
