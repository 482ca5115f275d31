// Object search at a position over the demo chart, the selection and bringing an object into view.
#include "ViewHarness.h"

#include "DemoDatabase.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include "engine/IGeoObject.h"
#include "engine/present/S57Codes.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using viewtest::ViewHarness;

namespace {

// Start values with only scale and centre replaced. The centre is converted from degrees to the
// integer units in which the view keeps positions.
TMapViewInitialValues StartAtMapViewObjectSearchTest(double scale, demochart::GeoPoint centre)
{
    TMapViewInitialValues v;
    v.scale = scale;
    v.centreLon = deg2nrm(centre.lon);
    v.centreLat = deg2nrm(centre.lat);
    return v;
}

// Converts a demo place from degrees to the view's units, as the search calls expect.
// GeoToScreenDeg takes the degrees themselves.
GeoPoint At(demochart::GeoPoint p)
{
    return {deg2nrm(p.lon), deg2nrm(p.lat)};
}

struct Found {
    // Serves only to identify the database: ObjectsAt has already released the reference that came
    // with the record.
    IGeoDatabase* database = nullptr;
    GUID id{};
    std::int32_t classCode = 0;
};

// Widens each char by itself, which is right only for ASCII such as the text of a GUID.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Shows the demo chart at 1:12000 around the shoal and waits for the first picture and an idle
// view, since the searches look at what has been drawn.
class SearchView : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        ASSERT_NE(Database(), nullptr);
        ASSERT_TRUE(h.InitAndAttach());
        h.Bind(Database(), StartAtMapViewObjectSearchTest(12000, demochart::kShoal));
        ASSERT_TRUE(h.WaitForPictures(1));
        h.WaitUntilIdle();
    }
    // Waits for at least one picture beyond the given count. The count must be taken before the
    // change that causes the redraw, or a quick picture is missed and the wait fails.
    void Redrawn(int before)
    {
        EXPECT_TRUE(h.WaitForPictures(before + 1));
        h.WaitUntilIdle();
    }
    // The records of GetObjectsAt, with each object's class; the references of the records are released.
    std::vector<Found> ObjectsAt(demochart::GeoPoint p, int radius = 10)
    {
        std::vector<Found> found;
        Variant v;
        // A failed search gives an empty list, so callers that need an object must check for it
        // themselves.
        if (!h.view.GetObjectsAt(At(p), radius, &v))
            return found;
        EXPECT_EQ(v.vt, VT_ARRAY | VT_UI1);
        // The array is packed bytes: a database pointer followed directly by a GUID, 8 + 16 = 24
        // bytes per record with 64-bit pointers. Two objects thus give 48 bytes.
        constexpr std::size_t kRecord = sizeof(IGeoDatabase*) + sizeof(GUID);
        EXPECT_EQ(v.parray->data.size() % kRecord, 0u);
        for (std::size_t at = 0; at + kRecord <= v.parray->data.size(); at += kRecord) {
            Found f;
            // Copied out byte by byte because the packed records aren't guaranteed to be aligned
            // for a pointer or GUID.
            std::memcpy(&f.database, v.parray->data.data() + at, sizeof f.database);
            std::memcpy(&f.id, v.parray->data.data() + at + sizeof f.database, sizeof f.id);
            RefPtr<IGeoObject> object;
            EXPECT_NE(f.database, nullptr);
            // A failed lookup leaves the class code at 0; the record is still added to the list.
            if (f.database && SUCCEEDED(f.database->GetObject(f.id, object.Put())) && object)
                object->GetClassCode(&f.classCode);
            // Each record carries its own reference to the database. It is dropped only after the
            // lookup, which needs the database.
            if (f.database)
                f.database->Release();
            found.push_back(f);
        }
        return found;
    }
    static bool Has(const std::vector<Found>& found, std::int32_t classCode)
    {
        return std::any_of(found.begin(), found.end(),
                           [&](const Found& f) { return f.classCode == classCode; });
    }
    // Gives the null GUID when the class isn't in the list; tests assert against that before they
    // use the id.
    static GUID First(const std::vector<Found>& found, std::int32_t classCode)
    {
        for (const Found& f : found)
            if (f.classCode == classCode)
                return f.id;
        return {};
    }
    QImage Shown()
    {
        QImage image(h.window.size(), QImage::Format_ARGB32_Premultiplied);
        // Filled with magenta first, so an area that Paint left untouched would stand out.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        EXPECT_EQ(h.view.Paint(&painter), 0);
        return image;
    }
    ViewHarness h{800, 600};
};

} // namespace

