// Draws a chart picture the way a chart view does: projection and viewport for the view's state, the
// no-data backdrop, one query per database opened by scales (the lower scale following the charts at the
// centre), the draw parameters of the pass, QueryDrawExt, Play and the end call.
#pragma once

#include "engine/ChartEngineClasses.h"
#include "engine/GeoDispParams.h"
#include "engine/GeoDrawContext.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase2.h"
#include "engine/IGeoDatabaseQuery.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoProperties.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/IMapViewport.h"
#include "engine/core/Catalogue.h"
#include "engine/core/QueryDraw.h"
#include "engine/present/S52Colours.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include "EngineObjects.h"
#include "PresentationObjects.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace chartpic {

// Renders one chart view off screen into a QImage and returns what a test needs to judge it: the
// image, the layers played, the results of the draw calls, and the projection and viewport for
// finding positions again. DrawChart fixes the projection and rectangles from the ChartView's
// scale, centre and size, while DrawValues turns its display settings into numbered parameters.
// ScalesAt feeds the choice of the lower scale bound per database. The draw context, parameters
// and query list hold raw pointers into DrawChart's locals, which must outlive Play. Pixel and At
// then sample the image by longitude and latitude.
struct ChartView {
    std::int32_t scale = 20000;
    double lon = 0.0;
    double lat = 0.0;
    int width = 1920;
    int height = 1080;
    std::int32_t scheme = 0; // display parameter 85: 0 day, 3 dusk, 4 night
    double rotation = 0.0;
    double shallow = 2.0;
    double safety = 10.0;
    double deep = 20.0;
    std::int32_t pixelsPerMetre = 3780;
    bool showUnknown = true;                 // display parameter 54: '?' marks for objects of no rule
    std::vector<std::int32_t> groupsOff;     // viewing groups switched off (the others are on)
    std::vector<std::int32_t> categoriesOff; // display categories switched off (10000, 20000, 30000)
    bool allGroupsOff = false;
    bool twoShades = false;              // depth areas in two shades, else four
    bool simplifiedPoints = false;       // the simplified point symbols, else the paper-chart ones
    std::int32_t textGroups = 0xFFF;     // display parameter 131: the text groups shown (0x1: none)
    bool backdropWhereUncovered = false; // the no-data backdrop only where no chart covers, else everywhere
};

// Records the layers a Play reports.
class LayerRecorder final : public ComObject<LayerRecorder, IGeoDrawEvents> {
public:
    HRESULT OnLayer(QPainter*, std::int32_t priority) override
    {
        // DrawChart copies the list without this lock, after Play has returned and the sink is
        // unadvised.
        std::lock_guard lock(mutex);
        layers.push_back(priority);
        return S_OK;
    }
    std::mutex mutex;
    std::vector<std::int32_t> layers;
};

struct ChartPicture {
    QImage image;
    RefPtr<IGeoInfo> info;
    std::vector<std::int32_t> layers;
    HRESULT queryDraw = S_OK;
    HRESULT play = S_OK;
    int queries = 0;
    RefPtr<IGeoProjection2> projection;
    RefPtr<IMapViewport> viewport;
    QRegion backdrop; // where the no-data backdrop was painted (device pixels)

    // Device pixel of a position.
    QPoint Pixel(double lonDeg, double latDeg) const
    {
        const GeoPoint g{deg2nrm(lonDeg), deg2nrm(latDeg)};
        TMSPoint p{};
        EXPECT_EQ(projection->GeoToProj(&g, &p, 1), S_OK);
        EXPECT_EQ(viewport->ProjToDev(&p, &p, 1), S_OK);
        // Device coordinates have their origin at the image centre with y up, so y is flipped: in
        // a 1920 by 1080 image (100, 50) becomes pixel (1060, 490).
        return {image.width() / 2 + p.x, image.height() / 2 - p.y};
    }
    QRgb At(double lonDeg, double latDeg) const
    {
        const QPoint p = Pixel(lonDeg, latDeg);
        // The alpha is forced to opaque, so a result of 0 can mean nothing but a position outside
        // the image.
        return image.rect().contains(p) ? (image.pixel(p) | 0xFF000000u) : 0u;
    }
};

