// The weather over the charts, as the chart manager and the views reach it. The weather subsystem implements
// it and gives it to the manager and to each view the program makes (GiveChartWeather); each call finds the
// weather manager there is at the time, if any.
#pragma once

#include "engine/IGeoDatabaseQuery.h"
#include "platform/com/Guid.h"

#include <cstdint>

class MapView;
class QPainter;
class QSize;
struct GeoCover;

class ChartWeatherLink {
public:
    // The weather data's presentation topic, while the weather manager is initialised and gives one.
    virtual bool Topic(GUID* topic) = 0;
    // A forecast is loaded and shown, and none is loading.
    virtual bool Shown() = 0;
    // The weather database's query over the cover at scale g with the drawing parameter list, executed, and
    // the topic it draws with; false when there is none.
    virtual bool Query(const GeoCover* cover, std::uint32_t g, GUID* topic,
                       RefPtr<IGeoDatabaseQuery>* query) = 0;
    // Changes with every load, setting and display time change: a drawn layer older than it is stale.
    virtual std::uint64_t Generation() = 0;
    // Draws the weather layer over a picture of the view of that size.
    virtual void Draw(QPainter* painter, const QSize& size, MapView* view) = 0;

protected:
    ~ChartWeatherLink() = default;
};
