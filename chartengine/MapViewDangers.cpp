// Danger objects of the look-ahead zone and of the route-check zones drawn over the chart: outlines,
// dotted fills and markers, hatching of zones whose check failed, the engine-drawn highlight, the corridor
// width test, the danger-category filter and the hand-over of the view's danger lists.
#include "chartengine/MapViewDangers.h"

#include "chartengine/CMDispParams.h"
#include "chartengine/DangerObject.h"
#include "chartengine/DataSetRegions.h"
#include "chartengine/DecodedGeometry.h"
#include "chartengine/DotPattern.h"
#include "chartengine/IntersectObject.h"
#include "chartengine/MapManagerLink.h"
#include "chartengine/MapView.h"
#include "chartengine/ObjectScreenMetrics.h"
#include "chartengine/RastrTool.h"
#include "chartengine/Scene.h"
#include "chartengine/ZoneDangerObjects.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoProjection.h"
#include "engine/IGeoProperties.h"
#include "engine/IMapViewport.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace {

// Library colour indices of the S-52 colour tokens used here.
constexpr int kColourCHBLK = 2;
constexpr int kColourCHGRF = 4;
constexpr int kColourLITYW = 16;
constexpr int kColourDNGHL = 18;

constexpr std::int32_t kAttributeCATREA = 56;
constexpr std::int32_t kAttributeRESTRN = 131;
constexpr std::int32_t kClassRESARE = 112;
constexpr std::int32_t kClassSOUNDG = 129;

// Category bit of a class (RESARE is decided by its attributes).
int CategoryBitOfClass(std::int32_t classCode)
{
    // Returns a bit number, not a mask: IsDangerCategoryShown shifts the caller's mask by it. Bits
    // 6 and 12 do not come from this table, because they depend on the attributes of a restricted
    // area.
    switch (classCode) {
    case 150:
        return 1; // TSEZNE
    case 68:
        return 2; // ISTZNE
    case 112:
        return 3; // RESARE
    case 27:
        return 4; // CTNARE
    case 88:
        return 5; // OSPARE
    case 83:
        return 7; // MIPARE
    case 120:
        return 8; // SPLARE
    case 133:
        return 9; // SUBTLN
    case 4:
        return 10; // ACHARE
    case 82:
        return 11; // MARCUL
    case 42:       // DEPARE
    case 46:       // DRGARE
    case 57:       // FLODOC
    case 65:       // HULKES
    case 71:       // LNDARE
    case 95:       // PONTON
    case 122:      // SLCONS
    case 154:      // UNSARE
        // Bit 17 is the value 0x20000 that the drawing and highlighting code tests on its own to
        // switch the contour object list, so the number here and that constant must change
        // together.
        return 17;
    default:
        // A class without a case of its own falls under bit 16 and is hidden or shown with mask
        // value 0x10000.
        return 16;
    }
}

// The dotted pattern: pixels 1, 3, 5 and 7 of rows 0, 2, 4 and 6.
QBitmap DottedPattern()
{
    return DotPattern(1, 0);
}

bool IsSolid(const QBrush* brush)
{
    // A null brush counts as not solid, so callers must test the pointer again before they use the
    // brush on that path.
    return brush && brush->style() == Qt::SolidPattern;
}

// Geographic points to the painter's logical coordinates (projection, then viewport).
bool ToLogical(GeoDrawContext* ctx, const GeoPoint* points, int count, QPolygon* out)
{
    if (!ctx->projection || count <= 0)
        return false;
    std::vector<TMSPoint> projected(static_cast<std::size_t>(count));
    if (FAILED(ctx->projection->GeoToProj(points, projected.data(), count)))
        return false;
    // The conversion runs in place. Without a viewport the projected units go out as they are.
    if (ctx->viewport && FAILED(ctx->viewport->ProjToDev(projected.data(), projected.data(), count)))
        return false;
    // The output is touched after both conversions have succeeded, so a failure leaves the
    // caller's polygon unchanged.
    out->clear();
    for (const TMSPoint& p : projected)
        *out << QPoint(p.x, p.y);
    return true;
}

// The zone outline as a polygon in the painter's logical coordinates and as a region in device pixels.
bool MakeZonePolygonRegions(const TGeoPolygone& polygon, const QTransform& toDevice, GeoDrawContext* ctx,
                            QRegion* device, QPolygon* logical)
{
    if (polygon.points.empty())
        return false;
    QPolygon points;
    if (!ToLogical(ctx, polygon.points.data(), polygon.count(), &points))
        return false;
    if (logical)
        *logical = points;
    // The region is mapped through the painter's transform because it is meant for tests and
    // drawing with the transform reset, while the logical polygon suits a painter that still has
    // it. With the odd-even rule, a part that the outline winds round twice is left out.
    if (device)
        *device = QRegion(toDevice.map(points), Qt::OddEvenFill);
    return true;
}

// Whether a device region is worth drawing in: its box wider and higher than `minimum` pixels and
// overlapping the picture.
bool RegionDrawable(const QRegion& region, const QRect& picture, int minimum)
{
    const QRect box = region.boundingRect();
    // The comparison is strict: with a minimum of 5 the box must be at least 6 pixels wide and 6
    // high.
    return !region.isEmpty() && box.width() > minimum && box.height() > minimum && box.intersects(picture);
}