TEST_F(SearchView, FindsTheObjectsDrawnAtEachPlace)
{
    using namespace present::s57;
    // For each place, classes that must be found and classes that must not. The absent ones belong
    // to other places, which shows that the radius of 10 doesn't reach them.
    const struct {
        demochart::GeoPoint place;
        std::vector<std::int32_t> present;
        std::vector<std::int32_t> absent;
    } cases[] = {
        {demochart::kCardinalBuoy, {BOYCAR, LIGHTS, DEPARE}, {WRECKS, BOYLAT}},
        {demochart::kBuoy3, {BOYLAT, DEPARE}, {BOYCAR}},
        {demochart::kWreck, {WRECKS, DEPARE}, {BOYCAR, BOYLAT}},
        {demochart::kObstruction, {OBSTRN, DEPARE}, {WRECKS}},
        {demochart::kSectorLight, {LIGHTS}, {WRECKS}},
        {demochart::kStartCentre, {DEPARE}, {BOYCAR, BOYLAT, WRECKS, LIGHTS, OBSTRN}},
    };
    for (const auto& c : cases) {
        const std::vector<Found> found = ObjectsAt(c.place);
        // More classes than those listed may turn up; only the named ones are checked.
        for (std::int32_t code : c.present)
            EXPECT_TRUE(Has(found, code)) << c.place.lon << " " << code;
        for (std::int32_t code : c.absent)
            EXPECT_FALSE(Has(found, code)) << c.place.lon << " " << code;
        // Each object once.
        for (std::size_t i = 0; i < found.size(); ++i)
            for (std::size_t j = i + 1; j < found.size(); ++j)
                EXPECT_FALSE(found[i].id == found[j].id);
    }
}

TEST_F(SearchView, ObjectsComeInDrawingOrderAndFollowTheViewingGroups)
{
    const std::vector<Found> first = ObjectsAt(demochart::kCardinalBuoy);
    const std::vector<Found> second = ObjectsAt(demochart::kCardinalBuoy);
    ASSERT_EQ(first.size(), second.size());
    // Compared by position, not as sets: a repeated search must give the same objects in the same
    // order.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i].id == second[i].id);
    // What is switched off is not drawn and not found.
    const int before = h.Pictures();
    // The lowest display category drops the buoy and its light but keeps the depth area, and the
    // search must follow that once the new picture is there.
    h.view.PutDisplay(0);
    Redrawn(before);
    const std::vector<Found> base = ObjectsAt(demochart::kCardinalBuoy);
    EXPECT_FALSE(Has(base, present::s57::BOYCAR));
    EXPECT_FALSE(Has(base, present::s57::LIGHTS));
    EXPECT_TRUE(Has(base, present::s57::DEPARE));
}

TEST_F(SearchView, BadArgumentsAndEmptyPlaces)
{
    Variant untouched = Variant::I4(7);
    // A radius of 0 is refused before the output is touched, so the old VT_I4 value survives. A
    // search that runs and finds nothing clears it instead, as the next case shows.
    EXPECT_FALSE(h.view.GetObjectsAt(At(demochart::kCardinalBuoy), 0, &untouched));
    EXPECT_EQ(untouched.vt, VT_I4);
    EXPECT_FALSE(h.view.GetObjectsAt(At(demochart::kCardinalBuoy), 10, nullptr));
    // Far outside the charts nothing is found and the VARIANT is left empty.
    Variant nothing = Variant::I4(7);
    EXPECT_FALSE(h.view.GetObjectsAt({deg2nrm(-40.0), deg2nrm(-30.0)}, 10, &nothing));
    EXPECT_EQ(nothing.vt, VT_EMPTY);

    TMapStationPick pick;
    std::vector<GUID> incidents;
    EXPECT_FALSE(h.view.PickObjects(At(demochart::kCardinalBuoy), 0, &pick, &incidents));
    EXPECT_FALSE(h.view.PickObjects(At(demochart::kCardinalBuoy), 10, nullptr, &incidents));
    // The demo chart has no stations and no incidents.
    EXPECT_FALSE(h.view.PickObjects(At(demochart::kCardinalBuoy), 10, &pick, &incidents));
    // With a failed pick both outputs stay empty: no incidents and a null station.
    EXPECT_TRUE(incidents.empty());
    EXPECT_TRUE(IsNullGuid(&pick.station));
    // Nor compilation-scale objects.
    const GeoPoint buoy = At(demochart::kCardinalBuoy);
    EXPECT_EQ(h.view.GetCompilationScaleAt(&buoy), 0u);
}

