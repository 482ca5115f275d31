// Front decorations of the published picture: the selected object's highlight and the scale bar.
#include "chartengine/DecodedGeometry.h"
#include "chartengine/DotPattern.h"
#include "chartengine/MapView.h"
#include "chartengine/ObjectScreenMetrics.h"
#include "chartengine/RastrTool.h"
#include "chartengine/Scene.h"
#include "chartengine/ViewRoutines.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"

#include <QBitmap>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <cmath>
#include <cstring>

namespace {

constexpr double kMetresPerNauticalMile = 1852.0;

// The int32 at a byte offset of a blob; false when the blob is too short.
bool WordAt(const std::vector<std::uint8_t>& blob, std::size_t offset, std::int32_t* v)
{
    // The length check comes first, so a truncated blob yields false instead of a read past its
    // end; *v is then left as it was.
    if (offset + 4 > blob.size())
        return false;
    // Copied bytewise because the offset need not suit an int32's alignment. The value is taken in
    // the machine's own byte order.
    std::memcpy(v, blob.data() + offset, 4);
    return true;
}

} // namespace

// Asks the object for its metrics first and decodes its blob itself only on E_NOTIMPL; any other
// result, including a failure, goes straight back. The decoded path ignores the clip and returns
// the whole geometry in projected coordinates, so callers still have to apply ProjToDev.
HRESULT ScreenMetricsOf(IGeoObject* object, IGeoProjection* projection, const GeoRect* clip, TMapMetrics* m)
{
    const HRESULT hr = object->GetScreenMetrics(projection, clip, m);
    if (hr != E_NOTIMPL)
        return hr;
    SAFEARRAY* blob = nullptr;
    if (FAILED(object->GetMetricsBlob(&blob)) || !blob)
        return E_FAIL;
    geo_metrics_t g;
    const HRESULT decoded = g.assign(blob->data.data(), blob->data.size());
    // Released before the result is tested, so a failed decode does not leak the array.
    SafeArrayDestroy(blob);
    if (FAILED(decoded))
        return decoded;
    *m = TMapMetrics{};
    const auto project = [&](std::int32_t x, std::int32_t y) {
        const GeoPoint p{x, y};
        TMSPoint out{};
        projection->GeoToProj(&p, &out, 1);
        return out;
    };
    // An edge with no points of its own is the straight line from start to end. Otherwise its
    // point list alone is used, and start and end are not added.
    const auto addEdge = [&](const geo_metrics_t::edge_t& e, std::vector<TMSPoint>* line) {
        if (e.points.empty()) {
            line->push_back(project(e.start.x, e.start.y));
            line->push_back(project(e.end.x, e.end.y));
        } else {
            for (const auto& p : e.points)
                line->push_back(project(p.x, p.y));
        }
    };
    // Parts share one flat point array and record only their lengths. Parts of 3 and 4 points
    // occupy entries 0 to 2 and 3 to 6, so readers must walk the parts in order with one running
    // index.
    const auto addPart = [&](const std::vector<TMSPoint>& line) {
        m->polylines.push_back({static_cast<std::int32_t>(line.size()), 0});
        m->points.insert(m->points.end(), line.begin(), line.end());
    };
    m->type = g.kind;
    if (g.node) {
        m->points.push_back(project(g.node->x, g.node->y));
    } else if (g.ring) {
        // Here each edge becomes a part of its own, whereas the faces below join all edges of a
        // ring into one part.
        for (const auto& e : g.ring->edges) {
            std::vector<TMSPoint> line;
            addEdge(e, &line);
            addPart(line);
        }
    } else if (!g.faces.empty()) {
        for (const auto& face : g.faces)
            for (const auto& ring : face.rings) {
                // Declared outside the edge loop so that the whole ring ends up as one part. The
                // area code in ClipToObjectArea and DrawSelectedObject takes each part for a
                // complete ring, and splitting it by edge would break the fill.
                std::vector<TMSPoint> line;
                for (const auto& e : ring.edges)
                    addEdge(e, &line);
                addPart(line);
            }
    } else if (g.multipoint) {
        // These go to points3D instead of points; x and y are projected and z is carried over
        // unchanged.
        for (const auto& p : g.multipoint->points) {
            const TMSPoint q = project(p.x, p.y);
            m->points3D.push_back({q.x, q.y, p.z});
        }
    } else {
        // S_FALSE passes a FAILED test, so callers go on with the type set but no points, and
        // their loops must cope with empty lists.
        return S_FALSE;
    }
    return S_OK;
}