QRect PictureRect(const QPainter* painter)
{
    const QPaintDevice* d = painter->device();
    // Without a device the rectangle is null and intersects nothing, so RegionDrawable then
    // rejects the zone.
    return d ? QRect(0, 0, d->width(), d->height()) : QRect();
}

// Fills the region (device pixels; the painter has no transform) with the brush: a pattern leaves what lies
// beneath its clear pixels and sets the others to the colour.
void FillRegionPattern(QPainter* painter, const QRegion& region, const QBrush* brush, const QColor& colour)
{
    if (!brush || region.isEmpty())
        return;
    // The clip is intersected with the one already set, so a caller's narrower clip still holds.
    // The fill covers the whole bounding box and relies on this clip for the region's shape.
    painter->save();
    painter->setClipRegion(region, Qt::IntersectClip);
    // The colour is set on a copy, since the same brush serves the other objects of the zone.
    QBrush b = *brush;
    b.setColor(colour);
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->fillRect(region.boundingRect(), b);
    painter->restore();
}

void DrawDangerMarker(QPainter* painter, QPoint p, int size, const QPen* pen, const QPen* underlay,
                      const QBrush* brush)
{
    // The square spans 2 * h pixels: size 10 gives h = 5 and runs from p - 5 to p + 4, and size 11
    // gives the same square because the division truncates.
    const int h = size / 2;
    const QRect r(QPoint(p.x() - h, p.y() - h), QPoint(p.x() + h - 1, p.y() + h - 1));
    // The wider underlay goes first, so that the pen drawn over it leaves a dark edge on both
    // sides.
    if (underlay) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(*underlay);
        painter->drawRect(r);
    }
    painter->setPen(pen ? *pen : QPen(Qt::NoPen));
    // Patterns cannot go through the painter's brush here, because the dots must take the pen's
    // colour. The frame is drawn without a fill and the pattern is laid into the square
    // afterwards.
    if (!IsSolid(brush)) {
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        if (brush && brush->style() != Qt::NoBrush)
            FillRegionPattern(painter, QRegion(r), brush, pen ? pen->color() : QColor());
    } else {
        painter->setBrush(*brush);
        painter->drawRect(r);
    }
}

void DrawOutlines(QPainter* painter, const std::vector<QPolygon>& outlines)
{
    // A polyline is not closed by the painter and takes no brush, so an outline closes when its
    // last point repeats its first.
    for (const QPolygon& o : outlines)
        painter->drawPolyline(o);
}

// Outlines of a device region traced along its pixel rows.
bool RegionOutlines(const QRegion& region, std::vector<QPolygon>* outlines)
{
    CRastrTool tool;
    if (!CRastrTool::LoadRegionData(region, tool))
        return false;
    std::int32_t count = 0, total = 0;
    const std::int32_t* sizes = nullptr;
    const TPoint* points = nullptr;
    // Failure leaves the caller's outlines untouched, and a result without points counts as
    // failure. DrawZoneObjects then falls back to a marker for tiny areas.
    if (!tool.GetOutlines(&count, &sizes, &points, &total) || total < 1)
        return false;
    outlines->clear();
    // The points of the outlines lie one after another in a single array, so the index runs on
    // across outlines: sizes 4 and 5 take points 0 to 3 and then 4 to 8. They are copied while the
    // tool that supplied them still exists.
    for (std::int32_t i = 0, at = 0; i < count; ++i) {
        QPolygon o;
        for (std::int32_t k = 0; k < sizes[i]; ++k, ++at)
            o << QPoint(points[at].x, points[at].y);
        outlines->push_back(o);
    }
    return true;
}

// The metrics clip rectangle (projected units) of a logical clip rectangle.
GeoRect ProjectedClip(GeoDrawContext* ctx, const TMSRect& clip)
{
    TMSRect r = clip;
    TMSRect visible;
    // The clip is cut down to the visible device rectangle, both put in order first: a clip of 0
    // to 800 against a visible 100 to 600 leaves 100 to 600. If the visible rectangle cannot be
    // had, the clip is used as given.
    if (ctx->projection && SUCCEEDED(ctx->projection->GetVisibleDeviceRect(&visible))) {
        r.left = std::max(std::min(clip.left, clip.right), std::min(visible.left, visible.right));
        r.right = std::min(std::max(clip.left, clip.right), std::max(visible.left, visible.right));
        r.top = std::max(std::min(clip.top, clip.bottom), std::min(visible.top, visible.bottom));
        r.bottom = std::min(std::max(clip.top, clip.bottom), std::max(visible.top, visible.bottom));
    }
    // Starting from the device values gives a defined result when there is no viewport to convert
    // them.
    TMSRect projected = r;
    if (ctx->viewport)
        ctx->viewport->DevRectToProj(&r, &projected, 1);
    // The sides are sorted again because the conversion may flip an axis, which would swap top and
    // bottom.
    return {std::min(projected.left, projected.right), std::min(projected.top, projected.bottom),
            std::max(projected.left, projected.right), std::max(projected.top, projected.bottom)};
}

