// What the generated demo cells hold, read back through OGR's S-57 reader.
#include "devtools/demochart/tests/GeneratedCharts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

using namespace demochart;
using namespace demochart::testcharts;

// The tests use intendedUsage as the switch between the two cells: 4 selects the approach
// expectations and box, 5 the harbour ones. A changed value in kCells must be followed in those
// comparisons.
struct CellCase {
    const char* cell;
    int intendedUsage;
    int scale;
};
// Near enough at the harbour's latitude.
constexpr double kMetresPerDegreeLat = 111195;
// This is the latitude figure scaled by the cosine of the latitude: 57436 / 111195 is about 0.517,
// the cosine of roughly 58.9 degrees. A chart moved far north or south needs a new value.
constexpr double kMetresPerDegreeLon = 57436;

const CellCase kCells[] = {{kApproachCellName, 4, 45000}, {kHarbourCellName, 5, 12000}};

// Merges the geometries of a layer one after another. The result is null when the layer is absent
// or no feature has a geometry, so callers assert it before use.
std::unique_ptr<OGRGeometry> UnionOf(GDALDataset* ds, const char* layer)
{
    std::unique_ptr<OGRGeometry> all;
    for (const Feature& f : Features(ds, layer)) {
        const OGRGeometry* g = f->GetGeometryRef();
        if (!g)
            continue;
        // The geometry still belongs to the feature, which dies with the loop, so the first one is
        // cloned. Union makes a new object from the old one before reset frees the old one.
        all.reset(all ? all->Union(g) : g->clone());
    }
    return all;
}

// Adds up the areas in square degrees feature by feature. Ground covered by two features counts
// twice here but once in UnionOf, and that difference is what exposes overlaps. The layer must
// hold surfaces, because toSurface is only a cast.
double SumOfAreas(GDALDataset* ds, const char* layer)
{
    double sum = 0;
    for (const Feature& f : Features(ds, layer))
        if (const OGRGeometry* g = f->GetGeometryRef())
            sum += g->toSurface()->get_Area();
    return sum;
}

// The features of a layer whose area contains the point.
std::vector<Feature> Containing(GDALDataset* ds, const char* layer, GeoPoint p)
{
    // OGR points take x first, so longitude comes before latitude.
    OGRPoint pt(p.lon, p.lat);
    std::vector<Feature> out;
    // Contains is false for a point exactly on a boundary, so a place on the edge between two
    // areas is found in neither. The matching features are moved out of the temporary list and
    // stay owned by the result.
    for (Feature& f : Features(ds, layer))
        if (f->GetGeometryRef() && f->GetGeometryRef()->Contains(&pt))
            out.push_back(std::move(f));
    return out;
}

// Copies a list attribute into strings. A field the layer does not have and a field without a
// value both give an empty list, so a misspelt name looks like a missing attribute.
std::vector<std::string> StringList(const OGRFeature* f, const char* field)
{
    std::vector<std::string> out;
    const int idx = f->GetFieldIndex(field);
    if (idx < 0 || !f->IsFieldSetAndNotNull(idx))
        return out;
    // The array belongs to the feature and ends with a null pointer; the array itself can be null
    // as well, hence the double condition.
    for (char** item = f->GetFieldAsStringList(idx); item && *item; ++item)
        out.emplace_back(*item);
    return out;
}

