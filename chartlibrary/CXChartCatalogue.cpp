/*
 * Holds a list of chart cells and paints their outlines and names over a chart picture. The three
 * build methods fill the list from a database and remember that database and its band mask; the
 * item getters and the box search then read it by index. Drawing turns the picture rectangle into
 * a geographic box, walks the cells overlapping it, and clips, projects and paints each one. One
 * mutex keeps a build from replacing the list while a drawing or a lookup is walking it.
 */
#include "chartlibrary/CXChartCatalogue.h"

#include "common/GeoClipper.h"
#include "common/IntGeoObject.h"
#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Called before the list is built and followed by KeepBuild only on success, so a failed build
// leaves no database and a mask of 0.
void CXChartCatalogue::ForgetBuild()
{
    bandMask_ = 0;
    database_ = nullptr;
}

void CXChartCatalogue::KeepBuild(IGeoDatabase* database, std::int32_t bandMask)
{
    bandMask_ = bandMask;
    database_ = RefPtr<IGeoDatabase>(database);
}

HRESULT CXChartCatalogue::Build(IGeoDatabase* database, std::int32_t bandMask, std::int32_t agency)
{
    const std::lock_guard<std::mutex> hold(lock_);
    catalogue_.Clear();
    if (!database)
        return S_OK;
    ForgetBuild();
    if (!catalogue_.Build(database, bandMask, agency))
        return E_FAIL;
    KeepBuild(database, bandMask);
    return S_OK;
}

HRESULT CXChartCatalogue::BuildForArea(IGeoDatabase* database, const Variant& area, std::int32_t bandMask,
                                       std::int32_t agency)
{
    const std::lock_guard<std::mutex> hold(lock_);
    catalogue_.Clear();
    if (!database)
        return E_NOINTERFACE;
    // The array may come directly or behind one reference; just that one level is opened. The type
    // must then match exactly, so an array of any other element type is refused.
    const Variant* points = area.vt == (VT_BYREF | VT_VARIANT) ? area.pvarVal : &area;
    if (!points || points->vt != (VT_ARRAY | VT_I4))
        return E_FAIL;
    ForgetBuild();
    if (!catalogue_.BuildForArea(database, points->parray, bandMask, agency))
        return E_FAIL;
    KeepBuild(database, bandMask);
    return S_OK;
}

HRESULT CXChartCatalogue::BuildFromNames(IGeoDatabase* database, const char16_t* names)
{
    const std::lock_guard<std::mutex> hold(lock_);
    catalogue_.Clear();
    if (!database)
        return S_OK;
    ForgetBuild();
    if (!catalogue_.BuildFromNames(database, names))
        return E_FAIL;
    KeepBuild(database, 0);
    return S_OK;
}

HRESULT CXChartCatalogue::GetItem(std::int32_t index, Variant* item)
{
    if (!item)
        return E_POINTER;
    item->Clear();
    const std::lock_guard<std::mutex> hold(lock_);
    SAFEARRAY* info = nullptr;
    // The sign is tested before the cast, as -1 would turn into 4294967295. On failure whatever
    // record was handed out is freed here; on success it goes into the variant and must not be
    // freed here as well.
    if (index < 0 || !catalogue_.GetDataSetInfo(static_cast<std::uint32_t>(index), &info)) {
        SafeArrayDestroy(info);
        return S_FALSE;
    }
    *item = Variant::Array(info);
    return S_OK;
}

HRESULT CXChartCatalogue::GetDatabase(IGeoDatabase** database)
{
    if (!database)
        return E_POINTER;
    // The reference is added while the lock is held, otherwise a build could drop the last one
    // between reading the pointer and AddRef. The caller has to release it.
    const std::lock_guard<std::mutex> hold(lock_);
    *database = database_.Get();
    if (*database)
        (*database)->AddRef();
    return S_OK;
}

HRESULT CXChartCatalogue::GetCount(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    const std::lock_guard<std::mutex> hold(lock_);
    *count = static_cast<std::int32_t>(catalogue_.Count());
    return S_OK;
}

// Gives 0 after a build from names as well as after a failed one, so 0 does not mean that the list
// is empty.
HRESULT CXChartCatalogue::GetBandMask(std::int32_t* mask)
{
    if (!mask)
        return E_POINTER;
    *mask = bandMask_;
    return S_OK;
}

