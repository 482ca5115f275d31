// Metrics blob: byte-exact writing and reading, damaged and truncated blobs.
#include "common/IntGeoObject.h"
#include "common/tests/BlobBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace IntGeoObject;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A node carrying an I4 and a BSTR attribute.
Bytes NodeBlob()
{
    return BlobBuilder()
        .I32(0)
        .I32(1)
        .Guid(TestGuid(1))
        .Point(0x10000000, -0x08000000)
        .I32(2)
        .AttrI4(75, 5)
        .AttrBstr(116, u"Lighthouse")
        .bytes;
}

// Two edges, the second reversed with an I2 attribute.
Bytes LineBlob()
{
    return BlobBuilder()
        .I32(0)
        .I32(2)
        .I32(2)
        .Guid(TestGuid(2))
        .I32(0x08)
        .Rect(100, 200, 300, 400)
        .I32(3)
        .Point(100, 200)
        .Point(200, 400)
        .Point(300, 300)
        .I32(0)
        .Guid(TestGuid(3))
        .I32(0x01)
        .Rect(300, 300, 500, 300)
        .I32(2)
        .Point(300, 300)
        .Point(500, 300)
        .I32(1)
        .I32(402)
        .U16(2)
        .I16(-3)
        .bytes;
}

// One face: an exterior ring of one closed edge and an inner ring of two edges.
Bytes AreaBlob()
{
    return BlobBuilder()
        .I32(0)
        .I32(3)
        .I32(1)
        .Guid(TestGuid(4))
        .I32(2)
        .Guid(TestGuid(5))
        .I32(0)
        .Rect(0, 0, 1000, 1000)
        .I32(1)
        .Guid(TestGuid(6))
        .I32(0x18)
        .Rect(0, 0, 1000, 1000)
        .I32(5)
        .Point(0, 0)
        .Point(0, 1000)
        .Point(1000, 1000)
        .Point(1000, 0)
        .Point(0, 0)
        .I32(0)
        .Guid(TestGuid(7))
        .I32(0)
        .Rect(400, 400, 600, 600)
        .I32(2)
        .Guid(TestGuid(8))
        .I32(0x02)
        .Rect(400, 400, 600, 600)
        .I32(3)
        .Point(400, 400)
        .Point(600, 400)
        .Point(600, 600)
        .I32(0)
        .Guid(TestGuid(9))
        .I32(0x03)
        .Rect(400, 400, 600, 600)
        .I32(2)
        .Point(400, 400)
        .Point(600, 600)
        .I32(1)
        .AttrEmpty(87)
        .bytes;
}

struct NamedBlob {
    const char* name;
    Bytes bytes;
};

// One blob for each type with geometry. The round-trip, truncation and mutation tests all run over
// this list, so a blob added here is covered by them.
std::vector<NamedBlob> ValidBlobs()
{
    return {{"node", NodeBlob()}, {"line", LineBlob()}, {"area", AreaBlob()}};
}

Bytes Serialized(const CMetricsEntry& m)
{
    // A null target only asks for the size. The second call then fills a buffer of exactly that
    // size and must report the same number.
    Bytes out(m.Serialize(nullptr));
    EXPECT_EQ(m.Serialize(out.data()), out.size());
    return out;
}

// Turns the reader's exception into a code that can be compared. The size is passed separately
// from the bytes, and exceptions of other types are not caught, so they fail the test.
HRESULT ReadError(CMetricsEntry& m, const Bytes& b, std::size_t size)
{
    try {
        m.Read(b.data(), size);
    } catch (const HResultError& e) {
        return e.hr;
    }
    return S_OK;
}

} // namespace

TEST(MetricsBlob, RoundTripsByteForByte)
{
    for (const NamedBlob& blob : ValidBlobs()) {
        SCOPED_TRACE(blob.name);
        CMetricsEntry m;
        // Read returns the number of bytes used, so this also proves that nothing was left over at
        // the end.
        EXPECT_EQ(m.Read(blob.bytes.data(), blob.bytes.size()), blob.bytes.size());
        EXPECT_EQ(Serialized(m), blob.bytes);
    }
}

