/*
 * Checks two readers of chart geometry blobs: the full decoder geo_metrics_t and the point reader
 * C3DObjectHelper. The first tests write blobs field by field with Blob, decode them and compare
 * the result, damaged blobs included. The helper gets its blobs through BlobObject, which reports
 * a geometry type independently of the bytes it holds. The last tests take objects from the demo
 * cells and hold decoder, helper, projection and viewport against each other. A change of the blob
 * layout therefore has to be made in the builder here as well as in both readers.
 */
#include "chartengine/DecodedGeometry.h"
#include "chartengine/ViewRoutines.h"

#include "DemoDatabase.h"
#include "EngineObjects.h"

#include "common/HResultError.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObjectIterator.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Little-endian blob builder.
struct Blob {
    // Open to the tests because one-byte values, such as a VT_UI1 attribute, are pushed directly;
    // the builder methods write two bytes or more.
    std::vector<std::uint8_t> bytes;
    Blob& I32(std::int32_t v)
    {
        // The value is made unsigned before the shift, so negative numbers go out as their two's
        // complement bits: -5 is 0xFFFFFFFB and is written FB FF FF FF.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Blob& U16(std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    Blob& R8(double v)
    {
        std::uint8_t b[8];
        // The bytes are copied in the machine's own order, so the blob is little-endian here only
        // on a little-endian machine.
        std::memcpy(b, &v, 8);
        bytes.insert(bytes.end(), b, b + 8);
        return *this;
    }
    Blob& Id(std::uint8_t seed)
    {
        // Sixteen consecutive values from the seed: seed 3 gives 3, 4, 5 up to 18. The first byte
        // is enough to tell identifiers apart in a test.
        for (int i = 0; i < 16; ++i)
            bytes.push_back(static_cast<std::uint8_t>(seed + i));
        return *this;
    }
    // For tests that do not look at the bounds; the four words still have to be there, or every
    // later field would be read 16 bytes too early.
    Blob& Bounds() { return I32(0).I32(0).I32(0).I32(0); }
    Blob& Point(std::int32_t x, std::int32_t y) { return I32(x).I32(y); }
    Blob& NoAttributes() { return I32(0); }
    // A node written out: identifier, position, attributes 400 and 401.
    Blob& Node(std::uint8_t seed, std::int32_t x, std::int32_t y)
    {
        // The 2 is the attribute count and must match the attributes written below; each one is a
        // number, a 16-bit type and a value whose size follows from that type.
        Id(seed).Point(x, y).I32(2);
        I32(400).U16(VT_UI1);
        bytes.push_back(seed);
        // The negated seed gives a signed value to check: 30 is stored as 0xFFE2 and must come
        // back as -30.
        return I32(401).U16(VT_I2).U16(static_cast<std::uint16_t>(-seed));
    }
    HRESULT Decode(geo_metrics_t& g) const { return g.assign(bytes.data(), bytes.size()); }
};

using P = geo_metrics_t::point_t;

TEST(GeoMetrics, LineOfFivePointsInPlainLayout)
{
    Blob b;
    // Header of a line: layout word, geometry kind, number of edges.
    b.I32(0).I32(kMetricsLine).I32(2);
    // An edge in this layout: identifier, edge word, bounds, point count, points, attribute count.
    // Its end nodes are not written out but come from the first and last point.
    b.Id(1)
        .I32(0x08)
        .Bounds()
        .I32(5)
        .Point(1, 1)
        .Point(2, 2)
        .Point(3, 3)
        .Point(4, 4)
        .Point(5, 5)
        .NoAttributes();
    b.Id(2).I32(0).Bounds().I32(2).Point(10, 10).Point(20, 20).NoAttributes();
    geo_metrics_t g;
    ASSERT_EQ(b.Decode(g), S_OK);
    EXPECT_EQ(g.kind, kMetricsLine);
    EXPECT_EQ(g.count, 1);
    ASSERT_NE(g.ring, nullptr);
    // Asserted rather than expected, since the lines below index both edges.
    ASSERT_EQ(g.ring->edges.size(), 2u);
    const geo_metrics_t::edge_t& five = g.ring->edges[0];
    EXPECT_EQ(five.edgeWord, 0x08);
    EXPECT_EQ(five.start.x, 1);
    EXPECT_EQ(five.end.y, 5);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(five.points, (std::vector<P>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    // This layout stores no node identifiers, so the start node's is made up by the decoder: its
    // first two 32-bit words are both 1. The edge's own identifier, bytes 1, 2, 3, 4, would read
    // as 0x04030201.
    std::int32_t idWords[2];
    std::memcpy(idWords, &five.start.id, 8);
    EXPECT_EQ(idWords[0], 1);
    EXPECT_EQ(idWords[1], 1);
    const geo_metrics_t::edge_t& two = g.ring->edges[1];
    // An edge of just two points keeps no point list; its start and end nodes say it all. Code
    // that walks an edge must handle the empty list.
    EXPECT_TRUE(two.points.empty());
    EXPECT_EQ(two.start.x, 10);
    EXPECT_EQ(two.end.x, 20);
}

TEST(GeoMetrics, LineWithExplicitNodes)
{
    Blob b;
    b.I32(2).I32(kMetricsLine).I32(1);
    // In layout 2 both nodes stand before the point count, which covers only the points between
    // them. The 3 here therefore decodes into five points, with the nodes put in at either end.
    b.Id(1).I32(0).Bounds().Node(30, -5, -6).Node(40, 50, 60).I32(3).Point(1, 2).Point(3, 4).Point(5, 6);
    b.NoAttributes();
    geo_metrics_t g;
    ASSERT_EQ(b.Decode(g), S_OK);
    ASSERT_EQ(g.ring->edges.size(), 1u);
    const geo_metrics_t::edge_t& edge = g.ring->edges[0];
    EXPECT_EQ(edge.points, (std::vector<P>{{-5, -6}, {1, 2}, {3, 4}, {5, 6}, {50, 60}}));
    EXPECT_EQ(edge.start.attribute400, 30);
    EXPECT_EQ(edge.start.attribute401, -30);
    EXPECT_EQ(edge.end.attribute400, 40);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&edge.end.id)[0], 40);
}

TEST(GeoMetrics, AttributeValuesAndSizes)
{
    // Node attributes: a text first, 401 as a 32-bit 70000, 400 as a double, 402 as a 16-bit value.
    Blob b;
    // No count follows the kind for a point; the decoder reports a count of 1 itself. The 4 is the
    // number of attributes.
    b.I32(0).I32(kMetricsPoint).Id(3).Point(7, 8).I32(4);
    // A text is stored as its length in characters and then 16-bit units, so this value takes 4 +
    // 6 bytes. A wrong size would shift the three attributes after it.
    b.I32(5).U16(VT_BSTR).I32(3).U16('a').U16('b').U16('c');
    b.I32(401).U16(VT_I4).I32(70000);
    b.I32(400).U16(VT_R8).R8(12.5);
    b.I32(402).U16(VT_UI2).U16(0x0107);
    geo_metrics_t g;
    ASSERT_EQ(b.Decode(g), S_OK);
    ASSERT_NE(g.node, nullptr);
    EXPECT_EQ(g.count, 1);
    EXPECT_EQ(g.node->x, 7);
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    EXPECT_EQ(g.node->attribute401, 4464);
    // A double is not taken for attribute 400, but its eight bytes have to be skipped for 402 to
    // be found.
    EXPECT_EQ(g.node->attribute400, 0);
    // The low byte of 0x0107.
    EXPECT_EQ(g.node->attribute402, 7);
}

TEST(GeoMetrics, TextAttributeBeforeTheNextEdgeDoesNotDisturbIt)
{
    Blob b;
    b.I32(0).I32(kMetricsLine).I32(2);
    b.Id(1).I32(0).Bounds().I32(3).Point(0, 0).Point(1, 1).Point(2, 2).I32(2);
    // The text and the one-byte value leave the second edge at an offset that is not a multiple of
    // four. If either size were misjudged, that edge's word 3 and its point count would come out
    // wrong.
    b.I32(17).U16(VT_BSTR).I32(2).U16('x').U16('y');
    b.I32(402).U16(VT_I1);
    b.bytes.push_back(9);
    b.Id(2).I32(3).Bounds().I32(3).Point(5, 5).Point(6, 6).Point(7, 7).NoAttributes();
    geo_metrics_t g;
    ASSERT_EQ(b.Decode(g), S_OK);
    ASSERT_EQ(g.ring->edges.size(), 2u);
    EXPECT_EQ(g.ring->edges[0].attribute402, 9);
    EXPECT_EQ(g.ring->edges[1].edgeWord, 3);
    EXPECT_EQ(g.ring->edges[1].points.size(), 3u);
}

TEST(GeoMetrics, AreaWithFacesAndRings)
{
    Blob b;
    b.I32(0).I32(kMetricsArea).I32(1);                   // one face
    b.Id(1).I32(2);                                      // two rings
    // A ring is identifier, ring word, four bounds and edge count, and its edges follow at once.
    // The nesting is depth first: a ring's edges are complete before the next ring starts.
    b.Id(2).I32(1).I32(0).I32(0).I32(10).I32(10).I32(1); // outer ring, one edge
    b.Id(3)
        .I32(0)
        .Bounds()
        .I32(5)
        .Point(0, 0)
        .Point(10, 0)
        .Point(10, 10)
        .Point(0, 10)
        .Point(0, 0)
        .NoAttributes();
    b.Id(4).I32(2).I32(2).I32(2).I32(4).I32(4).I32(1); // inner ring
    b.Id(5).I32(2).Bounds().I32(4).Point(2, 2).Point(4, 2).Point(4, 4).Point(2, 2).NoAttributes();
    geo_metrics_t g;
    ASSERT_EQ(b.Decode(g), S_OK);
    EXPECT_EQ(g.count, 1);
    ASSERT_EQ(g.faces.size(), 1u);
    ASSERT_EQ(g.faces[0].rings.size(), 2u);
    EXPECT_EQ(g.faces[0].rings[0].east, 10);
    EXPECT_EQ(g.faces[0].rings[1].ringWord, 2);
    EXPECT_EQ(g.faces[0].rings[1].edges[0].points.size(), 4u);
}

TEST(GeoMetrics, PointSetWithDepths)
{
    Blob b;
    // The bounds differ in all four words, so the check of north against 40 also pins it to the
    // last of them.
    b.I32(0).I32(kMetrics3DPoints).Id(1).I32(1).I32(2).I32(30).I32(40).I32(2);
    // Each point is two 32-bit coordinates and a double depth, 16 bytes in all.
    b.I32(1).I32(2).R8(3.5).I32(30).I32(40).R8(12.25);
    // One attribute list closes the whole set; the points have none of their own.
    b.I32(1).I32(401).U16(VT_I2).U16(11);
    geo_metrics_t g;
    ASSERT_EQ(b.Decode(g), S_OK);
    ASSERT_NE(g.multipoint, nullptr);
    ASSERT_EQ(g.multipoint->points.size(), 2u);
    EXPECT_EQ(g.multipoint->points[1].z, 12.25);
    EXPECT_EQ(g.multipoint->north, 40);
    EXPECT_EQ(g.multipoint->attribute401, 11);
}

TEST(GeoMetrics, DamagedBlobsLeaveItEmpty)
{
    const std::vector<Blob> damaged = {
        Blob().I32(0).I32(kMetricsLine).I32(1).Id(1).I32(0).Bounds().I32(5).Point(0, 0), // cut short
        Blob().I32(0).I32(kMetricsArea).I32(-1),                                         // negative count
        Blob().I32(0).I32(kMetricsArea).I32(1000000),                                    // far too many
        Blob().I32(0).I32(kMetricsPoint).Id(1).Point(1, 1).I32(1).I32(400).U16(VT_BSTR).I32(99), // text past
                                                                                                 // end
        Blob().I32(0),                                                                           // no header
    };
    // A failed decode must leave nothing half-filled behind, even where the damage comes late, as
    // in the cut-short edge whose header was already read.
    for (const Blob& b : damaged) {
        geo_metrics_t g;
        EXPECT_NE(b.Decode(g), S_OK);
        EXPECT_EQ(g.count, 0);
        EXPECT_EQ(g.node, nullptr);
        EXPECT_EQ(g.ring, nullptr);
        EXPECT_TRUE(g.faces.empty());
    }
    // A kind with no geometry to read is no error: it decodes from the header alone with a count
    // of 0.
    geo_metrics_t other;
    EXPECT_EQ(Blob().I32(0).I32(4).Decode(other), S_OK);
    EXPECT_EQ(other.kind, 4);
    EXPECT_EQ(other.count, 0);
}

// A chart object whose metrics blob and geometry type a test chooses.
class BlobObject final : public ComObject<BlobObject, IGeoObject> {
public:
    // The type is kept apart from the blob so that a test can make the two disagree.
    BlobObject(std::int32_t type, std::vector<std::uint8_t> blob) : type_(type), blob_(std::move(blob)) {}
    HRESULT GetGuid(GUID*) override { return E_NOTIMPL; }
    HRESULT GetMaster(IGeoObject**) override { return E_NOTIMPL; }
    HRESULT GetClassCode(std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetGeometryType(std::int32_t* type) override
    {
        *type = type_;
        return S_OK;
    }
    HRESULT GetAttribute(std::int32_t, IGeoAttribute**) override { return E_NOTIMPL; }
    HRESULT EnumAttributes(IEnumGeoAttributes**) override { return E_NOTIMPL; }
    HRESULT EnumRelations(IEnumGeoObjectRelations**) override { return E_NOTIMPL; }
    HRESULT GetProperty(std::int32_t, Variant*) override { return E_NOTIMPL; }
    HRESULT GetDataSet(IGeoDataSet**) override { return E_NOTIMPL; }
    HRESULT GetMetricsBlob(SAFEARRAY** blob) override
    {
        // An empty vector stands for an object without geometry, so the helper also meets a
        // failing call.
        if (blob_.empty())
            return E_FAIL;
        *blob = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(blob_.size()));
        // The caller gets a fresh array and has to release it; blob_ stays as it was for the next
        // call.
        std::memcpy((*blob)->data.data(), blob_.data(), blob_.size());
        return S_OK;
    }
    HRESULT GetGeometryDescription(SAFEARRAY**) override { return E_NOTIMPL; }
    HRESULT GetScreenMetrics(IGeoProjection*, const GeoRect*, TMapMetrics*) override { return E_NOTIMPL; }

private:
    std::int32_t type_;
    std::vector<std::uint8_t> blob_;
};

// A point set that always holds two points, while the count it declares is up to the caller. The
// header takes 44 bytes, the points 32 and the empty attribute list 4.
std::vector<std::uint8_t> Soundings(std::int32_t layout, std::int32_t declared)
{
    Blob b;
    b.I32(layout).I32(kMetrics3DPoints).Id(1).Bounds().I32(declared);
    b.I32(100).I32(200).R8(4.5).I32(300).I32(400).R8(9.0);
    b.NoAttributes();
    return b.bytes;
}

TEST(C3DObjectHelper, ReadsDepthsFromTheBlob)
{
    RefPtr<IGeoObject> object(new BlobObject(kMetrics3DPoints, Soundings(0, 2)));
    C3DObjectHelper helper(object.Get());
    EXPECT_EQ(helper.PointCount(), 2);
    double depth = -1.0;
    EXPECT_EQ(helper.GetDepth(1, &depth), S_OK);
    EXPECT_EQ(depth, 9.0);
    depth = -1.0;
    // Indexes run from 0 to 1 here. A refused index leaves the caller's depth untouched, which the
    // -1.0 below shows.
    EXPECT_EQ(helper.GetDepth(2, &depth), E_INVALIDARG);
    EXPECT_EQ(helper.GetDepth(-1, &depth), E_INVALIDARG);
    EXPECT_EQ(depth, -1.0);
    TMSPoint out;
    EXPECT_EQ(helper.ToView(&out, 0, nullptr, nullptr), E_POINTER);
    // With the projection null as well, E_INVALIDARG shows that the index is checked first.
    EXPECT_EQ(helper.ToView(&out, 5, nullptr, nullptr), E_INVALIDARG);
}

TEST(C3DObjectHelper, UnreadableBlobsGiveNoPoints)
{
    // Each of these must give a helper with no points rather than an exception; the constructor
    // throws for a wrong object, not for a bad blob.
    const std::vector<std::vector<std::uint8_t>> blobs = {
        Soundings(1, 2),                  // unknown layout
        {},                               // no blob
        std::vector<std::uint8_t>(20, 0), // too short for a point set
    };
    for (const auto& blob : blobs) {
        RefPtr<IGeoObject> object(new BlobObject(kMetrics3DPoints, blob));
        C3DObjectHelper helper(object.Get());
        EXPECT_EQ(helper.PointCount(), 0);
        double depth = 0;
        EXPECT_EQ(helper.GetDepth(0, &depth), E_INVALIDARG);
    }
    // A count beyond the blob is cut to the points it holds.
    RefPtr<IGeoObject> object(new BlobObject(kMetrics3DPoints, Soundings(2, 1000)));
    // After the 44-byte header 36 bytes are left, room for two whole points of 16 bytes, and the 4
    // over do not make a third. Layout 2 is read like layout 0.
    EXPECT_EQ(C3DObjectHelper(object.Get()).PointCount(), 2);
}

TEST(C3DObjectHelper, RefusesOtherGeometry)
{
    // The bytes are a valid point set, so the refusal rests on the geometry type the object
    // reports.
    RefPtr<IGeoObject> line(new BlobObject(kMetricsLine, Soundings(0, 2)));
    try {
        C3DObjectHelper helper(line.Get());
        ADD_FAILURE() << "a line was taken";
    } catch (const HResultError& e) {
        EXPECT_EQ(e.hr, E_INVALIDARG);
    }
    try {
        C3DObjectHelper helper(nullptr);
        ADD_FAILURE() << "null was taken";
    } catch (const HResultError& e) {
        EXPECT_EQ(e.hr, E_POINTER);
    }
}

// The demo cells' soundings and depth areas, as the engine hands them out.
class DecodedChartObjects : public cetest::DemoDatabaseSuite {
protected:
    std::vector<RefPtr<IGeoObject>> ObjectsOf(const char* cell, std::int32_t classCode)
    {
        // Failures give an empty list, because a gtest ASSERT can only be used in a function
        // returning void. Callers have to assert that the list is not empty.
        std::vector<RefPtr<IGeoObject>> objects;
        RefPtr<IGeoDataSet> dataset;
        if (FAILED(Database()->OpenDataSet(DatasetKey(cell), dataset.Put())))
            return objects;
        RefPtr<IGeoObjectIterator> it;
        if (FAILED(dataset->GetObjectIterator(classCode, 0, it.Put())))
            return objects;
        IGeoObject* object = nullptr;
        ULONG fetched = 0;
        // Any result other than S_OK ends the loop, so an error halfway gives a shorter list and
        // no message.
        while (it->Next(1, &object, &fetched) == S_OK && fetched == 1)
            objects.push_back(RefPtr<IGeoObject>::Attach(object));
        return objects;
    }
};

TEST_F(DecodedChartObjects, SoundingsGiveTheirDepthsAndScreenPositions)
{
    ASSERT_NE(Database(), nullptr);
    const std::vector<RefPtr<IGeoObject>> soundings = ObjectsOf(cetest::kHarbourCell, 129);
    ASSERT_FALSE(soundings.empty());

    RefPtr<IGeoProjection> projection = NewProjection();
    RefPtr<IMapViewport> viewport = NewViewport();
    ASSERT_TRUE(projection && viewport);
    const TGeoProjectionInit state = State(20000, 10.66, 58.90);
    ASSERT_EQ(projection->PutInit(&state), S_OK);
    // The view is turned so that a ToView which left out the rotation would give other screen
    // positions.
    ASSERT_EQ(viewport->SetRotation(30.0), S_OK);

    for (const RefPtr<IGeoObject>& sounding : soundings) {
        EXPECT_TRUE(IsDangerObjectClass(sounding.Get()));
        C3DObjectHelper helper(sounding.Get());
        ASSERT_GT(helper.PointCount(), 0);
        SafeArrayHolder blob;
        ASSERT_EQ(sounding->GetMetricsBlob(blob.Put()), S_OK);
        // The same blob is decoded a second time by the full decoder, which serves as the
        // reference for the helper.
        geo_metrics_t decoded;
        ASSERT_EQ(decoded.assign(blob.Get()->data.data(), blob.Get()->data.size()), S_OK);
        ASSERT_NE(decoded.multipoint, nullptr);
        // Must hold before the loop, which uses the helper's count to index the decoder's points.
        ASSERT_EQ(static_cast<std::int32_t>(decoded.multipoint->points.size()), helper.PointCount());
        for (std::int32_t i = 0; i < helper.PointCount(); ++i) {
            double depth = -1;
            ASSERT_EQ(helper.GetDepth(i, &depth), S_OK);
            EXPECT_EQ(depth, decoded.multipoint->points[i].z);
            EXPECT_GT(depth, 0.0);
            TMSPoint projected;
            TMSPoint logical;
            // Without a viewport the result stays in projected coordinates; with one, the device
            // step is added.
            ASSERT_EQ(helper.ToView(&projected, i, projection.Get(), nullptr), S_OK);
            ASSERT_EQ(helper.ToView(&logical, i, projection.Get(), viewport.Get()), S_OK);
            const GeoPoint position{decoded.multipoint->points[i].x, decoded.multipoint->points[i].y};
            TMSPoint expected;
            projection->GeoToProj(&position, &expected, 1);
            EXPECT_EQ(projected, expected);
            // Converted in place, so the projected position has to be compared before this line.
            viewport->ProjToDev(&expected, &expected, 1);
            EXPECT_EQ(logical, expected);
        }
    }
}

TEST_F(DecodedChartObjects, DepthAreasDecodeIntoClosedRings)
{
    ASSERT_NE(Database(), nullptr);
    const std::vector<RefPtr<IGeoObject>> areas = ObjectsOf(cetest::kApproachCell, 42); // DEPARE
    ASSERT_FALSE(areas.empty());
    for (const RefPtr<IGeoObject>& area : areas) {
        SafeArrayHolder blob;
        ASSERT_EQ(area->GetMetricsBlob(blob.Put()), S_OK);
        geo_metrics_t decoded;
        ASSERT_EQ(decoded.assign(blob.Get()->data.data(), blob.Get()->data.size()), S_OK);
        EXPECT_EQ(decoded.kind, kMetricsArea);
        ASSERT_GE(decoded.count, 1);
        for (const geo_metrics_t::face_t& face : decoded.faces) {
            ASSERT_FALSE(face.rings.empty());
            for (const geo_metrics_t::ring_t& ring : face.rings) {
                ASSERT_FALSE(ring.edges.empty());
                // Each edge runs from its start node to its end node.
                for (const geo_metrics_t::edge_t& edge : ring.edges) {
                    // Two-point edges have no list, and front() on an empty vector is undefined.
                    if (edge.points.empty())
                        continue;
                    EXPECT_EQ(edge.points.front(), (P{edge.start.x, edge.start.y}));
                    EXPECT_EQ(edge.points.back(), (P{edge.end.x, edge.end.y}));
                }
            }
        }
        EXPECT_FALSE(IsDangerObjectClass(area.Get()));
        // Not a point set: no sounding helper.
        EXPECT_THROW(C3DObjectHelper{area.Get()}, HResultError);
    }
}

} // namespace
