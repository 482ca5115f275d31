// The SDK's geometries over the engine's metrics: points, point sequences, polygons (rings) and
// collections, and query rectangles.
#pragma once

#include "engine/sdk/ISdkGeometry.h"
#include "engine/store/MetricsBlob.h"

#include <vector>

namespace chartsdk {

using GeoRun = std::vector<sdk::GeoIntPoint>;

// A geometry of the given kind, counted once; null without points.
sdk::geometry::IGeometry* NewPointGeometry(sdk::GeoIntPoint point);
sdk::geometry::IGeometry* NewPointSetGeometry(GeoRun points);
sdk::geometry::IGeometry* NewLineGeometry(GeoRun points);
// Closed rings (outer ring first).
sdk::geometry::IGeometry* NewPolygonGeometry(std::vector<GeoRun> rings);
// Members of one kind: lines (kGeometryMultiLine) or polygons (kGeometryMultiPolygon), counted.
sdk::geometry::IGeometry* NewCollectionGeometry(std::uint32_t type, std::vector<sdk::geometry::IGeometry*> members);
// A rectangle in engine units: one closed ring, also answering IEnvelope.
sdk::geometry::IGeometry* NewRectangleGeometry(const GeoRect& rect);
sdk::geometry::IEnvelope* NewEnvelope(const GeoRect& rect);

// The SDK geometry of a metrics blob; null for none or a damaged blob.
sdk::geometry::IGeometry* GeometryOfMetrics(const ce::MetricsGeometry& metrics);
// The polygons of coverage words (ChartStore's DatasetRow::coverage); null without any.
sdk::geometry::IGeometry* GeometryOfCoverage(const std::vector<std::int32_t>& words);

// The rectangle a query geometry stands for (its envelope, or the bounds of its points); false without.
bool RectangleOf(sdk::geometry::IGeometry* geometry, GeoRect* out);

// An SDK angle (degrees times 2^32/360) in engine units.
std::int32_t EngineUnitsOfSdkAngle(std::int32_t angle);

} // namespace chartsdk