TEST(MetricsBlob, FeatureBlobRoundTripsThroughSafeArray)
{
    for (const NamedBlob& blob : ValidBlobs()) {
        SCOPED_TRACE(blob.name);
        CGeoFeature f;
        f.metrics.Read(blob.bytes.data(), blob.bytes.size());
        SAFEARRAY* array = nullptr;
        // Must stop the test on failure, since the array is dereferenced below.
        ASSERT_EQ(f.GetMetricsBlob(&array), S_OK);
        SafeArrayHolder hold(array);
        EXPECT_EQ(array->vt, VT_UI1);
        EXPECT_EQ(array->cDims(), 1u);
        EXPECT_EQ(array->bounds[0].lLbound, 0);
        // The lock taken to fill the data has to be released before the array is handed out.
        EXPECT_EQ(array->cLocks, 0u);
        EXPECT_EQ(Bytes(array->data.begin(), array->data.end()), blob.bytes);
    }
    CGeoFeature f;
    EXPECT_EQ(f.GetMetricsBlob(nullptr), E_POINTER);
}

// Builds the node through the model instead of reading it, which ties the hand-written blob to the
// writer. Attributes are written in the order in which they were set here.
TEST(MetricsBlob, WriterBuildsTheNodeLayout)
{
    CMetricsEntry m;
    m.Reset(kGeoMetricsNode);
    CNodeEntry* node = m.Node();
    ASSERT_NE(node, nullptr);
    node->id = TestGuid(1);
    node->position = {0x10000000, -0x08000000};
    SetAttribute(node->attributes, 75, Variant::I4(5));
    SetAttribute(node->attributes, 116, Variant::Bstr(u"Lighthouse"));
    EXPECT_EQ(Serialized(m), NodeBlob());
}

TEST(MetricsBlob, WriterSkipsEdgesWithoutPointsAndRingsWithoutEdges)
{
    CMetricsEntry m;
    m.Reset(kGeoMetricsArea);
    auto* face = new CFaceEntry;
    face->id = TestGuid(4);
    // Appended before it is filled: the list keeps the pointer, so rings added later through face
    // still reach the output.
    m.Faces()->Append(face);
    auto* empty = new CRingEntry; // no edges: not written
    face->rings.Append(empty);
    auto* ring = new CRingEntry;
    ring->id = TestGuid(5);
    face->rings.Append(ring);
    const GeoPoint pts[] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}};
    const GUID edgeId = TestGuid(6);
    const GeoRect r = [] {
        GeoRect b;
        b.west = 0;
        b.south = 0;
        b.east = 1000;
        b.north = 1000;
        return b;
    }();
    ring->bounds = r;
    // Skipping has to lower the written counts as well. The expected blob says one ring and one
    // edge, although two of each were appended. The reader rejects a ring without edges and an
    // edge without points, so writing them would give a blob that cannot be read back.
    ring->edges.Append(new CEdgeEntry(0x18, 0, nullptr, nullptr, nullptr, 0)); // no points: not written
    // No bounds are passed for this edge, yet the expected blob holds 0,0 to 1000,1000, the extent
    // of its five points.
    ring->edges.Append(new CEdgeEntry(0x18, 5, pts, &edgeId, nullptr, 512));

    const Bytes expected = BlobBuilder()
                               .I32(0)
                               .I32(3)
                               .I32(1)
                               .Guid(TestGuid(4))
                               .I32(1)
                               .Guid(TestGuid(5))
                               .I32(0)
                               .Rect(0, 0, 1000, 1000)
                               .I32(1)
                               .Guid(TestGuid(6))
                               .I32(0x18)
                               .Rect(0, 0, 1000, 1000)
                               .I32(5)
                               .Point(0, 0)
                               .Point(0, 1000)
                               .Point(1000, 1000)
                               .Point(1000, 0)
                               .Point(0, 0)
                               .I32(0)
                               .bytes;
    EXPECT_EQ(Serialized(m), expected);
    // Sizes: ring 36 + edge list, face 16 + ring list, edge 40 + 8n + attributes.
    EXPECT_EQ(expected.size(), 8u + 4 + 16 + 4 + 36 + 4 + 40 + 5 * 8 + 4);
}

