// What the shared harbour cells must show, checked in pictures at places taken from the cells' own objects:
// depth areas in two and four shades, soundings in their two colours by the safety depth, the isolated
// danger over shallow wrecks and rocks in deep water, light flares and sector arcs in their light colours,
// buoys and beacons in their colours in both point tables, and the boundaries and patterns of cable,
// restricted and seabed areas, restriction symbols placed by their pivots. Each cell is drawn alone; pictures
// go to the test output folder.
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/LibrarySymbolPainter.h"
#include "engine/present/PortrayalLibrary.h"
#include "engine/present/TableConditionals.h"

#include "ChartDatabases.h"
#include "ChartPictures.h"
#include "RealCellSamples.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

using namespace chartpic;
using namespace cellsamples;
using present::S52Colour;
namespace s57 = present::s57;

namespace {

struct SharedCell {
    const char* folder;
    const char* name;
    std::int32_t scale; // a scale that draws the cell
    double lon, lat;    // a view over its waters
};

const SharedCell kHarbours[] = {
    {"enc/US5AK5SI_ENC_ROOT", "US5AK5SI", 20000, -151.43, 59.595},
    {"enc/US5AK5SJ_ENC_ROOT", "US5AK5SJ", 20000, -151.285, 59.596},
    {"enc/US5AK5PF_ENC_ROOT", "US5AK5PF", 20000, -151.895, 59.371},
    {"enc/US5AK5PE_ENC_ROOT", "US5AK5PE", 20000, -152.027, 59.363},
};
// The approach cells that hold what the harbour cells lack: wrecks of known depth, restricted areas.
const SharedCell kApproaches[] = {
    {"enc/US4AK4PH_ENC_ROOT", "US4AK4PH", 45000, -151.45, 59.58},
    {"enc/US4MD81M", "US4MD81M", 60000, -76.45, 38.65},
};

constexpr double kShallow = 2.0, kSafety = 10.0, kDeep = 20.0;

// Each cell imported once into a database of its own.
class RealCellPictureChecks : public ::testing::Test {
protected:
    // The checks count what the real cells show: without the shared cells there is nothing to check.
    void SetUp() override
    {
        if (testsupport::SharedDataFile("enc").isEmpty())
            GTEST_SKIP() << "shared cells not present";
    }
    static void TearDownTestSuite() { databases().clear(); }

    static std::map<std::string, std::unique_ptr<chartdb::TestDatabase>>& databases()
    {
        static std::map<std::string, std::unique_ptr<chartdb::TestDatabase>> all;
        return all;
    }

