// The stand-in routing service: request in, processed request and response out.
#include "devtools/routingservice/StandInRoutingService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

namespace standin {

namespace {

// Mean radius of 6371 km in nautical miles of 1.852 km; a degree along a meridian comes to about
// 60.04 NM.
constexpr double kEarthRadiusNm = 3440.065;
constexpr double kPi = 3.14159265358979323846;

// A waypoint of the request; its speed and leg type apply to the leg that starts there. The
// defaults stand for elements the request leaves out.
struct RequestPoint {
    double lat = 0, lon = 0;
    double speed = 0;    // own leg speed, knots; 0 none
    double stoppage = 0; // hours
    bool speedOptimizable = false;
    QString legType = QStringLiteral("RL");
};

// Values as read from the request. A speed of 0 means none was given, and the ETD stays text until
// ResponseText parses it. Only the id is required by ReadRequest.
struct RoutingRequest {
    QString id;
    QString type;
    QString etd;
    QString routeId;
    double routeSpeed = 0;
    QString priority;
    double minSpeed = 0, maxSpeed = 0;
    std::vector<RequestPoint> points;
};

// Picks the encoding by the byte order mark: FF FE is little-endian UTF-16, FE FF big-endian, and
// anything without such a mark is read as UTF-8.
QString DecodedText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decode =
            QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
        // The mark is cut off first, so the text starts with the XML declaration that ReadRequest
        // looks for.
        return decode(bytes.mid(2));
    }
    return QString::fromUtf8(bytes);
}

// The request's values by element path; elements the service does not need are passed over.
bool ReadRequest(const QString& text, RoutingRequest& r)
{
    QString body = text;
    // The declared encoding is the file's, not that of the text handed over here.
    if (body.startsWith(QLatin1String("<?xml")))
        body = body.mid(body.indexOf(QLatin1String("?>")) + 2);
    QXmlStreamReader xml(body);
    // Names of the open elements from the root down; pushed at a start tag and popped at an end
    // tag, so it always gives the place of the current text.
    QStringList path;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path << xml.name().toString();
            // A new waypoint is opened at its start tag; the values that follow go to the last
            // point in the list.
            if (path.join(QLatin1Char('/')) == QLatin1String("Request/route/Waypoints/Waypoint"))
                r.points.emplace_back();
            continue;
        }
        if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
            continue;
        }
        // Line breaks and indents between elements arrive here too, but under the parent's path,
        // which matches none of the cases below.
        if (token != QXmlStreamReader::Characters || path.isEmpty())
            continue;
        const QString where = path.join(QLatin1Char('/'));
        const QString value = xml.text().toString();
        // Numbers that cannot be parsed become 0, which for the speeds is the same as not given.
        if (where == QLatin1String("Request/requestID"))
            r.id = value;
        else if (where == QLatin1String("Request/requestType"))
            r.type = value;
        else if (where == QLatin1String("Request/route/ETD"))
            r.etd = value;
        else if (where == QLatin1String("Request/route/RouteId"))
            r.routeId = value;
        else if (where == QLatin1String("Request/route/RouteSpeedSetting"))
            r.routeSpeed = value.toDouble();
        else if (where == QLatin1String("Request/optSettings/Priority"))
            r.priority = value;
        else if (where == QLatin1String("Request/optSettings/MinSpeed"))
            r.minSpeed = value.toDouble();
        else if (where == QLatin1String("Request/optSettings/MaxSpeed"))
            r.maxSpeed = value.toDouble();
        else if (where.startsWith(QLatin1String("Request/route/Waypoints/Waypoint/")) && !r.points.empty()) {
            RequestPoint& p = r.points.back();
            const QString field = path.last();
            if (field == QLatin1String("Lat"))
                p.lat = value.toDouble();
            else if (field == QLatin1String("Lon"))
                p.lon = value.toDouble();
            else if (field == QLatin1String("LegSpeedSetting"))
                p.speed = value.toDouble();
            else if (field == QLatin1String("StoppageDuration"))
                p.stoppage = value.toDouble();
            else if (field == QLatin1String("LegIsSpeedOptimizable"))
                p.speedOptimizable = value == QLatin1String("true");
            else if (field == QLatin1String("LegType"))
                p.legType = value;
        }
    }
    // The loop also ends at an XML error, and what was read up to there stays in `r` although the
    // result is false.
    return !xml.hasError() && !r.id.isEmpty();
}

