// The draw context of one picture: target, picture rectangle and the engine objects a pass draws with.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <QPointF>

#include <cstdint>
#include <functional>
#include <vector>

class QImage;
class QPainter;
class QPolygonF;
struct IGeoDraw;
struct IGeoInfo;
struct IGeoProjection;
struct IMapViewport;

// Engine position -> logical picture coordinates (origin at the picture centre, y upwards);
// false when the position cannot be shown.
using GeoToLogical = std::function<bool(const GeoPoint& position, QPointF* logical)>;
// Positions to logical coordinates as a GeoToLogical maps them one by one, for a whole line in one call;
// false when none can be shown. `isometric`, when not null, holds the isometric latitudes of the positions
// (RenderFeature::partIsometric).
using GeoLineToLogical = std::function<bool(const std::vector<GeoPoint>& positions,
                                            const std::vector<double>* isometric, QPolygonF* logical)>;

struct GeoDrawContext {
    QPainter* device = nullptr; // painter on the picture being drawn
    QImage* image = nullptr;    // the picture (its size fixes the centre); may be null when device is set
    // Picture rectangle in logical coordinates (origin at the centre, y upwards); all zero = no limit.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    IGeoDraw* drawer = nullptr;           // collects symbolised features; not owned
    IGeoProjection* projection = nullptr; // geographic -> projected; not owned
    IMapViewport* viewport = nullptr;     // projected -> logical; not owned
    std::intptr_t reserved[2] = {};
    IGeoInfo* info = nullptr; // record of what the picture shows; not owned

    // Positions to logical coordinates. When empty, the projection's projected points are taken as logical
    // coordinates (no rotation).
    GeoToLogical toLogical;
    // Optional beside toLogical: the same mapping for whole lines (one call per line instead of per point).
    GeoLineToLogical lineToLogical;
    // Whether an S-52 viewing group (13030, 27070, ...) is shown; empty = every group. Texts follow their
    // object's group and the text-group mask of the display parameters.
    std::function<bool(std::int32_t viewingGroup)> viewingGroupShown;
    // The view's palette (0xAARRGGBB entries) for the library's palette index map; null = the library's
    // own colours.
    const std::uint32_t* palette = nullptr;
    std::int32_t paletteSize = 0;
};