    // The cell's database; null (and the cell left out) when the shared data lack it.
    static IGeoDatabase2* Database(const SharedCell& cell)
    {
        auto& all = databases();
        auto it = all.find(cell.name);
        if (it == all.end()) {
            const QString folder = testsupport::SharedDataFile(cell.folder);
            if (folder.isEmpty())
                return nullptr;
            it = all.emplace(cell.name, std::make_unique<chartdb::TestDatabase>(
                                            std::string("Check") + cell.name, QStringList{folder}))
                     .first;
        }
        return it->second->Get();
    }
};

ChartView View(std::int32_t scale, double lon, double lat, int size = 0)
{
    ChartView v;
    v.scale = scale;
    v.lon = lon;
    v.lat = lat;
    v.shallow = kShallow;
    v.safety = kSafety;
    v.deep = kDeep;
    if (size > 0)
        v.width = v.height = size;
    return v;
}

void SaveRealCellPictureChecksTest(const ChartPicture& pic, const std::string& name)
{
    EXPECT_TRUE(pic.image.save(QDir(testsupport::TestOutputDir()).filePath(QString::fromStdString(name))));
}

// Whether a pixel of the colour lies within r pixels of p.
bool ColourNearRealCellPictureChecksTest(const QImage& image, QPoint p, int r, QRgb colour)
{
    for (int y = p.y() - r; y <= p.y() + r; ++y)
        for (int x = p.x() - r; x <= p.x() + r; ++x)
            if (image.rect().contains(x, y) && SameColour(image.pixel(x, y), colour, 6))
                return true;
    return false;
}

// Whether a pixel within r pixels of p shows the colour half see-through over what the picture without it
// shows there (the library draws light flares so).
bool HalfColourNear(const QImage& image, const QImage& without, QPoint p, int r, QRgb colour)
{
    for (int y = p.y() - r; y <= p.y() + r; ++y)
        for (int x = p.x() - r; x <= p.x() + r; ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QRgb under = without.pixel(x, y);
            const QRgb half = qRgb((qRed(colour) + qRed(under)) / 2, (qGreen(colour) + qGreen(under)) / 2,
                                   (qBlue(colour) + qBlue(under)) / 2);
            if (image.pixel(x, y) != under && SameColour(image.pixel(x, y), half, 6))
                return true;
        }
    return false;
}

// The geographic window of the picture less a border.
GeoRect Window(const ChartPicture& pic, int border)
{
    GeoRect window;
    const int hw = pic.image.width() / 2 - border, hh = pic.image.height() / 2 - border;
    TMSRect inner{-hw, hh, hw, -hh};
    EXPECT_EQ(pic.projection->ProjRectToGeo(&inner, &window, 1), S_OK);
    return window;
}

QPoint PixelOf(const ChartPicture& pic, GeoPoint p)
{
    return pic.Pixel(nrm2deg(p.lon), nrm2deg(p.lat));
}

// Depth areas of each harbour cell in the shade of their depth range, with two and with four shades.
TEST_F(RealCellPictureChecks, DepthAreasInTwoAndFourShades)
{
    int cells = 0;
    for (const SharedCell& cell : kHarbours) {
        IGeoDatabase2* db = Database(cell);
        if (!db)
            continue;
        ++cells;
        for (const bool two : {true, false}) {
            SCOPED_TRACE(std::string(cell.name) + (two ? " two shades" : " four shades"));
            ChartView v = View(cell.scale, cell.lon, cell.lat);
            v.twoShades = two;
            const ChartPicture pic = DrawChart({db}, v);
            SaveRealCellPictureChecksTest(pic, std::string("check-shades-") + cell.name +
                                                   (two ? "-two.png" : "-four.png"));
            const GeoRect window = Window(pic, 60);
            const double metresPerPixel = v.scale / 3780.0;
            const std::int32_t margin =
                deg2nrm(4 * metresPerPixel / (111320.0 * std::cos(cell.lat * 3.14159265358979 / 180.0)));
            const auto expected = [&](IGeoObject* o) -> std::optional<present::ColourToken> {
                const auto d1 = Number(o, s57::DRVAL1), d2 = Number(o, s57::DRVAL2);
                if (!d1 || !d2 || *d1 < 0.0)
                    return std::nullopt;
                if (*d1 >= kDeep || (two && *d1 >= kSafety))
                    return present::DEPDW;
                if (two)
                    return *d2 <= kSafety ? std::optional(present::DEPVS) : std::nullopt;
                if (*d1 >= kSafety)
                    return present::DEPMD;
                if (*d2 > kSafety)
                    return std::nullopt;
                return *d1 >= kShallow ? present::DEPMS : present::DEPVS;
            };
            const std::vector<ExpectedColour> places =
                InsidePoints(db, cell.name, s57::DEPARE, expected, window, margin);
            ASSERT_GE(places.size(), 5u);
            int matching = 0;
            for (const ExpectedColour& p : places)
                matching += SameColour(pic.At(nrm2deg(p.at.lon), nrm2deg(p.at.lat)), S52Colour(0, p.colour));
            // Soundings, texts and symbols stand on some of the places.
            EXPECT_GE(matching * 10, static_cast<int>(places.size()) * 7)
                << matching << " of " << places.size();
        }
    }
    EXPECT_GE(cells, 2);
}

// Soundings at or above the safety depth in the emphasised colour, deeper ones in the other.
TEST_F(RealCellPictureChecks, SoundingsInTheirColourBySafetyDepth)
{
    int shallow = 0, deep = 0, shallowShown = 0, deepShown = 0;
    for (const SharedCell& cell : kHarbours) {
        IGeoDatabase2* db = Database(cell);
        if (!db)
            continue;
        const ChartPicture pic = DrawChart({db}, View(cell.scale, cell.lon, cell.lat));
        SaveRealCellPictureChecksTest(pic, std::string("check-soundings-") + cell.name + ".png");
        const GeoRect window = Window(pic, 40);
        ForEachObject(db, cell.name, s57::SOUNDG, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
            const double scamin = Number(o, s57::SCAMIN).value_or(0.0);
            if (g.type != kGeoMetricsPoints3D || (scamin > 0.0 && cell.scale > scamin))
                return;
            for (const GeoPoint3D& s : g.pointSet.points) {
                const GeoPoint at{s.lon, s.lat};
                if (!cross__GeoPoint_GeoRect(&at, &window))
                    continue;
                const bool emphasised = s.z <= kSafety;
                const bool shown = ColourNearRealCellPictureChecksTest(
                    pic.image, PixelOf(pic, at), 4,
                    S52Colour(0, emphasised ? present::SNDG2 : present::SNDG1));
                (emphasised ? shallow : deep) += 1;
                (emphasised ? shallowShown : deepShown) += shown ? 1 : 0;
            }
        });
    }
    ASSERT_GE(shallow, 5);
    ASSERT_GE(deep, 5);
    // Soundings too close to others are left out of the picture.
    EXPECT_GE(shallowShown * 10, shallow * 7) << shallowShown << " of " << shallow;
    EXPECT_GE(deepShown * 10, deep * 7) << deepShown << " of " << deep;
}

