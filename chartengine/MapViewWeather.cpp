/*
 * Paints the weather layer through a cache of one finished image per view, kept under cacheMutex.
 * Each call that gets past the checks builds a key from the picture size, the weather's generation
 * and the geographic position of three corners, and redraws the layer when the key differs from
 * the cached one.
 */
#include "chartengine/MapViewWeather.h"

#include "chartengine/MapView.h"
#include "platform/vcl/PictureMemory.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <map>
#include <mutex>

namespace {

struct LayerCache {
    std::array<std::int32_t, 6> corners{};
    QSize size;
    std::uint64_t generation = 0;
    QImage image;
};

std::mutex cacheMutex;
std::map<const MapView*, LayerCache> caches;

} // namespace

bool ViewShowsWeather(int viewId, double scale)
{
    constexpr int kMainChartViewId = 27;
    return viewId == kMainChartViewId && scale >= 500000.0;
}

void DrawWeatherOver(MapView* view, QPainter* painter, const QSize& size)
{
    ChartWeatherLink* weather = view ? view->Weather() : nullptr;
    if (!painter || !weather || !weather->Shown() || size.isEmpty() ||
        !ViewShowsWeather(view->ViewId(), view->GetScale()))
        return;
    LayerCache key;
    key.size = size;
    key.generation = weather->Generation();
    for (int i = 0; i < 3; ++i) {
        // Takes bottom left, top right and bottom right, in that order; a pan, zoom or turn of the
        // view moves at least one of them.
        const int x = i == 0 ? 0 : size.width(), y = i == 1 ? 0 : size.height();
        view->ScreenToGeo(x, y, &key.corners[2 * i], &key.corners[2 * i + 1]);
    }
    std::lock_guard lock(cacheMutex);
    LayerCache& cache = caches[view];
    if (cache.image.isNull() || cache.corners != key.corners || cache.size != key.size ||
        cache.generation != key.generation) {
        key.image = MakeRecycledImage(size, QImage::Format_ARGB32_Premultiplied);
        key.image.fill(Qt::transparent);
        QPainter layer(&key.image);
        weather->Draw(&layer, size, view);
        // Ends the painter before the image it draws on is moved into the cache.
        layer.end();
        cache = std::move(key);
    }
    painter->save();
    painter->resetTransform();
    painter->drawImage(0, 0, cache.image);
    painter->restore();
}
