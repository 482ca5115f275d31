/*
 * Scans the datasets of a chart database and turns named objects into port and passage rows. The
 * scan gathers places in two maps keyed by name and country, where KeepFinest settles duplicates,
 * and puts the depth areas of all datasets into one list. FindWater runs for each port only after
 * the scan, because the water beside a port may be charted in another dataset. It reads the row's
 * position as the place and then overwrites it with the water point, so the position must be set
 * first. Objects that cannot be read are skipped without ending the scan.
 */
#include "engine/controls/CRoutesTables.h"

#include "engine/IGeoAttribute.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoMetrics.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/controls/RouteGrid.h"
#include "engine/controls/RouteObstacles.h"
#include "engine/present/S57Codes.h"
#include "engine/store/MetricsBlob.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/Cp1252.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <optional>

namespace {

namespace s57 = present::s57;
using routegrid::LocalPlane;
using routegrid::XY;
using Rings = std::vector<std::vector<GeoPoint>>;

constexpr double kMile = 1852.0;
// The water point of a port is looked for up to this far from the place, on rings this far apart.
constexpr double kWaterSearch = 10000.0;
constexpr double kWaterStep = 200.0;
// What a water point should offer, best first: the depth of its area and its distance inside the area. The
// first is water a ship of the usual safety contour reaches with a wide lane; the last any charted water.
struct WaterGrade {
    double depth;
    double inset;
};
// The index is the grade, so the order matters: FindWater treats a lower index as better. A point
// 300 m inside a 5 m area gets grade 1; a point only 100 m inside a 20 m area fails both larger
// insets and gets grade 2.
constexpr WaterGrade kWaterGrades[] = {{10.0, 600.0}, {5.0, 200.0}, {0.1, 50.0}};

// The bounds cover the first ring only and serve as a quick test before the rings are converted to
// plane coordinates.
struct DepthArea {
    double depth = 0.0; // DRVAL1
    Rings rings;
    GeoRect bounds;
};

struct Place {
    std::string name, country;
    std::uint32_t scale = 0;
    GeoPoint at;
    Rings rings; // passages only
};

// Gives an empty string when the attribute is missing, unreadable or not text, which the callers
// treat as an unnamed object.
std::string TextAttribute(IGeoObject* object, std::int32_t code)
{
    RefPtr<IGeoAttribute> attribute;
    Variant v;
    if (FAILED(object->GetAttribute(code, attribute.Put())) || !attribute ||
        FAILED(attribute->GetValue(&v)) || v.vt != VT_BSTR)
        return {};
    return ToCp1252(QString::fromStdU16String(v.bstrVal));
}

// False for a missing, empty or non-finite value. The last check comes after the write, so *value
// may hold NaN or infinity when the result is false.
bool NumberAttribute(IGeoObject* object, std::int32_t code, double* value)
{
    RefPtr<IGeoAttribute> attribute;
    Variant v;
    if (FAILED(object->GetAttribute(code, attribute.Put())) || !attribute ||
        FAILED(attribute->GetValue(&v)) || v.IsEmpty())
        return false;
    *value = v.ToDouble(std::nan(""));
    return std::isfinite(*value);
}

bool ReadGeometry(IGeoObject* object, ce::MetricsGeometry* g)
{
    SAFEARRAY* blob = nullptr;
    if (FAILED(object->GetMetricsBlob(&blob)) || !blob)
        return false;
    // The result is kept aside so that the blob is destroyed whether or not decoding worked.
    const bool read = ce::DecodeMetrics(blob->data.data(), blob->data.size(), g);
    SafeArrayDestroy(blob);
    return read;
}

// Puts the rings of all faces into one flat list, which suits the even-odd tests made on them
// later. A closed ring repeats its first point, so a triangle has 4 points and anything shorter
// encloses nothing. Geometry other than an area gives an empty list.
Rings AreaRings(const ce::MetricsGeometry& g)
{
    Rings rings;
    if (g.type == kGeoMetricsArea)
        for (const ce::MetricsFace& face : g.faces)
            for (const ce::MetricsRing& ring : face.rings)
                if (std::vector<GeoPoint> points = routegrid::RingPoints(ring); points.size() >= 4)
                    rings.push_back(std::move(points));
    return rings;
}

// Where a place is: its node, the middle of its line, the mean of its outer ring.
bool PlaceOf(const ce::MetricsGeometry& g, GeoPoint* at)
{
    if (g.type == kGeoMetricsNode) {
        *at = g.node.position;
        return true;
    }
    std::vector<GeoPoint> points;
    // The middle is taken by point count, not by length, and from the first edge only: of 5 points
    // it is the one at index 2.
    if (g.type == kGeoMetricsLine && !g.edges.empty() && !g.edges[0].points.empty()) {
        *at = g.edges[0].points[g.edges[0].points.size() / 2];
        return true;
    }
    const Rings rings = AreaRings(g);
    if (rings.empty())
        return false;
    double lon = 0.0, lat = 0.0;
    const std::vector<GeoPoint>& outer = rings.front();
    // The last point repeats the first and is left out, or that corner would count twice: a square
    // stored as 5 points is averaged over 4. AreaRings lets through no ring below 4 points, so the
    // divisor is at least 3.
    for (std::size_t k = 0; k + 1 < outer.size(); ++k) {
        lon += outer[k].lon;
        lat += outer[k].lat;
    }
    const double n = static_cast<double>(outer.size() - 1);
    *at = {static_cast<std::int32_t>(lon / n), static_cast<std::int32_t>(lat / n)};
    return true;
}

// The producer code leads the cell name, which bytes 8 to 15 of a dataset identifier hold.
std::string ProducerCode(const GUID& dataset)
{
    char code[3] = {};
    std::memcpy(code, reinterpret_cast<const std::uint8_t*>(&dataset) + 8, 2);
    return std::string(code);
}

// Visits the objects whose own class code matches the one asked for. The visitor gets a borrowed
// pointer: the reference taken over by Attach is released at the end of each turn, so the pointer
// must not be kept.
void ForObjects(IGeoDataSet* dataset, std::int32_t classCode, const std::function<void(IGeoObject*)>& visit)
{
    RefPtr<IGeoObjectIterator> objects;
    if (FAILED(dataset->GetObjectIterator(classCode, 0, objects.Put())) || !objects)
        return;
    IGeoObject* raw = nullptr;
    while (objects->Next(1, &raw, nullptr) == S_OK) {
        const RefPtr<IGeoObject> object = RefPtr<IGeoObject>::Attach(raw);
        std::int32_t code = 0;
        if (SUCCEEDED(object->GetClassCode(&code)) && code == classCode)
            visit(object.Get());
    }
}

// One place per name (and country), from the finest chart that has it.
void KeepFinest(std::map<std::pair<std::string, std::string>, Place>* places, Place place)
{
    const auto key = std::make_pair(place.name, place.country);
    const auto it = places->find(key);
    // A smaller scale number is a finer chart, and 0 ranks below any known scale. With 0 stored,
    // 50000 replaces it and 12000 replaces that; a second 12000 does not, so the first of equals
    // stays.
    if (it == places->end() ||
        (place.scale != 0 && (it->second.scale == 0 || place.scale < it->second.scale)))
        (*places)[key] = std::move(place);
}

double DistanceToChains(const std::vector<std::vector<XY>>& chains, XY p)
{
    double best = INFINITY;
    for (const auto& chain : chains)
        for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
            const XY a = chain[k], b = chain[k + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
            // The nearest point of an edge is p's projection, held between the ends. From (0,0) to
            // (100,0) with p at (130,40), t is cut from 1.3 to 1 and the distance is 50. An edge
            // of zero length uses its first point instead of dividing by zero.
            const double t =
                len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        }
    return best;
}

// Widened to 64 bits because a bound near the end of the 32-bit range would overflow when the
// margin is added.
bool Near(const GeoRect& bounds, GeoPoint p, std::int32_t margin)
{
    return static_cast<std::int64_t>(p.lon) >= static_cast<std::int64_t>(bounds.west) - margin &&
           static_cast<std::int64_t>(p.lon) <= static_cast<std::int64_t>(bounds.east) + margin &&
           static_cast<std::int64_t>(p.lat) >= static_cast<std::int64_t>(bounds.south) - margin &&
           static_cast<std::int64_t>(p.lat) <= static_cast<std::int64_t>(bounds.north) + margin;
}

// The port's water point: the nearest point of the best grade of water within the searched distance, and
// the deepest water within a mile of the place.
void FindWater(const std::vector<DepthArea>& depths, CRoutesPortRow* port)
{
    const GeoPoint place = port->position;
    const LocalPlane plane(place);
    // The searched distance in latitude, and more in longitude away from the equator.
    const std::int32_t margin = deg2nrm(kWaterSearch / kMile / 60.0) * 4;
    struct Nearby {
        double depth;
        std::vector<std::vector<XY>> chains;
        XY low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
        std::optional<routegrid::BandedArea> area; // asked about many points
        bool Contains(XY p) const
        {
            return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y && area->Inside(p);
        }
    };
    std::vector<Nearby> nearby;
    for (const DepthArea& area : depths)
        if (Near(area.bounds, place, margin)) {
            Nearby n{area.depth, {}, {INFINITY, INFINITY}, {-INFINITY, -INFINITY}, std::nullopt};
            for (const auto& ring : area.rings) {
                std::vector<XY> chain;
                for (const GeoPoint& p : ring) {
                    const XY q = plane.ToXY(p);
                    n.low = {std::min(n.low.x, q.x), std::min(n.low.y, q.y)};
                    n.high = {std::max(n.high.x, q.x), std::max(n.high.y, q.y)};
                    chain.push_back(q);
                }
                n.chains.push_back(std::move(chain));
            }
            // Built once all chains are complete. It copies the edges, so moving the chains along
            // with n afterwards does not disturb it.
            n.area.emplace(n.chains);
            nearby.push_back(std::move(n));
        }
    // One past the last grade means nothing found yet, and lets the loop over better grades start
    // with all of them.
    constexpr int kNone = static_cast<int>(std::size(kWaterGrades));
    int grade = kNone;
    XY water{};
    double depthThere = 0.0, deepest = 0.0;
    for (double r = 0.0; r <= kWaterSearch; r += kWaterStep) {
        // The centre needs one sample; every other ring gets 24, which is 15 degrees apart.
        const int directions = r == 0.0 ? 1 : 24;
        for (int k = 0; k < directions; ++k) {
            const double angle = 2.0 * std::numbers::pi * k / directions;
            const XY p{r * std::sin(angle), r * std::cos(angle)};
            for (const Nearby& n : nearby) {
                if (n.depth <= 0.0 || !n.Contains(p))
                    continue;
                if (r <= kMile)
                    deepest = std::max(deepest, n.depth);
                // With the best grade in hand only the deepest water is still wanted, so the
                // costly distance to the rings is skipped.
                if (grade == 0)
                    continue;
                const double inset = DistanceToChains(n.chains, p);
                // Only strictly better grades are tried, so the first point found in a grade keeps
                // it. Grade 2 at 400 m gives way to grade 1 at 1200 m, but another grade 1 at 1400
                // m changes nothing.
                for (int g = 0; g < grade; ++g)
                    if (n.depth >= kWaterGrades[g].depth && inset >= kWaterGrades[g].inset) {
                        grade = g;
                        water = p;
                        depthThere = n.depth;
                        break;
                    }
            }
        }
        // The best grade alone does not end the search, since the deepest water must be known for
        // the whole mile. With rings 200 m apart, a hit at 600 m still lets the search run to the
        // ring at 2000 m.
        if (grade == 0 && r >= kMile)
            break;
    }
    const bool any = grade != kNone;
    if (any)
        port->position = plane.ToGeo(water);
    else
        port->flags &= ~1; // no charted water near it: a route cannot end there
    // Water found only beyond a mile leaves deepest at 0, and then the depth at the water point is
    // reported. A port without a usable point can still get a depth, for example from a channel
    // too narrow for the 50 m inset.
    port->maxDepth = std::max(deepest, depthThere);
}

} // namespace