bool ZoneOutOfSight(const ZoneDangerObjects& zone, GeoDrawContext* ctx)
{
    GeoRect visible;
    // This cheap test on geographic rectangles spares the projection of the outline. If the
    // visible rectangle cannot be read, the zone counts as in sight and later tests decide.
    return ctx->projection && SUCCEEDED(ctx->projection->GetVisibleGeoRect(&visible)) &&
           !cross__GeoRect_GeoRect(&visible, &zone.coverRect);
}

} // namespace

// A missing object, a missing attribute and a value of another type all answer false, so a caller
// cannot tell them from a list that lacks the value.
bool ObjectAttributeListContains(IGeoObject* object, std::int32_t code, std::int16_t value)
{
    if (!object)
        return false;
    RefPtr<IGeoAttribute> attribute;
    if (FAILED(object->GetAttribute(code, attribute.Put())) || !attribute)
        return false;
    Variant v;
    // Nothing but an array of 16-bit integers is accepted, because the loop below reads the raw
    // bytes as such.
    if (FAILED(attribute->GetValue(&v)) || v.vt != (VT_ARRAY | VT_I2) || !v.parray)
        return false;
    const std::vector<std::uint8_t>& data = v.parray->data;
    // Items are copied out of the byte buffer to avoid unaligned reads. The bound ignores an odd
    // trailing byte: 5 bytes hold two items.
    for (std::size_t at = 0; at + 2 <= data.size(); at += 2) {
        std::int16_t item = 0;
        std::memcpy(&item, data.data() + at, 2);
        if (item == value)
            return true;
    }
    return false;
}

int IsDangerCategoryShown(IGeoObject* object, int mask, std::int32_t classCode)
{
    // Class code 0 means that the caller does not know the class, so it is read from the object.
    // Where the class stays unknown the object is shown, because hiding a danger is worse than
    // showing one too many.
    if (classCode == 0) {
        if (!object || FAILED(object->GetClassCode(&classCode)))
            return 1;
    }
    int bit = CategoryBitOfClass(classCode);
    if (classCode == kClassRESARE) {
        // Without its attributes a restricted area could belong to bit 3, 6 or 12, so it is shown.
        if (!object)
            return 1;
        // The order matters: an area with both values goes by its restriction and gets bit 6. With
        // neither, it keeps bit 3 from the table.
        if (ObjectAttributeListContains(object, kAttributeRESTRN, 14))
            bit = 6;
        else if (ObjectAttributeListContains(object, kAttributeCATREA, 28))
            bit = 12;
    }
    // The mask is shifted as unsigned so that a set top bit does not smear. With mask 0x48, bits 3
    // and 6 are shown and bit 12 is hidden.
    return (static_cast<std::uint32_t>(mask) >> bit) & 1u ? 1 : 0;
}

int MapView::FilterDangerObject(const TDangerObject& record, int mask, std::int32_t classCode)
{
    if (!IsInitialized())
        return 1;
    try {
        RefPtr<IGeoObject> object;
        // The object is looked up when the class is unknown or when it is a restricted area, whose
        // category needs the attributes. For other classes the code alone decides and the lookup
        // is saved. A failed lookup answers 1, as does an exception.
        if (classCode == 0 || classCode == kClassRESARE) {
            if (FindObjectById(record.objectId, object.Put()) != S_OK || !object)
                return 1;
        }
        return IsDangerCategoryShown(object.Get(), mask, classCode);
    } catch (...) {
        return 1;
    }
}