// Compilation scales of the datasets covering a position (the view's scale levels, much simplified).
inline std::vector<std::uint32_t> ScalesAt(IGeoDatabase2* db, GeoPoint at)
{
    std::vector<std::uint32_t> scales;
    // A rectangle of no width or height, so the selection is by a single point.
    GeoRect point{at.lon, at.lat, at.lon, at.lat};
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, &point);
    RefPtr<IGeoDataSetIterator> it;
    if (FAILED(db->SelectDataSets(&cover, 0, kChartScaleLimit, it.Put())) || !it)
        return scales;
    it->Reset();
    GUID key;
    while (it->Next(1, &key, nullptr) == S_OK) {
        Variant state, coverage;
        // A dataset whose property 258 can't be read, or is neither 0 nor 189, contributes no
        // scale.
        if (FAILED(db->GetDataSetProperty(key, 258, &state)) ||
            (state.ToInt64(-1) != 0 && state.ToInt64(-1) != 189))
            continue;
        // The polygons narrow the selection: a dataset is dropped when none of them contains the
        // point. One without a coverage array, or whose words give no polygons, is kept.
        if (SUCCEEDED(db->GetDataSetProperty(key, 13, &coverage)) && coverage.IsArray()) {
            const std::int32_t* words = reinterpret_cast<const std::int32_t*>(coverage.parray->data.data());
            const std::vector<std::int32_t> list(words, words + coverage.parray->data.size() / 4);
            const auto polygons = ce::ParseCoverageWords(list);
            if (!polygons.empty() && std::none_of(polygons.begin(), polygons.end(),
                                                  [&](const auto& p) { return ce::PolygonContains(p, at); }))
                continue;
        }
        SAFEARRAY* info = nullptr;
        if (SUCCEEDED(db->GetDataSetInfo(key, &info)) && info) {
            std::uint32_t scale = 0;
            // The scale is the 32-bit value at byte 16 of the info block; the copy avoids any
            // alignment demand on the array data. The array belongs to this function and is
            // destroyed below.
            std::memcpy(&scale, info->data.data() + 16, 4);
            scales.push_back(scale);
            SafeArrayDestroy(info);
        }
    }
    return scales;
}

// Appends the ids to the caller's list and returns the values in the same order. The list must be
// empty on entry, since value i is matched to id i.
inline std::vector<Variant> DrawValues(const ChartView& v, std::vector<std::int32_t>* ids)
{
    // Parameters 1 and 7 both carry the safety value. 90 and 91 are the last pixel column and row,
    // 1919 and 1079 for the default size.
    std::vector<std::pair<std::int32_t, Variant>> p = {
        {0, Variant::R4(static_cast<float>(v.shallow))},
        {1, Variant::R4(static_cast<float>(v.safety))},
        {2, Variant::R4(static_cast<float>(v.deep))},
        {7, Variant::R4(static_cast<float>(v.safety))},
        {3, Variant::I4(v.twoShades ? 1 : 0)},
        {5, Variant::I4(v.simplifiedPoints ? 1 : 0)},
        {85, Variant::UI4(static_cast<std::uint32_t>(v.scheme))},
        {27, Variant::I4(0)},
        {12, Variant::I4(0)},
        {90, Variant::I4(v.width - 1)},
        {91, Variant::I4(v.height - 1)},
        {31, Variant::R4(0.0f)},
        {118, Variant::I4(0)},
        {131, Variant::I4(v.textGroups)},
        {54, Variant::I4(v.showUnknown ? 1 : 0)},
    };
    std::vector<Variant> values;
    for (auto& [id, value] : p) {
        ids->push_back(id);
        values.push_back(std::move(value));
    }
    return values;
}

// A chart view's library and drawer, kept from picture to picture.
struct KeptDrawing {
    RefPtr<IGeoPresentationLibrary> library;
    RefPtr<IGeoDraw> drawer;
};