// A wreck and a rock shallower than the safety contour that lie in water deeper than it carry the isolated
// danger symbol.
TEST_F(RealCellPictureChecks, ShallowWrecksAndRocksInDeepWaterAreIsolatedDangers)
{
    std::map<std::int32_t, int> checked, marked;
    std::vector<SharedCell> cells(std::begin(kHarbours), std::end(kHarbours));
    cells.push_back(kApproaches[0]);
    for (const SharedCell& cell : cells) {
        IGeoDatabase2* db = Database(cell);
        if (!db)
            continue;
        // The depth areas, to find those around a hazard.
        std::vector<std::pair<ce::CoveragePolygon, double>> areas;
        ForEachObject(db, cell.name, s57::DEPARE, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
            if (g.type != kGeoMetricsArea)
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
            areas.push_back({polygon, Number(o, s57::DRVAL1).value_or(-1.0)});
        });
        for (const std::int32_t objl : {s57::WRECKS, s57::UWTROC}) {
            ForEachObject(db, cell.name, objl, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
                const auto depth = Number(o, s57::VALSOU);
                const double scamin = Number(o, s57::SCAMIN).value_or(0.0);
                if (g.type != kGeoMetricsNode || !depth || checked[objl] >= 3 ||
                    (scamin > 0.0 && cell.scale > scamin))
                    return;
                // The shallowest depth area around it; the safety contour of the picture between the hazard's
                // depth and that area's.
                std::optional<double> around;
                for (const auto& [polygon, drval1] : areas)
                    if (ce::PolygonContains(polygon, g.node.position))
                        around = std::min(around.value_or(drval1), drval1);
                double safety = 0.0;
                for (const double candidate : {kSafety, 5.0})
                    if (safety == 0.0 && around && *depth < candidate && *around >= candidate)
                        safety = candidate;
                if (safety == 0.0)
                    return;
                const double lon = nrm2deg(g.node.position.lon), lat = nrm2deg(g.node.position.lat);
                ChartView v = View(cell.scale, lon, lat, 240);
                v.safety = v.deep = safety;
                const ChartPicture pic = DrawChart({db}, v);
                SaveRealCellPictureChecksTest(pic, std::string("check-danger-") + cell.name + "-" +
                                                       std::to_string(objl) + "-" +
                                                       std::to_string(checked[objl]) + ".png");
                ++checked[objl];
                marked[objl] += ColourNearRealCellPictureChecksTest(pic.image, PixelOf(pic, g.node.position),
                                                                    10, S52Colour(0, present::ISDNG));
            });
        }
    }
    for (const std::int32_t objl : {s57::WRECKS, s57::UWTROC}) {
        EXPECT_GE(checked[objl], 1) << objl;
        EXPECT_EQ(marked[objl], checked[objl]) << objl;
    }
}

present::ColourToken LightColour(const std::vector<std::int32_t>& colours)
{
    for (std::int32_t c : colours) {
        if (c == 3)
            return present::LITRD;
        if (c == 4)
            return present::LITGN;
        if (c == 1 || c == 6)
            return present::LITYW;
    }
    return present::CHMGD;
}

std::vector<std::int32_t> ListOf(IGeoObject* o, std::int32_t code)
{
    RefPtr<IGeoAttribute> a;
    Variant value;
    std::vector<std::int32_t> out;
    if (FAILED(o->GetAttribute(code, a.Put())) || !a || FAILED(a->GetValue(&value)))
        return out;
    RenderFeature f;
    f.attributes[code] = value;
    return present::AttrList(f, code);
}

