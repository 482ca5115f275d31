// Start values of the shared tables, valid before anything of the start-up has run.
#include "app/SharedTables.h"
#include "app/SetupParameters.h"
#include "sensors/PositionSensorRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

template <typename T> bool AllZero(const T& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return std::all_of(bytes, bytes + sizeof(T), [](unsigned char b) { return b == 0; });
}

TEST(SharedTablesTest, RecordsStartZeroedBeforeAnySettingsAreRead)
{
    EXPECT_TRUE(AllZero(SetupParameters));
    EXPECT_TRUE(AllZero(PositionSensorRecords));
    EXPECT_EQ(OwnShipPosition, GeoPoint{});
    EXPECT_EQ(SecondaryShipPosition, GeoPoint{});
    for (const GeoPoint& p : DangerPoints)
        EXPECT_EQ(p, GeoPoint{});
}

TEST(SharedTablesTest, WorldExtentsStartAsTheWholeWorld)
{
    for (const GeoRect& r : WorldExtents) {
        EXPECT_EQ(r.west, -2147483647);
        EXPECT_EQ(r.south, -1073741824);
        EXPECT_EQ(r.east, 2147483647);
        EXPECT_EQ(r.north, 1073741824);
    }
}

TEST(SharedTablesTest, TextsStartWithTheirValues)
{
    EXPECT_EQ(NetworkSensorAddress, "0.0.0.0");
    EXPECT_EQ(DisplayCategoryHint, "Left: ECDIS Standard chart settings, Right: Show chart and route only");
    for (const std::string& t : SettingsLoaderTexts)
        EXPECT_TRUE(t.empty());
    EXPECT_TRUE(ChartInstallFolders[0].empty() && ChartInstallFolders[1].empty());
    EXPECT_TRUE(UpdateMonitorFolders[0].empty() && UpdateMonitorFolders[1].empty());
}

} // namespace
