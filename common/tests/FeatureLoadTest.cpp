// Loading a feature from a chart object and handing its attributes and metrics back.
#include "common/IntGeoObject.h"
#include "common/tests/BlobBuilder.h"
#include "common/tests/FakeGeoObject.h"

#include <gtest/gtest.h>

#include <vector>

using namespace IntGeoObject;

namespace {

// The same bytes serve as input and as expected output: where line metrics survive, the test
// serializes them again and compares with this blob, so each field written here has to come
// through a load and save unchanged.
std::vector<std::uint8_t> LineMetricsBlob()
{
    return BlobBuilder()
        .I32(0)
        .I32(2)
        .I32(1)
        .Guid(TestGuid(2))
        .I32(0x08)
        .Rect(0, 0, 10, 10)
        .I32(2)
        .Point(0, 0)
        .Point(10, 10)
        .I32(0)
        .bytes;
}

// Gives up the reference that comes with new through Release() instead of deleting a counted
// object. The test reads the count while this holder is still alive, so one reference is expected,
// not zero.
struct ObjectHolder {
    FakeGeoObject* object = new FakeGeoObject;
    ~ObjectHolder() { object->Release(); }
};

} // namespace

TEST(FeatureLoad, FromObject)
{
    // Each row states only how it departs from the good object built in the loop. The expected
    // values show how far a load gets: a failing identifier leaves 0 attributes and class -1,
    // while failing metrics leave both attributes and class 42 in place.
    struct Case {
        const char* name;
        void (*setup)(FakeGeoObject&);
        HRESULT hr;
        std::int32_t attributes;
        std::int32_t metricsType;
        std::int32_t classCode;
    } cases[] = {
        {"complete", [](FakeGeoObject&) {}, S_OK, 2, kGeoMetricsLine, 42},
        {"identifier fails", [](FakeGeoObject& o) { o.guidResult = E_FAIL; }, E_FAIL, 0, 0, -1},
        {"class fails", [](FakeGeoObject& o) { o.classResult = E_UNEXPECTED; }, E_UNEXPECTED, 0, 0, -1},
        {"no attribute enumerator", [](FakeGeoObject& o) { o.enumResult = E_NOINTERFACE; }, S_OK, 0,
         kGeoMetricsLine, 42},
        {"unreadable value is skipped",
         [](FakeGeoObject& o) {
             // The bad value sits between the two good ones, so a count of 2 also proves that
             // loading carries on after it.
             o.attributes.insert(o.attributes.begin() + 1, {99, Variant::I4(1), E_FAIL});
         },
         S_FALSE, 2, kGeoMetricsLine, 42},
        {"no metrics", [](FakeGeoObject& o) { o.blobResult = S_FALSE; }, S_FALSE, 2, 0, 42},
        {"metrics fail", [](FakeGeoObject& o) { o.blobResult = E_OUTOFMEMORY; }, E_OUTOFMEMORY, 2, 0, 42},
        {"null metrics array", [](FakeGeoObject& o) { o.hasBlob = false; }, S_OK, 2, 0, 42},
        {"truncated metrics", [](FakeGeoObject& o) { o.blob.resize(o.blob.size() - 1); }, E_FAIL, 2, 0, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectHolder h;
        FakeGeoObject& o = *h.object;
        o.id = TestGuid(0x30);
        o.attributes = {{75, Variant::I4(3)}, {116, Variant::Bstr(u"Name")}};
        o.blob = LineMetricsBlob();
        // Runs after the defaults are in place, because a row may insert into the attribute list
        // or shorten the blob.
        c.setup(o);

        CGeoFeature f;
        // Left-overs of an earlier load go first.
        SetAttribute(f.attributes, 1, Variant::I4(1));
        // Area and 7 match no row's expected values, so a member the load leaves untouched shows
        // up as a mismatch.
        f.metrics.Reset(kGeoMetricsArea);
        f.classCode = 7;

        EXPECT_EQ(f.LoadFromObject(&o), c.hr);
        EXPECT_EQ(f.attributes.Count(), c.attributes);
        EXPECT_EQ(f.metrics.Type(), c.metricsType);
        EXPECT_EQ(f.classCode, c.classCode);
        EXPECT_EQ(FindAttribute(f.attributes, 1), nullptr);
        EXPECT_EQ(FindAttribute(f.attributes, 99), nullptr);
        if (c.metricsType == kGeoMetricsLine) {
            // With null the call writes nothing and returns the byte count, which sizes the vector
            // for the second call.
            std::vector<std::uint8_t> back(f.metrics.Serialize(nullptr));
            f.metrics.Serialize(back.data());
            EXPECT_EQ(back, o.blob);
        }
        EXPECT_EQ(o.refs, 1u) << "references handed out are released";
    }
}

TEST(FeatureLoad, NullObject)
{
    CGeoFeature f;
    SetAttribute(f.attributes, 1, Variant::I4(1));
    f.id = TestGuid(1);
    // The error does not protect earlier contents: attributes, identifier and class code are reset
    // even though there is no object to read.
    EXPECT_EQ(f.LoadFromObject(nullptr), E_POINTER);
    EXPECT_EQ(f.attributes.Count(), 0);
    EXPECT_TRUE(f.id.IsNull());
    EXPECT_EQ(f.classCode, -1);
}

TEST(FeatureLoad, GetAttributesInListOrder)
{
    CGeoFeature f;
    CGeoFeature::TAttributes out;
    EXPECT_EQ(f.GetAttributes(&out), S_FALSE);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(out.values, nullptr);
    EXPECT_EQ(f.GetAttributes(nullptr), E_POINTER);

    // Set in descending code order, so the checks below tell list order from sorting by code.
    SetAttribute(f.attributes, 116, Variant::Bstr(u"Skerry"));
    SetAttribute(f.attributes, 75, Variant::I2(4));
    ASSERT_EQ(f.GetAttributes(&out), S_OK);
    ASSERT_EQ(out.count, 2);
    EXPECT_EQ(out.codes[0], 116);
    EXPECT_EQ(out.codes[1], 75);
    EXPECT_EQ(out.values[0], Variant::Bstr(u"Skerry"));
    EXPECT_EQ(out.values[1], Variant::I2(4));
}