// Lights: the flare of an all-round light and the arc of a sector light in the light's colour.
TEST_F(RealCellPictureChecks, LightFlaresAndSectorsInTheirColours)
{
    int flares = 0, flaresShown = 0, sectors = 0, sectorsShown = 0;
    for (const SharedCell& cell : kHarbours) {
        IGeoDatabase2* db = Database(cell);
        if (!db)
            continue;
        ForEachObject(db, cell.name, s57::LIGHTS, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
            const double scamin = Number(o, s57::SCAMIN).value_or(0.0);
            if (g.type != kGeoMetricsNode || (scamin > 0.0 && cell.scale > scamin))
                return;
            const present::ColourToken colour = LightColour(ListOf(o, s57::COLOUR));
            const auto s1 = Number(o, s57::SECTR1), s2 = Number(o, s57::SECTR2);
            const bool sector = s1 && s2 && std::fmod(*s2 - *s1 + 720.0, 360.0) > 0.0;
            if (colour == present::CHMGD || (sector ? sectors : flares) >= 8)
                return;
            const double lon = nrm2deg(g.node.position.lon), lat = nrm2deg(g.node.position.lat);
            const ChartView view = View(cell.scale, lon, lat, 400);
            const ChartPicture pic = DrawChart({db}, view);
            const QPoint at = PixelOf(pic, g.node.position);
            if (sector) {
                SaveRealCellPictureChecksTest(pic, std::string("check-sector-") + cell.name + "-" +
                                                       std::to_string(sectors) + ".png");
                // The arc, some 20 mm out, halfway along the sector (sector limits are bearings towards
                // the light): looked for along that bearing from 10 to 35 mm.
                const double span = std::fmod(*s2 - *s1 + 720.0, 360.0);
                const double bearing = (*s1 + span / 2.0 + 180.0) * 3.14159265358979 / 180.0;
                bool arc = false;
                for (double r = 40.0; r <= 140.0 && !arc; r += 4.0)
                    arc = ColourNearRealCellPictureChecksTest(
                        pic.image,
                        QPoint(at.x() + static_cast<int>(std::lround(r * std::sin(bearing))),
                               at.y() - static_cast<int>(std::lround(r * std::cos(bearing)))),
                        2, S52Colour(0, colour));
                ++sectors;
                sectorsShown += arc ? 1 : 0;
            } else {
                SaveRealCellPictureChecksTest(pic, std::string("check-flare-") + cell.name + "-" +
                                                       std::to_string(flares) + ".png");
                ++flares;
                // Flares are drawn half see-through: their colour mixes with the chart under them.
                ChartView withoutLights = view;
                withoutLights.groupsOff.push_back(27070);
                const ChartPicture under = DrawChart({db}, withoutLights);
                flaresShown += HalfColourNear(pic.image, under.image, at, 30, S52Colour(0, colour)) ? 1 : 0;
            }
        });
    }
    ASSERT_GE(flares, 3);
    ASSERT_GE(sectors, 1);
    EXPECT_EQ(flaresShown, flares);
    EXPECT_EQ(sectorsShown, sectors);
}