QRgb MapView::DangerColour(int libraryIndex)
{
    // Without a palette of its own the view takes the presentation library's colour.
    if (!palette_) {
        // The library's value carries red in its lowest byte: 0x00FF8000 becomes red 0, green 128
        // and blue 255. A value of 0 is taken as no entry and falls through to PaletteColour.
        const std::uint32_t c = GetColorEntry(libraryIndex);
        if (c != 0)
            return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    return PaletteColour(libraryIndex);
}

void MapView::DrawZoneDangers(const ZoneDangerObjects* zone, bool firstSweep, QPainter* painter,
                              const TMSRect& clip, GeoDrawContext* ctx, int mask)
{
    if (!zone || !painter || !ctx)
        return;
    try {
        // This is pixels per millimetre, so the factors below are sizes in millimetres. At 4000
        // pixels per metre it is 4, and the pens become 3, 2 and 4 pixels wide after truncation,
        // the markers 40 and 46. A width truncated to 0 is still drawn by Qt as a one-pixel line.
        const double x = pixelsPerMetreY * 0.001;
        if (firstSweep) {
            // The first sweep draws the contour list and depends on bit 17 as a whole.
            // DrawZoneObjects still filters its objects one by one with the full mask.
            if (!(mask & 0x20000))
                return;
            const QColor colour(DangerColour(kColourDNGHL));
            const QPen pen(colour, static_cast<int>(0.9 * x));
            const QBrush brush(colour, DottedPattern());
            DrawZoneObjects(zone, true, painter, &pen, nullptr, &brush, static_cast<int>(10 * x), clip, ctx,
                            mask);
        } else {
            // With nothing but bit 17 set the contour list alone is wanted, so the second sweep
            // has nothing to add.
            if (mask == 0 || mask == 0x20000)
                return;
            const QPen pen(QColor(DangerColour(kColourLITYW)), static_cast<int>(0.6 * x));
            // The optional keeps the pen alive for the call below, which takes a pointer. At 1.2
            // mm under a 0.6 mm pen, about 0.3 mm shows on both sides.
            std::optional<QPen> underlay;
            if (manager_ && colourScheme_ == 0)
                underlay = QPen(QColor(DangerColour(kColourCHBLK)), static_cast<int>(1.2 * x));
            DrawZoneObjects(zone, false, painter, &pen, underlay ? &*underlay : nullptr, nullptr,
                            static_cast<int>(11.74 * x), clip, ctx, mask);
        }
    } catch (...) {
    }
}

// Draws one of the zone's two lists in device pixels. Geometry goes from projected units through
// the viewport to logical coordinates and then through the saved painter transform. Lines and
// areas are cut to the zone, and further to their dataset's region where that is known, while
// points become unclipped markers. An object that cannot be opened or measured is skipped and the
// rest go on.
int MapView::DrawZoneObjects(const ZoneDangerObjects* zone, bool firstList, QPainter* painter,
                             const QPen* pen, const QPen* underlay, const QBrush* brush, int markerSize,
                             const TMSRect& clip, GeoDrawContext* ctx, int mask)
{
    if (!zone || !painter || !ctx || !ctx->projection)
        return 0;
    const std::vector<goGUID>& list = firstList ? zone->contourObjects : zone->dangerClassObjects;
    if (list.empty() || ZoneOutOfSight(*zone, ctx))
        return 0;
    const GeoRect metricsClip = ProjectedClip(ctx, clip);
    // The transform must be taken before it is reset below, since toPixel and the zone region both
    // need it.
    const QTransform toDevice = painter->transform();
    QRegion zoneDevice;
    if (!MakeZonePolygonRegions(zone->checkArea, toDevice, ctx, &zoneDevice, nullptr) ||
        !RegionDrawable(zoneDevice, PictureRect(painter), 5))
        return 0;

    // Saving before the try block lets the one restore at the end match it, whether or not the
    // loop throws.
    painter->save();
    try {
        // Everything below is drawn in device pixels.
        painter->resetTransform();
        painter->setBackgroundMode(Qt::TransparentMode);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setPen(pen ? *pen : QPen(Qt::NoPen));
        painter->setBrush(brush ? *brush : QBrush(Qt::NoBrush));
        const DataSetRegions datasetRegions(zone->dataSetIterators, ctx);
        const auto toPixel = [&](const TMSPoint& p) {
            TMSPoint q = p;
            if (ctx->viewport)
                ctx->viewport->ProjToDev(&q, &q, 1);
            return toDevice.map(QPoint(q.x, q.y));
        };
        const auto marker = [&](QPoint p) {
            // Clipping is switched off so that a marker near the zone's edge is not cut.
            painter->setClipping(false);
            DrawDangerMarker(painter, p, markerSize, pen, underlay, brush);
        };
        // The zone, narrowed to the dataset an object belongs to when its region is known.
        const auto objectArea = [&](IGeoObject* object) {
            // Where charts overlap, the dataset's region keeps an object from being drawn over an
            // area that belongs to another dataset. An unknown region falls back to the whole
            // zone.
            RefPtr<IGeoDataSet> dataset;
            if (SUCCEEDED(object->GetDataSet(dataset.Put())) && dataset)
                if (const QRegion* r = datasetRegions.RegionOf(dataset.Get()))
                    return zoneDevice.intersected(*r);
            return zoneDevice;
        };

        for (const goGUID& ref : list) {
            if (!ref.database)
                continue;
            RefPtr<IGeoObject> object;
            if (FAILED(ref.database->GetObject(ref.objectId, object.Put())) || !object)
                continue;
            if (IsDangerCategoryShown(object.Get(), mask, 0) != 1)
                continue;
            std::int32_t kind = 0;
            if (FAILED(object->GetGeometryType(&kind)))
                continue;
            TMapMetrics m;
            if (FAILED(ScreenMetricsOf(object.Get(), ctx->projection, &metricsClip, &m)))
                continue;
            std::vector<QPolygon> parts;
            // The parts share one point array and the index is carried from part to part: counts 3
            // and 2 take points 0 to 2 and 3 to 4. The bound on the array stops the loop if the
            // counts claim more points than there are.
            for (std::size_t at = 0, k = 0; k < m.polylines.size(); ++k) {
                QPolygon part;
                for (std::int32_t i = 0; i < m.polylines[k].count && at < m.points.size(); ++i, ++at)
                    part << toPixel(m.points[at]);
                parts.push_back(part);
            }
            switch (m.type) {
            case kMetricsPoint:
                if (!m.points.empty())
                    marker(toPixel(m.points[0]));
                break;
            case kMetricsLine:
                // The line is not cut geometrically: the clip region hides what lies outside the
                // zone. It is lifted again below so that it does not affect the next object.
                painter->setClipRegion(objectArea(object.Get()));
                if (underlay) {
                    painter->setPen(*underlay);
                    DrawOutlines(painter, parts);
                }
                painter->setPen(pen ? *pen : QPen(Qt::NoPen));
                DrawOutlines(painter, parts);
                painter->setClipping(false);
                break;
            case kMetricsArea: {
                painter->setClipping(false);
                QRegion area;
                // Exclusive-or turns rings inside rings into holes: a 100 by 100 outer part with a
                // 20 by 20 inner part leaves 9600 pixels. A plain union would fill the hole.
                for (const QPolygon& part : parts)
                    area = area.xored(QRegion(part, Qt::WindingFill));
                area = area.intersected(objectArea(object.Get()));
                std::vector<QPolygon> outlines;
                // The outlines are traced from the area after it was cut to the zone, so the drawn
                // border also follows the zone's edge where the object reaches beyond it.
                if (!area.isEmpty() && RegionOutlines(area, &outlines)) {
                    if (underlay) {
                        painter->setPen(*underlay);
                        painter->setBrush(Qt::NoBrush);
                        DrawOutlines(painter, outlines);
                    }
                    painter->setPen(pen ? *pen : QPen(Qt::NoPen));
                    // The pattern is laid first and the outlines over it, so that the dots do not
                    // break the border line.
                    if (!IsSolid(brush)) {
                        if (brush && brush->style() != Qt::NoBrush)
                            FillRegionPattern(painter, area, brush, pen ? pen->color() : QColor());
                        painter->setBrush(Qt::NoBrush);
                        DrawOutlines(painter, outlines);
                    } else {
                        painter->setBrush(*brush);
                        // All outlines go into one path with the odd-even rule, so that inner ones
                        // stay open as holes. Drawn one by one, the solid brush would fill them.
                        QPainterPath path;
                        for (const QPolygon& o : outlines)
                            path.addPolygon(o);
                        path.setFillRule(Qt::OddEvenFill);
                        painter->drawPath(path);
                    }
                } else if (area.isEmpty()) {
                    // No pixel of the object falls inside the zone, yet it may still touch it, for
                    // example when it is too small at this scale. The geographic test then
                    // supplies a meeting point, and a marker there keeps the danger visible.
                    GeoPoint meet;
                    QPolygon at;
                    if (IntersectObjectWithPolygon(&zone->checkArea, object.Get(), zone->safetyContour,
                                                   &meet) &&
                        ToLogical(ctx, &meet, 1, &at))
                        marker(toDevice.map(at[0]));
                } else {
                    // An area of at most 2 pixels each way that yields no outline would be easy to
                    // miss, so it gets a marker at its centre.
                    const QRect box = area.boundingRect();
                    if (std::max(box.width(), box.height()) <= 2)
                        marker(box.center());
                }
                break;
            }
            case kMetrics3DPoints: {
                painter->setClipping(false);
                GUID id{};
                // The zone's point indices are looked up by the object's own identifier, with the
                // one from the list as a substitute if the object does not give it.
                if (FAILED(object->GetGuid(&id)))
                    id = ref.objectId;
                // The map names the points of a multi-point object that concern this zone. Without
                // an entry nothing is drawn, rather than a marker for each sounding in the group.
                const auto found = zone->pointIndices.find(id);
                if (found == zone->pointIndices.end())
                    break;
                std::int32_t classCode = 0;
                object->GetClassCode(&classCode);
                const C3DObjectHelper points(object.Get());
                for (std::uint32_t index : found->second) {
                    // Soundings are checked against the safety contour once more: with a contour
                    // of 10, depths 8.5 and 10 are marked and 12 is not. A depth that cannot be
                    // read is skipped, and other classes have no depth test.
                    if (classCode == kClassSOUNDG) {
                        double depth = 0.0;
                        if (FAILED(points.GetDepth(static_cast<std::int32_t>(index), &depth)) ||
                            depth > zone->safetyContour)
                            continue;
                    }
                    TMSPoint p{};
                    if (SUCCEEDED(points.ToView(&p, static_cast<std::int32_t>(index), ctx->projection,
                                                ctx->viewport)))
                        marker(toDevice.map(QPoint(p.x, p.y)));
                }
                break;
            }
            default:
                break;
            }
        }
    } catch (...) {
    }
    painter->restore();
    return 0;
}

void MapView::HatchZone(const ZoneDangerObjects* zone, QPainter* painter, const TMSRect&, GeoDrawContext* ctx)
{
    // Fewer than three corners enclose no area to hatch.
    if (!zone || !painter || !ctx || zone->checkArea.count() < 3 || ZoneOutOfSight(*zone, ctx))
        return;
    try {
        QRegion device;
        QPolygon logical;
        // The device region serves the size and visibility test, while the logical polygon is what
        // gets painted, because the painter keeps its transform here.
        if (!MakeZonePolygonRegions(zone->checkArea, painter->transform(), ctx, &device, &logical) ||
            !RegionDrawable(device, PictureRect(painter), 5))
            return;
        painter->save();
        painter->setBackgroundMode(Qt::TransparentMode);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(QColor(DangerColour(kColourCHGRF)), DottedPattern()));
        painter->drawPolygon(logical, Qt::OddEvenFill);
        painter->restore();
    } catch (...) {
    }
}

