// Texts of a chart picture stand at their offsets from their objects, move only a short way where that
// place is taken, give way (other text before important text) where it stays taken, keep within their
// cells' coverage and do not overprint one another, and a name of an object cut at a cell seam shows once:
// drawn through the chart view's path (query, QueryDrawExt, Play) from small written cells, the demo cells
// and real cells.
#include "engine/present/GeoDraw.h"
#include "engine/present/S57Codes.h"
#include "engine/tests/TestCellWriter.h"

#include "ChartDatabases.h"
#include "ChartPictures.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace chartpic;
using cetest::MakeFeature;
using cetest::TestCellWriter;
using cetest::TestFeature;

namespace {

const std::vector<std::string> kCellOptions = {"S57_CSCL=12000",   "S57_INTU=5", "S57_AGEN=550",
                                               "S57_EDTN=1",       "S57_UPDN=0", "S57_ISDT=20240102",
                                               "S57_UADT=20240101"};

// One cell's piece of a built-up area cut at the meridian 10.5: the rectangle from `west` to `east`. The
// pieces are named at their middles, far apart.
bool WriteSeamCell(const QString& path, double west, double east)
{
    TestCellWriter w(path, kCellOptions);
    if (!w.ok())
        return false;
    w.ConnectedNode(10, west, 54.245);
    w.ConnectedNode(11, east, 54.255);
    w.Edge(20, 10, 11, {{east, 54.245}});
    w.Edge(21, 11, 10, {{west, 54.255}});
    TestFeature area =
        MakeFeature("BUAARE", present::s57::BUAARE, 1001, 3, {{130, 20, 1, 1}, {130, 21, 1, 1}});
    area.attributes = {{"OBJNAM", "Ness"}};
    w.Feature(area);
    const bool written = w.ok();
    w.Close();
    return written;
}

// Named built-up places (at `names`) and, when given, soundings in one cell.
struct NamedPlace {
    double lon, lat;
    const char* name;
};
bool WritePlacesCell(const QString& path, const std::vector<NamedPlace>& names, const char* soundings)
{
    TestCellWriter w(path, kCellOptions);
    if (!w.ok())
        return false;
    int rcid = 1;
    for (const NamedPlace& n : names) {
        const std::string wkt = "POINT (" + std::to_string(n.lon) + " " + std::to_string(n.lat) + ")";
        w.IsolatedNode(rcid, wkt.c_str());
        TestFeature f = MakeFeature("BUAARE", present::s57::BUAARE, 1000 + rcid, 1, {{110, rcid}});
        f.attributes = {{"OBJNAM", n.name}};
        w.Feature(f);
        ++rcid;
    }
    if (soundings) {
        w.IsolatedNode(rcid, soundings);
        w.Feature(MakeFeature("SOUNDG", present::s57::SOUNDG, 1000 + rcid, 1, {{110, rcid}}));
    }
    const bool written = w.ok();
    w.Close();
    return written;
}

// A rectangle of two edges between two nodes (rcids first to first + 3): the area's boundary references.
std::vector<cetest::PrimitiveRef> Rectangle(TestCellWriter& w, int first, double west, double south, double east,
                                            double north)
{
    w.ConnectedNode(first, west, south);
    w.ConnectedNode(first + 1, east, north);
    w.Edge(first + 2, first, first + 1, {{east, south}});
    w.Edge(first + 3, first + 1, first, {{west, north}});
    return {{130, first + 2, 1, 1}, {130, first + 3, 1, 1}};
}

// A cell whose coverage is the rectangle west..east (54.24 to 54.26 N), with a named sea area reaching far
// east of it (its name's place, the middle of the area, lies outside the coverage) and a named place just
// inside its eastern edge (its name, right of the place, would run out of it).
bool WriteCoverageCell(const QString& path, double west, double east)
{
    TestCellWriter w(path, kCellOptions);
    if (!w.ok())
        return false;
    TestFeature coverage = MakeFeature("M_COVR", present::s57::M_COVR, 1001, 3,
                                       Rectangle(w, 10, west, 54.24, east, 54.26));
    coverage.attributes = {{"CATCOV", "1"}};
    w.Feature(coverage);
    TestFeature sea = MakeFeature("SEAARE", present::s57::SEAARE, 1002, 3,
                                  Rectangle(w, 20, east - 0.004, 54.247, east + 0.03, 54.253));
    sea.attributes = {{"OBJNAM", "Glen Ridge"}};
    w.Feature(sea);
    const std::string place = "POINT (" + std::to_string(east - 0.0008) + " 54.2555)";
    w.IsolatedNode(30, place.c_str());
    TestFeature town = MakeFeature("BUAARE", present::s57::BUAARE, 1003, 1, {{110, 30}});
    town.attributes = {{"OBJNAM", "Edgetown"}};
    w.Feature(town);
    const bool written = w.ok();
    w.Close();
    return written;
}

// A leading line (its bearing an important text, right of its middle) and a lateral buoy east of it whose
// name, ending left of the buoy, falls on that bearing.
bool WriteLeadingLineCell(const QString& path)
{
    TestCellWriter w(path, kCellOptions);
    if (!w.ok())
        return false;
    w.ConnectedNode(1, 10.499, 54.25);
    w.ConnectedNode(2, 10.501, 54.25);
    w.Edge(3, 1, 2, {});
    TestFeature line = MakeFeature("NAVLNE", present::s57::NAVLNE, 1001, 2, {{130, 3, 1, 255}});
    line.attributes = {{"CATNAV", "1"}, {"ORIENT", "90"}};
    w.Feature(line);
    w.IsolatedNode(4, "POINT (10.5095 54.25)");
    TestFeature buoy = MakeFeature("BOYLAT", present::s57::BOYLAT, 1002, 1, {{110, 4}});
    buoy.attributes = {{"OBJNAM", "Sandy Hook Outer Buoy"}, {"CATLAM", "1"}, {"COLOUR", "3"}, {"BOYSHP", "1"}};
    w.Feature(buoy);
    const bool written = w.ok();
    w.Close();
    return written;
}

RefPtr<present::GeoDraw> DrawerOf(const KeptDrawing& kept)
{
    RefPtr<present::GeoDraw> draw;
    if (kept.drawer)
        kept.drawer->QueryInterface(present::IID_GeoDrawImplementation, draw.PutVoid());
    return draw;
}

// Pairs of painted texts whose boxes meet.
int Overprints(const std::vector<present::PlacedLabel>& texts)
{
    int n = 0;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].box.intersects(texts[j].box))
                ++n;
    return n;
}