// Searches the databases of the draw context's info when there is one, and the view's own list
// otherwise; the two are not combined. The first database that yields the object wins, E_FAIL
// means not found, and exceptions become DISP_E_EXCEPTION.
HRESULT MapView::FindObjectById(const GUID& id, IGeoObject** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    try {
        IGeoInfo* info = drawContext_.info;
        if (info) {
            std::int32_t count = 0;
            if (SUCCEEDED(info->GetDatabaseCount(&count)) && count > 0) {
                std::vector<IUnknown*> dbs(static_cast<std::size_t>(count), nullptr);
                info->GetDatabases(dbs.data(), count, &count);
                HRESULT found = E_FAIL;
                // The loop runs on after a hit because each returned pointer must still be
                // attached and thereby released. The test on found keeps later databases from
                // overwriting *out.
                for (std::int32_t i = 0; i < count; ++i) {
                    RefPtr<IUnknown> unknown = RefPtr<IUnknown>::Attach(dbs[static_cast<std::size_t>(i)]);
                    RefPtr<IGeoDatabase> db;
                    if (found == E_FAIL && unknown &&
                        SUCCEEDED(unknown->QueryInterface(IID_IGeoDatabase, db.PutVoid())) && db &&
                        SUCCEEDED(db->GetObject(id, out)) && *out)
                        found = S_OK;
                }
                return found;
            }
            return E_FAIL;
        }
        for (const TMapViewDatabase& entry : databases_)
            if (entry.database && SUCCEEDED(entry.database->GetObject(id, out)) && *out)
                return S_OK;
        return E_FAIL;
    } catch (...) {
        return DISP_E_EXCEPTION;
    }
}

// Reads the first coordinate pair of the first edge straight from the blob, without decoding the
// rest. Only layouts 0 and 2 with types 2 and 3 are accepted, and *point is written only on
// success.
bool GetObjectAnchorBlobPoint(const std::vector<std::uint8_t>& blob, GeoPoint* point)
{
    std::int32_t layout = 0, type = 0;
    if (!WordAt(blob, 0, &layout) || !WordAt(blob, 4, &type) || (layout != 0 && layout != 2))
        return false;
    std::size_t edge = 0; // offset of the edge count before the first edge
    std::int32_t count = 0;
    if (type == 2) {
        edge = 8;
    } else if (type == 3) {
        // Face count, face id, ring count, ring id, ring word and bounds.
        std::int32_t rings = 0;
        // The offsets add up from the fields listed above: face count at 8, a 16-byte id, ring
        // count at 28, another 16-byte id, a 4-byte word and 16 bytes of bounds, which puts the
        // edge count at 68. Only the first ring of the first face is looked at.
        if (!WordAt(blob, 8, &count) || count <= 0 || !WordAt(blob, 28, &rings) || rings <= 0)
            return false;
        edge = 68;
    } else {
        return false;
    }
    if (!WordAt(blob, edge, &count) || count <= 0)
        return false;
    // Skips the edge count and the first edge's fixed fields, 40 bytes in all. For type 2 this
    // gives 48, so the pair lies at 52 in layout 0, after a point count, and at 64 in layout 2.
    const std::size_t boundsEnd = edge + 4 + 16 + 4 + 16;
    std::size_t pair = boundsEnd + 4;
    if (layout == 2) {
        pair = boundsEnd + 16;
    } else {
        std::int32_t points = 0;
        if (!WordAt(blob, boundsEnd, &points) || points <= 0)
            return false;
    }
    // Longitude is stored before latitude. The largest int32 in either one is refused as a
    // coordinate.
    GeoPoint p;
    if (!WordAt(blob, pair, &p.lon) || !WordAt(blob, pair + 4, &p.lat) || p.lon == 0x7FFFFFFF ||
        p.lat == 0x7FFFFFFF)
        return false;
    *point = p;
    return true;
}

// Returns (-1, -1) when there is no anchor, which includes objects whose blob type is neither 2
// nor 3. Without a viewport the result stays in projected coordinates.
TPoint GetObjectAnchorPoint(MapView* /*view*/, GeoDrawContext* ctx, IGeoObject* object)
{
    TPoint none{-1, -1};
    if (!ctx || !ctx->projection || !object)
        return none;
    SAFEARRAY* blob = nullptr;
    if (FAILED(object->GetMetricsBlob(&blob)) || !blob)
        return none;
    GeoPoint g;
    const bool ok = GetObjectAnchorBlobPoint(blob->data, &g);
    SafeArrayDestroy(blob);
    if (!ok)
        return none;
    TMSPoint p{};
    ctx->projection->GeoToProj(&g, &p, 1);
    if (ctx->viewport)
        ctx->viewport->ProjToDev(&p, &p, 1);
    return {p.x, p.y};
}