// Matches the words anywhere in the name and in any case, so "Stralsund" counts through "sund".
bool IsPassageName(const std::string& name)
{
    const QString n = QString::fromLatin1(name.data(), static_cast<int>(name.size()));
    for (const char* word : {"Passage", "Strait", "Channel", "Canal", "Narrows", "Entrance", "Kanal", "Sund"})
        if (n.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

void ReadCRoutesTables(IGeoDatabase* database, std::vector<CRoutesPortRow>* ports,
                       std::vector<CRoutesPassageRow>* passages)
{
    ports->clear();
    passages->clear();
    RefPtr<IGeoDataSetIterator> datasets;
    if (!database || FAILED(database->EnumDataSets(datasets.Put())) || !datasets)
        return;
    std::map<std::pair<std::string, std::string>, Place> portPlaces, passagePlaces;
    std::vector<DepthArea> depths;
    IGeoDataSet* raw = nullptr;
    while (datasets->NextDataSets(1, &raw, nullptr) == S_OK) {
        const RefPtr<IGeoDataSet> dataset = RefPtr<IGeoDataSet>::Attach(raw);
        GUID key;
        if (FAILED(dataset->GetIdentifier(&key)))
            continue;
        const std::uint32_t scale = routegrid::CompilationScale(dataset.Get());
        const std::string country = ProducerCode(key);
        // The four classes share one map. Within a dataset the scale is the same, so of several
        // objects with one name the class listed first wins, a harbour area before a built-up
        // area.
        for (const std::int32_t code : {s57::HRBARE, s57::HRBFAC, s57::SMCFAC, s57::BUAARE})
            ForObjects(dataset.Get(), code, [&](IGeoObject* object) {
                Place place{TextAttribute(object, s57::OBJNAM), country, scale, {}, {}};
                ce::MetricsGeometry g;
                if (!place.name.empty() && ReadGeometry(object, &g) && PlaceOf(g, &place.at))
                    KeepFinest(&portPlaces, std::move(place));
            });
        // The country stays empty here, so a passage charted by several producers becomes one row.
        // Canals need only a name, while a sea area must also pass IsPassageName.
        for (const std::int32_t code : {s57::SEAARE, s57::CANALS})
            ForObjects(dataset.Get(), code, [&](IGeoObject* object) {
                Place place{TextAttribute(object, s57::OBJNAM), {}, scale, {}, {}};
                ce::MetricsGeometry g;
                if (place.name.empty() || (code == s57::SEAARE && !IsPassageName(place.name)) ||
                    !ReadGeometry(object, &g))
                    return;
                place.rings = AreaRings(g);
                if (!place.rings.empty())
                    KeepFinest(&passagePlaces, std::move(place));
            });
        ForObjects(dataset.Get(), s57::DEPARE, [&](IGeoObject* object) {
            DepthArea area;
            ce::MetricsGeometry g;
            if (!NumberAttribute(object, s57::DRVAL1, &area.depth) || !ReadGeometry(object, &g))
                return;
            area.rings = AreaRings(g);
            if (area.rings.empty())
                return;
            area.bounds = ce::PointRunBounds(area.rings[0].data(), area.rings[0].size());
            depths.push_back(std::move(area));
        });
    }
    for (const auto& [key, place] : portPlaces) {
        CRoutesPortRow row;
        row.name = place.name;
        row.country = place.country;
        row.position = place.at;
        FindWater(depths, &row);
        ports->push_back(std::move(row));
    }
    for (const auto& [key, place] : passagePlaces)
        passages->push_back({place.name, false, place.rings});
}
