// The tide component: both calculators are created through the class registry; without tide data every
// station is refused and the results fail cleanly.
#include "engine/TideCalculators.h"
#include "EngineFakes.h"
#include "engine/ChartEngineClasses.h"
#include "engine/ChartEngineIds.h"
#include "engine/ICMCLStreamCalculator.h"
#include "engine/ICMCLTidalHLW.h"
#include "platform/com/ClassRegistry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each test gets a new pair of calculators, because SetUp runs before every test body. Both come
// from the same class id and differ by the interface asked for. The classes have to be registered
// before the first creation.
class TideCalculatorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        ASSERT_EQ(CoCreateInstance(CLSID_CMCLTides2, &height), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_CMCLTides2, &stream), S_OK);
    }
    RefPtr<ICMCLTidalHLW> height;
    RefPtr<ICMCLStreamCalculator> stream;
};

TEST_F(TideCalculatorsTest, CreationByInterface)
{
    RegisterChartEngineClasses(); // a second call changes nothing
    struct Case {
        const IID* iid;
        HRESULT expected;
    } cases[] = {
        {&IID_ICMCLTidalHLW, S_OK},
        {&IID_ICMCLStreamCalculator, S_OK},
        {&IID_IUnknown, S_OK},
        {&IID_IGeoDatabase, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        // The pointer starts as null so that the release below is skipped when the interface is
        // refused.
        void* out = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_CMCLTides2, nullptr, CLSCTX_INPROC_SERVER, *c.iid, &out), c.expected)
            << c.iid->ToString();
        // A successful creation hands the caller one reference through a raw pointer, so it has to
        // be given back by hand here.
        if (out)
            static_cast<IUnknown*>(out)->Release();
    }
    // Each calculator answers its own interface, and only that one.
    EXPECT_FALSE(height.As<ICMCLStreamCalculator>());
    EXPECT_FALSE(stream.As<ICMCLTidalHLW>());
}

TEST_F(TideCalculatorsTest, DateAndTimeAreChecked)
{
    // 2024 is a leap year; 1900 is not, being divisible by 100 but not by 400, while 2000 is.
    // Hours run from 0 to 24 with 24.0 itself allowed. NaN has its own row because it compares
    // false with both limits, so a check written as "below 0 or above 24" would let it through.
    struct Case {
        std::int32_t year, month, day;
        double hours;
        HRESULT expected;
    } cases[] = {
        {2024, 2, 29, 12.5, S_OK},
        {2023, 2, 29, 0.0, E_INVALIDARG},
        {1900, 2, 29, 0.0, E_INVALIDARG},
        {2000, 2, 29, 24.0, S_OK},
        {2024, 13, 1, 0.0, E_INVALIDARG},
        {2024, 4, 31, 0.0, E_INVALIDARG},
        {2024, 1, 0, 0.0, E_INVALIDARG},
        {2024, 1, 1, -0.1, E_INVALIDARG},
        {2024, 1, 1, 24.1, E_INVALIDARG},
        {2024, 1, 1, std::numeric_limits<double>::quiet_NaN(), E_INVALIDARG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(height->SetDateTime(c.year, c.month, c.day, c.hours), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hours;
        EXPECT_EQ(stream->SetDateTime(c.year, c.month, c.day, c.hours), c.expected);
    }
    EXPECT_EQ(height->SetInputTimeGMT(1), S_OK);
    EXPECT_EQ(height->SetOutputTimeGMT(1), S_OK);
}

TEST_F(TideCalculatorsTest, StationsAreRefusedWithoutTideData)
{
    // E_INVALIDARG means that the object is missing or of a class this calculator does not handle.
    // E_FAIL means that the class fits but the station gives no tide data. An error from reading
    // the class comes back unchanged.
    struct Case {
        const char* name;
        RefPtr<IGeoObject> object;
        HRESULT heightResult;
        HRESULT streamResult;
    } cases[] = {
        {"no object", nullptr, E_INVALIDARG, E_INVALIDARG},
        {"tide station", MakeComObject<StubGeoObject>(kClassTideStation), E_FAIL, E_INVALIDARG},
        {"stream station", MakeComObject<StubGeoObject>(kClassStreamStation1), E_INVALIDARG, E_FAIL},
        {"other stream station", MakeComObject<StubGeoObject>(kClassStreamStation3), E_INVALIDARG, E_FAIL},
        {"light", MakeComObject<StubGeoObject>(75), E_INVALIDARG, E_INVALIDARG},
        {"unreadable class", MakeComObject<StubGeoObject>(0, E_UNEXPECTED), E_UNEXPECTED, E_UNEXPECTED},
    };
    // A valid time is set first, so the failures below come from the station and not from a
    // missing date.
    ASSERT_EQ(height->SetDateTime(2024, 6, 1, 10.0), S_OK);
    ASSERT_EQ(stream->SetDateTime(2024, 6, 1, 10.0), S_OK);
    for (const Case& c : cases) {
        EXPECT_EQ(height->SetStation(c.object.Get()), c.heightResult) << c.name;
        EXPECT_EQ(stream->SetStation(c.object.Get()), c.streamResult) << c.name;

        double metres = 7.0;
        EXPECT_TRUE(FAILED(height->GetHeight(&metres))) << c.name;
        TideEvent events[32];
        // The counts start at -1 so that a sum of 0 shows they were written although the call
        // failed; left untouched they would add up to -2.
        std::int32_t highs = -1, lows = -1;
        EXPECT_TRUE(FAILED(height->GetHighLowWaters(events, 32, &highs, &lows))) << c.name;
        EXPECT_EQ(highs + lows, 0) << c.name;

        double knots = 0, degrees = 0;
        std::uint8_t kind = kStreamNone;
        EXPECT_TRUE(FAILED(stream->GetStream(&knots, &degrees, &kind))) << c.name;
        EXPECT_EQ(kind, kStreamNone) << c.name;
    }
}

// Neither a station nor a date is set here, so E_POINTER also shows that the pointers are checked
// before the calculator's state.
TEST_F(TideCalculatorsTest, NullOutputs)
{
    std::int32_t count = 0;
    double value = 0;
    std::uint8_t kind = 0;
    EXPECT_EQ(height->GetHeight(nullptr), E_POINTER);
    EXPECT_EQ(height->GetHighLowWaters(nullptr, 4, &count, &count), E_POINTER);
    EXPECT_EQ(height->GetHighLowWaters(nullptr, 0, nullptr, &count), E_POINTER);
    EXPECT_EQ(stream->GetStream(&value, nullptr, &kind), E_POINTER);
}

} // namespace