TEST_F(SearchView, SearchHandsOutThePublishedSymbolInterface)
{
    // Starts as a non-null dummy so that the checks can tell whether the call wrote the output. It
    // must be overwritten in both cases below, since the value 1 can't be released.
    IUnknown* symbols = reinterpret_cast<IUnknown*>(1);
    std::vector<goGUID> found;
    EXPECT_EQ(h.view.SearchObjects(At(demochart::kWreck), 10, &found, nullptr, nullptr, &symbols, false),
              S_OK);
    if (symbols)
        symbols->Release();
    EXPECT_FALSE(found.empty());
    // Each entry must say which database it comes from, because an id alone doesn't tell where to
    // look it up.
    for (const goGUID& g : found)
        EXPECT_TRUE(g.database);
    MapView windowless;
    symbols = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(windowless.SearchObjects(At(demochart::kWreck), 10, &found, nullptr, nullptr, &symbols, false),
              E_FAIL);
    // Failure without a window still sets the interface pointer to null, so a caller may test it
    // without looking at the result first.
    EXPECT_EQ(symbols, nullptr);
}

TEST_F(SearchView, SelectingClearsAndRejects)
{
    // Nothing selected: a null text neither redraws nor fails.
    int before = h.Pictures();
    EXPECT_EQ(h.view.SelectObject(nullptr, true), 1);
    EXPECT_FALSE(h.view.DrawPending());
    EXPECT_EQ(h.Pictures(), before);

    const GUID wreck = First(ObjectsAt(demochart::kWreck), present::s57::WRECKS);
    ASSERT_FALSE(IsNullGuid(&wreck));
    const std::vector<std::uint32_t> parts{3, 4};
    const std::u16string text = Wide(wreck.ToString());
    // Selects without asking for a redraw; id and sub-ids are stored all the same.
    EXPECT_EQ(h.view.SelectObject(text.c_str(), false, &parts), 1);
    EXPECT_TRUE(h.view.SelectedObject() == wreck);
    EXPECT_EQ(h.view.SelectedSubIds(), parts);

    // Text that isn't a GUID returns 0 and drops the sub-ids, even though a list was passed along
    // with it.
    EXPECT_EQ(h.view.SelectObject(u"xyz", false, &parts), 0);
    EXPECT_TRUE(h.view.SelectedSubIds().empty());

    // Empty text clears the selection just like null and counts as success, unlike unreadable
    // text.
    EXPECT_EQ(h.view.SelectObject(u"", true), 1);
    EXPECT_TRUE(IsNullGuid(&h.view.SelectedObject()));
    // A null pointer counts as a null GUID, so callers need no check of their own.
    EXPECT_TRUE(IsNullGuid(nullptr));
    MapView windowless;
    EXPECT_EQ(windowless.SelectObjectByGuid(wreck, true), 0);
}

TEST_F(SearchView, ASelectedObjectIsHighlighted)
{
    const GUID buoy = First(ObjectsAt(demochart::kCardinalBuoy), present::s57::BOYCAR);
    ASSERT_FALSE(IsNullGuid(&buoy));
    // Taken before the selection: it is the reference both for the highlight and for its complete
    // removal.
    const QImage plain = Shown();
    const std::u16string text = Wide(buoy.ToString());
    ASSERT_EQ(h.view.SelectObject(text.c_str(), true), 1);
    h.WaitUntilIdle();
    const QImage selected = Shown();
    int x = 0, y = 0;
    // This call takes latitude before longitude, the reverse of the order in GeoPoint.
    ASSERT_EQ(h.view.GeoToScreenDeg(demochart::kCardinalBuoy.lat, demochart::kCardinalBuoy.lon, &x, &y),
              S_OK);
    // Counts changed pixels in the square of 61 by 61 around the buoy. The bounds check keeps
    // pixel() inside the image if the square crosses its edge.
    int differences = 0;
    for (int j = y - 30; j <= y + 30; ++j)
        for (int i = x - 30; i <= x + 30; ++i)
            if (plain.rect().contains(i, j) && plain.pixel(i, j) != selected.pixel(i, j))
                ++differences;
    EXPECT_GT(differences, 10);
    // Cleared with redraw: the highlight goes.
    const int before = h.Pictures();
    EXPECT_EQ(h.view.SelectObject(nullptr, true), 1);
    Redrawn(before);
    // The whole picture must match again, not just the square around the buoy.
    EXPECT_EQ(Shown(), plain);
}