TEST(DemoChartContent, EveryClassIsThereAsOftenAsPlaced)
{
    // Equal limits demand an exact count. An upper limit of 99 leaves open into how many pieces
    // coast, bands and contours are split, while the minimum of 5 DEPARE and 4 DEPCNT matches the
    // five bands and four contours tested further down.
    struct Case {
        const char* objectClass;
        int approachMin, approachMax, harbourMin, harbourMax;
    } cases[] = {
        {"M_COVR", 1, 1, 1, 1},   {"M_QUAL", 1, 1, 1, 1},   {"LNDARE", 3, 3, 2, 2}, {"COALNE", 1, 99, 1, 99},
        {"DEPARE", 5, 99, 5, 99}, {"DEPCNT", 4, 99, 4, 99}, {"SOUNDG", 1, 1, 1, 1}, {"BOYLAT", 6, 6, 4, 4},
        {"BOYCAR", 1, 1, 1, 1},   {"BCNLAT", 1, 1, 1, 1},   {"LIGHTS", 5, 5, 5, 5}, {"WRECKS", 1, 1, 1, 1},
        {"OBSTRN", 1, 1, 1, 1},   {"RESARE", 1, 1, 1, 1},   {"FAIRWY", 1, 1, 1, 1}, {"SLCONS", 1, 1, 1, 1},
        {"BUAARE", 1, 1, 1, 1},
    };
    for (const CellCase& cell : kCells) {
        Dataset ds = OpenCell(cell.cell);
        ASSERT_TRUE(ds) << cell.cell;
        const bool approach = cell.intendedUsage == 4;
        for (const Case& c : cases) {
            // An absent layer counts as zero features, so a class that was never written fails its
            // minimum instead of crashing the test.
            const int n = static_cast<int>(Features(ds.get(), c.objectClass).size());
            EXPECT_GE(n, approach ? c.approachMin : c.harbourMin) << cell.cell << " " << c.objectClass;
            EXPECT_LE(n, approach ? c.approachMax : c.harbourMax) << cell.cell << " " << c.objectClass;
        }
        // Flattening drops a Z flag from the type but keeps polygon and multipolygon apart, so
        // land in several parts has to be several features. A feature without geometry shows up as
        // wkbNone.
        for (const Feature& f : Features(ds.get(), "LNDARE"))
            EXPECT_EQ(f->GetGeometryRef() ? wkbFlatten(f->GetGeometryRef()->getGeometryType()) : wkbNone,
                      wkbPolygon);
    }
}

TEST(DemoChartContent, DataSetHeaderNamesTheCellAndCountsItsRecords)
{
    for (const CellCase& cell : kCells) {
        // The option makes the reader expose nodes and edges as layers of their own. Without it
        // those layers would be absent and count as zero in the comparisons with the header below.
        Dataset ds = OpenCell(cell.cell, {"RETURN_PRIMITIVES=ON"});
        ASSERT_TRUE(ds) << cell.cell;
        std::vector<Feature> dsid = Features(ds.get(), "DSID");
        ASSERT_EQ(dsid.size(), 1u);
        const OGRFeature* id = dsid[0].get();
        EXPECT_EQ(std::string(id->GetFieldAsString("DSID_DSNM")), std::string(cell.cell) + ".000");
        EXPECT_NE(std::string(id->GetFieldAsString("DSID_COMT")).find(kNotForNavigation), std::string::npos);
        EXPECT_EQ(id->GetFieldAsInteger("DSID_INTU"), cell.intendedUsage);
        EXPECT_EQ(id->GetFieldAsInteger("DSPM_CSCL"), cell.scale);
        EXPECT_STREQ(id->GetFieldAsString("DSID_ISDT"), "20240101");
        // Positions are stored as whole numbers after multiplying by this factor, which gives
        // steps of 1e-7 degrees, the same size as the tolerance in Near. The sounding factor of 10
        // keeps tenths of a metre: 3.2 is stored as 32.
        EXPECT_EQ(id->GetFieldAsInteger("DSPM_COMF"), 10000000);
        EXPECT_EQ(id->GetFieldAsInteger("DSPM_SOMF"), 10);

        EXPECT_EQ(id->GetFieldAsInteger("DSSI_NOIN"),
                  static_cast<int>(Features(ds.get(), "IsolatedNode").size()));
        EXPECT_EQ(id->GetFieldAsInteger("DSSI_NOCN"),
                  static_cast<int>(Features(ds.get(), "ConnectedNode").size()));
        EXPECT_EQ(id->GetFieldAsInteger("DSSI_NOED"), static_cast<int>(Features(ds.get(), "Edge").size()));
        // The header counts meta and geo objects separately, so every layer is sorted into one of
        // the two sums by its name. M_QUAL adds to meta, DEPARE to geo.
        int meta = 0, geo = 0;
        for (int i = 0; i < ds->GetLayerCount(); ++i) {
            // The header record and the spatial primitives are layers too but not chart objects,
            // so they must stay out of both sums. The rfind call with position 0 tests for a
            // prefix.
            const std::string name = ds->GetLayer(i)->GetName();
            if (name == "DSID" || name == "IsolatedNode" || name == "ConnectedNode" || name == "Edge" ||
                name == "Face")
                continue;
            (name.rfind("M_", 0) == 0 ? meta : geo) += static_cast<int>(ds->GetLayer(i)->GetFeatureCount());
        }
        EXPECT_EQ(id->GetFieldAsInteger("DSSI_NOMR"), meta);
        EXPECT_EQ(id->GetFieldAsInteger("DSSI_NOGR"), geo);
    }
}

