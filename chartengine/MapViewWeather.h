// The weather layer over a chart view's finished picture.
#pragma once

class MapView;
class QPainter;
class QSize;

// Paints the weather manager's layer when the overlay is shown and no forecast is loading; the layer is
// drawn again only when the view or the weather changed.
void DrawWeatherOver(MapView* view, QPainter* painter, const QSize& size);