// Measures how wide the corridor appears on screen by placing a second point twice the half width
// away from the first corner and projecting both. Invalid, hidden or tiny zones give 0, so that
// MeasureRouteZones does not count them as wide.
int MapView::GetZoneWidthPixels(const ZoneDangerObjects* zone, QPainter* painter, const TMSRect&,
                                GeoDrawContext* ctx)
{
    // Written as a negated comparison, the test also rejects a half width that is not a number.
    if (!zone || !painter || !ctx || zone->checkArea.count() <= 2 || !(zone->halfWidth > 0) ||
        !ctx->projection)
        return 0;
    if (ZoneOutOfSight(*zone, ctx))
        return 0;
    try {
        const QTransform toDevice = painter->transform();
        QRegion device;
        if (!MakeZonePolygonRegions(zone->checkArea, toDevice, ctx, &device, nullptr) ||
            !RegionDrawable(device, PictureRect(painter), 5))
            return 0;
        GeoPoint ends[2] = {zone->checkArea.points[0], {}};
        if (DirPosComputation(&ends[0], &ends[1], 0.0, 2 * zone->halfWidth, 0) != 0)
            return 0;
        QPolygon logical;
        if (!ToLogical(ctx, ends, 2, &logical))
            return 0;
        const QPointF a = toDevice.map(QPointF(logical[0])), b = toDevice.map(QPointF(logical[1]));
        // The distance is rounded up, so 20.3 pixels count as 21 and pass the test for more than
        // 20, while offsets of 12 and 16 give exactly 20 and do not.
        return static_cast<int>(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y())));
    } catch (...) {
        return 0;
    }
}

