// The routing manager: route slots, loading of answer pairs, the weather quantities of an answer and the
// route coloured by the wind and wave limits.
#include "routing/SWRoutingManager.h"

#include "platform/geodesy/cmgbase.h"
#include "routing/RoutingDocuments.h"
#include "xmlbinding/SWRoutingAcceptor.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// The special members are defined here and not in the header, since the header only
// forward-declares the two tree classes and unique_ptr needs their full types to delete them.
RouteSlot::RouteSlot() = default;
RouteSlot::~RouteSlot() = default;
RouteSlot::RouteSlot(RouteSlot&&) noexcept = default;
RouteSlot& RouteSlot::operator=(RouteSlot&&) noexcept = default;

// Trees and derived lists go together, so no list outlives the answer it was built from.
void RouteSlot::Clear()
{
    response.reset();
    request.reset();
    weatherParams.clear();
    routePoints.clear();
}

namespace {

// Returns the fallback when the field is empty or holds anything but digits, so a sign or a blank
// also leads to it. The caller must make sure that from lies within the text, as substr throws
// otherwise. Fields of two or four digits cannot overflow stoi.
int ReadField(const std::string& text, std::size_t from, std::size_t length, int fallback)
{
    const std::string field = text.substr(from, length);
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return std::stoi(field);
}

const SWRouting::EvaluatedRoute* RouteOf(const RouteSlot& slot)
{
    return slot.response ? slot.response->getEvaluatedRoute() : nullptr;
}

} // namespace