// Narrows the painter's clip to the data set's shown outline or, when the context has no info or
// the database is not to be had, to its coverage areas. If neither gives a shape, the clip stays
// as it was. The change outlasts the call, so the caller must save and restore the painter.
void MapView::ClipToObjectArea(QPainter* painter, const TMSRect& rect, IGeoDataSet* dataset,
                               GeoDrawContext* ctx)
{
    if (!painter || !dataset || !ctx)
        return;
    RefPtr<IGeoDatabase> db;
    GUID id{};
    dataset->GetDatabase(db.Put());
    dataset->GetIdentifier(&id);
    if (ctx->info && db) {
        RefPtr<IUnknown> unknown;
        db->QueryInterface(IID_IUnknown, unknown.PutVoid());
        QRegion shown;
        if (unknown && ctx->info->GetShownOutline(unknown.Get(), id, &shown) == S_OK && !shown.isEmpty()) {
            // The outline comes as rectangles in bands; its traced outline is the region.
            std::vector<TRect> bands;
            // QRect::right() is the last pixel inside, so left plus width is used to get an
            // exclusive edge: left 10 and width 5 give 15, not 14. Top and bottom work the same
            // way.
            for (const QRect& r : shown)
                bands.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
            const QRegion region = RegionFromRasterOutline(bands);
            // The outline is in device pixels; the painter draws in centred logical units.
            if (!region.isEmpty())
                painter->setClipRegion(painter->transform().inverted().map(region), Qt::IntersectClip);
        }
        // With info and a database at hand, the coverage areas below are not consulted, even if no
        // outline was found.
        return;
    }
    RefPtr<IGeoObjectIterator> areas;
    if (FAILED(dataset->GetCoverageObjects(areas.Put())) || !areas || !ctx->projection)
        return;
    const GeoRect clip{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                       std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    QPainterPath collected;
    bool any = false;
    areas->Reset();
    IGeoObject* raw = nullptr;
    // Attach takes over the reference that Next hands out, and raw is cleared so that the next
    // round cannot pick up the old pointer.
    while (areas->Next(1, &raw, nullptr) == S_OK && raw) {
        RefPtr<IGeoObject> area = RefPtr<IGeoObject>::Attach(raw);
        raw = nullptr;
        TMapMetrics m;
        if (FAILED(ScreenMetricsOf(area.Get(), ctx->projection, &clip, &m)) || m.type != kMetricsArea)
            continue;
        // Runs on across all rings of the area, as the points lie in one array; the bound in the
        // inner loop stops a count that exceeds it.
        std::size_t at = 0;
        for (const TMSPolyline& ring : m.polylines) {
            QPolygon polygon;
            for (std::int32_t k = 0; k < ring.count && at < m.points.size(); ++k, ++at) {
                TMSPoint p = m.points[at];
                if (ctx->viewport)
                    ctx->viewport->ProjToDev(&p, &p, 1);
                polygon << QPoint(p.x, p.y);
            }
            collected.addPolygon(polygon);
            any = true;
        }
    }
    // Intersecting with an empty path would hide everything drawn afterwards, so the clip is set
    // only if a ring was collected. The odd-even rule keeps holes inside an area out of the clip.
    if (any) {
        collected.setFillRule(Qt::OddEvenFill);
        painter->setClipPath(collected, Qt::IntersectClip);
    }
}

// Looks up the selected object by id, limits drawing to the visible part of its data set, fetches
// its metrics and draws them by type: hollow squares for points, strokes for lines, a dotted fill
// for areas. An object that cannot be found or measured draws nothing.
void MapView::DrawSelectedObject(QPainter* painter, const TRect& rect, GeoDrawContext* ctx)
{
    if (!painter || !ctx || selectedObject_.IsNull() || !ctx->projection)
        return;
    // Pixels per metre times 0.001 is pixels per millimetre, so the square is 11.74 mm wide: 46
    // pixels at 4000 per metre.
    const int marker = static_cast<int>(pixelsPerMetreY * 0.001 * 11.74);
    RefPtr<IGeoObject> object;
    if (FindObjectById(selectedObject_, object.Put()) != S_OK || !object)
        return;
    // Must be matched on each way out: the early return below restores for itself, and an
    // exception falls through to the restore at the end.
    painter->save();
    try {
        TMSRect r{rect.left, rect.top, rect.right, rect.bottom};
        TMSRect visible;
        if (SUCCEEDED(ctx->projection->GetVisibleDeviceRect(&visible))) {
            r.left = std::max(std::min(r.left, r.right), std::min(visible.left, visible.right));
            // Uses rect because r.left has already been overwritten. With rect running from 100 to
            // 0 and 10 to 80 visible, r.left becomes 10; taking the maximum from r would then give
            // 10 instead of 80.
            r.right = std::min(std::max(rect.left, rect.right), std::max(visible.left, visible.right));
            r.top = std::max(std::min(r.top, r.bottom), std::min(visible.top, visible.bottom));
            r.bottom = std::min(std::max(rect.top, rect.bottom), std::max(visible.top, visible.bottom));
        }
        RefPtr<IGeoDataSet> dataset;
        if (SUCCEEDED(object->GetDataSet(dataset.Put())) && dataset)
            ClipToObjectArea(painter, r, dataset.Get(), ctx);
        TMSRect projected = r;
        if (ctx->viewport)
            ctx->viewport->DevRectToProj(&r, &projected, 1);
        const GeoRect clip{
            std::min(projected.left, projected.right), std::min(projected.top, projected.bottom),
            std::max(projected.left, projected.right), std::max(projected.top, projected.bottom)};
        TMapMetrics m;
        if (FAILED(ScreenMetricsOf(object.Get(), ctx->projection, &clip, &m))) {
            painter->restore();
            return;
        }
        // The pick rectangle in logical coordinates.
        TMSRect pick{};
        {
            // The last search rectangle goes from geographic to projected to logical coordinates.
            // It matters only for 3D points without selected sub-ids, where it decides which ones
            // are marked.
            GeoRect g = lastSearchRect_;
            GeoRect p;
            ctx->projection->GeoRectToProj(&g, &p);
            pick = {p.west, p.south, p.east, p.north};
            if (ctx->viewport)
                ctx->viewport->LogicalRectTransform(&pick, &pick, 1, kProjToLogical);
        }
        const QColor colour(PaletteColour(36));
        // Truncation would give width 0 at low resolutions, for instance 0.6 at 500 pixels per
        // metre, hence the minimum of 1.
        QPen pen(colour, std::max(1, static_cast<int>(pixelsPerMetreY * 0.001 * 1.2)));
        QBrush brush(colour, DotPattern(0, 1));
        painter->setPen(pen);
        painter->setBackgroundMode(Qt::TransparentMode);
        // Used when display parameter 1 cannot be read; it limits the depth of class 129 points
        // below.
        double depthLimit = 999.0;
        Variant safety;
        if (GetDisplayParam(1, &safety) == S_OK)
            depthLimit = safety.ToDouble(999.0);
        const auto toLogical = [&](TMSPoint p) {
            if (ctx->viewport)
                ctx->viewport->ProjToDev(&p, &p, 1);
            return QPoint(p.x, p.y);
        };
        const auto drawMarker = [&](QPoint p) {
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(p.x() - marker / 2, p.y() - marker / 2, marker, marker);
        };
        TPoint anchor{-1, -1};
        switch (m.type) {
        case kMetricsPoint:
            if (!m.points.empty()) {
                const QPoint p = toLogical(m.points[0]);
                anchor = {p.x(), p.y()};
                drawMarker(p);
            }
            break;
        case kMetricsLine:
        case kMetricsArea: {
            anchor = GetObjectAnchorPoint(this, ctx, object.Get());
            std::size_t at = 0;
            QPainterPath path;
            for (const TMSPolyline& part : m.polylines) {
                QPolygon polygon;
                for (std::int32_t k = 0; k < part.count && at < m.points.size(); ++k, ++at)
                    polygon << toLogical(m.points[at]);
                // Line parts are stroked one by one, but area rings are gathered in one path,
                // since the odd-even fill can leave holes open only when all rings are filled
                // together.
                if (m.type == kMetricsLine) {
                    painter->setBrush(Qt::NoBrush);
                    painter->drawPolyline(polygon);
                } else {
                    path.addPolygon(polygon);
                    path.closeSubpath();
                }
            }
            if (m.type == kMetricsArea) {
                path.setFillRule(Qt::OddEvenFill);
                painter->setBrush(brush);
                painter->drawPath(path);
            }
            break;
        }
        case kMetrics3DPoints: {
            if (!m.points3D.empty()) {
                const QPoint first = toLogical({m.points3D[0].x, m.points3D[0].y});
                anchor = {first.x(), first.y()};
            }
            std::int32_t classCode = 0;
            object->GetClassCode(&classCode);
            // The conversion can swap the edges, and contains needs them in order, hence
            // normalized().
            const QRect pickRect =
                QRect(QPoint(pick.left, pick.top), QPoint(pick.right, pick.bottom)).normalized();
            // With no sub-ids, the points inside the pick rectangle are marked; otherwise exactly
            // the listed indexes are, wherever they lie.
            if (selectedSubIds_.empty()) {
                for (const TMS3DPoint& p : m.points3D) {
                    const QPoint q = toLogical({p.x, p.y});
                    if (pickRect.contains(q))
                        drawMarker(q);
                }
            } else {
                for (std::uint32_t index : selectedSubIds_) {
                    if (index >= m.points3D.size())
                        continue;
                    const TMS3DPoint& p = m.points3D[index];
                    // With a limit of 10, a depth of 10 is marked and 12 is not. The negated form
                    // also skips the point when the comparison involves NaN.
                    if (classCode == 129 && !(p.z <= depthLimit))
                        continue;
                    drawMarker(toLogical({p.x, p.y}));
                }
            }
            break;
        }
        default:
            break;
        }
        (void)anchor;
    } catch (...) {
    }
    painter->restore();
}

// Draws a vertical bar near the lower left corner, its length measured on the picture around the
// chart centre, with alternating segments and, under strong distortion, a note beside it.
void MapView::DrawScaleBar(QPainter* canvas, QRgb c1, QRgb c2, QRgb c3, QRgb c4, QRgb /*c5*/, QRgb textColour,
                           double fontFactor)
{
    if (!canvas || !pictureProjection_)
        return;
    try {
        TGeoProjectionInit state;
        pictureProjection_->GetInit(&state);
        TRect client;
        if (!ClientRect(&client))
            return;
        const double d = state.pixelsPerMetreX;
        const int x0 = client.left + static_cast<int>(d * 2.4 * 0.001);
        const int barWidth = static_cast<int>(d * 1.2 * 0.001);
        const int bottom = client.bottom - static_cast<int>(d * 3 * 0.001);
        // Up to and including 80000 the bar has ten parts of 0.1, together 1; beyond that, five
        // parts of 2.0, together 10.
        const bool oneMile = state.scale <= 80000;
        const int n = oneMile ? 10 : 5;
        const double unit = oneMile ? 0.1 : 2.0;
        GeoPoint north, south;
        // Half the length is laid off north and half south of the centre, so the bar is true
        // there.
        DirPosComputation(&state.centre, &north, 0.0, n * unit / 2, 0);
        DirPosComputation(&state.centre, &south, M_PI, n * unit / 2, 0);
        TPoint pn, ps;
        if (!GeoToPoint(&north, &pn) || !GeoToPoint(&south, &ps))
            return;
        // The straight distance is used because north need not point straight up in the picture.
        const int l = static_cast<int>(std::hypot(pn.x - ps.x, pn.y - ps.y));
        canvas->save();
        // The positions are in client pixels, so the painter's own transform must not apply;
        // restore brings it back.
        canvas->resetTransform();
        // Converts the length to millimetres and leaves out a bar under 8 mm: at 4000 pixels per
        // metre, 32 pixels are drawn and 31 are not.
        if (l * 1000.0 / d >= 8.0) {
            FillRectColour(canvas, x0, bottom - l, barWidth, l, QColor(oneMile ? c1 : c4));
            const double segment = static_cast<double>(l) / n;
            // Paints every other segment over the full bar, starting with the lowest. The segment
            // stays fractional so that rounding does not add up: for 104 pixels in ten parts, the
            // ninth starts 93 pixels up, not 90.
            for (int i = 1; i <= n; i += 2)
                FillRectColour(canvas, x0, bottom - static_cast<int>(i * segment), barWidth,
                               static_cast<int>(segment), QColor(oneMile ? c3 : c2));
        }
        // Tested apart from the bar's length, so the note can appear even when the bar is left
        // out.
        if (GetScaleDistortion() > 5.0) {
            QFont font("Arial Narrow");
            font.setBold(true);
            font.setPixelSize(std::max(1, static_cast<int>(15 * fontFactor)));
            canvas->setFont(font);
            canvas->setPen(QColor(textColour));
            canvas->drawText(x0 + barWidth + static_cast<int>(d * 2 * 0.001), bottom, "at Centre");
        }
        canvas->restore();
    } catch (...) {
    }
}
