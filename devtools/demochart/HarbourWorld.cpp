// The fictional harbour: coast, islands, depths, aids to navigation; cut into cells on demand.
#include "devtools/demochart/HarbourWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

namespace demochart {

namespace {

// Metres; the sphere gives about 111,195 m per degree of latitude.
constexpr double kEarthRadius = 6371000.0;

// Shapes in metres east and north of the start centre.
const std::vector<XY> kMainland = {{-7500, 3100}, {-6000, 2900}, {-5200, 3300}, {-4300, 2800}, {-3500, 2950},
                                   {-2800, 2500}, {-2300, 2650}, {-1800, 2200}, {-1300, 1900}, {-900, 1700},
                                   {-600, 1450},  {-300, 1250},  {0, 1150},     {250, 1080},   {500, 1090},
                                   {750, 1150},   {1000, 1230},  {1250, 1420},  {1500, 1650},  {1900, 1800},
                                   {2300, 2150},  {2700, 2100},  {3200, 2500},  {3900, 2650},  {4600, 3200},
                                   {5300, 3050},  {6100, 3500},  {7500, 3600},  {7500, 9000},  {-7500, 9000}};
const std::vector<XY> kVessaIsland = {{-1450, -650}, {-1380, -480}, {-1200, -400}, {-1000, -430},
                                      {-820, -380},  {-640, -470},  {-590, -640},  {-680, -830},
                                      {-880, -960},  {-1100, -990}, {-1300, -900}, {-1430, -790}};
const std::vector<XY> kTernSkerry = {
    {3300, -2650}, {3380, -2520}, {3500, -2540}, {3540, -2660}, {3430, -2730}};
// kShoal is this same point in degrees, and AddSoundings places the bank's top sounding there, so
// the two have to be moved together.
const XY kMerrowBank{900, -900};
const std::vector<XY> kFairway = {{-100, -5300}, {300, -5300}, {300, 250}, {200, 400}, {0, 400}, {-100, 250}};
const std::vector<XY> kRestricted = {{500, 300}, {1200, 350}, {1250, 800}, {550, 800}};
const std::vector<XY> kTown = {{-350, 1450}, {150, 1300},  {700, 1300},
                               {1100, 1500}, {1000, 2000}, {-300, 2000}};
// The north end runs into the mainland on purpose of overlap: the shore at x = 100 lies near y =
// 1122, and the constructor cuts away what is on land.
const std::vector<XY> kPier = {{85, 860}, {115, 860}, {115, 1250}, {85, 1250}};
// The deepest zone is this square minus the shallower water, so it has to enclose each cell. The
// approach cell reaches about 5,850 m from the centre; a cell beyond 9,000 m would have uncovered
// ground, which BuildTopology rejects.
constexpr double kWorldHalfSize = 9000;

// Depth profiles: distance from the shore (or from the top of the bank) to depth.
struct Knot {
    double distance;
    double depth;
};
// Distance and depth must both rise from knot to knot, since Profile divides by the distance step
// and ProfileDistance by the depth step.
const std::vector<Knot> kShoreProfile = {{0, 0}, {70, 2}, {180, 5}, {450, 10}, {1100, 20}};
const std::vector<Knot> kBankProfile = {{0, 3.2}, {200, 4}, {320, 5}, {560, 10}, {900, 20}};
constexpr double kDeepSlope = 0.01; // metres of depth per metre beyond the 20 m line
// Stays below 50, the upper limit of the last depth band, so the deepest water still fits that
// band.
constexpr double kDeepest = 48;

// In ascending order and equal to the inner limits of DepthBands. The constructor builds one zone
// per contour plus one beyond the last, and zone i must match band i.
const std::vector<double> kContourDepths = {2, 5, 10, 20};

double Profile(const std::vector<Knot>& knots, double d)
{
    if (d <= knots.front().distance)
        return knots.front().depth;
    for (size_t i = 1; i < knots.size(); ++i) {
        if (d <= knots[i].distance) {
            const Knot& a = knots[i - 1];
            const Knot& b = knots[i];
            // Linear between the two knots: 120 m from the shore gives 2 + 3 * 50 / 110, about
            // 3.36 m.
            return a.depth + (b.depth - a.depth) * (d - a.distance) / (b.distance - a.distance);
        }
    }
    // Past the last knot the bottom falls by kDeepSlope up to the cap: 2,000 m from the shore
    // gives 20 + 900 * 0.01 = 29 m.
    return std::min(kDeepest, knots.back().depth + (d - knots.back().distance) * kDeepSlope);
}

// Distance at which a profile reaches `depth`; negative when it starts deeper.
double ProfileDistance(const std::vector<Knot>& knots, double depth)
{
    // The bank starts at 3.2 m, so asking it for the 2 m contour gives -1, which tells the
    // constructor that the bank adds nothing to that region.
    if (depth <= knots.front().depth)
        return -1;
    for (size_t i = 1; i < knots.size(); ++i) {
        if (depth <= knots[i].depth) {
            const Knot& a = knots[i - 1];
            const Knot& b = knots[i];
            // The inverse of the interpolation in Profile: 3 m on the shore profile gives 70 + 110
            // * 1 / 3, about 107 m.
            return a.distance + (b.distance - a.distance) * (depth - a.depth) / (b.depth - a.depth);
        }
    }
    return knots.back().distance + (depth - knots.back().depth) / kDeepSlope;
}

std::string Number(double v)
{
    char buf[32];
    // %g drops trailing zeros, so 2.0 becomes "2" and 3.5 stays "3.5" in the attribute text.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Deterministic pseudo-random value in [-0.5, 0.5) for a grid cell.
double Jitter(uint64_t seed)
{
    // SplitMix64 mixing; unsigned overflow wraps by definition, so a seed gives the same value on
    // each run and the charts are reproducible.
    uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly; dividing by 2^53 gives [0, 1) before the shift to be
    // centred on zero.
    return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53) - 0.5;
}

} // namespace

const std::vector<std::pair<double, double>>& HarbourWorld::DepthBands()
{
    static const std::vector<std::pair<double, double>> bands = {{0, 2}, {2, 5}, {5, 10}, {10, 20}, {20, 50}};
    return bands;
}

// Shapes are built in metres, where a buffer width is a true distance in each direction, and
// converted to degrees afterwards. The steps depend on each other: land, then the regions around
// it, then the zones between the regions, then the edges of them all.
HarbourWorld::HarbourWorld()
{
    metresPerDegreeLat_ = kEarthRadius * std::numbers::pi / 180.0;
    // The scale of the start centre's latitude, about 57,436 m per degree, is used for the whole
    // world. That keeps the conversion linear, so ToMetres and ToDegrees are inverses and straight
    // lines stay straight.
    metresPerDegreeLon_ = metresPerDegreeLat_ * std::cos(kStartCentre.lat * std::numbers::pi / 180.0);

    struct Shape {
        const std::vector<XY>* ring;
        const char* name;
    };
    for (const Shape& s : {Shape{&kMainland, nullptr}, Shape{&kVessaIsland, "Vessa Island"},
                           Shape{&kTernSkerry, "Tern Skerry"}}) {
        Land land;
        land.metres = MakePolygon(*s.ring);
        land.degrees = ToDegrees(land.metres.get());
        land.name = s.name;
        lands_.push_back(std::move(land));
    }
    // A copy, because lands_ keeps its own polygons for the LNDARE objects and DepthAtMetres.
    Geom landUnion = Clone(lands_[0].metres.get());
    for (size_t i = 1; i < lands_.size(); ++i)
        landUnion = Union(landUnion.get(), lands_[i].metres.get());
    landUnionDeg_ = ToDegrees(landUnion.get());

    // Water shallower than each contour depth: within the profile distance of the shore or the bank.
    Geom bank = MakePoint(kMerrowBank.x, kMerrowBank.y);
    std::vector<Geom> shallower;
    for (double depth : kContourDepths) {
        // The buffer grows outward and contains the land itself; the zones subtract it later.
        Geom region = Buffer(landUnion.get(), ProfileDistance(kShoreProfile, depth));
        const double fromBank = ProfileDistance(kBankProfile, depth);
        if (fromBank > 0)
            region = Union(region.get(), Buffer(bank.get(), fromBank).get());
        // Taken before region is moved into shallower on the next line, which leaves it empty.
        contoursDeg_.push_back(ToDegrees(Boundary(region.get()).get()));
        shallower.push_back(std::move(region));
    }

    Geom world = MakeRectangle(-kWorldHalfSize, -kWorldHalfSize, kWorldHalfSize, kWorldHalfSize);
    // The regions are nested, since a greater depth lies farther out on both profiles. Subtracting
    // each from the next gives rings that do not overlap: 0-2 m is the first region without the
    // land, 2-5 m the second without the first, and so on to the open water.
    zonesMetres_.push_back(Difference(shallower[0].get(), landUnion.get()));
    for (size_t i = 1; i < shallower.size(); ++i)
        zonesMetres_.push_back(Difference(shallower[i].get(), shallower[i - 1].get()));
    zonesMetres_.push_back(Difference(world.get(), shallower.back().get()));
    for (const Geom& z : zonesMetres_) {
        // The prepared form refers to the polygon held in zonesMetres_, so that vector's
        // geometries must stay alive and unchanged while it is used.
        zonesPrepared_.push_back(Prepare(z.get()));
        zonesDeg_.push_back(ToDegrees(z.get()));
    }

    // Shoreline and contours are joined into one geometry, so AddSoundings can test its clearance
    // from all of them with a single distance.
    boundariesMetres_ = Boundary(landUnion.get());
    for (const Geom& region : shallower)
        boundariesMetres_ = Union(boundariesMetres_.get(), Boundary(region.get()).get());

    fairwayDeg_ = ToDegrees(MakePolygon(kFairway).get());
    restrictedDeg_ = ToDegrees(MakePolygon(kRestricted).get());
    // Only the part of the town outline on land is kept, and below only the part of the pier over
    // water.
    townDeg_ = ToDegrees(Intersection(MakePolygon(kTown).get(), landUnion.get()).get());
    pierDeg_ = ToDegrees(Difference(MakePolygon(kPier).get(), landUnion.get()).get());
}

XY HarbourWorld::ToMetres(GeoPoint p) const
{
    return {(p.lon - kStartCentre.lon) * metresPerDegreeLon_,
            (p.lat - kStartCentre.lat) * metresPerDegreeLat_};
}

Geom HarbourWorld::ToDegrees(const GEOSGeometry* metres) const
{
    const double mx = metresPerDegreeLon_, my = metresPerDegreeLat_;
    return TransformXY(metres, [mx, my](double& x, double& y) {
        x = kStartCentre.lon + x / mx;
        y = kStartCentre.lat + y / my;
    });
}

// Gives 0 on land, otherwise the shallower of what the shore and the bank allow. That mirrors the
// union of buffers in the constructor, so depth and zone agree. At kShallowWater, 160 m from the
// bank's top, the bank gives 3.2 + 0.8 * 160 / 200 = 3.84 m and the far shore much more, so 3.84 m
// wins.
double HarbourWorld::DepthAtMetres(XY m) const
{
    Geom p = MakePoint(m.x, m.y);
    double shore = std::numeric_limits<double>::max();
    for (const Land& land : lands_)
        shore = std::min(shore, Distance(land.metres.get(), p.get()));
    // The land polygons are filled, so a point inside one has distance 0 as well as a point on its
    // shore.
    if (shore <= 0)
        return 0;
    const double bank = std::hypot(m.x - kMerrowBank.x, m.y - kMerrowBank.y);
    return std::min(Profile(kShoreProfile, shore), Profile(kBankProfile, bank));
}

double HarbourWorld::DepthAt(GeoPoint p) const
{
    return DepthAtMetres(ToMetres(p));
}

std::vector<CellSpec> DemoCellSpecs()
{
    std::string comment = kNotForNavigation;
    comment += ". Fictional harbour of invented places, made for demonstrations and tests.";
    CellSpec approach;
    approach.name = kApproachCellName;
    approach.intendedUsage = 4;
    approach.compilationScale = 45000;
    approach.west = kApproachCellBox.west;
    approach.south = kApproachCellBox.south;
    approach.east = kApproachCellBox.east;
    approach.north = kApproachCellBox.north;
    approach.soundingSpacing = 700;
    approach.agency = 65534; // no real producer
    approach.comment = comment;

    // Starts as a copy, so agency and comment carry over; what differs between the cells is set
    // below.
    CellSpec harbour = approach;
    harbour.name = kHarbourCellName;
    harbour.intendedUsage = 5;
    harbour.compilationScale = 12000;
    harbour.west = kHarbourCellBox.west;
    harbour.south = kHarbourCellBox.south;
    harbour.east = kHarbourCellBox.east;
    harbour.north = kHarbourCellBox.north;
    harbour.soundingSpacing = 230;
    return {approach, harbour};
}

// Clips the world to the cell's rectangle and appends the objects in a fixed order. Slave links
// are indices into that list, so objects may be appended but not removed or reordered once a link
// is made.
CellContent HarbourWorld::BuildCell(const CellSpec& header) const
{
    CellContent cell;
    cell.header = header;
    Geom rect = MakeRectangle(header.west, header.south, header.east, header.north);
    auto& objects = cell.objects;

    auto addArea = [&](const char* cls, int group, const GEOSGeometry* deg, std::vector<ChartAttribute> attrs,
                       bool truncated = true) {
        Geom clipped = Intersection(deg, rect.get());
        // A shape that merely touches the cell border clips to a point or line with no area, which
        // cannot be an area object.
        if (IsEmpty(clipped.get()) || Area(clipped.get()) <= 0)
            return;
        ChartObject o = MakeObject(cls, Primitive::Area, std::move(attrs), std::move(clipped));
        o.group = group;
        o.truncatedAtLimit = truncated;
        objects.push_back(std::move(o));
    };
    auto addLines = [&](const char* cls, const GEOSGeometry* deg, const std::vector<ChartAttribute>& attrs) {
        Geom clipped = Intersection(deg, rect.get());
        if (IsEmpty(clipped.get()))
            return;
        // Clipping can leave a line in several pieces; merging joins those that meet end to end,
        // so each continuous run becomes one object.
        Geom merged = LineMerge(clipped.get());
        for (const GEOSGeometry* part : Parts(merged.get())) {
            // A line touching the border at a single point can leave a point in the result; only
            // line strings become line objects.
            if (GEOSGeomTypeId_r(GeosHandle(), part) != GEOS_LINESTRING)
                continue;
            objects.push_back(MakeObject(cls, Primitive::Line, attrs, Clone(part)));
        }
    };
    // Strict on all four sides, so a point exactly on the cell border is left out.
    auto inside = [&](GeoPoint p) {
        return p.lon > header.west && p.lon < header.east && p.lat > header.south && p.lat < header.north;
    };
    // Returns the new object's index, or -1 when the point is outside the cell, so callers need no
    // test of their own before adding.
    auto addPoint = [&](const char* cls, GeoPoint p, std::vector<ChartAttribute> attrs) {
        if (!inside(p))
            return -1;
        objects.push_back(MakeObject(cls, Primitive::Point, std::move(attrs), MakePoint(p.lon, p.lat)));
        return static_cast<int>(objects.size()) - 1;
    };

    // Meta objects: the whole cell is covered, with the quality a surveyed harbour carries (zone of
    // confidence A2).
    addArea("M_COVR", 2, rect.get(), {{"CATCOV", "1"}}, false);
    addArea("M_QUAL", 2, rect.get(), {{"CATZOC", "2"}}, false);

    // Skin of the earth.
    for (const Land& land : lands_) {
        std::vector<ChartAttribute> attrs;
        if (land.name)
            attrs.push_back({"OBJNAM", land.name});
        addArea("LNDARE", 1, land.degrees.get(), attrs);
    }
    for (size_t i = 0; i < zonesDeg_.size(); ++i) {
        const auto [shallow, deep] = DepthBands()[i];
        addArea("DEPARE", 1, zonesDeg_[i].get(), {{"DRVAL1", Number(shallow)}, {"DRVAL2", Number(deep)}});
    }

    // Lines.
    addLines("COALNE", Boundary(landUnionDeg_.get()).get(), {});
    // These are the boundaries of the regions the zones were cut from, so contours and depth area
    // edges run along the same linework.
    for (size_t i = 0; i < contoursDeg_.size(); ++i)
        addLines("DEPCNT", contoursDeg_[i].get(), {{"VALDCO", Number(kContourDepths[i])}});

    // Other areas.
    addArea("FAIRWY", 2, fairwayDeg_.get(), {{"OBJNAM", "Merrow Fairway"}, {"DRVAL1", "10"}});
    addArea("RESARE", 2, restrictedDeg_.get(), {{"OBJNAM", "Merrow Roads"}, {"RESTRN", "1"}});
    addArea("BUAARE", 2, townDeg_.get(), {{"OBJNAM", "Port Merrow"}, {"CATBUA", "4"}});
    addArea("SLCONS", 2, pierDeg_.get(), {{"OBJNAM", "Merrow Pier"}, {"CATSLC", "4"}});

    // Lights.
    struct Sector {
        const char* colour;
        double from, to, range;
    };
    // Three light objects at one position, one per colour. Neighbouring sectors share a limit, and
    // the white one passes through north, so its start, 357, is greater than its end, 3.
    for (const Sector& s : {Sector{"4", 345, 357, 6}, Sector{"1", 357, 3, 8}, Sector{"3", 3, 15, 6}}) {
        addPoint("LIGHTS", kSectorLight,
                 {{"OBJNAM", "Merrow Pier Light"},
                  {"COLOUR", s.colour},
                  {"LITCHR", "7"},
                  {"SIGPER", "4"},
                  {"SECTR1", Number(s.from)},
                  {"SECTR2", Number(s.to)},
                  {"VALNMR", Number(s.range)},
                  {"HEIGHT", "6"}});
    }
    addPoint("LIGHTS", kIslandLight,
             {{"OBJNAM", "Vessa Light"},
              {"COLOUR", "1"},
              {"LITCHR", "2"},
              {"SIGGRP", "(1)"},
              {"SIGPER", "5"},
              {"VALNMR", "12"},
              {"HEIGHT", "22"}});

    // Buoys and beacons.
    const int cardinal = addPoint("BOYCAR", kCardinalBuoy,
                                  {{"OBJNAM", "Merrow Bank West"},
                                   {"CATCAM", "4"},
                                   {"BOYSHP", "4"},
                                   {"COLOUR", "6,2,6"},
                                   {"COLPAT", "1"}});
    const int cardinalLight = addPoint("LIGHTS", kCardinalBuoy,
                                       {{"OBJNAM", "Merrow Bank West"},
                                        {"COLOUR", "1"},
                                        {"LITCHR", "4"},
                                        {"SIGGRP", "(9)"},
                                        {"SIGPER", "15"},
                                        {"VALNMR", "5"}});
    // Buoy and light share a position, so the cell holds both or neither. The buoy is the master
    // and keeps the light's index.
    if (cardinal >= 0 && cardinalLight >= 0)
        objects[cardinal].slaves.push_back(cardinalLight);

    const GeoPoint buoys[] = {kBuoy1, kBuoy2, kBuoy3, kBuoy4, kBuoy5, kBuoy6};
    // Index 0 is buoy No. 1, so even indices are the odd-numbered starboard buoys. The number
    // comes from the index, not from a count of those added: in the harbour cell buoys 1 and 2
    // drop out and the rest keep their names.
    for (int i = 0; i < 6; ++i) {
        const bool starboard = i % 2 == 0;
        addPoint("BOYLAT", buoys[i],
                 {{"OBJNAM", "Merrow No. " + std::to_string(i + 1)},
                  {"CATLAM", starboard ? "2" : "1"},
                  {"COLOUR", starboard ? "4" : "3"},
                  {"BOYSHP", starboard ? "1" : "2"}});
    }
    addPoint("BCNLAT", kBeacon,
             {{"OBJNAM", "Vessa Rock"}, {"CATLAM", "1"}, {"COLOUR", "3"}, {"BCNSHP", "1"}});

    // Dangers.
    addPoint("WRECKS", kWreck,
             {{"OBJNAM", "Wreck of the Ardent"}, {"CATWRK", "2"}, {"VALSOU", "7.5"}, {"WATLEV", "3"}});
    addPoint("OBSTRN", kObstruction,
             {{"OBJNAM", "Merrow Snag"}, {"CATOBS", "1"}, {"VALSOU", "4.8"}, {"WATLEV", "3"}});

    // Must come last, because it reads the point objects already in the cell to keep clear of
    // them.
    AddSoundings(cell);
    return cell;
}

void HarbourWorld::AddSoundings(CellContent& cell) const
{
    const CellSpec& header = cell.header;
    const double spacing = header.soundingSpacing;
    const XY low = ToMetres({header.west, header.south});
    const XY high = ToMetres({header.east, header.north});

    // Keep clear of depth edges (so every sounding sits well inside its depth area), of the point
    // objects (so the numbers do not sit on the symbols) and of the open-water landmark places.
    std::vector<XY> objectsMetres;
    for (GeoPoint p : {kStartCentre, kShallowWater, kHarbourDeepWater, kApproachDeepWater})
        objectsMetres.push_back(ToMetres(p));
    // Lines and areas need no entry here; shore and contours are covered by boundariesMetres_, the
    // pier by its own test.
    for (const ChartObject& o : cell.objects) {
        if (o.primitive != Primitive::Point)
            continue;
        double x = 0, y = 0;
        GEOSGeomGetX_r(GeosHandle(), o.geometry.get(), &x);
        GEOSGeomGetY_r(GeosHandle(), o.geometry.get(), &y);
        objectsMetres.push_back(ToMetres({x, y}));
    }
    // For the harbour cell 8% of 230 m is 18.4 m, so the 25 m minimum applies; the approach cell
    // gets 56 m. Objects are kept clear by 69 m and 210 m.
    const double edgeClearance = std::max(25.0, spacing * 0.08);
    const double objectClearance = spacing * 0.3;
    Geom pier = MakePolygon(kPier);

    struct Sounding {
        XY m;
        double depth;
    };
    std::vector<Sounding> soundings;
    // Accepts a depth only strictly inside the band of the zone around the point. Rounding makes
    // this necessary: 4.96 m in the 2-5 m zone becomes 5.0 and is refused. A point in no zone, on
    // land or on an edge, is refused too.
    auto consistent = [&](XY m, double depth) {
        for (size_t z = 0; z < zonesMetres_.size(); ++z)
            if (PreparedContains(zonesPrepared_[z], m.x, m.y))
                return depth > DepthBands()[z].first && depth < DepthBands()[z].second;
        return false;
    };
    auto roundDepth = [](double d) { return std::round(d * 10) / 10; };

    // The top of the bank first; the grid keeps clear of it.
    if (kShoal.lon > header.west && kShoal.lon < header.east && kShoal.lat > header.south &&
        kShoal.lat < header.north) {
        const XY m = ToMetres(kShoal);
        const double depth = roundDepth(DepthAtMetres(m));
        if (depth > 0 && consistent(m, depth))
            soundings.push_back({m, depth});
    }
    // Marks the soundings placed by hand. Grid points are tested against these only; among
    // themselves the grid already spaces them.
    const size_t chosen = soundings.size();

    // Whole steps that fit, centred by the offsets. The harbour cell is about 3,446 m wide: 14
    // columns span 13 * 230 = 2,990 m, leaving 228 m on each side.
    const int columns = static_cast<int>((high.x - low.x) / spacing);
    const int rows = static_cast<int>((high.y - low.y) / spacing);
    const double offsetX = (high.x - low.x - (columns - 1) * spacing) / 2;
    const double offsetY = (high.y - low.y - (rows - 1) * spacing) / 2;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            // Usage, row and column sit in separate bit ranges, so each grid point of each cell
            // has its own seed. Doubling it, with and without 1 added, gives independent draws for
            // x and y.
            const uint64_t seed = (static_cast<uint64_t>(header.intendedUsage) << 40) ^
                                  (static_cast<uint64_t>(row) << 20) ^ static_cast<uint64_t>(col);
            // The shift is at most a quarter of the spacing either way, 57.5 m in the harbour
            // cell, so neighbours cannot swap places or meet.
            XY m{low.x + offsetX + col * spacing + Jitter(seed * 2) * spacing * 0.5,
                 low.y + offsetY + row * spacing + Jitter(seed * 2 + 1) * spacing * 0.5};
            Geom p = MakePoint(m.x, m.y);
            if (Distance(boundariesMetres_.get(), p.get()) < edgeClearance)
                continue;
            if (Distance(pier.get(), p.get()) < edgeClearance)
                continue;
            bool clear = true;
            for (const XY& o : objectsMetres)
                clear = clear && std::hypot(o.x - m.x, o.y - m.y) >= objectClearance;
            for (size_t k = 0; k < chosen; ++k)
                clear = clear && std::hypot(soundings[k].m.x - m.x, soundings[k].m.y - m.y) >= spacing * 0.5;
            if (!clear)
                continue;
            // The rounded depth is what gets tested and stored, so the value on the chart is the
            // one known to fit its depth area.
            const double depth = roundDepth(DepthAtMetres(m));
            if (depth <= 0 || !consistent(m, depth))
                continue;
            soundings.push_back({m, depth});
        }
    }

    std::vector<Geom> points;
    for (const Sounding& s : soundings) {
        Geom deg = ToDegrees(MakePoint(s.m.x, s.m.y).get());
        double lon = 0, lat = 0;
        GEOSGeomGetX_r(GeosHandle(), deg.get(), &lon);
        GEOSGeomGetY_r(GeosHandle(), deg.get(), &lat);
        // The limits are tested in degrees, the unit of the header, and strictly, so no sounding
        // lies on the cell border.
        if (lon <= header.west || lon >= header.east || lat <= header.south || lat >= header.north)
            continue;
        points.push_back(MakePoint3D(lon, lat, s.depth));
    }
    // Without soundings no SOUNDG object is added, rather than one with an empty geometry.
    if (points.empty())
        return;
    // All soundings of the cell form one object, a multipoint with the depth in metres as z.
    cell.objects.push_back(
        MakeObject("SOUNDG", Primitive::Point, {}, MakeCollection(GEOS_MULTIPOINT, std::move(points))));
}

} // namespace demochart