// Separators are not checked, just the digits at fixed positions. The whole part of the result
// counts days and the fraction is the time of day: "2024-03-01T06:00:00" gives 45352 + 21600 /
// 86400 = 45352.25. The year, month and day fallbacks together form the base date, which is day 0.
double ParseRoutingTime(const std::string& text)
{
    if (text.size() < 19)
        return 0.0;
    const int year = ReadField(text, 0, 4, 1899);
    const int month = ReadField(text, 5, 2, 12);
    const int day = ReadField(text, 8, 2, 30);
    const int hour = ReadField(text, 11, 2, 12);
    const int minute = ReadField(text, 14, 2, 0);
    const int second = ReadField(text, 17, 2, 0);
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        throw std::runtime_error("Invalid date or time in " + text);
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    return days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

SWRoutingManager::SWRoutingManager() = default;
SWRoutingManager::~SWRoutingManager() = default;

// activeSlot is 1 or 2 at all times because SetActiveSlot refuses other numbers, so the fallback
// ends at a real slot.
RouteSlot& SWRoutingManager::Slot(int slot)
{
    if (slot != 1 && slot != 2)
        slot = activeSlot;
    return slot == 1 ? primarySlot : secondarySlot;
}

const RouteSlot& SWRoutingManager::Slot(int slot) const
{
    if (slot != 1 && slot != 2)
        slot = activeSlot;
    return slot == 1 ? primarySlot : secondarySlot;
}

// Needs the weather list as well as the response. BuildRouteColoring asks this first, so
// BuildWeatherParams has to run before it.
bool SWRoutingManager::HasRoute(int slot) const
{
    const RouteSlot& s = Slot(slot);
    return s.response && !s.weatherParams.empty();
}

bool SWRoutingManager::SetActiveSlot(int slot)
{
    if (slot != 1 && slot != 2)
        return false;
    activeSlot = slot;
    return true;
}

// The contents change places while the active number stays, so the active slot now holds the other
// route. Colouring moves along with each slot and needs no rebuild, as both slots share the same
// limits.
void SWRoutingManager::SwapSlots()
{
    std::swap(primarySlot, secondarySlot);
    SetActiveSlot(activeSlot);
}

const std::vector<TWRoutePoint>* SWRoutingManager::GetRoutePoints(int slot) const
{
    // Checked before Slot is called, which would quietly turn an unknown number into the active
    // slot.
    if (slot < 0 || slot > 2)
        return nullptr;
    return &Slot(slot).routePoints;
}

const std::vector<TWParam>* SWRoutingManager::GetWeatherParams() const
{
    const RouteSlot& s = Slot(0);
    return s.weatherParams.empty() ? nullptr : &s.weatherParams;
}

std::string SWRoutingManager::GetRouteName() const
{
    const SWRouting::EvaluatedRoute* route = RouteOf(Slot(0));
    if (!route)
        return {};
    return route->RouteId ? *route->RouteId : std::string("Unnamed");
}

const SWRouting::Response* SWRoutingManager::GetResponse(int slot) const
{
    return Slot(slot).response.get();
}

const SWRouting::Request* SWRoutingManager::GetRequest(int slot) const
{
    return Slot(slot).request.get();
}

// An entered 40 is kept as 39.99, so the strict comparison in BuildRouteColoring counts a wind of
// exactly 40 as over. Zero stays zero, which lets the getter return it unchanged. The route points
// depend on the limit, hence the rebuild of both slots; an empty slot just reports false, which is
// ignored here.
void SWRoutingManager::SetWindLimit(double knots)
{
    windLimit = knots != 0.0 ? knots - 0.01 : 0.0;
    BuildRouteColoring(1);
    BuildRouteColoring(2);
}

void SWRoutingManager::SetWaveLimit(double metres)
{
    waveLimit = metres != 0.0 ? metres - 0.01 : 0.0;
    BuildRouteColoring(1);
    BuildRouteColoring(2);
}

// Adds back the 0.01 taken off by the setter, so the user's own figure returns: 39.99 reads as 40.
double SWRoutingManager::GetWindLimit() const
{
    return windLimit != 0.0 ? windLimit + 0.01 : 0.0;
}

double SWRoutingManager::GetWaveLimit() const
{
    return waveLimit != 0.0 ? waveLimit + 0.01 : 0.0;
}

void SWRoutingManager::SetRelativeDirectionMode(int mode)
{
    relativeDirectionMode = mode < 0 ? 0 : (mode > 2 ? 2 : mode);
}

bool SWRoutingManager::LoadRoutingFiles(const QString& answerPath, int slotNumber)
{
    const int number = slotNumber == 1 ? 1 : 2;
    RouteSlot& slot = Slot(number);
    // Emptied before anything is read, so a failed load does not leave the previous route in the
    // slot.
    slot.Clear();
    if (answerPath.isEmpty())
        return true;
    try {
        slot.response = ReadResponseFile(answerPath, lastError);
        if (!slot.response)
            return false;
        slot.request = ReadRequestFile(answerPath, lastError);
        if (!slot.request)
            return false;
        // A response with another status stays in the slot, but its weather list is still empty,
        // so HasRoute reports no route.
        if (slot.response->status != kCalculationCompleted) {
            lastError = FailedStatusText(*slot.response);
            return false;
        }
        // This must precede the colouring, which refuses a slot without weather quantities.
        if (!BuildWeatherParams(number)) {
            lastError = "No weather data found in response file " + PathText(answerPath);
            return false;
        }
        if (!BuildRouteColoring(number)) {
            lastError = "Could not set route coloring from response file.";
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// The first waypoint's leg weather decides for the whole route; a quantity that first appears on a
// later leg is not listed.
bool SWRoutingManager::BuildWeatherParams(int slotNumber)
{
    RouteSlot& slot = Slot(slotNumber == 1 ? 1 : 2);
    slot.weatherParams.clear();
    try {
        const SWRouting::EvaluatedRoute* route = RouteOf(slot);
        if (!route || route->getWaypointCount() < 1 || !route->getWaypointAt(0))
            return false;
        const SWRouting::Weather* w = route->getWaypointAt(0)->getLegWeather();
        if (!w)
            return false;
        // Quantities with a direction are listed only when all their parts are present. The last
        // entry has no field of its own and follows from wave height or wind speed, so an answer
        // with just wind direction and speed yields "Wind" and "Alarm zone".
        const struct {
            int paramClass;
            const char* name;
            bool present;
        } classes[] = {
            {1, "Pressure", w->hasAirPressure != 0},
            {5, "Current", w->hasOceanCurrentDir && w->hasOceanCurrentSpeed},
            {6, "Rain/Snow", w->hasPrecipitation != 0},
            {13, "Sea Temp.", w->hasSeaSurfaceTemperature != 0},
            {8, "Swell Waves", w->hasSwellDir && w->hasSwellHeight && w->hasSwellMeanPeriod},
            {10, "Total Waves", w->hasTotalSignWaveHeight != 0},
            {4, "Wind", w->hasWindDir && w->hasWindSpeed},
            {9, "Wind Waves", w->hasWindWaveDir && w->hasWindWaveHeight && w->hasWindWaveMeanPeriod},
            {15, "Alarm zone", w->hasTotalSignWaveHeight || w->hasWindSpeed},
        };
        for (const auto& c : classes) {
            if (!c.present)
                continue;
            TWParam p;
            p.paramClass = c.paramClass;
            p.name = c.name;
            p.active = true; // first flag
            p.filled = true; // sixth flag
            slot.weatherParams.push_back(p);
        }
        return !slot.weatherParams.empty();
    } catch (...) {
        return false;
    }
}

// Each usable leg adds its start point, marked by the weather there, and an inner leg may add a
// second point where a limit is crossed. The checks before the clear leave the existing list as it
// was. An unreadable date or time throws in ParseRoutingTime and ends here as false.
bool SWRoutingManager::BuildRouteColoring(int slotNumber)
{
    if (!HasRoute(slotNumber))
        return false;
    RouteSlot& slot = Slot(slotNumber);
    const SWRouting::EvaluatedRoute* route = RouteOf(slot);
    if (!route || route->getWaypointCount() < 1)
        return false;
    slot.routePoints.clear();
    // Turns slot number 0 into the real number, so the crossing search works on the same slot.
    const int which = &slot == &primarySlot ? 1 : 2;
    try {
        bool over = false;
        const int count = route->getWaypointCount();
        for (int i = 0; i + 1 < count; ++i) {
            const SWRouting::PerformanceWaypoint* a = route->getWaypointAt(i);
            const SWRouting::PerformanceWaypoint* b = route->getWaypointAt(i + 1);
            // A leg without both waypoints, weather and performance data adds no point at all.
            if (!a || !b || !a->getLegWeather() || !a->getLegPerformance())
                continue;
            const GeoPoint pa{deg2nrm(a->Lon), deg2nrm(a->Lat)};
            const GeoPoint pb{deg2nrm(b->Lon), deg2nrm(b->Lat)};
            double distance = 0.0, direction = 0.0;
            RL_InvPosComputation(&pa, &pb, &distance, &direction);
            const double t = ParseRoutingTime(a->Time.value_or(std::string()));
            const SWRouting::Weather& w = *a->getLegWeather();
            TWRoutePoint start;
            start.time = t;
            start.lon = pa.lon;
            start.lat = pa.lat;
            // Either quantity above its limit is enough to mark the point as over.
            if (w.WindSpeed > windLimit || w.TotalSignWaveHeight > waveLimit) {
                start.alarmState = kRoutePointOver;
                over = true;
            } else {
                start.alarmState = kRoutePointWithin;
            }
            slot.routePoints.push_back(start);
            // The first and last legs get no crossing point: with five waypoints, only legs 1 and
            // 2 of 0 to 3 are searched.
            if (i == 0 || i == count - 2)
                continue;
            bool upward = false;
            const double tc = FindLimitCrossing(i, &upward, false, which);
            // A rise met while the route is already over changes no colour, so it needs no point.
            if (tc == 0.0 || (over && upward))
                continue;
            GeoPoint crossing = pa;
            // Times are in days, so the factor 24 gives hours for the speed: 0.25 days at speed 12
            // is 12 * 0.25 * 24 = 72 along the leg's direction.
            RL_DirPosComputation(&pa, &crossing, direction, a->getLegPerformance()->Speed * (tc - t) * 24.0);
            TWRoutePoint c;
            c.time = tc;
            c.lon = crossing.lon;
            c.lat = crossing.lat;
            // The new point carries the state that begins there: within after a fall, over after a
            // rise.
            c.alarmState = over ? kRoutePointWithin : kRoutePointOver;
            slot.routePoints.push_back(c);
            over = upward;
        }
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// A crossing of one quantity along a leg: its time (0 for none) and whether it rises over the limit.
struct Crossing {
    double time = 0.0;
    bool upward = false;
};

Crossing CrossingOf(bool present, double v1, double v2, double limit, double t1, double t2)
{
    Crossing c;
    if (!present || t2 == t1)
        return c;
    const bool up = v1 < limit && v2 > limit;
    const bool down = v1 > limit && v2 < limit;
    if (!up && !down)
        return c;
    const double t = t1 + (limit - v1) / ((v2 - v1) / (t2 - t1));
    // Keeps the crossing inside the leg, its end excluded; this also rejects legs whose end time
    // lies before their start.
    if (t < t1 || t >= t2)
        return c;
    c.time = t;
    c.upward = up;
    return c;
}

double OleDate(double dateTime)
{
    // Both scales count days from 30 December 1899; the system conversion keeps whole seconds.
    return std::round(dateTime * 86400.0) / 86400.0;
}

} // namespace

// Combines the wind and wave crossings into the one moment at which the leg as a whole changes
// state. The weather at the next waypoint serves as the value at the leg's end. Exceptions from
// ParseRoutingTime pass through to the caller.
double SWRoutingManager::FindLimitCrossing(int leg, bool* upward, bool oleDates, int slotNumber) const
{
    const SWRouting::EvaluatedRoute* route = RouteOf(Slot(slotNumber));
    if (!route || route->getWaypointCount() < 1 || leg < 0 || leg >= route->getWaypointCount() - 1)
        return 0.0;
    const SWRouting::PerformanceWaypoint* a = route->getWaypointAt(leg);
    const SWRouting::PerformanceWaypoint* b = route->getWaypointAt(leg + 1);
    if (!a || !b || !a->getLegWeather() || !b->getLegWeather())
        return 0.0;
    double t1 = ParseRoutingTime(a->Time.value_or(std::string()));
    double t2 = ParseRoutingTime(b->Time.value_or(std::string()));
    if (oleDates) {
        t1 = OleDate(t1);
        t2 = OleDate(t2);
    }
    const SWRouting::Weather& wa = *a->getLegWeather();
    const SWRouting::Weather& wb = *b->getLegWeather();
    const Crossing wind =
        CrossingOf(wa.hasWindSpeed && wb.hasWindSpeed, wa.WindSpeed, wb.WindSpeed, windLimit, t1, t2);
    const Crossing wave = CrossingOf(wa.hasTotalSignWaveHeight && wb.hasTotalSignWaveHeight,
                                     wa.TotalSignWaveHeight, wb.TotalSignWaveHeight, waveLimit, t1, t2);
    // Waves over the limit at both ends keep the whole leg over, so a wind crossing in between
    // changes nothing. The wind test below works the same way.
    if (wa.TotalSignWaveHeight > waveLimit && wb.TotalSignWaveHeight > waveLimit)
        return 0.0;
    if (wa.WindSpeed > windLimit && wb.WindSpeed > windLimit)
        return 0.0;
    if (wind.time != 0.0 && wave.time != 0.0) {
        // With one quantity falling and the other rising, the leg is over at both ends and has
        // either two changes or none, so no single time can be given.
        if (wind.upward != wave.upward)
            return 0.0;
        if (upward)
            *upward = wind.upward;
        // A leg is over as soon as one limit is passed, and within again only once both are met.
        // Crossings at 10.2 and 10.3 therefore give 10.2 when rising and 10.3 when falling.
        return wind.upward ? std::min(wind.time, wave.time) : std::max(wind.time, wave.time);
    }
    // If neither quantity crosses, this picks the wave entry, whose zero time is caught by the
    // next test.
    const Crossing& one = wind.time != 0.0 ? wind : wave;
    if (one.time == 0.0)
        return 0.0;
    if (upward)
        *upward = one.upward;
    return one.time;
}