TEST(MetricsBlob, TypesWithoutGeometryAreEightBytes)
{
    struct Case {
        std::int32_t type;
    } cases[] = {{0}, {4}, {6}, {-1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A stored point set has a payload; the model keeps only its type.
        const Bytes blob = BlobBuilder().I32(0).I32(c.type).Guid(TestGuid(1)).Rect(0, 0, 1, 1).I32(0).bytes;
        CMetricsEntry m;
        // Only the zero word and the type are used. The 36 bytes that follow are ignored without
        // an error, and writing back gives just the first eight.
        EXPECT_EQ(m.Read(blob.data(), blob.size()), 8u);
        EXPECT_EQ(m.Type(), c.type);
        EXPECT_EQ(Serialized(m), BlobBuilder().I32(0).I32(c.type).bytes);
    }
}

TEST(MetricsBlob, NonZeroFirstWordReadsNothing)
{
    CMetricsEntry m;
    const Bytes line = LineBlob();
    // Loaded first so that the checks below show the old edges are dropped. A non-zero first word
    // is not an error: nothing is thrown, zero bytes are used and the metrics become empty.
    m.Read(line.data(), line.size());
    Bytes blob = NodeBlob();
    blob[0] = 2;
    EXPECT_EQ(m.Read(blob.data(), blob.size()), 0u);
    EXPECT_EQ(m.Type(), 0);
    EXPECT_EQ(m.Serialize(nullptr), 8u);
}

TEST(MetricsBlob, EveryTruncationFailsAndLeavesTheMetricsEmpty)
{
    for (const NamedBlob& blob : ValidBlobs()) {
        SCOPED_TRACE(blob.name);
        // Covers each prefix from zero bytes up to one short of the full blob. None may pass as a
        // shorter valid geometry, because the counts already read still demand the missing data.
        for (std::size_t len = 0; len < blob.bytes.size(); ++len) {
            SCOPED_TRACE(len);
            CMetricsEntry m;
            // Filled with a good geometry first, so the null checks prove that a failed read
            // clears earlier content and leaves no half-read lists.
            m.Read(blob.bytes.data(), blob.bytes.size());
            // The reader sees only the first len bytes of a copy, so reading past them is caught by ASan too.
            const Bytes cut(blob.bytes.begin(), blob.bytes.begin() + static_cast<std::ptrdiff_t>(len));
            EXPECT_EQ(ReadError(m, cut, cut.size()), E_FAIL);
            EXPECT_EQ(m.Type(), 0);
            EXPECT_EQ(m.Node(), nullptr);
            EXPECT_EQ(m.Edges(), nullptr);
            EXPECT_EQ(m.Faces(), nullptr);
        }
    }
}

TEST(MetricsBlob, DamagedBlobsFail)
{
    // Writes an edge up to and including its point count, so each case can pair a chosen count
    // with whatever points it likes. It returns the same builder for chaining.
    const auto edgeHead = [](BlobBuilder& b, std::int32_t points) -> BlobBuilder& {
        return b.Guid(TestGuid(2)).I32(0).Rect(0, 0, 10, 10).I32(points);
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        BlobBuilder b;
        // Only one edge follows, so the count must be checked against the bytes left before it is
        // used to size anything.
        b.I32(0).I32(2).I32(0x7FFFFFFF);
        edgeHead(b, 1).Point(1, 1).I32(0);
        cases.push_back({"edge count beyond the blob", b.bytes});
    }
    cases.push_back({"negative edge count", BlobBuilder().I32(0).I32(2).I32(-1).bytes});
    {
        BlobBuilder b;
        b.I32(0).I32(2).I32(1);
        // Complete in every other respect, so the failure can only come from the zero point count.
        edgeHead(b, 0).I32(0);
        cases.push_back({"edge without points", b.bytes});
    }
    {
        BlobBuilder b;
        b.I32(0).I32(2).I32(1);
        edgeHead(b, -5).Point(1, 1).I32(0);
        cases.push_back({"negative point count", b.bytes});
    }
    {
        BlobBuilder b;
        b.I32(0).I32(2).I32(1);
        // At 8 bytes a point this is exactly 2^32 bytes, which is 0 in 32-bit arithmetic. A check
        // on a wrapped product would let it pass.
        edgeHead(b, 0x20000000).Point(1, 1).I32(0);
        cases.push_back({"point count beyond the blob", b.bytes});
    }
    cases.push_back({"ring without edges", BlobBuilder()
                                               .I32(0)
                                               .I32(3)
                                               .I32(1)
                                               .Guid(TestGuid(4))
                                               .I32(1)
                                               .Guid(TestGuid(5))
                                               .I32(0)
                                               .Rect(0, 0, 1, 1)
                                               .I32(0)
                                               .bytes});
    // With 36 bytes for each ring head, 0x40000000 rings also come to a multiple of 2^32, so a
    // 32-bit product would again be 0.
    cases.push_back({"ring count beyond the blob",
                     BlobBuilder().I32(0).I32(3).I32(1).Guid(TestGuid(4)).I32(0x40000000).bytes});
    cases.push_back({"attribute count beyond the blob",
                     BlobBuilder().I32(0).I32(1).Guid(TestGuid(1)).Point(0, 0).I32(1000).AttrI4(1, 1).bytes});
    // Type 8 is VT_BSTR, whose length word precedes the characters; here no characters follow at
    // all.
    cases.push_back({"string length beyond the blob", BlobBuilder()
                                                          .I32(0)
                                                          .I32(1)
                                                          .Guid(TestGuid(1))
                                                          .Point(0, 0)
                                                          .I32(1)
                                                          .I32(5)
                                                          .U16(8)
                                                          .I32(0x7FFFFFFF)
                                                          .bytes});
    cases.push_back(
        {"negative string length",
         BlobBuilder().I32(0).I32(1).Guid(TestGuid(1)).Point(0, 0).I32(1).I32(5).U16(8).I32(-2).bytes});
    // 0x2003 is VT_ARRAY with VT_I4. The count asks for 2^30 bytes of elements, and only four are
    // present.
    cases.push_back({"array length beyond the blob", BlobBuilder()
                                                         .I32(0)
                                                         .I32(1)
                                                         .Guid(TestGuid(1))
                                                         .Point(0, 0)
                                                         .I32(1)
                                                         .I32(5)
                                                         .U16(0x2003)
                                                         .I32(0x10000000)
                                                         .I32(1)
                                                         .bytes});
    // 0x4003 is VT_BYREF with VT_I4. A reference has no stored form, so the reader could not tell
    // where the next attribute starts.
    cases.push_back(
        {"value of unknown size",
         BlobBuilder().I32(0).I32(1).Guid(TestGuid(1)).Point(0, 0).I32(1).I32(5).U16(0x4003).I32(1).bytes});
    // The one element is a complete empty string, so nothing is cut short here. The type itself is
    // refused, because its elements have no fixed size.
    cases.push_back({"array of strings", BlobBuilder()
                                             .I32(0)
                                             .I32(1)
                                             .Guid(TestGuid(1))
                                             .Point(0, 0)
                                             .I32(1)
                                             .I32(5)
                                             .U16(0x2008)
                                             .I32(1)
                                             .I32(0)
                                             .bytes});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMetricsEntry m;
        // A full area is loaded before each damaged blob, so the eight-byte result below shows
        // that none of it survives.
        const Bytes area = AreaBlob();
        m.Read(area.data(), area.size());
        EXPECT_EQ(ReadError(m, c.bytes, c.bytes.size()), E_FAIL);
        EXPECT_EQ(m.Type(), 0);
        EXPECT_EQ(m.Serialize(nullptr), 8u);
    }
}