HRESULT CXChartCatalogue::GetShowLabels(std::int32_t* show)
{
    if (!show)
        return E_POINTER;
    *show = showLabels_;
    return S_OK;
}

HRESULT CXChartCatalogue::SetShowLabels(std::int32_t show)
{
    showLabels_ = show;
    return S_OK;
}

HRESULT CXChartCatalogue::GetItemRect(std::int32_t index, std::int32_t* west, std::int32_t* north,
                                      std::int32_t* east, std::int32_t* south)
{
    const std::lock_guard<std::mutex> hold(lock_);
    if (index < 0 || static_cast<std::uint32_t>(index) >= catalogue_.Count())
        return E_FAIL;
    // This refers into the list itself, which a build clears, so the values are copied out before
    // the lock goes. Outputs passed as null are skipped.
    const cCatalogueCell& cell = catalogue_.Cells()[static_cast<std::size_t>(index)];
    if (west)
        *west = cell.west;
    if (north)
        *north = cell.north;
    if (east)
        *east = cell.east;
    if (south)
        *south = cell.south;
    return S_OK;
}

HRESULT CXChartCatalogue::GetItemName(std::int32_t index, std::string* name)
{
    const std::lock_guard<std::mutex> hold(lock_);
    if (!name)
        return E_POINTER;
    if (index < 0 || static_cast<std::uint32_t>(index) >= catalogue_.Count())
        return E_FAIL;
    *name = catalogue_.Cells()[static_cast<std::size_t>(index)].Name();
    return S_OK;
}

HRESULT CXChartCatalogue::GetItemText(std::int32_t index, std::string* text)
{
    if (!text)
        return E_POINTER;
    const std::lock_guard<std::mutex> hold(lock_);
    if (index < 0 || static_cast<std::uint32_t>(index) >= catalogue_.Count())
        return E_FAIL;
    *text = catalogue_.Cells()[static_cast<std::size_t>(index)].text;
    return S_OK;
}

// To walk all matches, start at 0 and pass the last index plus 1: after a hit at 3, continue with
// 4. The lock covers a single call, so an index found before a new build may name another cell
// after it. A negative start finds nothing.
HRESULT CXChartCatalogue::FindNextInRect(std::int32_t start, std::int32_t west, std::int32_t north,
                                         std::int32_t east, std::int32_t south, std::int32_t* index)
{
    const std::lock_guard<std::mutex> hold(lock_);
    const int found =
        start < 0 ? -1 : catalogue_.FindNext(static_cast<std::uint32_t>(start), west, north, east, south);
    if (index)
        *index = found;
    return found >= 0 ? S_OK : S_FALSE;
}

