// Small builders for render features in the presentation tests.
#pragma once

#include "engine/RenderFeature.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace testfeatures {

using Attributes = std::vector<std::pair<std::int32_t, Variant>>;

// Builds variants and render features from plain values, so that a test can describe a chart in a
// few lines. Num, Enum, List and Text make the attribute values; Point, Line and Box pass them to
// Feature and then add their geometry.
inline Variant Num(double v)
{
    return Variant::R8(v);
}
inline Variant Enum(std::int16_t v)
{
    return Variant::I2(v);
}
inline Variant List(std::initializer_list<std::int16_t> values)
{
    // The array starts at index 0, as the counter below does. An empty list gives an array of no
    // elements.
    SAFEARRAY* a = SafeArrayCreateVector(VT_I2, 0, static_cast<std::uint32_t>(values.size()));
    std::int32_t i = 0;
    for (std::int16_t v : values) {
        SafeArrayPutElement(a, &i, &v);
        ++i;
    }
    return Variant::Array(a);
}
inline Variant Text(const char16_t* s)
{
    return Variant::Bstr(s);
}

inline RenderFeature Feature(std::int32_t objl, std::int32_t geometry, const Attributes& attributes)
{
    RenderFeature f;
    f.objl = objl;
    f.geometry = geometry;
    // If a code is given twice, the later value wins.
    for (const auto& [code, value] : attributes)
        f.attributes[code] = value;
    return f;
}

inline RenderFeature Point(std::int32_t objl, GeoPoint at, const Attributes& attributes = {})
{
    RenderFeature f = Feature(objl, kGeoMetricsNode, attributes);
    f.points = {at};
    return f;
}

inline RenderFeature Line(std::int32_t objl, std::vector<GeoPoint> points, const Attributes& attributes = {})
{
    RenderFeature f = Feature(objl, kGeoMetricsLine, attributes);
    // The whole line becomes a single part, and the points are moved, not copied.
    f.parts = {std::move(points)};
    return f;
}

// A rectangle area (west, south, east, north in engine units).
inline RenderFeature Box(std::int32_t objl, std::int32_t west, std::int32_t south, std::int32_t east,
                         std::int32_t north, const Attributes& attributes = {})
{
    RenderFeature f = Feature(objl, kGeoMetricsArea, attributes);
    f.parts = {{{west, south}, {east, south}, {east, north}, {west, north}}};
    return f;
}

} // namespace testfeatures
