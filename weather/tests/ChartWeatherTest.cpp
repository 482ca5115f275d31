// The weather manager as the chart manager and the main view reach it: the weather topic's presentation
// libraries and the weather query of a drawing.
#include "weather/ChartWeather.h"

#include "ManagerFixture.h"
#include "QueryBuildingSuite.h"

#include "weather/WeatherManager2.h"

#include <gtest/gtest.h>

using cetest::QueryBuilding;

namespace {

class MapManagerTest : public managertest::ManagerFixture {};

TEST_F(MapManagerTest, TheWeatherTopicLoadsItsLibrariesOnce)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    Install("Weather", cells);
    RefPtr<IGeoDatabase> weatherDb = chartdb::NewDatabaseObject();
    ASSERT_EQ(weatherDb->Open(u"Weather"), S_OK);
    WeatherManager2 weather;
    weather.SetDatabase(weatherDb.Get());
    weather.SetInitialized(true);
    WeatherManager = &weather;
    GiveChartWeather(*manager_);
    EXPECT_EQ(manager_->Init(""), 1);
    EXPECT_EQ(manager_->ReloadPresentations(), S_OK);
    WeatherManager = nullptr;
    // The weather data here has the chart topic: its libraries are the chart libraries, loaded once.
    EXPECT_EQ(manager_->Presentations().size(), 2u);
}

class WeatherQueryBuilding : public QueryBuilding {
protected:
    void SetUp() override
    {
        GiveChartWeather(h.view);
        QueryBuilding::SetUp();
    }
    void TearDown() override { WeatherManager = nullptr; }
};

TEST_F(WeatherQueryBuilding, WeatherQueryFromOneToHalfAMillion)
{
    WeatherManager2 weather;
    weather.SetDatabase(Database());
    weather.SetInitialized(true);
    weather.SetForecastLoaded(true);
    weather.SetDisplayOn(true);
    WeatherManager = &weather;
    EXPECT_EQ(Queries(400000), 1);
    EXPECT_EQ(Queries(500000), 2);
    weather.SetLoading(true);
    EXPECT_EQ(Queries(500000), 1);
    weather.SetLoading(false);
    EXPECT_EQ(Queries(500000, 1), 1); // not for searches
}

} // namespace