int Count(const std::vector<present::PlacedLabel>& texts, const std::u16string& text)
{
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const present::PlacedLabel& t) { return t.text == text; }));
}

// How far a text was moved from where it stands at its offset (device pixels): the least distance to a box
// of the same text drawn unplaced; -1 when there is none.
double Moved(const present::PlacedLabel& placed, const std::vector<present::PlacedLabel>& unplaced)
{
    double least = -1.0;
    for (const present::PlacedLabel& u : unplaced)
        if (u.text == placed.text) {
            const QPointF d = placed.box.topLeft() - u.box.topLeft();
            const double distance = std::hypot(d.x(), d.y());
            if (least < 0.0 || distance < least)
                least = distance;
        }
    return least;
}

// The distance a text may move off its place at the drawing's pixel density (4.9 per mm), with a pixel's
// rounding.
constexpr double kShortMovePixels = 2.0 * 4.9 + 1.0;

const present::PlacedLabel* Find(const std::vector<present::PlacedLabel>& texts, const std::u16string& text)
{
    for (const present::PlacedLabel& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

void Save(const ChartPicture& pic, const QString& name)
{
    const QString dir = testsupport::TestOutputDir();
    QDir().mkpath(dir);
    EXPECT_TRUE(pic.image.save(QDir(dir).filePath(name)));
}

// The picture drawn with the texts where they stand, and with them placed.
struct BeforeAfter {
    ChartPicture before;
    std::vector<present::PlacedLabel> beforeTexts;
    ChartPicture after;
    std::vector<present::PlacedLabel> afterTexts;
};

BeforeAfter DrawBoth(const std::vector<IGeoDatabase2*>& databases, const ChartView& v)
{
    BeforeAfter r;
    KeptDrawing kept;
    r.after = DrawChart(databases, v, &kept);
    RefPtr<present::GeoDraw> draw = DrawerOf(kept);
    EXPECT_TRUE(draw);
    if (!draw)
        return r;
    r.afterTexts = draw->PaintedTexts();
    draw->SetTextPlacement(false);
    r.before = DrawChart(databases, v, &kept);
    r.beforeTexts = draw->PaintedTexts();
    return r;
}

ChartView ViewAt(double lon, double lat, std::int32_t scale, int width = 640, int height = 400)
{
    ChartView v;
    v.lon = lon;
    v.lat = lat;
    v.scale = scale;
    v.width = width;
    v.height = height;
    v.groupsOff = {31010}; // the data-quality patterns over whole cells
    return v;
}

TEST(TextPlacement, ANameThatWouldOverprintMovesAShortWayOrGivesWay)
{
    // Two named places a few metres apart: their names, both right of the places, fall on one another and
    // no short move parts them. Two places farther apart: the names overlap by a little, which a short
    // move clears.
    struct Case {
        const char* what;
        double southLon, southLat;
        int shown;
    };
    const Case cases[] = {
        {"a few metres apart", 10.5001, 54.25003, 1},
        {"the names overlapping by a little", 10.5, 54.2489, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString cell = dir.filePath("ZZ5NAMES.000");
        ASSERT_TRUE(WritePlacesCell(cell, {{10.5, 54.25, "Northtown"}, {c.southLon, c.southLat, "Southport"}},
                                    nullptr));
        chartdb::TestDatabase db("Names", {cell});
        ASSERT_TRUE(db.Get());

        const BeforeAfter pics = DrawBoth({db.Get()}, ViewAt(10.5, 54.25, 20000));
        Save(pics.after, QString("chartengine_text_neighbours_%1.png").arg(c.shown));
        ASSERT_EQ(Count(pics.beforeTexts, u"Northtown"), 1);
        ASSERT_EQ(Count(pics.beforeTexts, u"Southport"), 1);
        EXPECT_GT(Overprints(pics.beforeTexts), 0);
        EXPECT_EQ(Overprints(pics.afterTexts), 0);
        EXPECT_EQ(static_cast<int>(pics.afterTexts.size()), c.shown);
        for (const present::PlacedLabel& t : pics.afterTexts) {
            const double moved = Moved(t, pics.beforeTexts);
            EXPECT_GE(moved, 0.0);
            EXPECT_LE(moved, kShortMovePixels);
        }
    }
}

// Soundings: one where the name's lower edge would stand, or a field of them all around its place.
std::string SoundingsAround(bool field)
{
    if (!field)
        return "MULTIPOINT Z ((10.503 54.249167 12.4))";
    std::string wkt = "MULTIPOINT Z (";
    for (int i = -12; i <= 12; ++i)
        for (int j = -15; j <= 15; ++j)
            wkt += (wkt.back() == '(' ? "(" : ",(") + std::to_string(10.4975 + i * 0.0009) + " " +
                   std::to_string(54.25 + j * 0.0005) + " 12.4)";
    return wkt + ")";
}

TEST(TextPlacement, ANameMovesAShortWayClearOfSoundingsOrStandsOverThem)
{
    for (const bool field : {false, true}) {
        SCOPED_TRACE(field ? "a field of soundings" : "one sounding");
        QTemporaryDir dir;
        const QString cell = dir.filePath("ZZ5SNDG.000");
        ASSERT_TRUE(WritePlacesCell(cell, {{10.4975, 54.25, "Northtown"}}, SoundingsAround(field).c_str()));
        chartdb::TestDatabase db("Sounding", {cell});
        ASSERT_TRUE(db.Get());

        const BeforeAfter pics = DrawBoth({db.Get()}, ViewAt(10.5, 54.25, 20000));
        Save(pics.after,
             field ? "chartengine_text_soundings_after.png" : "chartengine_text_sounding_after.png");
        ASSERT_EQ(pics.beforeTexts.size(), 1u);
        // Where it stands, the name covers soundings of the field; with no room among them it stands at its
        // own place all the same: figures alone never take a name off the chart.
        if (field) {
            ASSERT_TRUE(pics.beforeTexts.front().box.contains(QPoint(320, 200)));
            ASSERT_EQ(pics.afterTexts.size(), 1u);
            EXPECT_EQ(Moved(pics.afterTexts.front(), pics.beforeTexts), 0.0);
            continue;
        }
        // Its lower edge covers the one sounding's figures: it moves a short way clear of them.
        ASSERT_EQ(pics.afterTexts.size(), 1u);
        const double moved = Moved(pics.afterTexts.front(), pics.beforeTexts);
        EXPECT_GT(moved, 0.0);
        EXPECT_LE(moved, kShortMovePixels);
        EXPECT_LT(pics.afterTexts.front().box.bottom(), pics.beforeTexts.front().box.bottom());
    }
}

TEST(TextPlacement, TextsStandAtTheirOffsetsInTheDemoHarbour)
{
    // At 1:50,000 the names of the fairway's buoys fall on one another and on the soundings: none is moved
    // beside another buoy.
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    const BeforeAfter pics = DrawBoth({db.Get()}, ViewAt(10.6634, 58.885, 50000, 1000, 800));
    Save(pics.before, "chartengine_text_demo_before.png");
    Save(pics.after, "chartengine_text_demo_after.png");
    ASSERT_GT(Count(pics.beforeTexts, u"Merrow No. 2"), 0);
    EXPECT_GT(Overprints(pics.beforeTexts), 0);
    EXPECT_EQ(Overprints(pics.afterTexts), 0);
    for (const present::PlacedLabel& t : pics.afterTexts) {
        SCOPED_TRACE(QString::fromStdU16String(t.text).toStdString());
        const double moved = Moved(t, pics.beforeTexts);
        EXPECT_GE(moved, 0.0);
        EXPECT_LE(moved, kShortMovePixels);
    }
}

TEST(TextPlacement, OtherTextGivesWayToImportantText)
{
    QTemporaryDir dir;
    const QString cell = dir.filePath("ZZ5LEAD.000");
    ASSERT_TRUE(WriteLeadingLineCell(cell));
    chartdb::TestDatabase db("Leading", {cell});
    ASSERT_TRUE(db.Get());

    const BeforeAfter pics = DrawBoth({db.Get()}, ViewAt(10.5, 54.25, 20000));
    Save(pics.after, "chartengine_text_important_after.png");
    const present::PlacedLabel* bearing = Find(pics.beforeTexts, u"090 deg");
    const present::PlacedLabel* name = Find(pics.beforeTexts, u"Sandy Hook Outer Buoy");
    ASSERT_TRUE(bearing && name);
    ASSERT_TRUE(bearing->box.intersects(name->box));
    // The bearing stands where it belongs, though the buoy's name comes first in the drawing order; the
    // name moves a short way clear of it or gives way.
    const present::PlacedLabel* placed = Find(pics.afterTexts, u"090 deg");
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->box, bearing->box);
    EXPECT_EQ(Overprints(pics.afterTexts), 0);
    if (const present::PlacedLabel* moved = Find(pics.afterTexts, u"Sandy Hook Outer Buoy")) {
        EXPECT_LE(Moved(*moved, pics.beforeTexts), kShortMovePixels);
    }
}

TEST(TextPlacement, TextsStayWithinTheirCellsCoverage)
{
    QTemporaryDir dir;
    const QString cell = dir.filePath("ZZ5EDGE.000");
    ASSERT_TRUE(WriteCoverageCell(cell, 10.49, 10.5));
    chartdb::TestDatabase db("Edge", {cell});
    ASSERT_TRUE(db.Get());

    const BeforeAfter pics = DrawBoth({db.Get()}, ViewAt(10.5, 54.25, 20000));
    Save(pics.before, "chartengine_text_coverage_before.png");
    Save(pics.after, "chartengine_text_coverage_after.png");
    const int edge = pics.after.Pixel(10.5, 54.25).x();
    // Where they stand, the sea area's name lies wholly over the no-data area, the place's name runs out.
    const present::PlacedLabel* sea = Find(pics.beforeTexts, u"Glen Ridge");
    const present::PlacedLabel* town = Find(pics.beforeTexts, u"Edgetown");
    ASSERT_TRUE(sea && town);
    EXPECT_GT(sea->box.left(), edge);
    EXPECT_GT(town->box.right(), edge);
    for (const present::PlacedLabel& t : pics.afterTexts) {
        SCOPED_TRACE(QString::fromStdU16String(t.text).toStdString());
        EXPECT_LE(t.box.right(), edge + 1);
    }
}

TEST(TextPlacement, ANameRepeatedCloseByShowsOnce)
{
    QTemporaryDir dir;
    const QString cell = dir.filePath("ZZ5TWICE.000");
    // Two objects of one name about two text heights apart, and one of another name beside them.
    ASSERT_TRUE(WritePlacesCell(
        cell, {{10.5, 54.25, "Owlswick"}, {10.5, 54.2482, "Owlswick"}, {10.5, 54.2464, "Ness"}}, nullptr));
    chartdb::TestDatabase db("Twice", {cell});
    ASSERT_TRUE(db.Get());

    const BeforeAfter pics = DrawBoth({db.Get()}, ViewAt(10.5, 54.25, 20000));
    ASSERT_EQ(Count(pics.beforeTexts, u"Owlswick"), 2);
    EXPECT_EQ(Overprints(pics.beforeTexts), 0);
    EXPECT_EQ(Count(pics.afterTexts, u"Owlswick"), 1);
    EXPECT_EQ(Count(pics.afterTexts, u"Ness"), 1);
}

TEST(TextPlacement, AnObjectCutAtACellSeamIsNamedOnce)
{
    QTemporaryDir dir;
    const QString west = dir.filePath("ZZ5SEAMW.000");
    const QString east = dir.filePath("ZZ5SEAME.000");
    ASSERT_TRUE(WriteSeamCell(west, 10.49, 10.5));
    ASSERT_TRUE(WriteSeamCell(east, 10.5, 10.51));
    chartdb::TestDatabase db("Seam", {west, east});
    ASSERT_TRUE(db.Get());

    const BeforeAfter pics = DrawBoth({db.Get()}, ViewAt(10.5, 54.25, 20000));
    Save(pics.before, "chartengine_text_seam_before.png");
    Save(pics.after, "chartengine_text_seam_after.png");
    // Each cell names its piece; the picture names the object once.
    EXPECT_EQ(Count(pics.beforeTexts, u"Ness"), 2);
    EXPECT_EQ(Count(pics.afterTexts, u"Ness"), 1);
}

TEST(TextPlacement, RealCellsAcrossASeam)
{
    CORVI_REQUIRE_SHARED(west, "enc/US5AK5PE_ENC_ROOT");
    CORVI_REQUIRE_SHARED(east, "enc/US5AK5PF_ENC_ROOT");
    chartdb::TestDatabase db("PortGraham", {west, east});
    ASSERT_TRUE(db.Get());

    const BeforeAfter pics = DrawBoth({db.Get()}, ViewAt(-151.95, 59.36, 30000, 1280, 800));
    Save(pics.before, "chartengine_text_real_seam_before.png");
    Save(pics.after, "chartengine_text_real_seam_after.png");
    EXPECT_EQ(pics.after.play, S_OK);
    EXPECT_FALSE(pics.afterTexts.empty());
    EXPECT_EQ(Overprints(pics.afterTexts), 0);
    // Every text painted after is one of those the drawing wanted.
    for (const present::PlacedLabel& t : pics.afterTexts)
        EXPECT_GE(Count(pics.beforeTexts, t.text), Count(pics.afterTexts, t.text));
    RecordProperty("texts before", static_cast<int>(pics.beforeTexts.size()));
    RecordProperty("overprints before", Overprints(pics.beforeTexts));
    RecordProperty("texts after", static_cast<int>(pics.afterTexts.size()));
    // Where they stand, names and light descriptions off the harbour entrance fall on one another.
    EXPECT_GT(Overprints(pics.beforeTexts), 0);
}

} // namespace
