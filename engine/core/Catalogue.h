// The datasets of a database as one immutable snapshot in memory: records, properties and coverage
// polygons, so that dataset selections (every picture opens queries) never read the database file.
#pragma once

#include "engine/store/ChartStore.h"
#include "platform/com/Guid.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ce {

// One coverage polygon: the outer ring first, then its holes.
using CoveragePolygon = std::vector<std::vector<GeoPoint>>;

// Coverage polygons from the 32-bit word form of dataset property 13; what is damaged is left out.
std::vector<CoveragePolygon> ParseCoverageWords(const std::vector<std::int32_t>& words);

// Even-odd test of a point against a polygon's rings (boundary counts as inside).
bool PolygonContains(const CoveragePolygon& polygon, GeoPoint p);
// Whether a polygon and a rectangle share a point.
bool PolygonMeetsRect(const CoveragePolygon& polygon, const GeoRect& rect);
// Whether a rectangle lies wholly inside the polygon.
bool PolygonContainsRect(const CoveragePolygon& polygon, const GeoRect& rect);

// The box of every ring of a polygon, longitudes unwrapped as the polygon's tests unwrap them.
struct CoverageBox {
    std::int32_t reference = 0;
    std::int64_t west = 0, east = -1;
    std::int32_t south = 0, north = -1;
};
CoverageBox CoverageBoxOf(const CoveragePolygon& polygon);

struct CatalogueEntry {
    DatasetRow row;
    std::vector<CoveragePolygon> coverage; // empty: the dataset's bounds stand for its coverage
    GeoRect coverageBounds;
    // One box a polygon (when made, as Load makes them): a rectangle reaching out of a polygon's box is
    // not inside it.
    std::vector<CoverageBox> coverageBoxes;

    // Whether the dataset's coverage meets a rectangle (a point when the corners coincide).
    bool CoverageMeets(const GeoRect& rect) const;
    bool CoverageMeets(const GeoCover& cover) const;
    // Whether the rectangle lies wholly inside the coverage.
    bool CoverageContains(const GeoRect& rect) const;
};

struct Catalogue {
    std::vector<CatalogueEntry> entries; // ordered by cell name
    std::map<GUID, std::size_t> byKey;

    const CatalogueEntry* Find(const GUID& key) const;

    // Reads every current dataset of the store.
    static std::shared_ptr<const Catalogue> Load(const ChartStore& store);
};

// Usage band 0-7 of the record (global .. berthing) as a query level 1-8, and back.
std::int32_t LevelOfBand(std::int32_t band);
std::int32_t BandOfLevel(std::int32_t level);

} // namespace ce