// `kept`, when given, draws (and is filled in by the first picture); else a new library and drawer.
inline ChartPicture DrawChart(const std::vector<IGeoDatabase2*>& databases, const ChartView& v,
                              KeptDrawing* kept = nullptr)
{
    ChartPicture pic;
    // Comes before the CoCreateInstance of the viewing groups below, which finds its class through
    // the registration.
    RegisterChartEngineClasses();
    pic.projection = NewProjection();
    pic.viewport = NewViewport();
    const TGeoProjectionInit init = State(v.scale, v.lon, v.lat, v.pixelsPerMetre);
    EXPECT_EQ(pic.projection->PutInit(&init), S_OK);
    EXPECT_EQ(pic.viewport->SetRotation(v.rotation), S_OK);

    RefPtr<IGeoPresentationSet> set = testpresentation::NewPresentationSet();
    RefPtr<IGeoPresentationLibrary> library;
    RefPtr<IGeoDraw> drawer;
    // Library and drawer are tested separately, so a KeptDrawing holding just one of them gets the
    // other made here and stored.
    if (kept && kept->library)
        library = kept->library;
    else
        EXPECT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    if (kept && kept->drawer)
        drawer = kept->drawer;
    else
        EXPECT_EQ(set->GetDrawer(drawer.Put()), S_OK);
    if (kept) {
        kept->library = library;
        kept->drawer = drawer;
    }
    pic.info = testpresentation::NewGeoInfo();
    RefPtr<LayerRecorder> sink = MakeComObject<LayerRecorder>();
    // Needed to unadvise the sink at the end; a kept drawer would otherwise go on reporting later
    // pictures to this recorder.
    std::uint32_t cookie = 0;
    EXPECT_EQ(drawer->Advise(sink.Get(), &cookie), S_OK);

    pic.image = QImage(v.width, v.height, QImage::Format_ARGB32_Premultiplied);
    pic.image.fill(Qt::black);
    QPainter painter(&pic.image);

    // Clip and query rectangles (logical: origin at the centre, y up), inflated by 10.
    const std::int32_t hw = v.width / 2, hh = v.height / 2;
    // Top is greater than bottom because y points up: 1920 by 1080 gives left -960, top 540, right
    // 960, bottom -540.
    TMSRect clip{-hw, hh, hw, -hh};
    TMSRect query = clip;
    // A turned view reaches beyond its upright rectangle, so the query takes a square with the
    // picture's diagonal as its side. For 1920 by 1080 the diagonal is cut to 2202, giving 1101
    // each way and 1111 once inflated. The clip keeps the picture's own size.
    if (v.rotation != 0.0) {
        const std::int32_t d = static_cast<std::int32_t>(std::hypot(v.width, v.height));
        query = {-(d / 2), d / 2, d / 2, -(d / 2)};
    }
    clip = {clip.left - 10, clip.top + 10, clip.right + 10, clip.bottom - 10};
    query = {query.left - 10, query.top + 10, query.right + 10, query.bottom - 10};

    GeoDrawContext context;
    context.device = &painter;
    context.image = &pic.image;
    context.left = clip.left;
    context.top = clip.top;
    context.right = clip.right;
    context.bottom = clip.bottom;
    context.drawer = drawer.Get();
    context.projection = pic.projection.Get();
    context.viewport = pic.viewport.Get();
    context.info = pic.info.Get();

    std::vector<std::int32_t> ids;
    std::vector<Variant> values = DrawValues(v, &ids);
    // Points into both vectors, so neither may be resized or destroyed before Play returns.
    GeoDispParams params{values.data(), ids.data(), static_cast<std::uint32_t>(values.size()),
                         static_cast<std::uint32_t>(ids.size())};

    // One query per database.
    TMSRect projected = query;
    // The query rectangle goes from device to projection units and then to longitude and latitude,
    // and the resulting cover serves all the databases.
    EXPECT_EQ(pic.viewport->DevRectToProj(&query, &projected, 1), S_OK);
    GeoRect area;
    area.west = -0x7FFFFFFF;
    area.east = 0x7FFFFFFF;
    pic.projection->ProjRectToGeo(&projected, &area, 1);
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, &area);
    const std::uint32_t g = static_cast<std::uint32_t>(v.scale);
    std::vector<RefPtr<IGeoDatabaseQuery>> queries;
    std::vector<RefPtr<IGeoViewingGroups>> groups;
    for (IGeoDatabase2* db : databases) {
        std::uint32_t lower = static_cast<std::uint32_t>(g * 0.8333333333333334);
        // u becomes the nearest scale number at or above the view's, b the nearest below it. The
        // starting values stand for no such chart and make the ratios below very large.
        std::uint32_t u = 0xFFFFFFFFu, b = 1;
        for (std::uint32_t s : ScalesAt(db, init.centre)) {
            if (s >= g)
                u = std::min(u, s);
            else
                b = std::max(b, s);
        }
        // The bound follows the next more detailed chart when that is nearer in ratio than the
        // next coarser one and less than 2.5 times away. At 20000 with charts of 10000 and 50000,
        // w is 2 and vv 2.5, so lower becomes 10000. With 22000 in place of 50000, vv is 1.1 and
        // lower stays 16666.
        const double w = static_cast<double>(g) / b, vv = static_cast<double>(u) / g;
        if (w < vv && w < 2.5)
            lower = static_cast<std::uint32_t>(g / w);

        RefPtr<IGeoViewingGroups> vg;
        EXPECT_EQ(CoCreateInstance(CLSID_GeoViewingGroups, &vg), S_OK);
        EXPECT_EQ(vg->Bind(db), S_OK);
        EXPECT_EQ(vg->Init(), S_OK);
        // Reset comes before the switches, so the lists below are applied on top of its result.
        if (v.allGroupsOff) {
            EXPECT_EQ(vg->Reset(), S_OK);
        }
        for (std::int32_t off : v.groupsOff)
            EXPECT_EQ(vg->Switch(0, off, 0), S_OK);
        // The same call as for the groups; the flag makes the number a category.
        for (std::int32_t off : v.categoriesOff)
            EXPECT_EQ(vg->Switch(0, off, kViewingGroupCategory), S_OK);

        RefPtr<IGeoDatabaseQuery> q;
        EXPECT_EQ(db->CreateQuery(q.Put()), S_OK);
        RefPtr<IGeoProperties> props = q.As<IGeoProperties>();
        EXPECT_TRUE(props);
        if (props) {
            EXPECT_EQ(props->PutProperty(0, Variant::UI4(530)), S_OK);
        }
        // Ties the query to its viewing groups, which is undone by Unregister after the drawing.
        EXPECT_EQ(q->Prepare(vg.Get()), S_OK);
        EXPECT_EQ(q->OpenByScales(&cover, lower, g, kQueryNoUpperScale), S_OK);
        EXPECT_EQ(q->Execute(0), S_OK);
        queries.push_back(q);
        // Kept at the same index as its query, which the closing loop relies on.
        groups.push_back(vg);
    }

    EXPECT_EQ(pic.info->Clear(), S_OK);
    std::vector<IGeoDatabaseQuery*> raw;
    for (const auto& q : queries)
        raw.push_back(q.Get());

    // The no-data backdrop over the whole picture, or only where the queried charts leave it uncovered.
    painter.save();
    if (v.backdropWhereUncovered) {
        QRegion open;
        EXPECT_EQ(ce::UncoveredRegion(raw.data(), static_cast<std::int32_t>(raw.size()), &context, &open),
                  S_OK);
        pic.backdrop = open;
        // The region is in device pixels, so the clip must be set before the transform; afterwards
        // Qt would map it through the flip.
        painter.setClipRegion(open);
    } else {
        pic.backdrop = QRegion(pic.image.rect());
    }
    // Maps logical (x, y) to pixel (hw + x, hh - y), the same flip as in Pixel. The restore below
    // removes it, and the clip, before the charts are drawn.
    painter.setTransform(QTransform().translate(hw, hh).scale(1, -1));
    const QPoint backdrop[5] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
    if (!pic.backdrop.isEmpty()) {
        EXPECT_EQ(library->FillArea(&painter, backdrop, 5, 22, &params), S_OK);
        EXPECT_EQ(library->FillArea(&painter, backdrop, 5, 23, &params), S_OK);
    }
    painter.restore();

    pic.queries = static_cast<int>(raw.size());
    // Without databases queryDraw keeps its S_OK, while Play still runs on the bare backdrop.
    if (!raw.empty())
        pic.queryDraw =
            library->QueryDrawExt(raw.data(), static_cast<std::int32_t>(raw.size()), &context, &params);
    // Stored and not checked here, so that a test can expect a failure.
    pic.play = drawer->Play(&context, &params);
    drawer->End();
    // Runs after Play and End, so the queries stay open for the whole drawing.
    for (std::size_t i = 0; i < queries.size(); ++i) {
        groups[i]->Unregister(queries[i].Get());
        queries[i]->Close();
    }
    EXPECT_EQ(drawer->Unadvise(cookie), S_OK);
    // The painter must let go of the image before the picture is returned.
    painter.end();
    pic.layers = sink->layers;
    return pic;
}

// Whether two colours are the same within a small tolerance per channel (antialiasing stays out of the
// sampled places).
inline bool SameColour(QRgb a, QRgb b, int tolerance = 2)
{
    // Alpha is left out of the comparison. With the default tolerance a red of 100 matches 102 but
    // not 103.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Pixels in the square of half-size r around p whose colour is none of `areaColours`.
inline int OtherPixels(const QImage& image, QPoint p, int r, const std::vector<QRgb>& areaColours)
{
    int n = 0;
    // The square has a side of 2r + 1, so r = 3 looks at 49 pixels; those beyond the image edge
    // are not counted.
    for (int y = p.y() - r; y <= p.y() + r; ++y)
        for (int x = p.x() - r; x <= p.x() + r; ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QRgb c = image.pixel(x, y);
            // The tolerance of 8 is wider than SameColour's default, so slight shading isn't
            // counted. With an empty colour list each pixel inside the image counts.
            if (std::none_of(areaColours.begin(), areaColours.end(),
                             [&](QRgb a) { return SameColour(a, c, 8); }))
                ++n;
        }
    return n;
}

} // namespace chartpic
