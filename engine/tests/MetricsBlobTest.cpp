// Metrics blobs and attribute lists: byte layout, round trips, damaged input.
#include "engine/store/MetricsBlob.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ce;

namespace {

// Little-endian byte builder for expected blobs.
struct B {
    Bytes bytes;
    // Converting to unsigned before the shift gives the two's complement bytes of a negative
    // number, in the same order on any host: -0x08000000 comes out as 00 00 00 F8.
    B& I32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    B& U16(std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    // Copies the host's own bytes of the double, so unlike I32 and U16 the result is little-endian
    // just on a little-endian host.
    B& R8(double v)
    {
        std::uint8_t b[8];
        std::memcpy(b, &v, 8);
        bytes.insert(bytes.end(), b, b + 8);
        return *this;
    }
    B& Id(std::uint8_t seed)
    {
        for (int i = 0; i < 16; ++i)
            bytes.push_back(static_cast<std::uint8_t>(seed + i));
        return *this;
    }
};

// Holds the same sixteen bytes as B::Id for the same seed (1 gives 1 to 16), so an expected blob
// and the geometry it is compared with can name an id by one number.
GUID Id(std::uint8_t seed)
{
    std::uint8_t b[16];
    for (int i = 0; i < 16; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i);
    return GUID::FromBytes(b);
}

Variant I2Array(std::initializer_list<std::int16_t> values)
{
    SAFEARRAY* a = SafeArrayCreateVector(VT_I2, 0, static_cast<std::uint32_t>(values.size()));
    std::memcpy(a->data.data(), values.begin(), values.size() * 2);
    return Variant::Array(a);
}

// Layout 0 is the default. The 60 expected bytes are two header words, a 16-byte id, x and y, the
// attribute count, then 10 bytes for the integer (code, type, value) and 14 for the text, whose
// length counts UTF-16 units and which has no terminator.
TEST(MetricsBlob, NodeIsByteExact)
{
    MetricsGeometry g;
    g.type = kGeoMetricsNode;
    g.node.id = Id(1);
    g.node.position = {0x10000000, -0x08000000};
    g.node.attributes.push_back({75, Variant::I4(5)});
    g.node.attributes.push_back({116, Variant::Bstr(u"Lt")});
    const Bytes expected = B().I32(0)
                               .I32(1)
                               .Id(1)
                               .I32(0x10000000)
                               .I32(-0x08000000)
                               .I32(2)
                               .I32(75)
                               .U16(VT_I4)
                               .I32(5)
                               .I32(116)
                               .U16(VT_BSTR)
                               .I32(2)
                               .U16(u'L')
                               .U16(u't')
                               .bytes;
    EXPECT_EQ(EncodeMetrics(g), expected);
}

// A value is encoded, decoded and encoded again. Bytes are compared and not variants, because an
// empty text and an I8 are written as type 0 without a value, so what they were cannot be read
// back.
TEST(MetricsBlob, AttributeValueForms)
{
    struct Case {
        const char* what;
        Variant value;
        Bytes bytes; // type and value
    } cases[] = {
        {"empty", Variant(), B().U16(0).bytes},
        {"I2", Variant::I2(-3), B().U16(VT_I2).U16(0xFFFD).bytes},
        {"UI1", Variant::UI1(200), Bytes{VT_UI1, 0, 200}},
        {"R8", Variant::R8(1.5), B().U16(VT_R8).R8(1.5).bytes},
        {"DATE", Variant::Date(45000.25), B().U16(VT_DATE).R8(45000.25).bytes},
        {"empty text", Variant::Bstr(u""), B().U16(0).bytes},
        {"I2 list", I2Array({1, 3}), B().U16(VT_ARRAY | VT_I2).I32(2).U16(1).U16(3).bytes},
        {"I8 has no blob form", Variant::I8(7), B().U16(0).bytes},
    };
    for (const Case& c : cases) {
        BlobAttributes in;
        in.push_back({9, c.value});
        // The eight bytes in front are the count 1 and the code 9. An attribute without a value
        // still keeps its place in the list, which makes ten bytes in the first case.
        Bytes expected = B().I32(1).I32(9).bytes;
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        const Bytes written = EncodeAttributeList(in);
        EXPECT_EQ(written, expected) << c.what;
        BlobAttributes back;
        std::size_t used = 0;
        ASSERT_TRUE(DecodeAttributeList(written.data(), written.size(), &back, &used)) << c.what;
        EXPECT_EQ(used, written.size());
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(EncodeAttributeList(back), written) << c.what;
    }
}

MetricsEdge Edge(std::uint8_t seed, std::vector<GeoPoint> points, std::int32_t word)
{
    MetricsEdge e;
    e.id = Id(seed);
    e.word = word;
    e.points = std::move(points);
    // Read from e.points, since the parameter was moved from on the line before.
    e.bounds = PointRunBounds(e.points.data(), e.points.size());
    e.startNodeId = Id(static_cast<std::uint8_t>(seed + 100));
    e.endNodeId = Id(static_cast<std::uint8_t>(seed + 120));
    e.startNodeAttributes.push_back({402, Variant::I2(4)});
    return e;
}

MetricsGeometry Area()
{
    MetricsGeometry g;
    g.type = kGeoMetricsArea;
    MetricsFace face;
    face.id = Id(1);
    MetricsRing outer;
    outer.id = Id(2);
    // Both outer edges run from (0,0) to (100,100), along opposite sides of the square, so they
    // enclose it when one is followed backwards. The inner ring is a single edge that repeats its
    // first point at the end.
    outer.edges.push_back(Edge(3, {{0, 0}, {100, 0}, {100, 100}}, 0x08));
    outer.edges.push_back(Edge(4, {{0, 0}, {0, 100}, {100, 100}}, 0x09));
    outer.bounds = {0, 0, 100, 100};
    MetricsRing inner;
    inner.id = Id(5);
    inner.word = 2;
    inner.edges.push_back(Edge(6, {{10, 10}, {20, 10}, {20, 20}, {10, 10}}, 0x0A));
    inner.edges.back().attributes.push_back({401, Variant::R8(2.5)});
    face.rings = {outer, inner};
    g.faces.push_back(face);
    return g;
}

// Encoding the decoded geometry must give the same bytes again, which covers the fields a blob
// holds without comparing them one by one.
TEST(MetricsBlob, RoundTripsInBothLayouts)
{
    MetricsGeometry line;
    line.type = kGeoMetricsLine;
    line.edges.push_back(Edge(7, {{5, 5}, {6, 6}, {7, 5}, {8, 6}, {9, 5}}, 0x08));
    line.edges.push_back(Edge(8, {{9, 5}, {10, 5}}, 0x09));
    MetricsGeometry points;
    points.type = kGeoMetricsPoints3D;
    points.pointSet.id = Id(9);
    points.pointSet.points = {{1, 2, 3.5}, {4, 5, -0.25}};
    points.pointSet.bounds = {1, 2, 4, 5};
    points.pointSet.attributes.push_back({402, Variant::I2(1)});
    for (const MetricsGeometry& g : {line, Area(), points}) {
        for (std::int32_t layout : {0, 2}) {
            const Bytes blob = EncodeMetrics(g, layout);
            MetricsGeometry back;
            // -1 is neither of the layouts, so a decoder that left this output unset would be
            // noticed.
            std::int32_t readLayout = -1;
            ASSERT_TRUE(DecodeMetrics(blob.data(), blob.size(), &back, &readLayout))
                << g.type << "/" << layout;
            EXPECT_EQ(readLayout, layout);
            EXPECT_EQ(EncodeMetrics(back, layout), blob) << g.type << "/" << layout;
        }
    }
    // Point sets: the count at byte 40 and the points from byte 44, in either layout.
    const Bytes blob = EncodeMetrics(points, 2);
    std::int32_t count;
    std::memcpy(&count, &blob[40], 4);
    EXPECT_EQ(count, 2);
    double z;
    // A point takes 16 bytes, two 4-byte integers and a double, so 44 + 16 + 8 = 68 is the z of
    // the second point. It is copied out because 68 is not a multiple of 8.
    std::memcpy(&z, &blob[44 + 16 + 8], 8);
    EXPECT_EQ(z, -0.25);
}

TEST(MetricsBlob, LayoutTwoCarriesTheEndNodes)
{
    MetricsGeometry line;
    line.type = kGeoMetricsLine;
    line.edges.push_back(Edge(7, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, 0x08));
    const Bytes blob = EncodeMetrics(line, 2);
    // header 8, count 4, id 16, word 4, bounds 16, then the start node: id, x, y
    EXPECT_EQ(0, std::memcmp(&blob[48], &line.edges[0].startNodeId, 16));
    std::int32_t x;
    std::memcpy(&x, &blob[64], 4);
    EXPECT_EQ(x, 1);
    MetricsGeometry back;
    ASSERT_TRUE(DecodeMetrics(blob.data(), blob.size(), &back));
    ASSERT_EQ(back.edges.size(), 1u);
    EXPECT_EQ(back.edges[0].points.size(), 5u);
    EXPECT_EQ(back.edges[0].endNodeId, line.edges[0].endNodeId);
    ASSERT_EQ(back.edges[0].startNodeAttributes.size(), 1u);
    EXPECT_EQ(back.edges[0].startNodeAttributes[0].code, 402);
}

// Without points in its single edge the inner ring is dropped as well: two rings go in and one
// comes back. A default geometry is just the two header words, without even a count.
TEST(MetricsBlob, EmptyPartsAreNotWritten)
{
    MetricsGeometry g = Area();
    g.faces[0].rings[1].edges[0].points.clear(); // the inner ring is left without points
    MetricsGeometry back;
    const Bytes blob = EncodeMetrics(g);
    ASSERT_TRUE(DecodeMetrics(blob.data(), blob.size(), &back));
    ASSERT_EQ(back.faces.size(), 1u);
    EXPECT_EQ(back.faces[0].rings.size(), 1u);
    MetricsGeometry none;
    EXPECT_EQ(EncodeMetrics(none).size(), 8u);
}

TEST(MetricsBlob, DamagedBlobsAreRefused)
{
    const Bytes blob = EncodeMetrics(Area());
    MetricsGeometry out;
    // A blob cut at any length, down to nothing, must be refused, so the decoder has to check what
    // is left before it reads.
    for (std::size_t n = 0; n < blob.size(); ++n)
        EXPECT_FALSE(DecodeMetrics(blob.data(), n, &out)) << "truncated to " << n;
    Bytes bad = blob;
    bad[0] = 1; // layout 1 is nobody's
    EXPECT_FALSE(DecodeMetrics(bad.data(), bad.size(), &out));
    bad = blob;
    // The count starts at byte 8, low byte first, and holds 1. FF in bytes 8 and 11 makes
    // 0xFF0000FF, which is negative; FF in byte 8 alone, further down, makes 255 faces where one
    // follows.
    bad[8] = 0xFF; // face count negative
    bad[11] = 0xFF;
    EXPECT_FALSE(DecodeMetrics(bad.data(), bad.size(), &out));
    bad = blob;
    bad[8] = 0xFF; // face count far too large
    EXPECT_FALSE(DecodeMetrics(bad.data(), bad.size(), &out));
    // The text claims 1000 characters and one follows. The output list must then stay empty and
    // not hold a half-read attribute.
    const Bytes attrs = B().I32(1).I32(5).U16(VT_BSTR).I32(1000).U16('x').bytes;
    BlobAttributes a;
    EXPECT_FALSE(DecodeAttributeList(attrs.data(), attrs.size(), &a));
    EXPECT_TRUE(a.empty());
    EXPECT_FALSE(DecodeMetrics(nullptr, 8, &out));
}

TEST(MetricsBlob, PointRunBounds)
{
    // A quarter turn is 2^30 units, so a full turn is the whole 32-bit range and longitudes wrap
    // at 180 degrees: from 179 to -179 is a step of 2 degrees, not 358 back. deg(180) would be
    // 2^31, one more than an int32 holds.
    const auto deg = [](double d) { return static_cast<std::int32_t>(d * (1 << 30) / 90.0); };
    struct Case {
        const char* what;
        std::vector<GeoPoint> points;
        GeoRect expected;
        // A single point also gives equal west and east, so this flag tells its box from the one
        // round the world, where four steps of 100 degrees add up to 400.
        bool whole;
    } cases[] = {
        {"one point", {{5, 6}}, {5, 6, 5, 6}, false},
        {"plain", {{10, 1}, {-20, 5}, {30, -2}}, {-20, -2, 30, 5}, false},
        {"across 180", {{deg(179), 0}, {deg(-179), 1}, {deg(-178), 2}}, {deg(179), 0, deg(-178), 2}, false},
        {"round the world",
         {{0, 0}, {deg(100), 0}, {deg(-160), 0}, {deg(-60), 0}, {deg(40), 0}},
         {INT32_MIN, 0, INT32_MIN, 0},
         true},
    };
    for (const Case& c : cases) {
        bool whole = false;
        const GeoRect r = PointRunBounds(c.points.data(), c.points.size(), &whole);
        EXPECT_EQ(r, c.expected) << c.what;
        EXPECT_EQ(whole, c.whole) << c.what;
    }
    MetricsGeometry g;
    g.type = kGeoMetricsLine;
    g.edges.push_back(Edge(1, {{deg(179), 0}, {deg(-179), 1}}, 0));
    GeoRect r;
    ASSERT_TRUE(GeometryBounds(g, &r));
    EXPECT_GT(r.west, r.east); // crosses 180 degrees
    EXPECT_FALSE(GeometryBounds(MetricsGeometry{}, &r));
}

} // namespace
