// Start values of the shared tables, valid before anything of the start-up has run.
#include "state/SharedTables.h"
#include "overlays/ChartRedrawSteps.h"
#include "sensors/PositionSensorRecord.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

template <typename T> bool AllZero(const T& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return std::all_of(bytes, bytes + sizeof(T), [](unsigned char b) { return b == 0; });
}

bool TablesAsLoaded()
{
    bool zero = AllZero(SetupParameters) && AllZero(PositionSensors.PositionSensorRecords) &&
                SharedTables.OwnShipPosition == GeoPoint{} &&
                SharedTables.SecondaryShipPosition == GeoPoint{};
    for (const GeoPoint& p : SharedTables.DangerPoints)
        zero = zero && p == GeoPoint{};
    return zero;
}

// Checked in a fresh process, as a program that fails before reading its settings sees them.
TEST(SharedTablesTest, RecordsStartZeroedBeforeAnySettingsAreRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(TablesAsLoaded() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// The chart window's extent and its widened copy start as the whole world until the first drawing.
TEST(SharedTablesTest, ViewExtentsStartAsTheWholeWorld)
{
    for (const GeoRect& r : {ChartRedraw.ViewExtent, ChartRedraw.ViewExtentMargin}) {
        EXPECT_EQ(r.west, -2147483647);
        EXPECT_EQ(r.south, -1073741824);
        EXPECT_EQ(r.east, 2147483647);
        EXPECT_EQ(r.north, 1073741824);
    }
}

TEST(SharedTablesTest, TextsStartWithTheirValues)
{
    EXPECT_EQ(SharedTables.NetworkSensorAddress, "0.0.0.0");
    EXPECT_EQ(SharedTables.DisplayCategoryHint,
              "Left: ECDIS Standard chart settings, Right: Show chart and route only");
    for (const std::string& t : SharedTables.SettingsLoaderTexts)
        EXPECT_TRUE(t.empty());
    EXPECT_TRUE(SharedTables.ChartInstallFolders[0].empty() && SharedTables.ChartInstallFolders[1].empty());
    EXPECT_TRUE(SharedTables.UpdateMonitorFolders[0].empty() && SharedTables.UpdateMonitorFolders[1].empty());
}

} // namespace
