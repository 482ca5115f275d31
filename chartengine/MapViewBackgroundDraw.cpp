// One complete chart picture of a pass: backdrop, queries, per-picture display parameters, the engine's
// query-draw and Play, catalogue outlines and the north arrow. Also the per-object query filter and the
// view's display-parameter store.
#include "chartengine/CMDispParams.h"
#include "chartengine/MapManagerLink.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewQueries.h"
#include "chartengine/MapViewUpdateReview.h"
#include "chartengine/Scene.h"
#include "chartengine/ViewRoutines.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoProjection.h"
#include "engine/IGeoProperties.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/IMapViewport.h"
#include "engine/core/QueryDraw.h"
#include "engine/present/GeoDraw.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace {

// Whole-world geographic rectangle of the conversions that start from "everything".
GeoRect WholeWorld()
{
    // Longitude runs to ±0x7FFFFFFF and latitude only to ±0x40000000, so the two axes need
    // different limits in these integer angle units.
    GeoRect r;
    r.west = -0x7FFFFFFF;
    r.east = 0x7FFFFFFF;
    r.south = -0x40000000;
    r.north = 0x40000000;
    return r;
}

// The centre as the log lines give it.
std::string PositionText(const GeoPoint& p)
{
    return FormatPositionDM(nrm2deg(p.lat), nrm2deg(p.lon));
}

} // namespace

// Tries to overwrite an existing entry and adds one only when the first call answers S_FALSE. One
// lock spans both calls, so the set cannot change between them; BackgroundDraw takes the same
// mutex to copy the set.
int MapView::PutDisplayParam(int id, const Variant& value)
{
    std::lock_guard lock(dispParamsMutex_);
    if (DispParamsSetExisting(dispParams_.get(), id, &value) == S_FALSE)
        return DispParamsPut(dispParams_.get(), id, &value);
    return 0;
}

// The caller's variant is cleared before the lookup, so an old content is not carried into it. A
// null pointer is refused before the mutex is taken.
HRESULT MapView::GetDisplayParam(int id, Variant* value)
{
    if (!value)
        return E_INVALIDARG;
    value->Clear();
    std::lock_guard lock(dispParamsMutex_);
    return DispParamsGet(dispParams_.get(), id, value);
}

// Same update-or-add as PutDisplayParam, but on the working set of the current picture.
// BackgroundDraw assigns the base set to it for each picture, so a value meant to last belongs in
// PutDisplayParam.
int MapView::PutDrawParam(int id, const Variant& value)
{
    if (DispParamsSetExisting(drawParams_.get(), id, &value) == S_FALSE)
        return DispParamsPut(drawParams_.get(), id, &value);
    return 0;
}

