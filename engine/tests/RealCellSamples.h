// Places and values taken from a real cell's own objects for picture checks: attribute values, points well
// inside areas of a class with the colour expected there, and the positions of point objects a scale shows.
#pragma once

#include "engine/IGeoObject.h"
#include "engine/core/Catalogue.h"
#include "engine/present/S52Colours.h"
#include "engine/present/S57Codes.h"
#include "engine/store/MetricsBlob.h"
#include "platform/geodesy/GeoCover.h"

#include "ChartDatabases.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace cellsamples {

using chartdb::ForEachObject;

inline std::optional<double> Number(IGeoObject* o, std::int32_t code)
{
    RefPtr<IGeoAttribute> a;
    Variant value;
    if (FAILED(o->GetAttribute(code, a.Put())) || !a || FAILED(a->GetValue(&value)))
        return std::nullopt;
    const double d = value.ToDouble(std::numeric_limits<double>::quiet_NaN());
    return std::isnan(d) ? std::nullopt : std::optional<double>(d);
}

struct ExpectedColour {
    GeoPoint at;
    present::ColourToken colour;
};

// Points well inside areas of one class of the dataset, on a grid over each area, with the colour
// `expected` gives the area (areas it gives none are left out). A point's neighbourhood of `margin`
// lies inside the area.
inline std::vector<ExpectedColour>
InsidePoints(IGeoDatabase2* db, const char* cell, std::int32_t objl,
             const std::function<std::optional<present::ColourToken>(IGeoObject*)>& expected,
             const GeoRect& window, std::int32_t margin)
{
    std::vector<ExpectedColour> out;
    ForEachObject(db, cell, objl, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
        if (g.type != kGeoMetricsArea)
            return;
        const std::optional<present::ColourToken> colour = expected(o);
        if (!colour)
            return;
        ce::CoveragePolygon polygon;
        for (const auto& face : g.faces)
            for (const auto& ring : face.rings) {
                std::vector<GeoPoint> points;
                for (const auto& e : ring.edges) {
                    if (e.word & kEdgeReversed)
                        points.insert(points.end(), e.points.rbegin(), e.points.rend());
                    else
                        points.insert(points.end(), e.points.begin(), e.points.end());
                }
                polygon.push_back(points);
            }
        GeoRect box;
        if (!ce::GeometryBounds(g, &box))
            return;
        for (int i = 1; i < 12; ++i)
            for (int j = 1; j < 12; ++j) {
                const GeoPoint p{
                    box.west + static_cast<std::int32_t>((std::int64_t(box.east) - box.west) * i / 12),
                    box.south + static_cast<std::int32_t>((std::int64_t(box.north) - box.south) * j / 12)};
                const GeoRect near{p.lon - margin, p.lat - margin, p.lon + margin, p.lat + margin};
                if (cross__GeoPoint_GeoRect(&p, &window) && ce::PolygonContainsRect(polygon, near))
                    out.push_back({p, *colour});
            }
    });
    return out;
}

// Positions of the point objects of one class of the dataset inside the window that are shown at the
// scale (no minimum scale, or one the view's scale reaches).
inline std::vector<GeoPoint> PointsShown(IGeoDatabase2* db, const char* cell, std::int32_t objl,
                                         std::int32_t scale, const GeoRect& window)
{
    std::vector<GeoPoint> out;
    ForEachObject(db, cell, objl, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
        const double scamin = Number(o, present::s57::SCAMIN).value_or(0.0);
        if (g.type == kGeoMetricsNode && (scamin <= 0.0 || scale <= scamin) &&
            cross__GeoPoint_GeoRect(&g.node.position, &window))
            out.push_back(g.node.position);
    });
    return out;
}

} // namespace cellsamples
