/*
 * Finds where a chart object and a polygon meet and reduces the result to one position. The
 * GetObject functions fetch the object's metrics blob, decode it through geo_metrics_t and flatten
 * nodes, edges and rings into plain lists of positions. The polygon functions work on those lists
 * with two tests, point in polygon and segment against segment. Geometry that is missing,
 * undecodable or of another kind makes the GetObject functions return false.
 */
#include "chartengine/IntersectObject.h"

#include "chartengine/DecodedGeometry.h"
#include "chartengine/ViewGeometry.h"
#include "common/NavGeometry.h"
#include "common/ScreenTypes.h"
#include "engine/IGeoObject.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"

#include <cstdint>
#include <cstring>

namespace {

// Decodes the object's geometry block when its kind is `kind`; false otherwise. The block is destroyed on
// every path.
bool ReadGeometry(IGeoObject* object, std::int32_t kind, geo_metrics_t* geometry)
{
    if (!object)
        return false;
    try {
        SAFEARRAY* blob = nullptr;
        if (FAILED(object->GetMetricsBlob(&blob)) || !blob)
            return false;
        bool ok = false;
        if (blob->data.size() >= 8) {
            std::int32_t format = 0, stored = 0;
            std::memcpy(&format, blob->data.data(), 4);
            std::memcpy(&stored, blob->data.data() + 4, 4);
            // The kind is compared before decoding, so a mismatch costs no decoding. The format is
            // checked here because the decoder treats every layout but 2 as plain. An area without
            // faces decodes successfully with a count of 0 and is refused too.
            ok = (format == 0 || format == 2) && stored == kind &&
                 SUCCEEDED(geometry->assign(blob->data.data(), blob->data.size())) && geometry->count > 0;
        }
        SafeArrayDestroy(blob);
        return ok;
    } catch (...) {
        return false;
    }
}

GeoPoint GeoPointOf(const geo_metrics_t::point_t& p)
{
    return {p.x, p.y};
}

bool Inside(const GeoPoint& p, const std::vector<GeoPoint>& polygon)
{
    return IsPointInPolygon(p, polygon.data(), static_cast<int>(polygon.size()));
}

// Collects the points where segment a-b meets the polygon's edges.
void CollectCrossings(const GeoPoint& a, const GeoPoint& b, const std::vector<GeoPoint>& polygon,
                      std::vector<GeoPoint>* out)
{
    // Pairs neighbouring vertices only, so the closing edge is tested only if the first vertex is
    // repeated at the end. Points are appended to those already in out.
    for (std::size_t e = 0; e + 1 < polygon.size(); ++e) {
        GeoPoint p;
        if (IntersectGeoSegments(a.lon, a.lat, b.lon, b.lat, polygon[e].lon, polygon[e].lat,
                                 polygon[e + 1].lon, polygon[e + 1].lat, &p) == kSegmentsMeet)
            out->push_back(p);
    }
}

} // namespace

// Shifts the vertices so that the position has longitude 0, then tests against that.
bool IsPointInPolygon(const GeoPoint& position, const GeoPoint* vertices, int count)
{
    if (!vertices || count < 3)
        return false;
    std::vector<TPoint> relative;
    relative.reserve(static_cast<std::size_t>(count));
    // The unsigned subtraction wraps instead of overflowing, so longitudes at opposite ends of the
    // integer range come out close together: vertex 2147483000 and position -2147483000 give
    // -1296.
    for (int i = 0; i < count; ++i)
        relative.push_back(
            {static_cast<std::int32_t>(std::uint32_t(vertices[i].lon) - std::uint32_t(position.lon)),
             vertices[i].lat});
    return PointInPolygon(0, position.lat, relative.data(), count);
}

bool GetObjectPoint(IGeoObject* object, GeoPoint* point)
{
    geo_metrics_t g;
    if (!point || !ReadGeometry(object, 1, &g) || !g.node)
        return false;
    *point = {g.node->x, g.node->y};
    return true;
}