// Rhumb-line distance (NM) and course (degrees) on the sphere.
void Rhumb(double lat1, double lon1, double lat2, double lon2, double& distance, double& course)
{
    const double p1 = lat1 * kPi / 180.0, p2 = lat2 * kPi / 180.0;
    double dl = (lon2 - lon1) * kPi / 180.0;
    // Takes the shorter way round: from 170 east to 170 west the difference is -340 degrees, which
    // becomes +20.
    if (std::fabs(dl) > kPi)
        dl = dl > 0 ? dl - 2 * kPi : dl + 2 * kPi;
    const double dp = p2 - p1;
    // Difference in Mercator latitude, in which a rhumb line is straight.
    const double dpsi = std::log(std::tan(kPi / 4 + p2 / 2) / std::tan(kPi / 4 + p1 / 2));
    // Turns a change of longitude into distance. Along a parallel both differences vanish and the
    // quotient is undefined, so its limit, the cosine of the latitude, is used: at 60 degrees, one
    // degree of longitude gives about 30 NM.
    const double q = std::fabs(dpsi) > 1e-12 ? dp / dpsi : std::cos(p1);
    distance = std::sqrt(dp * dp + q * q * dl * dl) * kEarthRadiusNm;
    // atan2 counts from north, positive to the east, and gives -180 to 180; adding 360 and taking
    // the remainder turns -90 into 270.
    course = std::fmod(std::atan2(dl, dpsi) * 180.0 / kPi + 360.0, 360.0);
}

// The invented weather at one waypoint. It depends on nothing but the arguments of WeatherAt, so
// the same request gets the same weather each time.
struct Weather {
    double wind, windDir, waves, swell, pressure;
};

// Smooth weather of position and time: a wind field that moves with the days, waves that follow it.
Weather WeatherAt(double lat, double lon, double hours, double extraWind)
{
    const double r = kPi / 180.0;
    // Lies between 3 and 33 before `extraWind`: 18, give or take 9 by place and 6 over a cycle of
    // three days.
    double wind = 18.0 + 9.0 * std::sin(lat * r * 3.0) * std::cos(lon * r * 2.0) +
                  6.0 * std::sin(hours / 24.0 * 2.0 * kPi / 3.0) + extraWind;
    // Keeps a negative `extraWind` from taking the wind to zero or below.
    wind = std::max(0.5, wind);
    Weather w{};
    w.wind = std::round(wind * 100.0) / 100.0;
    // Swings up to 40 degrees around 250 with the longitude and turns one degree further each
    // hour.
    w.windDir = std::fmod(250.0 + 40.0 * std::sin(lon * r) + hours, 360.0);
    w.swell = 1.5 + 0.5 * std::cos(lat * r * 2.0);
    // At latitude 0, longitude 0 and hour 0 without extra wind, the wind is 18 and the swell 2.0,
    // so the waves are 0.4 + 1.98 + 0.8 = 3.18.
    w.waves = std::round((0.4 + wind * 0.11 + w.swell * 0.4) * 100.0) / 100.0;
    // Falls as the wind rises: 1013 at a wind of 18, 1001 at 33.
    w.pressure = 1013.0 - (wind - 18.0) * 0.8;
    return w;
}

// Six decimals with a point, whatever the system's locale, and no exponent.
QString Number(double v)
{
    return QString::number(v, 'f', 6);
}

// Escapes the value, so names and messages taken from outside cannot break the markup. The tag is
// written as it is; callers pass literals.
QString Element(const char* tag, const QString& value)
{
    const QString name = QString::fromLatin1(tag);
    return QLatin1Char('<') + name + QLatin1Char('>') + value.toHtmlEscaped() + QLatin1String("</") + name +
           QLatin1Char('>');
}

QString Element(const char* tag, double value)
{
    return Element(tag, Number(value));
}

// The speed the optimisation settles on for a leg the request lets it choose.
double GoalSpeed(const RoutingRequest& r, double fallback)
{
    // A missing limit is replaced by the route speed. With a minimum of 10, no maximum and a route
    // speed of 14, the range is 10 to 14, and a priority other than the two named below gives 12.
    const double low = r.minSpeed > 0 ? r.minSpeed : fallback;
    const double high = r.maxSpeed > 0 ? r.maxSpeed : fallback;
    if (r.priority == QLatin1String("ShortestSailingTime"))
        return high;
    if (r.priority == QLatin1String("LowestFuelConsumption"))
        return low;
    return (low + high) / 2.0;
}