HRESULT CXChartCatalogue::Draw(QPainter* painter, IGeoProjection* projection, IMapViewport* viewport,
                               std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                               QRgb outline, QRgb text, QRgb /*fill*/)
{
    if (!projection || !painter)
        return E_FAIL;
    const std::int32_t w = std::abs(right - left), h = std::abs(bottom - top);
    // The rectangle is centred on the origin with y upwards: 800 x 600 gives -400, 300, 400, -300.
    // Only the size of the caller's rectangle counts, and swapped edges are harmless because of
    // abs.
    TMSRect centred{-(w / 2), h / 2, w / 2, -(h / 2)};
    if (viewport) {
        const HRESULT hr = viewport->DevRectToProj(&centred, &centred, 1);
        if (FAILED(hr))
            return hr;
    }
    GeoRect view{static_cast<std::int32_t>(0x80000001), static_cast<std::int32_t>(0xC0000000), 0x7FFFFFFF,
                 0x40000000};
    const HRESULT projected = projection->ProjRectToGeo(&centred, &view, 1);
    if (FAILED(projected))
        return projected;

    // Held until the painting is done, because the loop refers to cells in the list; a build on
    // another thread waits meanwhile. The projection work above needs no list and stays outside.
    const std::lock_guard<std::mutex> hold(lock_);
    if (catalogue_.Count() == 0)
        return projected;
    painter->save();
    // Outlines and labels go in device pixels of the picture, whatever the caller's logical coordinates.
    painter->resetTransform();
    // The painter now works in device pixels, so the centre comes from the device's size, and the
    // label limits below count from its corner at 0, 0.
    const int deviceWidth = painter->device() ? painter->device()->width() : w;
    const int deviceHeight = painter->device() ? painter->device()->height() : h;
    left = 0;
    top = 0;
    try {
        painter->setPen(QPen(QColor::fromRgb(outline), 2));
        painter->setBrush(Qt::NoBrush);
        // Ten points in pixels: 96 dpi gives 96 * 10 / 72 = 13, also the value used without a
        // device. The minimum of 1 is there because a font's pixel size must be above zero.
        const int labelHeight =
            std::max(1, painter->device() ? painter->device()->logicalDpiY() * 10 / 72 : 13);
        if (showLabels_) {
            QFont font(QStringLiteral("Arial Narrow"));
            font.setPixelSize(labelHeight);
            font.setBold(true);
            painter->setFont(font);
        }
        const int cx = deviceWidth / 2, cy = deviceHeight / 2;
        GeoCover cover;
        GeoCover__asn_GeoRect(&cover, &view);
        TMapMetrics clipped;
        for (int i = catalogue_.FindNextInRect(0, view); i >= 0;
             i = catalogue_.FindNextInRect(static_cast<std::uint32_t>(i) + 1, view)) {
            const cCatalogueCell& cell = catalogue_.Cells()[static_cast<std::size_t>(i)];
            // The first corner is repeated, since a line is not closed by itself and the south
            // side would be lacking.
            const GeoPoint corners[5] = {{cell.west, cell.south},
                                         {cell.west, cell.north},
                                         {cell.east, cell.north},
                                         {cell.east, cell.south},
                                         {cell.west, cell.south}};
            // The cell's box as a line, cut to the view and projected.
            IntGeoObject::CMetricsEntry box;
            box.Reset(kMetricsLine);
            box.Edges()->Append(new IntGeoObject::CEdgeEntry(0, 5, corners, nullptr, nullptr, 512));
            // Compared with S_OK rather than tested with FAILED, so other success codes skip the
            // cell too.
            if (ClipMetricsToRect(&box, projection, &cover, &clipped, 0) != S_OK)
                continue;
            std::vector<TMSPoint>& points = clipped.points;
            if (viewport && FAILED(viewport->ProjToDev(points.data(), points.data(),
                                                       static_cast<std::int32_t>(points.size()))))
                continue;
            std::vector<QPolygonF> parts;
            // The clipped points of all pieces lie in one array, and `at` runs on across them:
            // counts of 3 and 2 take points 0 to 2, then 3 and 4. Subtracting y turns the upward
            // axis into the painter's downward one, so with the centre at 400, 300 the point (100,
            // 50) lands on (500, 250).
            std::size_t at = 0;
            for (const TMSPolyline& line : clipped.polylines) {
                QPolygonF part;
                for (std::int32_t k = 0; k < line.count && at < points.size(); ++k, ++at)
                    part << QPointF(cx + points[at].x, cy - points[at].y);
                parts.push_back(part);
            }
            // Set again for each cell, because a label leaves the pen in the text colour.
            painter->setPen(QPen(QColor::fromRgb(outline), 2));
            for (const QPolygonF& part : parts)
                painter->drawPolyline(part);
            // An outline cut into pieces by the view's edges has no one place for its name.
            if (!showLabels_ || parts.size() != 1 || parts.front().size() <= 2)
                continue;
            const QRectF bounds = parts.front().boundingRect();
            // The name starts at the box's top left corner but at least one label height inside
            // the picture. With a height of 13, a box starting at x 0 gives minX 13 and text at
            // 15, and needs its right side beyond 28. The y passed to drawText is the baseline,
            // hence the added label height.
            const int minX = std::max(static_cast<int>(bounds.left()), left + labelHeight);
            const int minY = std::max(static_cast<int>(bounds.top()), top + labelHeight);
            if (static_cast<int>(bounds.right()) - minX > 15) {
                painter->setPen(QColor::fromRgb(text));
                painter->drawText(QPoint(minX + 2, minY + labelHeight + 2),
                                  QString::fromStdString(cell.text));
            }
        }
    } catch (...) {
        // Undoes the save on this path too, so the caller gets its transform, pen and font back,
        // and no exception leaves the interface method.
        painter->restore();
        return E_UNEXPECTED;
    }
    painter->restore();
    return projected;
}