// Lets the presentation library draw the zone's objects with its highlight property switched on.
// The drawing is queued in the drawer and played before the property goes back to 0. With remember
// set, the drawn identifiers are kept in highlightedDangers_, which also stops a second drawing of
// the same object.
void MapView::HighlightZoneObjects(const ZoneDangerObjects* zone, IGeoPresentationLibrary* library,
                                   GeoDrawContext* ctx, const CMDispParams* params, IUnknown* symbolDrawing,
                                   int mask, bool remember, int mode)
{
    (void)symbolDrawing; // the engine gives no symbol test: every object counts as shown
    (void)mode;
    if (!zone || !library || !ctx || !ctx->device)
        return;
    try {
        CMDispParams merged;
        // The shared defaults are merged with the caller's parameters into a local copy, so
        // neither source is changed.
        DispParamsMerge(&merged, &HighlightDisplayParams(), params);
        QRegion device;
        if (!MakeZonePolygonRegions(zone->checkArea, ctx->device->transform(), ctx, &device, nullptr) ||
            !RegionDrawable(device, PictureRect(ctx->device), 5))
            return;
        RefPtr<IGeoProperties> props;
        library->QueryInterface(IID_IGeoProperties, props.PutVoid());
        if (props)
            props->PutProperty(kLibraryHighlight, Variant::I4(1));
        // The pass mask decides just whether a list is walked. The objects themselves are filtered
        // with the full mask, so a contour object of another category still needs its own bit.
        const auto pass = [&](const std::vector<goGUID>& list, int passMask) {
            if (passMask == 0)
                return;
            for (const goGUID& ref : list) {
                if (!ref.database)
                    continue;
                RefPtr<IGeoObject> object;
                if (FAILED(ref.database->GetObject(ref.objectId, object.Put())) || !object)
                    continue;
                if (IsDangerCategoryShown(object.Get(), mask, 0) != 1)
                    continue;
                // Zones of neighbouring legs can list the same object. One already recorded is not
                // drawn again, which matters for route zones, where the record is kept from zone
                // to zone.
                if (std::find(highlightedDangers_.begin(), highlightedDangers_.end(), ref.objectId) !=
                    highlightedDangers_.end())
                    continue;
                library->DrawObject(object.Get(), ctx, &merged);
                if (remember)
                    highlightedDangers_.push_back(ref.objectId);
            }
        };
        // The two masks split the categories: bits other than 17 open the danger-class list and
        // bit 17 opens the contour list, matching the two sweeps of DrawZoneDangers.
        pass(zone->dangerClassObjects, mask & ~0x20000);
        pass(zone->contourObjects, mask & 0x20000);
        // The queue is played while the highlight property is still set, and then ended so that
        // later drawing does not repeat it.
        if (ctx->drawer) {
            ctx->drawer->Play(ctx, &merged);
            ctx->drawer->End();
        }
        if (props)
            props->PutProperty(kLibraryHighlight, Variant::I4(0));
    } catch (...) {
    }
}

void MapView::ShowAlarmObjects(bool show, bool blink)
{
    // A radar overlay suppresses both the highlight and the blinking, whatever the caller asks
    // for.
    const int shown = show && !radarOverlay_ ? 1 : 0;
    // The update bracket is entered when the state really changes, so repeated calls with the same
    // arguments cost no update.
    if (shown != alarmObjects_) {
        BeginUpdate();
        alarmObjects_ = shown;
        EndUpdate();
    }
    blink_ = blink && !radarOverlay_ ? 1 : 0;
}