bool GetObjectSoundings(IGeoObject* object, std::vector<GeoSounding>* soundings)
{
    if (!soundings)
        return false;
    // Emptied before the object is read, so a failure does not leave the results of an earlier
    // call.
    soundings->clear();
    geo_metrics_t g;
    if (!ReadGeometry(object, 6, &g) || !g.multipoint)
        return false;
    for (const auto& p : g.multipoint->points)
        soundings->push_back({{p.x, p.y}, p.z});
    return !soundings->empty();
}

// Joins the edges into one line. Each edge gives its points in the direction of travel but leaves
// out its final one, which the next edge supplies as its first; the last edge adds it.
bool GetObjectLinePoints(IGeoObject* object, std::vector<GeoPoint>* points)
{
    if (!points)
        return false;
    points->clear();
    geo_metrics_t g;
    if (!ReadGeometry(object, 2, &g) || !g.ring)
        return false;
    const auto& edges = g.ring->edges;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const auto& e = edges[i];
        const bool last = i + 1 == edges.size();
        // Bit 0 of the word means that the edge is travelled from end to start.
        const bool reversed = (e.edgeWord & 1) != 0;
        const std::size_t c = e.points.size();
        if (c > 0 && reversed) {
            // Stops at 1 because index 0 is this edge's final point when reversed: points A, B, C
            // give C, B, and A follows only on the last edge.
            for (std::size_t k = c - 1; k >= 1; --k)
                points->push_back(GeoPointOf(e.points[k]));
            if (last)
                points->push_back(GeoPointOf(e.points[0]));
        } else if (reversed) {
            // Without inner points the edge's list is empty, so the end nodes have to be used.
            points->push_back({e.end.x, e.end.y});
            if (last)
                points->push_back({e.start.x, e.start.y});
        } else if (c > 0) {
            for (std::size_t k = 0; k + 1 < c; ++k)
                points->push_back(GeoPointOf(e.points[k]));
            if (last)
                points->push_back(GeoPointOf(e.points[c - 1]));
        } else {
            points->push_back({e.start.x, e.start.y});
            if (last)
                points->push_back({e.end.x, e.end.y});
        }
    }
    return !points->empty();
}

// Gives one part per face and one closed list per ring. Edges contribute as in
// GetObjectLinePoints, but no edge adds its final point, because the ring is closed afterwards.
bool GetObjectAreaRings(IGeoObject* object, AreaParts* parts)
{
    if (!parts)
        return false;
    parts->clear();
    geo_metrics_t g;
    if (!ReadGeometry(object, 3, &g))
        return false;
    for (const auto& face : g.faces) {
        std::vector<std::vector<GeoPoint>> part;
        for (const auto& ring : face.rings) {
            std::vector<GeoPoint> positions;
            for (const auto& e : ring.edges) {
                const bool reversed = (e.edgeWord & 1) != 0;
                const std::size_t c = e.points.size();
                if (c > 0 && reversed)
                    for (std::size_t k = c - 1; k >= 1; --k)
                        positions.push_back(GeoPointOf(e.points[k]));
                else if (c > 0)
                    for (std::size_t k = 0; k + 1 < c; ++k)
                        positions.push_back(GeoPointOf(e.points[k]));
                else
                    positions.push_back(reversed ? GeoPoint{e.end.x, e.end.y}
                                                 : GeoPoint{e.start.x, e.start.y});
            }
            // Fewer than three positions enclose nothing and are dropped. A triangle ends up with
            // four entries, the first repeated, so loops over neighbouring pairs cover the closing
            // edge.
            if (positions.size() > 2) {
                positions.push_back(positions.front());
                part.push_back(std::move(positions));
            }
        }
        if (!part.empty())
            parts->push_back(std::move(part));
    }
    return !parts->empty();
}