// Builds the whole answer as text: a common head, then either an error or the evaluated route with
// totals. The points are walked once while a clock, the distance and the fuel are carried along.
QString ResponseText(const RoutingRequest& r, const RoutingServiceOptions& options)
{
    // Any other request type, an empty one included, is answered as an evaluation.
    const bool optimise = r.type == QLatin1String("OptimizeRoute");
    // The declaration says utf-16, which has to agree with how WriteUtf16 stores the text.
    QString head =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                       "<Response xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">") +
        Element("responseID", r.id + QStringLiteral("-answer")) + Element("requestID", r.id) +
        Element("requestType", optimise ? QStringLiteral("OptimizeRoute") : QStringLiteral("EvaluateRoute"));
    // `failWith` forces an error with that message even for a good request. Fewer than two points
    // leave no leg to calculate, which is an error as well.
    if (!options.failWith.isEmpty() || r.points.size() < 2)
        return head + Element("status", QStringLiteral("CompletedWithError")) + Element("ticketID", r.id) +
               Element("errorMessage", options.failWith.isEmpty()
                                           ? QStringLiteral("The request holds no route.")
                                           : options.failWith) +
               QStringLiteral("</Response>");

    // An optimised route gets a point of its own in the middle of every leg.
    std::vector<RequestPoint> points;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        points.push_back(r.points[i]);
        // Three waypoints become five; no point is added after the last one.
        if (optimise && i + 1 < r.points.size()) {
            // The copy takes over speed, leg type and the optimisable flag, so both halves of the
            // leg are sailed alike. The stoppage is cleared, or the ship would wait a second time
            // in the middle of the leg.
            RequestPoint mid = r.points[i];
            mid.lat = (r.points[i].lat + r.points[i + 1].lat) / 2.0;
            mid.lon = (r.points[i].lon + r.points[i + 1].lon) / 2.0;
            mid.stoppage = 0;
            points.push_back(mid);
        }
    }
    const double routeSpeed = r.routeSpeed > 0 ? r.routeSpeed : 12.0;
    // An ETD that cannot be read is replaced by a fixed date instead of the current time, which
    // keeps answers repeatable.
    QDateTime time = QDateTime::fromString(r.etd, Qt::ISODate);
    if (!time.isValid())
        time = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    const QDateTime start = time;
    QString waypoints;
    double total = 0.0, fuel = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const RequestPoint& p = points[i];
        const bool last = i + 1 == points.size();
        // Stay 0 for the last point, where no leg begins.
        double distance = 0.0, course = 0.0;
        if (!last)
            Rhumb(p.lat, p.lon, points[i + 1].lat, points[i + 1].lon, distance, course);
        // The point's own speed goes before the route's. The optimiser overrides both, but only on
        // legs the request opens to it.
        double speed = p.speed > 0 ? p.speed : routeSpeed;
        if (optimise && p.speedOptimizable)
            speed = GoalSpeed(r, routeSpeed);
        // Hours since departure, stops included, so the weather is that of the arrival at this
        // point.
        const double hours = start.secsTo(time) / 3600.0;
        const Weather w = WeatherAt(p.lat, p.lon, hours, options.extraWind);
        // Fuel grows with the cube of the speed: 12 knots give 0.002 x 1728 / 24 = 0.144 tonnes an
        // hour, reported in FORate as 3.456 a day.
        const double rate = 0.002 * speed * speed * speed / 24.0; // tonnes an hour
        // Speed holds what the calculation used, LegSpeedSetting what the request asked for, 0 if
        // nothing. Time is the arrival, before any stoppage at the point.
        waypoints +=
            QStringLiteral("<PerformanceWaypoint>") + Element("Lat", p.lat) + Element("LegCourse", course) +
            Element("LegDistance", distance) +
            Element("LegIsSpeedOptimizable",
                    p.speedOptimizable ? QStringLiteral("true") : QStringLiteral("false")) +
            Element("LegDurationHours", last ? 0.0 : distance / std::max(speed, 0.1)) +
            Element("LegIsTrackOptimizable", QStringLiteral("false")) + QStringLiteral("<LegPerformance>") +
            Element("DORate", 0.0) + Element("EnergyConsumption", rate * 11.6) +
            Element("FORate", rate * 24.0) + Element("GasRate", 0.0) + Element("NBogRate", 0.0) +
            Element("PropellerRPM", speed * 6.0) + Element("Speed", speed) +
            QStringLiteral("</LegPerformance>") + Element("LegSpeedSetting", p.speed) +
            Element("LegType", p.legType) + QStringLiteral("<LegWeather>") +
            Element("AirPressure", w.pressure) + Element("OceanCurrentDir", 90.0) +
            Element("OceanCurrentSpeed", 0.4) + Element("Precipitation", 0.0) +
            Element("SeaSurfaceTemperature", 15.0 - std::fabs(p.lat) / 10.0) + Element("SwellDir", 270.0) +
            Element("SwellHeight", w.swell) + Element("SwellMeanPeriod", 9.0) +
            Element("TotalSignWaveHeight", w.waves) + Element("WindDir", w.windDir) +
            Element("WindSpeed", w.wind) + Element("WindWaveDir", w.windDir) +
            Element("WindWaveHeight", w.waves * 0.8) + Element("WindWaveMeanPeriod", 6.0) +
            QStringLiteral("</LegWeather>") + Element("Lon", p.lon) +
            (p.stoppage > 0 ? Element("StoppageDuration", p.stoppage) : QString()) +
            Element("Time", time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) +
            Element("WaypointType", p.stoppage > 0 ? QStringLiteral("Stop") : QStringLiteral("User")) +
            QStringLiteral("</PerformanceWaypoint>");
        // The last point is written out but adds nothing to the totals.
        if (last)
            break;
        // The lower bound of 0.1 knots keeps a tiny speed from making the leg endless;
        // LegDurationHours above uses the same formula.
        const double legHours = distance / std::max(speed, 0.1);
        total += distance;
        fuel += rate * legHours;
        // The stoppage delays the following points but burns no fuel: 24 NM at 12 knots after a
        // one-hour stop moves the clock by 10800 seconds.
        time = time.addSecs(static_cast<qint64>(std::llround((legHours + p.stoppage) * 3600.0)));
    }
    const QString routeId =
        r.routeId + (optimise ? QStringLiteral(" (optimized)") : QStringLiteral(" (evaluated)"));
    return head + Element("status", QStringLiteral("CompletedWithSuccess")) + Element("ticketID", r.id) +
           QStringLiteral("<evaluatedRoute>") + Element("RouteId", routeId) + QStringLiteral("<Waypoints>") +
           waypoints + QStringLiteral("</Waypoints>") + Element("TotalDistance", total) +
           Element("TotalFuelConsumptionFO", fuel) + QStringLiteral("</evaluatedRoute></Response>");
}

