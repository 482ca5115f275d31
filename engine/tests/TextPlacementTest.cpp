// Texts of a chart picture do not overprint one another, and a name of an object cut at a cell seam shows
// once: drawn through the chart view's path (query, QueryDrawExt, Play) from small written cells and from
// real cells.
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
#include <string>

using namespace chartpic;
using cetest::MakeFeature;
using cetest::TestCellWriter;
using cetest::TestFeature;

namespace {

const std::vector<std::string> kCellOptions = {"S57_CSCL=12000",   "S57_INTU=5", "S57_AGEN=550",
                                               "S57_EDTN=1",       "S57_UPDN=0", "S57_ISDT=20240102",
                                               "S57_UADT=20240101"};

// Two named built-up places a few metres apart: their names, both starting just right of the places, fall
// on one another.
bool WriteNeighboursCell(const QString& path)
{
    TestCellWriter w(path, kCellOptions);
    if (!w.ok())
        return false;
    w.IsolatedNode(1, "POINT (10.5 54.25)");
    w.IsolatedNode(2, "POINT (10.5001 54.25003)");
    TestFeature a = MakeFeature("BUAARE", present::s57::BUAARE, 1001, 1, {{110, 1}});
    a.attributes = {{"OBJNAM", "Northtown"}};
    w.Feature(a);
    TestFeature b = MakeFeature("BUAARE", present::s57::BUAARE, 1002, 1, {{110, 2}});
    b.attributes = {{"OBJNAM", "Southport"}};
    w.Feature(b);
    const bool written = w.ok();
    w.Close();
    return written;
}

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

TEST(TextPlacement, NamesThatWouldOverprintAreMovedApart)
{
    QTemporaryDir dir;
    const QString cell = dir.filePath("ZZ5NAMES.000");
    ASSERT_TRUE(WriteNeighboursCell(cell));
    chartdb::TestDatabase db("Names", {cell});
    ASSERT_TRUE(db.Get());

    const BeforeAfter pics = DrawBoth({db.Get()}, ViewAt(10.5, 54.25, 20000));
    Save(pics.before, "chartengine_text_neighbours_before.png");
    Save(pics.after, "chartengine_text_neighbours_after.png");
    // Where they stand, the two names fall on one another; placed, both show apart.
    ASSERT_EQ(Count(pics.beforeTexts, u"Northtown"), 1);
    ASSERT_EQ(Count(pics.beforeTexts, u"Southport"), 1);
    EXPECT_GT(Overprints(pics.beforeTexts), 0);
    EXPECT_EQ(Count(pics.afterTexts, u"Northtown"), 1);
    EXPECT_EQ(Count(pics.afterTexts, u"Southport"), 1);
    EXPECT_EQ(Overprints(pics.afterTexts), 0);
}

// Soundings: one where the name would stand, or a field of them all around its place.
std::string SoundingsAround(bool field)
{
    if (!field)
        return "MULTIPOINT Z ((10.5 54.25 12.4))";
    std::string wkt = "MULTIPOINT Z (";
    for (int i = -12; i <= 12; ++i)
        for (int j = -15; j <= 15; ++j)
            wkt += (wkt.back() == '(' ? "(" : ",(") + std::to_string(10.4975 + i * 0.0009) + " " +
                   std::to_string(54.25 + j * 0.0005) + " 12.4)";
    return wkt + ")";
}

TEST(TextPlacement, NamesKeepClearOfSoundingsWhereThereIsRoom)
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
        // The sounding at the picture's centre, where the name, right of its place, would stand.
        ASSERT_EQ(pics.beforeTexts.size(), 1u);
        const QPointF sounding(320.0, 200.0);
        ASSERT_TRUE(pics.beforeTexts.front().box.contains(sounding));
        // Moved clear of it; with no room among the soundings, the name stays where it stands.
        ASSERT_EQ(pics.afterTexts.size(), 1u);
        EXPECT_EQ(pics.afterTexts.front().box.contains(sounding), field);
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