// The cells carry the quality of a surveyed harbour (zone of confidence A2), not that of unassessed data.
TEST(DemoChartContent, TheCellsQualityIsThatOfASurveyedHarbour)
{
    for (const CellCase& cell : kCells) {
        Dataset ds = OpenCell(cell.cell, {});
        ASSERT_TRUE(ds) << cell.cell;
        std::vector<Feature> quality = Features(ds.get(), "M_QUAL");
        // Exactly one quality area is required, which also makes the index below valid. An unset
        // CATZOC would read as 0 and fail as well.
        ASSERT_EQ(quality.size(), 1u) << cell.cell;
        EXPECT_EQ(quality[0]->GetFieldAsInteger("CATZOC"), 2) << cell.cell;
    }
}

TEST(DemoChartContent, DepthAreasAndLandCoverTheCellOnce)
{
    for (const CellCase& cell : kCells) {
        Dataset ds = OpenCell(cell.cell);
        ASSERT_TRUE(ds) << cell.cell;
        std::unique_ptr<OGRGeometry> coverage = UnionOf(ds.get(), "M_COVR");
        ASSERT_TRUE(coverage);
        const GeoBox box = cell.intendedUsage == 4 ? kApproachCellBox : kHarbourCellBox;
        // Areas here are plain square degrees, which is enough because they are only compared with
        // each other. The tolerance of one part in 1e9 leaves room for rounding alone.
        const double cellArea = (box.east - box.west) * (box.north - box.south);
        EXPECT_NEAR(coverage->toSurface()->get_Area(), cellArea, cellArea * 1e-9);

        std::unique_ptr<OGRGeometry> depth = UnionOf(ds.get(), "DEPARE");
        std::unique_ptr<OGRGeometry> land = UnionOf(ds.get(), "LNDARE");
        ASSERT_TRUE(depth && land);
        // Gaps are covered ground that neither depth nor land fills, spill is depth or land
        // outside the coverage. Neither notices overlaps: a depth area running on beneath an
        // island leaves the union unchanged, but raises the sum of areas by the size of the
        // island.
        std::unique_ptr<OGRGeometry> skin(depth->Union(land.get()));
        std::unique_ptr<OGRGeometry> gaps(coverage->Difference(skin.get()));
        std::unique_ptr<OGRGeometry> spill(skin->Difference(coverage.get()));
        // A perfect fit leaves an empty geometry that need not be a surface, so emptiness is
        // tested before the cast.
        EXPECT_LT(gaps->IsEmpty() ? 0 : gaps->toSurface()->get_Area(), cellArea * 1e-9)
            << cell.cell << " gaps";
        EXPECT_LT(spill->IsEmpty() ? 0 : spill->toSurface()->get_Area(), cellArea * 1e-9) << cell.cell;
        // Overlaps would make the single areas add up to more than the cell.
        EXPECT_NEAR(SumOfAreas(ds.get(), "DEPARE") + SumOfAreas(ds.get(), "LNDARE"), cellArea,
                    cellArea * 1e-9)
            << cell.cell;
    }
}