// Packs the object reference as a byte array: the database pointer first, then the 16-byte
// identifier, which makes 24 bytes on a 64-bit build. Returns 1 on success, or 0 with the variant
// left empty.
int MapView::DangerObjectVariant(const GUID& id, const std::string& databaseName, Variant* out)
{
    if (!out)
        return 0;
    out->Clear();
    try {
        RefPtr<IGeoDatabase> named;
        {
            // The lock covers just the search by name. The counted reference taken here keeps the
            // database alive once the lock is gone, so the object lookup below runs without it.
            // The first entry with the name wins.
            auto lock = LockPicture();
            for (const TMapViewDatabase& entry : databases_)
                if (entry.name == databaseName) {
                    named = entry.database;
                    break;
                }
        }
        RefPtr<IGeoObject> object;
        RefPtr<IGeoDataSet> dataset;
        // A raw pointer on purpose: the reference received goes into the array, and a smart
        // pointer would release it on return.
        IGeoDatabase* database = nullptr;
        if (!named || FAILED(named->GetObject(id, object.Put())) || !object ||
            FAILED(object->GetDataSet(dataset.Put())) || !dataset ||
            FAILED(dataset->GetDatabase(&database)) || !database)
            return 0;
        // The array's record keeps the reference the dataset handed out.
        SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, sizeof(IGeoDatabase*) + sizeof(GUID));
        if (!array) {
            // Without an array nothing would hold the reference, so it is given back here.
            database->Release();
            return 0;
        }
        std::memcpy(array->data.data(), &database, sizeof database);
        std::memcpy(array->data.data() + sizeof database, &id, sizeof(GUID));
        out->vt = VT_ARRAY | VT_UI1;
        out->parray = array;
        return 1;
    } catch (...) {
        out->Clear();
        return 0;
    }
}

int MapView::GetDangerObjectVariantByKey(const TDangerObject& record, Variant* out)
{
    return DangerObjectVariant(record.objectId, record.databaseName, out);
}

int MapView::GetDangerObjectVariant(const std::array<std::uint8_t, 16>& targetKey,
                                    const std::string& databaseName, Variant* out)
{
    // The key is copied byte for byte, so it must have the same layout in memory as a GUID, not
    // the order of its printed form.
    GUID id;
    std::memcpy(&id, targetKey.data(), sizeof id);
    return DangerObjectVariant(id, databaseName, out);
}

HRESULT MapView::TakeDangerList2(std::vector<TDangerObject>* list)
{
    if (!list || !dangerListLock_)
        return E_FAIL;
    ScopedLock lock(*dangerListLock_);
    // Clearing before the swap leaves the view's own list empty, so the records are handed over
    // once and without copying. A second call returns an empty list with S_OK until new records
    // arrive.
    list->clear();
    list->swap(dangerLists_[1]);
    return S_OK;
}

// Draws the look-ahead zone over a copy of the picture: optional engine highlight first, then
// contour objects, then danger-class objects on top. agHighlighted_ tells afterwards whether the
// zone had something to show.
void MapView::ComposeLookAheadDangers(QPainter* copy, const TRect& logical)
{
    // Reset before the early returns, so that a skipped pass does not leave the flag of the one
    // before.
    agHighlighted_ = 0;
    if (busy_ || highlightMode_ == 0 || !ownShipKnown_)
        return;
    // The zone below is a reference into shared data, not a copy, so the lock has to stay held
    // until the drawing is done.
    ScopedLock danger(danger_cs);
    const ZoneDangerObjects& zone = MapAGNDData.sharedZone;
    const bool first = !zone.contourObjects.empty();
    const bool second = !zone.dangerClassObjects.empty();
    // The context is copied, so the device and bounds set here do not disturb the view's own one.
    GeoDrawContext ctx = drawContext_;
    ctx.device = copy;
    ctx.info = nullptr; // the record of the published picture stays as its pass left it
    ctx.left = logical.left;
    ctx.top = logical.top;
    ctx.right = logical.right;
    ctx.bottom = logical.bottom;
    const TMSRect clip{logical.left, logical.top, logical.right, logical.bottom};
    if (first || second) {
        agHighlighted_ = 1;
        // The blink state selects the engine highlight, which lies under the outlines drawn next.
        // Objects are not remembered, so the record kept for route zones stays unchanged.
        if (blink_ && !radarOverlay_ && drawer_ && library2_)
            HighlightZoneObjects(&zone, library2_.Get(), &ctx, dispParams_.get(),
                                 published_ ? published_->symbolDrawing.Get() : nullptr, highlightMode_,
                                 false, blink_);
        if (first)
            DrawZoneDangers(&zone, true, copy, clip, &ctx, highlightMode_);
        if (second)
            DrawZoneDangers(&zone, false, copy, clip, &ctx, highlightMode_);
    } else if (zone.checkFailed) {
        // Reached when both lists are empty and the check failed: the hatching says that the zone
        // is unchecked, so that it is not mistaken for a zone without dangers.
        agHighlighted_ = 1;
        HatchZone(&zone, copy, clip, &ctx);
    }
}

const CMDispParams& HighlightDisplayParams()
{
    // Made once and kept for the whole run.
    static const CMDispParams* params = [] {
        auto* p = new CMDispParams;
        const auto put = [p](int id, int value) {
            const Variant v = Variant::I4(value);
            DispParamsPut(p, id, &v);
        };
        for (int id : {122, 65, 72, 75, 14, 110, 111, 112, 113, 114, 115, 116, 18, 22})
            put(id, 1);
        for (int id : {17, 8, 9, 64, 100})
            put(id, 0);
        put(10, 2);
        return p;
    }();
    return *params;
}