// Every byte of every valid blob replaced by a few telling values: reading either succeeds with a
// geometry that writes and reads back alike, or fails with E_FAIL; it never reads past the blob.
TEST(MetricsBlob, ByteMutationsNeverMisread)
{
    // In the top byte of a count, 0x7F makes it huge and 0x80 or 0xFF makes it negative; 0x00 and
    // 0x01 give small wrong counts, types and flags.
    const std::uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    for (const NamedBlob& blob : ValidBlobs()) {
        SCOPED_TRACE(blob.name);
        for (std::size_t i = 0; i < blob.bytes.size(); ++i) {
            for (std::uint8_t v : values) {
                Bytes b = blob.bytes;
                b[i] = v;
                CMetricsEntry m;
                const HRESULT hr = ReadError(m, b, b.size());
                if (hr != S_OK) {
                    // A refused blob must give this one code; there is no geometry left to
                    // compare, so the loop moves on.
                    EXPECT_EQ(hr, E_FAIL) << "byte " << i;
                    continue;
                }
                // Compared with its own second pass and not with the mutated bytes, because a
                // successful read may use only part of them. A changed first word, for instance,
                // reads as empty and writes eight bytes.
                const Bytes again = Serialized(m);
                CMetricsEntry back;
                EXPECT_EQ(ReadError(back, again, again.size()), S_OK) << "byte " << i;
                EXPECT_EQ(Serialized(back), again) << "byte " << i;
            }
        }
    }
}

TEST(MetricsBlob, NullSourceFails)
{
    CMetricsEntry m;
    // An empty vector may return a null data pointer, so the size has to be checked before the
    // first word is read.
    Bytes none;
    EXPECT_EQ(ReadError(m, none, 0), E_FAIL);
}