TEST(DemoChartContent, DepthBandsAndContoursAreTheStandardOnes)
{
    // Each pair is DRVAL1 and DRVAL2. Sets fold several areas of one band into one entry, and
    // comparing whole sets rejects missing and additional bands alike. Exact comparison works
    // because the limits are small whole numbers.
    const std::set<std::pair<double, double>> bands = {{0, 2}, {2, 5}, {5, 10}, {10, 20}, {20, 50}};
    // These are the limits shared by two neighbouring bands; the outer limits 0 and 50 get no
    // contour.
    const std::set<double> contours = {2, 5, 10, 20};
    for (const CellCase& cell : kCells) {
        Dataset ds = OpenCell(cell.cell);
        ASSERT_TRUE(ds) << cell.cell;
        std::set<std::pair<double, double>> seenBands;
        for (const Feature& f : Features(ds.get(), "DEPARE"))
            seenBands.insert({f->GetFieldAsDouble("DRVAL1"), f->GetFieldAsDouble("DRVAL2")});
        EXPECT_EQ(seenBands, bands) << cell.cell;
        std::set<double> seenContours;
        for (const Feature& f : Features(ds.get(), "DEPCNT")) {
            seenContours.insert(f->GetFieldAsDouble("VALDCO"));
            // A fatal check, because the next line dereferences the geometry.
            ASSERT_TRUE(f->GetGeometryRef()) << cell.cell;
            EXPECT_EQ(wkbFlatten(f->GetGeometryRef()->getGeometryType()), wkbLineString) << cell.cell;
        }
        EXPECT_EQ(seenContours, contours) << cell.cell;
    }
}

TEST(DemoChartContent, SectorLightAndAllRoundLight)
{
    struct Sector {
        std::string colour;
        double from, to;
    };
    // The sectors join without a gap: 345 to 357, 357 to 3 and 3 to 15. The middle one runs
    // through north, so its start is larger than its end, and the limits must not be sorted or
    // subtracted without wrapping at 360.
    const std::vector<Sector> expected = {{"4", 345, 357}, {"1", 357, 3}, {"3", 3, 15}};
    for (const CellCase& cell : kCells) {
        Dataset ds = OpenCell(cell.cell);
        ASSERT_TRUE(ds) << cell.cell;
        std::vector<Sector> sectors;
        int allRound = 0;
        for (const Feature& f : Features(ds.get(), "LIGHTS")) {
            const OGRPoint* p = f->GetGeometryRef()->toPoint();
            // A start limit marks a light as one of the sectors. Lights without one count only at
            // the island position; the light of the cardinal buoy fits neither branch and is
            // passed over.
            if (f->IsFieldSetAndNotNull(f->GetFieldIndex("SECTR1"))) {
                EXPECT_TRUE(Near(p, kSectorLight)) << cell.cell;
                EXPECT_EQ(f->GetFieldAsInteger("LITCHR"), 7);
                EXPECT_DOUBLE_EQ(f->GetFieldAsDouble("SIGPER"), 4);
                EXPECT_GT(f->GetFieldAsDouble("VALNMR"), 0);
                // COLOUR is a list attribute. Each sector must carry exactly one entry, and the
                // fatal check protects the access to the first.
                const std::vector<std::string> colour = StringList(f.get(), "COLOUR");
                ASSERT_EQ(colour.size(), 1u);
                sectors.push_back({colour[0], f->GetFieldAsDouble("SECTR1"), f->GetFieldAsDouble("SECTR2")});
            } else if (Near(p, kIslandLight)) {
                ++allRound;
                EXPECT_EQ(StringList(f.get(), "COLOUR"), std::vector<std::string>{"1"});
                EXPECT_EQ(f->GetFieldAsInteger("LITCHR"), 2);
                EXPECT_DOUBLE_EQ(f->GetFieldAsDouble("SIGPER"), 5);
                EXPECT_DOUBLE_EQ(f->GetFieldAsDouble("VALNMR"), 12);
            }
        }
        EXPECT_EQ(allRound, 1) << cell.cell;
        // Equal sizes together with every expected sector being found rule out extra and doubled
        // sectors, since the expected ones all differ. The order in which the reader returns them
        // does not matter.
        ASSERT_EQ(sectors.size(), expected.size()) << cell.cell;
        for (const Sector& e : expected) {
            bool found = false;
            for (const Sector& s : sectors)
                found = found || (s.colour == e.colour && s.from == e.from && s.to == e.to);
            EXPECT_TRUE(found) << cell.cell << " sector " << e.colour << " " << e.from << "-" << e.to;
        }
    }
}