// The order matters: shared state is copied, the queries queue the charts, the backdrop goes where
// they leave gaps, Play paints them, and highlights, outlines and the north arrow follow on top.
// Most stages catch and log their own failure, so one that fails costs its part of the picture and
// the later ones still run.
void MapView::BackgroundDraw(QPainter* target, const TRect& update, GeoDrawContext* ctx, Scene* work)
{
    if (!target || !ctx || !work)
        return;
    // Clears the floating-point status flags on entry and again at the end, so that flags raised
    // by the projection maths of this pass are not left for the calling thread.
    std::feclearexcept(FE_ALL_EXCEPT);
    IGeoProjection* projection = ctx->projection;
    IMapViewport* viewport = ctx->viewport;

    TMSRect clip{update.left, update.top, update.right, update.bottom};
    TMSRect visible;
    // Narrows the update rectangle to the part the projection can show. Taking min and max of each
    // pair of edges accepts a visible rectangle whose top and bottom come in either order.
    if (projection && SUCCEEDED(projection->GetVisibleDeviceRect(&visible))) {
        clip.left = std::max(clip.left, std::min(visible.left, visible.right));
        clip.right = std::min(clip.right, std::max(visible.left, visible.right));
        clip.top = std::max(clip.top, std::min(visible.top, visible.bottom));
        clip.bottom = std::min(clip.bottom, std::max(visible.top, visible.bottom));
    }
    TMSRect query = clip;
    double rotation = 0.0;
    // A turned picture needs data from outside the unturned rectangle, so the query becomes a
    // square about the origin with the diagonal as its side. An 800 by 600 clip gives d = 1000 and
    // a square from -500 to 500, which reaches the corners (400, 300) at any angle.
    if (viewport && SUCCEEDED(viewport->GetRotation(&rotation)) && rotation != 0.0) {
        const std::int32_t d = static_cast<std::int32_t>(
            std::hypot(std::abs(clip.right - clip.left), std::abs(clip.bottom - clip.top)));
        query = {-(d / 2), -(d / 2), d / 2, d / 2};
    }
    // Puts the edges in ascending order and adds 10 pixels on each side, so -400..400 becomes
    // -410..410.
    const auto inflate = [](TMSRect& r) {
        r = {std::min(r.left, r.right) - 10, std::min(r.top, r.bottom) - 10, std::max(r.left, r.right) + 10,
             std::max(r.top, r.bottom) + 10};
    };
    inflate(clip);
    inflate(query);
    // The context gets the clip, not the wider query rectangle: the queries may fetch more than is
    // drawn.
    ctx->left = clip.left;
    ctx->top = clip.top;
    ctx->right = clip.right;
    ctx->bottom = clip.bottom;
    ctx->device = target;
    // Paired with the restore after the outer try block, which is reached even when a stage inside
    // throws.
    target->save();

    TMapViewQueries queries;
    std::int32_t textGroupMask = 0;
    // What the GUI thread may change meanwhile is read once, under the picture lock; the pass keeps its own
    // reference to the palette the engine reads through the context.
    RefPtr<IGeoPresentationLibrary> library, library2;
    std::vector<TMapViewSymb> libraries;
    std::shared_ptr<const MapPalette> palette;
    bool hasDatabases = false;
    const std::optional<updatereview::Period> review = updatereview::PeriodOf(this);
    std::vector<updatereview::ReviewDatabase> reviewDatabases;
    {
        // The lock is held for these copies only, not for the long engine work below. The copied
        // reference pointers keep the libraries alive, and the loops run over the copied list even
        // if the view's own list changes.
        auto lock = LockPicture();
        palette = palette_;
        library = library_;
        library2 = library2_;
        libraries = libraries_;
        hasDatabases = !databases_.empty();
        if (review) {
            for (const TMapViewDatabase& d : databases_)
                if (d.database)
                    reviewDatabases.push_back({d.name, d.database});
        }
    }
    // The context borrows a raw pointer into the palette held by the local shared pointer. It is
    // set back to null at the end of the pass because that local reference ends with the function.
    ctx->palette = palette ? palette->data() : nullptr;
    ctx->paletteSize = palette ? static_cast<std::int32_t>(palette->size()) : 0;
    // The mask that ApplyViewingGroups fills goes to the engine as parameter 131 further down.
    // Without a groups object it stays 0.
    IGeoViewingGroups* mainGroups = ViewingGroupObject(0);
    if (mainGroups && FAILED(ApplyViewingGroups(&textGroupMask)))
        Log(0, "<MapView->BackgroundDraw> ApplyViewingGroups FAILED");
    TGeoProjectionInit state;
    PassRouteZones routeZones;
    bool recorded = false;
    // The chart queries queued for this picture; false when one failed and the charts may leave gaps.
    std::vector<IGeoDatabaseQuery*> queued;
    bool allQueued = true;
    try {
        createQueries(&queries, &query, ctx, 0, nullptr);
        // A failure to clear the info object has its own handler, so it is logged and the picture
        // is still drawn.
        try {
            if (ctx->info)
                ctx->info->Clear();
        } catch (...) {
            Log(0, "<MapView->BackgroundDraw> IGeoInfo::Clear exception");
        }
        if (projection)
            projection->GetInit(&state);

        // The draw set: the base set, the viewing groups' parameters, then the per-picture values.
        {
            // The engine reads the draw set, not the base set, so a PutDisplayParam from another
            // thread during the pass takes effect with the next picture. The mutex is needed only
            // while the base set is read.
            std::lock_guard lock(dispParamsMutex_);
            DispParamsAssign(drawParams_.get(), dispParams_.get());
        }
        // Values and ids arrive as two parallel arrays, used only when their counts agree. They
        // are written after the base set, so a group's value replaces the base value with the same
        // id.
        if (mainGroups) {
            SAFEARRAY *values = nullptr, *ids = nullptr;
            std::int32_t valueCount = 0, idCount = 0;
            if (SUCCEEDED(mainGroups->GetDisplayParams(&values, &ids, &valueCount, &idCount)) &&
                valueCount == idCount && valueCount != 0 && values && ids) {
                for (std::int32_t i = 0; i < valueCount; ++i) {
                    std::int32_t id = 0;
                    // The ids are raw bytes, four to an id, so they are copied out rather than
                    // read through a cast pointer.
                    std::memcpy(&id, ids->data.data() + 4 * i, 4);
                    PutDrawParam(id, values->variants[static_cast<std::size_t>(i)]);
                }
            }
            // The arrays belong to this function once returned, so they are freed also when the
            // call failed or the counts differ.
            if (values)
                SafeArrayDestroy(values);
            if (ids)
                SafeArrayDestroy(ids);
        }
        // These come last so that neither the base set nor a viewing group can override them.
        // Parameters 90 and 91 are the last pixel indexes: a picture 1024 wide gives 1023.
        PutDrawParam(27, Variant::I4(0));
        PutDrawParam(12, Variant::I4(0));
        PutDrawParam(90, Variant::I4(work->width - 1));
        PutDrawParam(91, Variant::I4(work->height - 1));
        PutDrawParam(31, Variant::R4(0.0f));
        PutDrawParam(118, Variant::I4(radarOverlay_ ? 1 : 0));
        PutDrawParam(131, Variant::I4(textGroupMask));
        // A negative scale is raised to 0 before the cast, since -1 would otherwise turn into
        // 4294967295.
        routeZones = CopyRouteZonesForPass(static_cast<std::uint32_t>(std::max(0, state.scale)));
        // Dropped before the queries run, so that HighlightRouteZones cannot be handed the object
        // left from an earlier picture.
        work->symbolDrawing.Reset();

        try {
            for (TMapViewQueryEntry* entry : queries.entries) {
                // A stopping view's picture is never shown: the pass ends early.
                if (abort_)
                    break;
                if (!entry || entry->queries.empty())
                    continue;
                // An entry goes to each library registered for its topic, so one with no matching
                // library is passed over.
                for (const TMapViewSymb& symb : libraries) {
                    if (!(symb.topic == entry->topic))
                        continue;
                    // These are borrowed pointers; the entry keeps the references. The list of
                    // queued charts borrows them too, which is why ClearQueries has to wait until
                    // the uncovered region and Play are done.
                    std::vector<IGeoDatabaseQuery*> array;
                    for (auto& q : entry->queries)
                        array.push_back(q.Get());
                    if (!symb.library || array.empty() || !array.front())
                        continue;
                    QRegion clearance;
                    RefPtr<IGeoProperties> props;
                    if (ctx->drawer)
                        ctx->drawer->QueryInterface(IID_IGeoProperties, props.PutVoid());
                    if (props) {
                        TPoint origin;
                        // Compared with 0 rather than tested with SUCCEEDED, because
                        // GetPatternOrigin answers 1 when there is no client rectangle, and 1
                        // counts as success for an HRESULT.
                        if (GetPatternOrigin(ctx, &origin) == 0) {
                            props->PutProperty(kGeoDrawPatternOriginX, Variant::I4(origin.x));
                            props->PutProperty(kGeoDrawPatternOriginY, Variant::I4(origin.y));
                            props->PutProperty(kGeoDrawPatternOriginValid, Variant::I4(1));
                        }
                        if (ClearanceRegion(ctx, work, &clearance)) {
                            Variant v;
                            v.vt = VT_BYREF | VT_I4;
                            v.byref = &clearance;
                            props->PutProperty(kGeoDrawClearanceRegion, v);
                            v.vt = VT_EMPTY;
                        } else {
                            // Without this the property would keep the value put for an earlier
                            // entry or picture, the address of a region that lived only in that
                            // turn of the loop.
                            props->PutProperty(kGeoDrawClearanceRegion, Variant::UI4(0));
                        }
                    }
                    HRESULT hr = E_FAIL;
                    try {
                        hr = symb.library->QueryDrawExt(array.data(), static_cast<std::int32_t>(array.size()),
                                                        ctx, drawParams_.get());
                    } catch (...) {
                        // An exception is turned into a failure code, so that both kinds of
                        // failure take the one path below.
                        hr = E_FAIL;
                    }
                    if (FAILED(hr)) {
                        char text[128];
                        std::snprintf(
                            text, sizeof text,
                            "<MapView->BackgroundDraw> QueryDrawExt FAILED (Array size=%d Result=0x%8x",
                            static_cast<int>(array.size()), static_cast<unsigned>(hr));
                        Log(0, text);
                        // One failed query is enough to make the coverage unreliable, so the
                        // backdrop is then painted whole. The break leaves only the library loop;
                        // the next query entry is still tried.
                        allQueued = false;
                        break;
                    }
                    // Only the charts paint all their coverage; other topics' layers (weather) do not.
                    if (entry->topic == GUID_ChartTopic)
                        queued.insert(queued.end(), array.begin(), array.end());
                }
            }
        } catch (...) {
            allQueued = false;
            char text[160];
            std::snprintf(text, sizeof text, "<MapView->BackgroundDraw> QueryDraw exception Pos=%s Scl=%d",
                          PositionText(state.centre).c_str(), state.scale);
            Log(0, text);
        }

        // The no-data backdrop under the charts, painted only where they leave the picture uncovered: they
        // paint over all of their coverage. (Nothing was painted yet: the queries only queued the charts.)
        {
            QRegion open;
            // There are three outcomes. With full coverage the region is empty and no backdrop is
            // painted; with partial coverage it limits the painting; with no charts, a failure, or
            // a region equal to the whole picture, the backdrop is painted without a limit. The
            // tests run left to right, so UncoveredRegion is never called with an empty list.
            const bool clipped = allQueued && !queued.empty() &&
                                 SUCCEEDED(ce::UncoveredRegion(
                                     queued.data(), static_cast<std::int32_t>(queued.size()), ctx, &open)) &&
                                 open != QRegion(QRect(QPoint(0, 0), present::PictureSize(*ctx)));
            target->save();
            if (!clipped || !open.isEmpty())
                DrawBackdrop(target, library2.Get(), clipped ? &open : nullptr);
            target->restore();
        }

        MeasureRouteZones(&routeZones, target, clip, ctx);
        // Here the queued charts are painted. A failure or exception is logged with centre and
        // scale, and the steps after it still draw over whatever was painted.
        if (ctx->drawer && !abort_) {
            try {
                const HRESULT hr = ctx->drawer->Play(ctx, drawParams_.get());
                if (FAILED(hr)) {
                    char text[160];
                    std::snprintf(text, sizeof text,
                                  "<MapView->BackgroundDraw> Play FAILED (Result=%#8.8x Pos=%s Scl=%d)",
                                  static_cast<unsigned>(hr), PositionText(state.centre).c_str(), state.scale);
                    Log(0, text);
                }
            } catch (...) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "<MapView->BackgroundDraw> Play threw an exception (Pos=%s Scl=%d)",
                              PositionText(state.centre).c_str(), state.scale);
                Log(0, text);
            }
        }
        // The engine-drawn highlight of the route zones goes over the played picture.
        HighlightRouteZones(routeZones, library2.Get(), ctx, work->symbolDrawing.Get());
        if (review)
            updatereview::DrawUpdatedObjects(
                this, library2.Get(), ctx, drawParams_.get(),
                updatereview::CollectUpdatedObjects(reviewDatabases, *review, ctx->info));
        // Each layer has its own flag, so one already marked is not painted again until the flag
        // is cleared outside this function. Layer 0 goes first and layer 1 lies over it.
        if (aioShown_) {
            for (int layer = 0; layer < 2; ++layer) {
                std::uint8_t& drawn = layer == 0 ? aioLayerDrawn_ : aioTextDrawn_;
                if (!drawn) {
                    DrawAIOLayer(target, layer);
                    drawn = 1;
                }
            }
        }
        if (hasDatabases)
            ClearQueries(&queries, false, mainGroups);
        // Reached only when nothing above threw out of the outer block, so after such an exception
        // the scene keeps its previous rectangle. The stored one includes the 10 pixel margin.
        work->pictureRect = {ctx->left, ctx->top, ctx->right, ctx->bottom};
        recorded = true;
    } catch (...) {
        Log(0, "<MapView->BackgroundDraw> QueryDraw Common exception");
    }
    (void)recorded;
    target->restore();

    // Runs after the restore, so the painter is back in the state the caller handed over. It has
    // its own handler because it is outside the block above.
    try {
        DrawRouteZoneDangers(routeZones, target, clip, ctx);
        if (catalogue_ && projection) {
            const auto colour = [&](int index) { return PaletteColour(index); };
            catalogue_->Draw(target, projection, ctx->viewport, ctx->left, ctx->top, ctx->right, ctx->bottom,
                             colour(53), colour(2), colour(2));
        }
    } catch (...) {
        Log(0, "<MapView->BackgroundDraw> Boundary Drawing exception");
    }
    // Called whether Play succeeded, failed or was skipped by a stopping view.
    if (ctx->drawer)
        ctx->drawer->End();
    try {
        if (displayOptions_[1])
            DrawNorthArrow(target, ctx);
    } catch (...) {
        Log(0, "<MapView->BackgroundDraw> North Arrow Drawing exception");
    }
    ctx->palette = nullptr;
    ctx->paletteSize = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The library's index goes first through the index map and then into the palette. An index beyond