// Buoys and beacons in the colour of their COLOUR attribute, with the simplified and the paper-chart
// point symbols.
TEST_F(RealCellPictureChecks, BuoysAndBeaconsInTheirColoursInBothPointTables)
{
    int marks = 0;
    for (const bool simplified : {true, false}) {
        int checked = 0, shown = 0;
        for (const SharedCell& cell : kHarbours) {
            IGeoDatabase2* db = Database(cell);
            if (!db)
                continue;
            for (const std::int32_t objl : {s57::BOYLAT, s57::BCNLAT, s57::BOYSPP, s57::BCNSPP, s57::BOYCAR,
                                            s57::BCNCAR, s57::BOYSAW, s57::BOYISD}) {
                ForEachObject(db, cell.name, objl, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
                    const double scamin = Number(o, s57::SCAMIN).value_or(0.0);
                    if (g.type != kGeoMetricsNode || (scamin > 0.0 && cell.scale > scamin) || checked >= 10)
                        return;
                    // The first colour that stands out from water and land.
                    present::ColourToken colour = present::CHBLK;
                    for (std::int32_t c : ListOf(o, s57::COLOUR))
                        if (colour == present::CHBLK && (c == 3 || c == 4 || c == 6))
                            colour = c == 3 ? present::CHRED : c == 4 ? present::CHGRN : present::CHYLW;
                    if (colour == present::CHBLK)
                        return;
                    const double lon = nrm2deg(g.node.position.lon), lat = nrm2deg(g.node.position.lat);
                    ChartView v = View(cell.scale, lon, lat, 240);
                    v.simplifiedPoints = simplified;
                    const ChartPicture pic = DrawChart({db}, v);
                    SaveRealCellPictureChecksTest(pic, std::string("check-mark-") + cell.name +
                                                           (simplified ? "-simplified-" : "-paper-") +
                                                           std::to_string(checked) + ".png");
                    ++checked;
                    // The library's marks stand above their position, stakes a few pixels wide and some
                    // 6 mm tall: a sea area's name drawn across a stake's foot leaves its upper part.
                    const QPoint at = PixelOf(pic, g.node.position);
                    shown += ColourNearRealCellPictureChecksTest(pic.image, QPoint(at.x(), at.y() - 10), 14,
                                                                 S52Colour(0, colour))
                                 ? 1
                                 : 0;
                });
            }
        }
        SCOPED_TRACE(simplified ? "simplified" : "paper chart");
        EXPECT_GE(checked, 3);
        EXPECT_EQ(shown, checked);
        marks += checked;
    }
    EXPECT_GE(marks, 6);
}

// Points along an area's outline (every few vertices) inside the window.
std::vector<GeoPoint> OutlinePoints(const ce::MetricsGeometry& g, const GeoRect& window, std::size_t most)
{
    std::vector<GeoPoint> all;
    for (const auto& face : g.faces)
        for (const auto& ring : face.rings)
            for (const auto& e : ring.edges)
                for (const GeoPoint& p : e.points)
                    if (cross__GeoPoint_GeoRect(&p, &window))
                        all.push_back(p);
    std::vector<GeoPoint> out;
    const std::size_t step = std::max<std::size_t>(1, all.size() / most);
    for (std::size_t i = 0; i < all.size(); i += step)
        out.push_back(all[i]);
    return out;
}

// Cable, restricted and seabed areas: their boundaries in their colours, and the rock pattern inside seabed
// areas of rock that cover and uncover.
TEST_F(RealCellPictureChecks, CableRestrictedAndSeabedAreasShowBoundariesAndPatterns)
{
    struct AreaKind {
        const char* what;
        std::int32_t objl;
        present::ColourToken boundary;
        bool pattern; // the rock pattern inside
    };
    const AreaKind kinds[] = {
        {"cable area", s57::CBLARE, present::CHMGD, false},
        {"restricted area", s57::RESARE, present::CHMGD, false},
        {"rock that covers and uncovers", s57::SBDARE, present::CHGRD, true},
    };
    std::vector<SharedCell> cells(std::begin(kHarbours), std::end(kHarbours));
    cells.insert(cells.end(), std::begin(kApproaches), std::end(kApproaches));
    for (const AreaKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        int areas = 0, points = 0, onBoundary = 0, patterned = 0;
        for (const SharedCell& cell : cells) {
            IGeoDatabase2* db = Database(cell);
            if (!db)
                continue;
            ForEachObject(db, cell.name, kind.objl, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
                const double scamin = Number(o, s57::SCAMIN).value_or(0.0);
                if (g.type != kGeoMetricsArea || (scamin > 0.0 && cell.scale > scamin) || areas >= 4)
                    return;
                if (kind.pattern) {
                    const std::vector<std::int32_t> natures = ListOf(o, s57::NATSUR);
                    const bool rock = std::any_of(natures.begin(), natures.end(), [](std::int32_t n) {
                        return n == 9 || n == 11 || n == 14;
                    });
                    if (Number(o, s57::WATLEV).value_or(0.0) != 4.0 || !rock)
                        return;
                }
                GeoRect box;
                if (!ce::GeometryBounds(g, &box))
                    return;
                const double lon = nrm2deg(box.west + (box.east - box.west) / 2);
                const double lat = nrm2deg(box.south + (box.north - box.south) / 2);
                // Without the coastline and the data-quality areas, whose lines of higher priority are drawn
                // over the boundaries that run along them, and without the texts, which are moved to where
                // room is left for them, on the boundaries as anywhere.
                ChartView view = View(cell.scale, lon, lat, 800);
                view.groupsOff = {12410, 31010};
                view.textGroups = 0x1;
                const ChartPicture pic = DrawChart({db}, view);
                SaveRealCellPictureChecksTest(pic, std::string("check-area-") + std::to_string(kind.objl) +
                                                       "-" + cell.name + "-" + std::to_string(areas) +
                                                       ".png");
                ++areas;
                for (const GeoPoint& p : OutlinePoints(g, Window(pic, 20), 30)) {
                    ++points;
                    onBoundary += ColourNearRealCellPictureChecksTest(pic.image, PixelOf(pic, p), 5,
                                                                      S52Colour(0, kind.boundary))
                                      ? 1
                                      : 0;
                }
                if (kind.pattern) {
                    // Pattern strokes in the middle of the area, where no boundary runs.
                    const QPoint centre = PixelOf(
                        pic, {box.west + (box.east - box.west) / 2, box.south + (box.north - box.south) / 2});
                    patterned += ColourNearRealCellPictureChecksTest(pic.image, centre, 8,
                                                                     S52Colour(0, present::CHGRD))
                                     ? 1
                                     : 0;
                }
            });
        }
        EXPECT_GE(areas, 1);
        EXPECT_GE(points, 5);
        // Dashes leave gaps; symbols and other lines stand on some of the points.
        EXPECT_GE(onBoundary * 10, points * 7) << onBoundary << " of " << points;
        if (kind.pattern) {
            EXPECT_GE(patterned, 1);
        }
    }
}