TEST(DemoChartContent, CardinalBuoyIsTheMasterOfItsLight)
{
    // This option asks the reader to give features their identifier in LNAM and the identifiers of
    // the features they point to in LNAM_REFS. The link from buoy to light is followed through
    // these two fields.
    Dataset ds = OpenCell(kHarbourCellName, {"LNAM_REFS=ON"});
    ASSERT_TRUE(ds);
    std::vector<Feature> buoys = Features(ds.get(), "BOYCAR");
    ASSERT_EQ(buoys.size(), 1u);
    const OGRFeature* buoy = buoys[0].get();
    EXPECT_TRUE(Near(buoy->GetGeometryRef()->toPoint(), kCardinalBuoy));
    EXPECT_EQ(buoy->GetFieldAsInteger("CATCAM"), 4);
    EXPECT_EQ(StringList(buoy, "COLOUR"), (std::vector<std::string>{"6", "2", "6"}));
    // LNAM_REFS and FFPT_RIND run in parallel: entry 0 of one describes entry 0 of the other. Both
    // must therefore hold exactly one entry here.
    const std::vector<std::string> refs = StringList(buoy, "LNAM_REFS");
    ASSERT_EQ(refs.size(), 1u);
    int count = 0;
    // The returned array belongs to the buoy feature, so it must not be freed and is valid only
    // while that feature lives.
    const int* rind = buoy->GetFieldAsIntegerList("FFPT_RIND", &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(rind[0], 2) << "slave";
    // Without this flag a reference that matches no light would pass unnoticed, because the check
    // inside the loop would never run.
    bool lightFound = false;
    for (const Feature& light : Features(ds.get(), "LIGHTS"))
        if (refs[0] == light->GetFieldAsString("LNAM")) {
            lightFound = true;
            EXPECT_TRUE(Near(light->GetGeometryRef()->toPoint(), kCardinalBuoy));
        }
    EXPECT_TRUE(lightFound);
}

TEST(DemoChartContent, SoundingsLieInsideTheirDepthAreas)
{
    for (const CellCase& cell : kCells) {
        Dataset ds = OpenCell(cell.cell);
        ASSERT_TRUE(ds) << cell.cell;
        std::vector<Feature> soundg = Features(ds.get(), "SOUNDG");
        ASSERT_EQ(soundg.size(), 1u);
        const OGRGeometry* g = soundg[0]->GetGeometryRef();
        // All soundings form one multipoint with the depth as Z. The type is compared without
        // flattening, so losing the Z values fails here.
        ASSERT_EQ(g->getGeometryType(), wkbMultiPoint25D);
        const OGRMultiPoint* points = g->toMultiPoint();
        EXPECT_GE(points->getNumGeometries(), 50) << cell.cell;
        std::vector<Feature> depthAreas = Features(ds.get(), "DEPARE");
        bool shoalTop = false;
        for (const OGRPoint* p : *points) {
            const double z = p->getZ();
            EXPECT_GT(z, 0);
            EXPECT_LT(z, 50);
            // Exactly one depth area must contain each sounding. Zero means it lies on land,
            // outside the cell or right on a boundary; more than one means the areas overlap.
            int containing = 0;
            for (const Feature& area : depthAreas) {
                if (!area->GetGeometryRef()->Contains(p))
                    continue;
                ++containing;
                // Both limits are strict: 3.2 fits the band from 2 to 5, but a sounding of exactly
                // 5 would fail in either neighbouring band.
                EXPECT_GT(z, area->GetFieldAsDouble("DRVAL1"))
                    << cell.cell << " " << p->getX() << " " << p->getY();
                EXPECT_LT(z, area->GetFieldAsDouble("DRVAL2"))
                    << cell.cell << " " << p->getX() << " " << p->getY();
            }
            EXPECT_EQ(containing, 1) << cell.cell << " " << p->getX() << " " << p->getY();
            for (GeoPoint open : {kStartCentre, kShallowWater, kHarbourDeepWater, kApproachDeepWater}) {
                // Degrees become metres on a flat local grid before the distance is taken. The 60
                // m limit is about 0.00054 degrees of latitude but 0.00104 degrees of longitude,
                // so comparing raw degrees would distort it.
                const double east = (p->getX() - open.lon) * kMetresPerDegreeLon;
                const double north = (p->getY() - open.lat) * kMetresPerDegreeLat;
                EXPECT_GT(std::hypot(east, north), 60) << cell.cell << " sounding on a landmark place";
            }
            // The shoal is left out of the places kept free above because a sounding has to stand
            // right on it.
            if (Near(p, kShoal)) {
                shoalTop = true;
                EXPECT_NEAR(z, 3.2, 1e-9);
            }
        }
        EXPECT_TRUE(shoalTop) << cell.cell;
    }
}

TEST(DemoChartContent, LandmarkPlacesLieWhereTheyAreDescribed)
{
    // For places at sea, drval1 names the expected band by its shallow limit, so 10 stands for 10
    // to 20 metres. For places on land the value is not read.
    struct Case {
        const char* name;
        GeoPoint place;
        bool land;
        double drval1; // depth area containing the place, when at sea
        bool inHarbourCell;
    } cases[] = {
        {"start centre", kStartCentre, false, 10, true},
        {"shoal", kShoal, false, 2, true},
        {"shallow water", kShallowWater, false, 2, true},
        {"wreck", kWreck, false, 10, true},
        {"obstruction", kObstruction, false, 10, true},
        {"beacon", kBeacon, false, 0, true},
        {"harbour deep water", kHarbourDeepWater, false, 20, true},
        {"approach deep water", kApproachDeepWater, false, 20, false},
        {"island", kIslandLand, true, 0, true},
        {"town", kTownLand, true, 0, true},
        {"island light", kIslandLight, true, 0, true},
    };
    for (const CellCase& cell : kCells) {
        Dataset ds = OpenCell(cell.cell);
        ASSERT_TRUE(ds) << cell.cell;
        for (const Case& c : cases) {
            // A place beyond the harbour cell would be found in no depth area and fail the count
            // below, so it is checked in the approach cell only.
            if (cell.intendedUsage == 5 && !c.inHarbourCell)
                continue;
            const std::vector<Feature> land = Containing(ds.get(), "LNDARE", c.place);
            const std::vector<Feature> depth = Containing(ds.get(), "DEPARE", c.place);
            if (c.land) {
                EXPECT_EQ(land.size(), 1u) << cell.cell << " " << c.name;
                EXPECT_TRUE(depth.empty()) << cell.cell << " " << c.name;
            } else {
                EXPECT_TRUE(land.empty()) << cell.cell << " " << c.name;
                // Fatal because the next line reads the first entry. A failure here ends the whole
                // test, leaving later places and cells unchecked.
                ASSERT_EQ(depth.size(), 1u) << cell.cell << " " << c.name;
                EXPECT_EQ(depth[0]->GetFieldAsDouble("DRVAL1"), c.drval1) << cell.cell << " " << c.name;
            }
        }
        EXPECT_EQ(Containing(ds.get(), "BUAARE", kTownLand).size(), 1u) << cell.cell;
        EXPECT_EQ(Containing(ds.get(), "FAIRWY", kStartCentre).size(), 1u) << cell.cell;
    }
}

TEST(DemoChartContent, MarksAndDangersCarryTheirAttributes)
{
    Dataset ds = OpenCell(kHarbourCellName);
    ASSERT_TRUE(ds);
    std::vector<Feature> wrecks = Features(ds.get(), "WRECKS");
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_TRUE(Near(wrecks[0]->GetGeometryRef()->toPoint(), kWreck));
    // The wreck and the obstruction are shallower than the band around them, which starts at 10
    // metres, so their depths must not be derived from the depth area.
    EXPECT_DOUBLE_EQ(wrecks[0]->GetFieldAsDouble("VALSOU"), 7.5);
    EXPECT_EQ(wrecks[0]->GetFieldAsInteger("CATWRK"), 2);

    std::vector<Feature> obstructions = Features(ds.get(), "OBSTRN");
    ASSERT_EQ(obstructions.size(), 1u);
    EXPECT_TRUE(Near(obstructions[0]->GetGeometryRef()->toPoint(), kObstruction));
    EXPECT_DOUBLE_EQ(obstructions[0]->GetFieldAsDouble("VALSOU"), 4.8);

    // Lateral marks: port hand red, starboard hand green, both sides present.
    std::map<int, int> sides;
    for (const Feature& b : Features(ds.get(), "BOYLAT")) {
        // An unset CATLAM reads as 0 and would appear as a third key, so the comparison of the map
        // after the loop also catches buoys without a side.
        const int side = b->GetFieldAsInteger("CATLAM");
        ++sides[side];
        EXPECT_EQ(StringList(b.get(), "COLOUR"), std::vector<std::string>{side == 1 ? "3" : "4"});
        EXPECT_STRNE(b->GetFieldAsString("OBJNAM"), "");
    }
    EXPECT_EQ(sides, (std::map<int, int>{{1, 2}, {2, 2}}));

    std::vector<Feature> beacons = Features(ds.get(), "BCNLAT");
    ASSERT_EQ(beacons.size(), 1u);
    EXPECT_TRUE(Near(beacons[0]->GetGeometryRef()->toPoint(), kBeacon));
    EXPECT_EQ(beacons[0]->GetFieldAsInteger("CATLAM"), 1);

    std::vector<Feature> restricted = Features(ds.get(), "RESARE");
    ASSERT_EQ(restricted.size(), 1u);
    EXPECT_EQ(StringList(restricted[0].get(), "RESTRN"), std::vector<std::string>{"1"});
    std::vector<Feature> pier = Features(ds.get(), "SLCONS");
    ASSERT_EQ(pier.size(), 1u);
    // Contains needs the light strictly inside the pier, so the pier has to be an area and the
    // light must not sit on its outline.
    OGRPoint light(kSectorLight.lon, kSectorLight.lat);
    EXPECT_TRUE(pier[0]->GetGeometryRef()->Contains(&light)) << "the sector light stands on the pier head";
}

TEST(DemoChartContent, HarbourCellLiesInsideTheApproachCell)
{
    Dataset approach = OpenCell(kApproachCellName);
    Dataset harbour = OpenCell(kHarbourCellName);
    ASSERT_TRUE(approach && harbour);
    std::unique_ptr<OGRGeometry> outer = UnionOf(approach.get(), "M_COVR");
    std::unique_ptr<OGRGeometry> inner = UnionOf(harbour.get(), "M_COVR");
    ASSERT_TRUE(outer && inner);
    // Contains permits shared borders, so the harbour cell may touch the edge of the approach cell
    // but not cross it.
    EXPECT_TRUE(outer->Contains(inner.get()));
    OGRPoint centre(kStartCentre.lon, kStartCentre.lat);
    EXPECT_TRUE(inner->Contains(&centre));
    EXPECT_LT(inner->toSurface()->get_Area(), outer->toSurface()->get_Area() / 4);
}

} // namespace