// the map is used as it is, and a missing palette or an index outside it gives mid grey, so the
// caller gets a usable colour in each case.
QRgb MapView::PaletteColour(int libraryIndex) const
{
    auto lock = LockPicture();
    int index = libraryIndex;
    if (libraryIndex >= 0 && static_cast<std::size_t>(libraryIndex) < paletteIndexMap_.size())
        index = paletteIndexMap_[static_cast<std::size_t>(libraryIndex)];
    if (palette_ && index >= 0 && static_cast<std::size_t>(index) < palette_->size())
        return (*palette_)[static_cast<std::size_t>(index)];
    return qRgb(128, 128, 128);
}

// Gives a diamond round the own ship in picture pixels, or false when the position is unknown or
// outside the picture. The conversion to geographic undoes the viewport first and the projection
// second; the way back to pixels takes the opposite order.
bool MapView::ClearanceRegion(GeoDrawContext* ctx, Scene* work, QRegion* region)
{
    if (!ownShipKnown_ || !ctx->projection)
        return false;
    TMSRect picture{work->pictureRect.left, work->pictureRect.top, work->pictureRect.right,
                    work->pictureRect.bottom};
    if (ctx->viewport)
        ctx->viewport->DevRectToProj(&picture, &picture, 1);
    // Starting from the whole world means that a conversion which writes nothing leaves a
    // rectangle that does not exclude the ship.
    GeoRect geo = WholeWorld();
    ctx->projection->ProjRectToGeo(&picture, &geo, 1);
    if (!cross__GeoPoint_GeoRect(&ownShip_, &geo))
        return false;
    TMSPoint p{};
    ctx->projection->GeoToProj(&ownShip_, &p, 1);
    if (ctx->viewport)
        ctx->viewport->ProjToDev(&p, &p, 1);
    // The integer division comes first, so the density is cut to whole pixels per millimetre: 3780
    // pixels per metre gives 3 * 20 + 12 = 72. Below 1000 only the 12 pixels remain.
    const int r = (pixelsPerMetreY / 1000) * 20 + 12;
    // Logical (origin centre, y up) to device pixels of the picture.
    const int cx = work->width / 2, cy = work->height / 2;
    // With an 800 by 600 picture, p = (100, 50) and r = 72, the centre is (500, 250) and the
    // corners lie at x 428 and 572 and at y 178 and 322.
    const QPolygon diamond({QPoint(cx + p.x - r, cy - p.y), QPoint(cx + p.x, cy - (p.y + r)),
                            QPoint(cx + p.x + r, cy - p.y), QPoint(cx + p.x, cy - (p.y - r))});
    *region = QRegion(diamond, Qt::WindingFill);
    return true;
}