// A restricted area's symbol stands where the library's pivot puts it, with the pivot on the centre of the
// area's box when the area holds that centre. The restriction symbols' pivots lie outside their drawings
// (each its own way, so that the symbols of overlapping areas stay apart): the drawing, found as what the
// picture loses with the area's viewing group off, covers the library's box of the symbol placed by its
// pivot, and leaves the pivot itself bare.
TEST_F(RealCellPictureChecks, RestrictionSymbolsStandWhereTheirPivotPutsThem)
{
    const present::PortrayalLibrary& library = present::PortrayalLibrary::Builtin();
    const double pxPerMm = 4.9; // the size the library draws its symbols at in these pictures
    constexpr int kEachSymbol = 4;
    std::map<std::string, int> checked; // by symbol
    int cellsPresent = 0;
    std::vector<SharedCell> cells(std::begin(kHarbours), std::end(kHarbours));
    cells.insert(cells.end(), std::begin(kApproaches), std::end(kApproaches));
    for (const SharedCell& cell : cells) {
        IGeoDatabase2* db = Database(cell);
        if (!db)
            continue;
        ++cellsPresent;
        ForEachObject(db, cell.name, s57::RESARE, [&](IGeoObject* o, const ce::MetricsGeometry& g) {
            const std::string name =
                present::RestrictedAreaSymbol(ListOf(o, s57::RESTRN), ListOf(o, s57::CATREA));
            GeoRect box;
            if (g.type != kGeoMetricsArea || !ce::GeometryBounds(g, &box) || checked[name] >= kEachSymbol)
                return;
            // (a name would be written beside the symbol in the same viewing group)
            RefPtr<IGeoAttribute> objectName;
            if (SUCCEEDED(o->GetAttribute(s57::OBJNAM, objectName.Put())) && objectName)
                return;
            const std::int32_t symbol = library.FindSymbol(present::LibrarySymbol::Kind::Symbol, name);
            ASSERT_GE(symbol, 0) << name;
            const present::LibrarySymbol& drawing = library.Symbols()[static_cast<std::size_t>(symbol)];
            // Only symbols whose pivot lies off their drawing.
            if (present::LibrarySymbolBox(drawing, QPointF(0.0, 0.0), pxPerMm).contains(QPointF(0.0, 0.0)))
                return;
            // A scale that shows the whole area over some 500 pixels, within its minimum scale.
            const double lat = nrm2deg(box.south + (box.north - box.south) / 2);
            const double metresPerDegree = 111320.0;
            const double widthM =
                nrm2deg(box.east - box.west) * metresPerDegree * std::cos(lat * 3.14159265358979 / 180.0);
            const double heightM = nrm2deg(box.north - box.south) * metresPerDegree;
            const auto scale = static_cast<std::int32_t>(std::max(widthM, heightM) * 3780.0 / 500.0);
            const double scamin = Number(o, s57::SCAMIN).value_or(0.0);
            if (scale < 2000 || (scamin > 0.0 && scale > scamin))
                return;
            ChartView view = View(scale, nrm2deg(box.west + (box.east - box.west) / 2), lat, 800);
            // Without texts: they keep clear of the symbols, so with the group off they would stand elsewhere.
            view.textGroups = 0x1;
            const ChartPicture pic = DrawChart({db}, view);
            // The centre of the area's box in the picture, and whether the area holds it (even-odd).
            QRectF pixels;
            std::vector<QLineF> edges;
            for (const auto& face : g.faces)
                for (const auto& ring : face.rings)
                    for (const auto& e : ring.edges)
                        for (std::size_t i = 0; i < e.points.size(); ++i) {
                            const QPointF p = PixelOf(pic, e.points[i]);
                            pixels = pixels.isNull() ? QRectF(p, QSizeF(0.001, 0.001))
                                                     : pixels.united(QRectF(p, QSizeF(0.001, 0.001)));
                            if (i > 0)
                                edges.emplace_back(PixelOf(pic, e.points[i - 1]), p);
                        }
            const QPointF centre = pixels.center();
            int crossings = 0;
            for (const QLineF& e : edges)
                if ((e.y1() > centre.y()) != (e.y2() > centre.y()) &&
                    e.x1() + (e.x2() - e.x1()) * (centre.y() - e.y1()) / (e.y2() - e.y1()) > centre.x())
                    ++crossings;
            const QRectF expected = present::LibrarySymbolBox(drawing, centre, pxPerMm);
            const QRectF near = expected.adjusted(-3 * pxPerMm, -3 * pxPerMm, 3 * pxPerMm, 3 * pxPerMm);
            // the area's own boundary away from the symbol
            const bool boundaryNear = std::any_of(edges.begin(), edges.end(), [&](const QLineF& e) {
                const int steps = 1 + static_cast<int>(e.length());
                for (int i = 0; i <= steps; ++i)
                    if (near.contains(e.pointAt(static_cast<double>(i) / steps)))
                        return true;
                return false;
            });
            if (crossings % 2 == 0 || boundaryNear)
                return;
            ChartView without = view;
            without.groupsOff = {26010};
            const ChartPicture under = DrawChart({db}, without);
            SaveRealCellPictureChecksTest(pic, std::string("check-restriction-") + name + "-" +
                                                   std::to_string(checked[name]) + ".png");
            // What the area's group draws in the symbol's colours within 3 mm of the box.
            const auto symbolColour = [&](QRgb c) {
                return std::any_of(drawing.pens.begin(), drawing.pens.end(), [&](const auto& pen) {
                    return SameColour(c, S52Colour(0, pen.second), 40);
                });
            };
            QRect drawn;
            const QRect window = near.toAlignedRect();
            for (int y = window.top(); y <= window.bottom(); ++y)
                for (int x = window.left(); x <= window.right(); ++x)
                    if (pic.image.rect().contains(x, y) && pic.image.pixel(x, y) != under.image.pixel(x, y) &&
                        symbolColour(pic.image.pixel(x, y)))
                        drawn |= QRect(x, y, 1, 1);
            SCOPED_TRACE(std::string(cell.name) + " " + name + " at 1:" + std::to_string(scale));
            ASSERT_FALSE(drawn.isEmpty());
            // (half a pen's width and a pixel of antialiasing either way)
            EXPECT_NEAR(drawn.left(), expected.left(), 3.0);
            EXPECT_NEAR(drawn.right() + 1, expected.right(), 3.0);
            EXPECT_NEAR(drawn.top(), expected.top(), 3.0);
            EXPECT_NEAR(drawn.bottom() + 1, expected.bottom(), 3.0);
            EXPECT_FALSE(QRectF(drawn).adjusted(-2, -2, 2, 2).contains(centre));
            ++checked[name];
        });
    }
    if (cellsPresent == 0)
        GTEST_SKIP() << "shared cells not present";
    std::string names;
    int total = 0;
    for (const auto& [name, n] : checked) {
        names += name + " " + std::to_string(n) + "; ";
        total += n;
    }
    std::printf("restriction symbols checked: %s\n", names.c_str());
    // The entry-restricted and caution areas of the shared approach cell at least.
    EXPECT_GE(std::count_if(checked.begin(), checked.end(), [](const auto& e) { return e.second > 0; }), 2)
        << names;
    EXPECT_GE(total, 2);
}

} // namespace