// Takes the route zones out under the results lock, so that the drawing pass can work on its own
// maps without holding it. An empty result means that nothing is to be drawn. The scale limit is
// inclusive: with a limit of 50000, scale 50000 still gets zones and 50001 does not.
MapView::PassRouteZones MapView::CopyRouteZonesForPass(std::uint32_t scale)
{
    PassRouteZones zones;
    if (dangerCategories_ == 0 || scale > static_cast<std::uint32_t>(highlightScaleLimit_) ||
        !routeResultsLock_)
        return zones;
    ScopedLock lock(*routeResultsLock_);
    if (bothRoutes_) {
        zones.first = routeResults_.route1;
        zones.second = routeResults_.route2;
        zones.both = true;
    } else {
        // A single route lands in the first map whichever number it has, so later steps need not
        // know which one is shown.
        zones.first = shownRouteCheck_ == 2 ? routeResults_.route2 : routeResults_.route1;
    }
    return zones;
}

namespace {

// Walks the first route and then, if wanted, the second, skipping null zones. A visitor that
// returns false ends the whole walk, including the second route.
template <class Visit> void ForEachZone(const MapView::PassRouteZones& zones, bool withSecond, Visit visit)
{
    for (const RouteZoneMap* map : {&zones.first, withSecond ? &zones.second : nullptr}) {
        if (!map)
            continue;
        for (const auto& [leg, legZones] : *map)
            for (const auto& [key, zone] : legZones)
                if (zone && !visit(*zone))
                    return;
    }
}

} // namespace

// Sets the wide flag that HighlightRouteZones and DrawRouteZoneDangers depend on, so it has to run
// before them in a pass.
void MapView::MeasureRouteZones(PassRouteZones* zones, QPainter* painter, const TMSRect& clip,
                                GeoDrawContext* ctx)
{
    zones->wide = false;
    bool anyHighlighted = false;
    {
        auto lock = LockPicture();
        anyHighlighted = !highlightedDangers_.empty();
    }
    if (dangerCategories_ == 0 ||
        (zones->first.empty() && (!zones->both || zones->second.empty()) && !anyHighlighted))
        return;
    // One zone more than 20 pixels wide is enough to turn on drawing for the whole pass, so the
    // walk stops at the first one found.
    ForEachZone(*zones, zones->both, [&](const ZoneDangerObjects& zone) {
        if (GetZoneWidthPixels(&zone, painter, clip, ctx) > 20)
            zones->wide = true;
        return !zones->wide;
    });
}

void MapView::HighlightRouteZones(const PassRouteZones& zones, IGeoPresentationLibrary* library,
                                  GeoDrawContext* ctx, IUnknown* symbolDrawing)
{
    if (!zones.wide || !alarmObjects_ || radarOverlay_)
        return;
    // The picture is played already: what the drawer still queues would be played again with the highlight.
    if (ctx->drawer)
        ctx->drawer->End();
    // The lock is held for the whole walk because HighlightZoneObjects reads and extends
    // highlightedDangers_ for each zone.
    auto lock = LockPicture();
    // Starting from an empty record lets this pass draw its objects afresh. Within the pass, an
    // object shared by several legs or by both routes is drawn once.
    highlightedDangers_.clear();
    ForEachZone(zones, zones.both, [&](const ZoneDangerObjects& zone) {
        // A zone whose check failed has no dependable object lists, so it is left to the hatching
        // in DrawRouteZoneDangers.
        if (!zone.checkFailed)
            HighlightZoneObjects(&zone, library, ctx, drawParams_.get(), symbolDrawing, dangerCategories_,
                                 true, alarmObjects_);
        return true;
    });
}

void MapView::DrawRouteZoneDangers(const PassRouteZones& zones, QPainter* painter, const TMSRect& clip,
                                   GeoDrawContext* ctx)
{
    if (!zones.wide || !ctx->drawer)
        return;
    for (const RouteZoneMap* map : {&zones.first, zones.both ? &zones.second : nullptr}) {
        if (!map)
            continue;
        // The sweeps run outside the leg loops: contour objects of the whole route are drawn
        // before its danger-class objects. Otherwise the dotted fill of a later leg could cover
        // markers of an earlier one. The second route follows after both sweeps of the first.
        for (bool firstSweep : {true, false})
            for (const auto& [leg, legZones] : *map)
                for (const auto& [key, zone] : legZones) {
                    if (!zone)
                        continue;
                    // Both sweeps visit a failed zone, but it is hatched in the first one, so the
                    // hatching stays below the danger-class objects of other legs.
                    if (zone->checkFailed) {
                        if (firstSweep)
                            HatchZone(zone.Get(), painter, clip, ctx);
                    } else {
                        DrawZoneDangers(zone.Get(), firstSweep, painter, clip, ctx, dangerCategories_);
                    }
                }
    }
}

std::vector<GUID> MapView::HighlightedDangers() const
{
    // The list is copied while the lock is held, so the caller gets a snapshot that later passes
    // do not alter.
    auto lock = LockPicture();
    return highlightedDangers_;
}