// Finds the client pixel of a fixed geographic anchor, so that fill patterns can move with the
// chart when the view is panned. It answers 0 on success, 1 without a client rectangle and
// E_NOINTERFACE without a projection.
HRESULT MapView::GetPatternOrigin(GeoDrawContext* ctx, TPoint* origin)
{
    if (!ctx || !ctx->projection)
        return E_NOINTERFACE;
    TRect client;
    if (!ClientRect(&client))
        return 1;
    const auto toClient = [&](const GeoPoint& g, TPoint* out) {
        TMSPoint p{};
        ctx->projection->GeoToProj(&g, &p, 1);
        if (ctx->viewport)
            ctx->viewport->ProjToDev(&p, &p, 1);
        *out = {(client.right - client.left) / 2 + p.x, (client.bottom - client.top) / 2 - p.y};
    };
    toClient(scaleChangeCentre_, origin);
    if (std::abs(origin->x) <= 10000 && std::abs(origin->y) <= 10000)
        return 0;
    // An anchor more than 10000 pixels away on either axis is replaced by the current centre. This
    // changes the member, so later pictures use the new anchor too.
    scaleChangeCentre_ = centre;
    toClient(scaleChangeCentre_, origin);
    return 0;
}

// Paints the no-data fill from a cached screen-sized image, repainted only when Prepare asks for
// it. Without a library or an image, or with display option 2 set, it falls back to a plain fill.
// A null region means the whole picture.
void MapView::DrawBackdrop(QPainter* target, IGeoPresentationLibrary* library, const QRegion* open)
{
    const int cx = ScreenWidthPixels(), cy = ScreenHeightPixels();
    const TRect rect{-(cx / 2), -(cy / 2), cx / 2, cy / 2};
    // A few open rectangles are copied each; a turned picture's stair of many goes through the clip.
    constexpr int kFewOpenRects = 32;
    const bool few = open && open->rectCount() <= kFewOpenRects;
    const auto fillPlain = [&] {
        target->save();
        if (open) {
            // The region is in device pixels, while a clip is read through the current transform,
            // so the transform is taken off while the clip is set and then put back for the fill.
            // An existing clip is intersected, not replaced.
            const QTransform transform = target->worldTransform();
            target->resetTransform();
            target->setClipRegion(*open, target->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            target->setWorldTransform(transform);
        }
        FillBackground(target, nullptr);
        target->restore();
    };
    if (!library || displayOptions_[2] != 0) {
        fillPlain();
        return;
    }
    const std::int32_t symbolWidth = manager_ ? manager_->SymbolWidth() : 4900;
    bool redraw = true;
    // Position, scale and rotation are passed as constants, so panning, zooming or turning alone
    // gives Prepare no changed argument.
    QImage* image = backdrop_->Prepare(QSize(cx, cy), TRect{0, 0, cx, cy}, GeoPoint{}, 1, 0.0, symbolWidth,
                                       palette_.get(), 0, &redraw);
    if (!image) {
        fillPlain();
        return;
    }
    if (redraw) {
        QPainter painter(image);
        // Puts the origin in the middle with y upwards, to match the rectangle above: on a 1920 by
        // 1080 screen (-960, 540) lands on pixel (0, 0).
        painter.setTransform(QTransform().translate(cx / 2, cy / 2).scale(1, -1));
        // The name is preset, so a library that cannot tell its name is treated as S52. Other
        // libraries get the plain fill.
        std::string name = "S52";
        RefPtr<IGeoPresentationLibraryInfo> info;
        library->QueryInterface(IID_IGeoPresentationLibraryInfo, info.PutVoid());
        std::u16string n;
        if (info && SUCCEEDED(info->GetName(&n)))
            name = QString::fromStdU16String(n).toStdString();
        bool filled = false;
        if (name == "S52") {
            const QPoint polygon[5] = {{rect.left, rect.top},
                                       {rect.right, rect.top},
                                       {rect.right, rect.bottom},
                                       {rect.left, rect.bottom},
                                       {rect.left, rect.top}};
            // FillArea reads the base parameter set here, so its mutex is held. The pattern goes
            // over the colour, and if either call fails the plain fill covers the result.
            std::lock_guard lock(dispParamsMutex_);
            filled =
                SUCCEEDED(library->FillArea(&painter, polygon, 5, kFillNoData, dispParams_.get())) &&
                SUCCEEDED(library->FillArea(&painter, polygon, 5, kFillNoDataPattern, dispParams_.get()));
        }
        if (!filled)
            FillBackground(&painter, nullptr);
    }
    // The picture shows the middle of the screen-sized backdrop; where charts cover part of it, only the
    // open part (a copy through a clip region costs twice the plain copy).
    target->save();
    target->resetTransform();
    if (open && !few)
        target->setClipRegion(*open, target->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const QRect device = target->device() ? QRect(0, 0, target->device()->width(), target->device()->height())
                                          : QRect(0, 0, cx, cy);
    // For a 1920 by 1080 screen and an 800 by 600 picture this is (560, 240), so an open rectangle
    // at (10, 20) is copied from (570, 260) of the backdrop. Neighbouring pieces therefore join
    // without a seam.
    const QPoint middle((cx - device.width()) / 2, (cy - device.height()) / 2);
    if (few) {
        for (const QRect& r : *open) {
            const QRect part = r.intersected(device);
            if (!part.isEmpty())
                target->drawImage(part.topLeft(), *image, part.translated(middle - device.topLeft()));
        }
    } else {
        target->drawImage(device.topLeft(), *image, QRect(middle, device.size()));
    }
    target->restore();
}

// The shaft is 62 pixels long and centred on (50, 50) with y downwards. At angle 0 the tail is
// (50, 81) and the tip (50, 19); a positive angle turns the tip to the left. Either output may be
// null.
void MapView::NorthArrowShaft(double a, TPoint* tail, TPoint* tip)
{
    const double s = std::sin(a), c = std::cos(a);
    const TPoint t{static_cast<int>(50 + 31 * s), static_cast<int>(50 + 31 * c)};
    if (tail)
        *tail = t;
    if (tip)
        *tip = {static_cast<int>(t.x - 62 * s), static_cast<int>(t.y - 62 * c)};
}

void MapView::DrawNorthArrow(QPainter* painter, GeoDrawContext* ctx)
{
    double degrees = 0.0;
    if (ctx && ctx->viewport)
        ctx->viewport->GetRotation(&degrees);
    const double a = degrees * M_PI / 180.0;
    TPoint t, p;
    NorthArrowShaft(a, &t, &p);
    // Gives the point at this distance from the tail, in a direction turned by b from the shaft.
    // The whole symbol is built from it and so turns with the shaft.
    const auto at = [&](double b, double length) {
        return QPoint(static_cast<int>(t.x - length * std::sin(a + b)),
                      static_cast<int>(t.y - length * std::cos(a + b)));
    };
    const QColor colour(PaletteColour(13));
    painter->save();
    painter->resetTransform();
    painter->setPen(QPen(colour, 3));
    painter->setBrush(colour);
    painter->drawLine(t.x, t.y, p.x, p.y);
    const double head = 0.1206236685801;
    // Dividing by the cosine makes 42 the distance measured along the shaft, so the head fills the
    // last 20 of its 62 pixels and is about 5 pixels wide on each side.
    const double headLength = 42 / std::cos(head);
    painter->drawPolygon(QPolygon({QPoint(p.x, p.y), at(head, headLength), at(-head, headLength)}));
    // The four points lie 21 and 35 pixels along the shaft and about 7 to each side. Joined in
    // this order, up one side, across and up the other, they form the letter N.
    const double b1 = 0.3217505543966422, b2 = 0.19739555984988075;
    const double l1 = 21 / std::cos(b1), l2 = 35 / std::cos(b2);
    painter->drawPolyline(QPolygon({at(b1, l1), at(b2, l2), at(-b1, l1), at(-b2, l2)}));
    painter->restore();
}

// The verdict is written only when a rule applies; otherwise the caller's value stands, so it must
// be set before the call. A stopping view is answered first, even without an object.
HRESULT MapView::FilterObject(IGeoObject* object, std::int32_t* verdict)
{
    if (abort_) {
        if (verdict)
            *verdict = kFilterStop;
        return S_OK;
    }
    if (!object)
        return E_INVALIDARG;
    if (!verdict)
        return E_POINTER;
    if (!objectFilterActive_ && !piracyDisplay_)
        return S_OK;
    std::int32_t classCode = 0;
    if (FAILED(object->GetClassCode(&classCode)))
        return S_OK;
    if (objectFilterActive_) {
        // Flag 1 draws and -1 skips, except that objects of the three listed classes are still
        // drawn when their geometry type can be read and is not 1. Other flags leave the verdict
        // alone.
        const std::int32_t flag = objectFilter_.Get(classCode);
        if (flag == 1) {
            *verdict = kFilterDraw;
        } else if (flag == -1) {
            std::int32_t primitive = 0;
            const bool control = classCode == 38 || classCode == 61 || classCode == 80;
            *verdict = control && SUCCEEDED(object->GetGeometryType(&primitive)) && primitive != 1
                           ? kFilterDraw
                           : kFilterSkip;
        }
    }
    // Runs after the class filter and looks only at objects to be drawn, so it can hide an
    // incident but cannot bring back one the filter skipped.
    if (classCode == 58600 && *verdict == kFilterDraw && piracyDisplay_)
        *verdict = IsPiracyIncidentShown(object) ? kFilterDraw : kFilterSkip;
    return S_OK;
}

// An absent attribute does not hide the incident, and neither does a date that cannot be
// converted. Both ends of the date range are included.
bool MapView::IsPiracyIncidentShown(IGeoObject* object)
{
    bool shown = true;
    const auto value = [object](std::int32_t code, Variant* v) {
        RefPtr<IGeoAttribute> attribute;
        return SUCCEEDED(object->GetAttribute(code, attribute.Put())) && attribute &&
               SUCCEEDED(attribute->GetValue(v));
    };
    Variant date, type;
    if (value(86, &date)) {
        Variant converted;
        if (SUCCEEDED(VariantChangeType(&converted, &date, VT_DATE)) &&
            (converted.date < piracyFrom_ || converted.date > piracyTo_))
            shown = false;
    }
    if (shown && value(58603, &type)) {
        const std::int64_t v = static_cast<std::int16_t>(type.ToInt64(0));
        // Types 1 to 8 use entries 0 to 7, so type 3 reads piracyTypes_[2]; a value outside that
        // range is hidden.
        shown = v >= 1 && v <= 8 ? piracyTypes_[v - 1] != 0 : false;
    }
    // Each shown incident is counted here, so an extra call for the same object would count it
    // twice.
    if (shown)
        ++shownIncidents_;
    return shown;
}