TEST_F(SearchView, ShowingAnObjectMovesOnlyWhenItIsNotInView)
{
    const GUID buoy = First(ObjectsAt(demochart::kCardinalBuoy), present::s57::BOYCAR);
    ASSERT_FALSE(IsNullGuid(&buoy));
    double scale = 0.0;
    std::int32_t lon = 0, lat = 0;
    // In view, in a displayed chart: nothing moves.
    ASSERT_EQ(h.view.GetState(&scale, &lon, &lat, nullptr, nullptr), S_OK);
    RefPtr<IGeoObject> object;
    ASSERT_EQ(h.view.FindObjectById(buoy, object.Put()), S_OK);
    // For an object already in view the result follows the second argument, 1 for true and 0 for
    // false, while the centre stays put in both cases.
    EXPECT_EQ(h.view.ShowObject(object.Get(), true), 1);
    EXPECT_EQ(h.view.ShowObject(object.Get(), false), 0);
    std::int32_t lon2 = 0, lat2 = 0;
    h.view.GetState(nullptr, &lon2, &lat2, nullptr, nullptr);
    EXPECT_EQ(lon2, lon);
    EXPECT_EQ(lat2, lat);

    // Over the approach chart, the buoy out of view: the view goes to the buoy. Its database ranks its
    // datasets itself (no regrouped queries), so its chart counts as shown and the scale stays.
    int before = h.Pictures();
    // The bracket joins the change of scale and centre into one update, so the buoy leaves the
    // view in a single step.
    h.view.BeginUpdate();
    h.view.SetScale(20000, 0);
    const GeoPoint away = At(demochart::kApproachDeepWater);
    h.view.SetCentre(&away);
    h.view.EndUpdate();
    Redrawn(before);
    before = h.Pictures();
    // Selecting with the second argument true also brings the object into view, so this one call
    // both moves the view and sets the selection.
    EXPECT_EQ(h.view.SelectObjectByGuid(buoy, true), 1);
    Redrawn(before);
    h.view.GetState(&scale, &lon, &lat, nullptr, nullptr);
    EXPECT_EQ(scale, 20000.0);
    // Exact equality holds because the view takes the buoy's own position as its centre, without a
    // round trip through pixels.
    EXPECT_EQ(lon, deg2nrm(demochart::kCardinalBuoy.lon));
    EXPECT_EQ(lat, deg2nrm(demochart::kCardinalBuoy.lat));
    EXPECT_TRUE(h.view.SelectedObject() == buoy);
}

TEST_F(SearchView, ObjectPositionsByKind)
{
    const GUID buoy = First(ObjectsAt(demochart::kCardinalBuoy), present::s57::BOYCAR);
    const GUID area = First(ObjectsAt(demochart::kStartCentre), present::s57::DEPARE);
    GeoPoint p;
    int kind = -1;
    // Optional output. When it is passed, the caller receives a reference and must release it; the
    // later calls leave it out.
    IGeoObject* object = nullptr;
    std::u16string text = Wide(buoy.ToString());
    ASSERT_TRUE(h.view.GetObjectPosition(text.c_str(), &p, &kind, &object));
    ASSERT_NE(object, nullptr);
    object->Release();
    // Kind 1 is the buoy, a point whose position is returned exactly. Kind 3 below is a depth
    // area, for which only the kind is checked.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(p.lon, deg2nrm(demochart::kCardinalBuoy.lon));
    EXPECT_EQ(p.lat, deg2nrm(demochart::kCardinalBuoy.lat));
    text = Wide(area.ToString());
    ASSERT_TRUE(h.view.GetObjectPosition(text.c_str(), &p, &kind));
    EXPECT_EQ(kind, 3);
    EXPECT_FALSE(h.view.GetObjectPosition(u"{nonsense}", &p, &kind));
    // A well-formed id that no database knows must fail just as the unreadable text does.
    GUID unknown{};
    unknown.Data1 = 0x1234;
    text = Wide(unknown.ToString());
    EXPECT_FALSE(h.view.GetObjectPosition(text.c_str(), &p, &kind));
}

TEST_F(SearchView, UncoveredWindowKeepsPositions)
{
    // Filled with values other than zero so that the zeros below can only come from the call.
    TRect margins{1, 2, 3, 4};
    h.view.GetMargins(&margins);
    EXPECT_EQ(margins.left, 0);
    EXPECT_EQ(margins.bottom, 0);
    GeoPoint out;
    const GeoPoint in = At(demochart::kWreck);
    // With zero margins there is nothing to shift by, so the position comes back unchanged.
    h.view.CentreForMargins(in, &out);
    EXPECT_EQ(out.lon, in.lon);
    EXPECT_EQ(out.lat, in.lat);
}
