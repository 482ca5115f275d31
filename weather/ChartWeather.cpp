/*
 * Gives the chart manager and the chart views their access to the weather through one shared link
 * object. The link holds no state: each call looks up the global WeatherManager anew, so the
 * manager may appear or go after the link was handed out, and without one the calls report no
 * weather or do nothing. Queries run against the manager's own database with its current draw
 * parameters, while drawing hands the manager a projection built from the view.
 */
#include "weather/ChartWeather.h"

#include "chartengine/ChartWeatherLink.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "engine/IGeoDatabase.h"
#include "platform/geodesy/cmgbase.h"
#include "weather/WeatherManager2.h"

namespace {

// Both functions keep the bare view pointer, so the projection must not outlive the view. On
// failure they return false and leave the outputs unset.
WeatherProjection ProjectionOf(MapView* view)
{
    WeatherProjection p;
    p.toGeo = [view](int x, int y, double& lat, double& lon) {
        std::int32_t la = 0, lo = 0;
        if (view->ScreenToGeo(x, y, &la, &lo) != S_OK)
            return false;
        lat = nrm2deg(la);
        lon = nrm2deg(lo);
        return true;
    };
    p.toScreen = [view](double lat, double lon, double& x, double& y) {
        int sx = 0, sy = 0;
        // Longitudes above 180 are turned to the western form for the view: 200 becomes -160.
        if (lat < -90 || lat > 90 || view->GeoToScreenDeg(lat, lon > 180 ? lon - 360 : lon, &sx, &sy) != S_OK)
            return false;
        x = sx;
        y = sy;
        return true;
    };
    return p;
}

// The one weather manager, whichever there is at the call.
class WeatherOfCharts final : public ChartWeatherLink {
public:
    bool Topic(GUID* topic) override
    {
        WeatherManager2* weather = WeatherManager;
        return weather && weather->IsInitialized() && SUCCEEDED(weather->GetTopicGuid(topic));
    }
    bool Shown() override
    {
        const WeatherManager2* weather = WeatherManager;
        return weather && weather->IsOverlayVisible() && !weather->IsLoading();
    }
    // The query is handed out only when each step has succeeded; the topic may already be filled
    // when a later step fails.
    bool Query(const GeoCover* cover, std::uint32_t g, GUID* topic, RefPtr<IGeoDatabaseQuery>* query) override
    {
        WeatherManager2* weather = WeatherManager;
        if (!weather || FAILED(weather->GetTopicGuid(topic)))
            return false;
        // Attach takes over the reference that GetGeoDatabase returns, without adding another.
        RefPtr<IGeoDatabase> db = RefPtr<IGeoDatabase>::Attach(weather->GetGeoDatabase());
        RefPtr<IGeoDatabaseQuery> q;
        if (!db || FAILED(db->CreateQuery(q.Put())) || !q ||
            FAILED(q->OpenByScales(cover, g, g, 0xFFFFFFFFu)))
            return false;
        weather->BuildDrawParameters();
        // A copy: the query reads it while another drawing may build the list again.
        WeatherDrawParameters params = weather->GetDrawParameters();
        const std::int32_t n = params.count;
        // With no draw parameters the query runs without SetParams.
        if (n > 0 && FAILED(q->SetParams(params.values.data(), params.ids.data(), n, n)))
            return false;
        if (FAILED(q->Execute(0)))
            return false;
        *query = std::move(q);
        return true;
    }
    std::uint64_t Generation() override
    {
        const WeatherManager2* weather = WeatherManager;
        return weather ? weather->Generation() : 0;
    }
    void Draw(QPainter* painter, const QSize& size, MapView* view) override
    {
        if (WeatherManager2* weather = WeatherManager)
            weather->Draw(painter, size, ProjectionOf(view));
    }
};

ChartWeatherLink& WeatherLink()
{
    static WeatherOfCharts link;
    return link;
}

} // namespace

void GiveChartWeather(MapManager& manager)
{
    manager.SetWeather(&WeatherLink());
}

void GiveChartWeather(MapView& view)
{
    view.SetWeather(&WeatherLink());
}