// UTF-16 little-endian with its mark, written aside and renamed into place.
bool WriteUtf16(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes("\xFF\xFE", 2);
    // size() counts 16-bit units, hence twice as many bytes. utf16() gives them in the machine's
    // own byte order, which matches the mark on little-endian machines.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    file.write(bytes);
    // An error in the write above also makes commit fail, so its result covers both.
    return file.commit();
}

} // namespace

// Makes one pass over the folder, in name order, and returns the base names answered in this pass.
// A request that fails on reading or writing is passed over without a marker, so a later call can
// try it again.
QStringList AnswerRoutingRequests(const QString& exchangeFolder, const RoutingServiceOptions& options)
{
    QStringList answered;
    const QDir folder(exchangeFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.req")}, QDir::Files, QDir::Name)) {
        // Cuts only the last suffix: "a.b.req" gives "a.b".
        const QString base = QFileInfo(name).completeBaseName();
        // The client takes answers away; one left in the folder means this request was answered.
        const QString answer = folder.filePath(base + QStringLiteral(".rsp"));
        const QString processed = folder.filePath(base + QStringLiteral(".prc"));
        const QString done = folder.filePath(base + QStringLiteral(".done"));
        // The .done marker still tells of the answer after the client has taken the .rsp file
        // away.
        if (QFile::exists(answer) || QFile::exists(done))
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = DecodedText(file.readAll());
        RoutingRequest request;
        // An unreadable request is still answered, under its file's base name, so the client is
        // not left waiting. If fewer than two points were read, the answer is an error.
        if (!ReadRequest(text, request))
            request.id = base;
        // The processed request first: the client takes an answer only once both files are there.
        if (!WriteUtf16(processed, text) || !WriteUtf16(answer, ResponseText(request, options)))
            continue;
        // An empty file; only its existence counts. It is made after both answers are in place,
        // since a marker made earlier would block a retry when one of them fails.
        QFile marker(done);
        if (marker.open(QIODevice::WriteOnly))
            marker.close();
        answered << base;
    }
    return answered;
}

} // namespace standin
