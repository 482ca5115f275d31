// The weather layer over a chart view's finished picture.
#pragma once

class MapView;
class QPainter;
class QSize;

// The weather layer belongs to the main chart view (not the overview), from 1:500,000 outwards.
bool ViewShowsWeather(int viewId, double scale);

// Paints the weather manager's layer when the view shows weather, the overlay is shown and no forecast is
// loading; the layer is drawn again only when the view or the weather changed.
void DrawWeatherOver(MapView* view, QPainter* painter, const QSize& size);