// Also true when there is nothing to compare. False requires that every part has a polygon vertex
// within one of its rings and that no ring edge crosses a polygon edge.
bool AreaDoesNotEnclosePolygon(const TGeoPolygone* polygon, IGeoObject* object)
{
    if (!polygon || !object || polygon->count() < 2)
        return true;
    AreaParts parts;
    if (!GetObjectAreaRings(object, &parts))
        return true;
    const std::vector<GeoPoint>& v = polygon->points;
    for (const auto& part : parts) {
        int inside = 0;
        for (const auto& ring : part)
            for (const GeoPoint& p : v)
                if (Inside(p, ring))
                    ++inside;
        // One vertex inside is enough to go on: if no edges cross, the polygon cannot leave the
        // ring. A vertex is counted for each ring around it, but only zero matters.
        if (inside == 0)
            return true;
        for (const auto& ring : part)
            for (std::size_t k = 0; k + 1 < ring.size(); ++k)
                for (std::size_t e = 0; e + 1 < v.size(); ++e)
                    if (GeoSegmentsCross(ring[k], ring[k + 1], v[e], v[e + 1]))
                        return true;
    }
    return false;
}

// Gathers vertices and crossings in found and returns their mean. position is written only when
// the result is true, and depthLimit matters only for soundings.
bool IntersectObjectWithPolygon(const TGeoPolygone* polygon, IGeoObject* object, double depthLimit,
                                GeoPoint* position)
{
    if (!polygon || !object || !position || polygon->count() < 2)
        return false;
    try {
        std::int32_t kind = 0;
        if (FAILED(object->GetGeometryType(&kind)))
            return false;
        // A point object answers with its own position, before the polygon's vertices are looked
        // at.
        if (kind == 1)
            return GetObjectPoint(object, position);
        const std::vector<GeoPoint> v = polygon->points;
        const std::size_t n = v.size();
        std::vector<GeoPoint> found;
        if (kind == 2) {
            std::vector<GeoPoint> line;
            if (GetObjectLinePoints(object, &line)) {
                for (const GeoPoint& p : line)
                    if (Inside(p, v))
                        found.push_back(p);
                // At this stage found holds only line vertices. If all of them are inside,
                // crossings are not sought; if none is, a segment may still cut through the
                // polygon.
                if (found.size() < line.size() && line.size() >= 2)
                    for (std::size_t i = 0; i + 1 < line.size(); ++i)
                        CollectCrossings(line[i], line[i + 1], v, &found);
            }
        } else if (kind == 3) {
            AreaParts parts;
            if (GetObjectAreaRings(object, &parts))
                for (const auto& part : parts) {
                    std::size_t visited = 0, collected = 0;
                    for (const auto& ring : part)
                        for (const GeoPoint& p : ring) {
                            ++visited;
                            if (Inside(p, v)) {
                                found.push_back(p);
                                ++collected;
                            }
                        }
                    // Some vertex lies outside, so the part may overlap the polygon partly or
                    // surround it. Polygon vertices within the rings are collected first, and
                    // crossings only when held stays below the polygon's vertex count.
                    if (collected < visited) {
                        std::size_t held = 0;
                        for (const auto& ring : part)
                            for (const GeoPoint& p : v)
                                if (Inside(p, ring)) {
                                    found.push_back(p);
                                    ++held;
                                }
                        if (held < n)
                            for (const auto& ring : part)
                                for (std::size_t k = 0; k + 1 < ring.size(); ++k)
                                    CollectCrossings(ring[k], ring[k + 1], v, &found);
                    }
                    // The first part that yields a point ends the search, so points of different
                    // parts are not averaged together.
                    if (!found.empty())
                        break;
                }
        } else if (kind == 6) {
            std::vector<GeoSounding> soundings;
            if (GetObjectSoundings(object, &soundings))
                for (const GeoSounding& s : soundings)
                    if (!(s.depth > depthLimit) && Inside(s.position, v))
                        found.push_back(s.position);
        }
        if (found.empty())
            return false;
        // A single point is returned unchanged, without the rounding of a conversion to radians
        // and back.
        if (found.size() == 1) {
            *position = found.front();
            return true;
        }
        double lon = 0.0, lat = 0.0;
        // The sum is kept in floating point, as adding several engine coordinates could overflow
        // 32 bits.
        for (const GeoPoint& p : found) {
            lon += nrm2rad(p.lon) / static_cast<double>(found.size());
            lat += nrm2rad(p.lat) / static_cast<double>(found.size());
        }
        *position = {rad2nrm(lon), rad2nrm(lat)};
        return true;
    } catch (...) {
        return false;
    }
}
