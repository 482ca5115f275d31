// The engine's map projection object: Mercator on WGS-84, true to scale at the centre latitude.
#include "engine/render/Projection.h"

#include "engine/render/ConversionArrays.h"
#include "engine/render/ProjectionMath.h"
#include "engine/render/ViewportMath.h"
#include "platform/com/ComObject.h"
#include "platform/com/QuerySelf.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace projmath;

namespace {

// Turns geographic points, rectangles and lines into map pixels and back for one state of scale,
// centre and pixel densities. PutInit builds a MercatorFrame from the record and the conversions
// read that frame; map results are worked out in real numbers, then rounded and held to kLimit at
// the end. Separately the object keeps the visible device rectangle and its angle, which
// GetVisibleGeoRect combines with the current frame, so SetVisibleDeviceRect has to come first.
// ProjectionFrame hands a copy of the frame to callers that project many points themselves.
constexpr double kLimit = kMapCoordinateLimit;

// The projection object's own identifier, asked for by ProjectionFrame only.
constexpr GUID kProjectionImplementation =
    MakeGuid(0x7C1D3B52, 0x94E0, 0x4F6A, {0x9B, 0x21, 0x3E, 0x5A, 0xC8, 0x04, 0x6D, 0x17});

// A run of real map points held within the coordinate limit: the parts beyond it are moved onto the limit
// lines (one side at a time) with the crossing points added, so that every segment keeps its direction
// inside the limit and the run stays connected.
void HoldWithinLimit(std::vector<XY>& run)
{
    // A coordinate times its side's sign grows outwards on all four sides, so one test, value >
    // kLimit, serves each of them.
    struct Side {
        bool onX;
        double sign;
    };
    static constexpr Side sides[] = {{true, 1.0}, {true, -1.0}, {false, 1.0}, {false, -1.0}};
    std::vector<XY> next;
    // Each pass works on the result of the one before, so a segment that leaves through two sides
    // is cut once for each.
    for (const Side& side : sides) {
        const auto value = [&](const XY& p) { return (side.onX ? p.x : p.y) * side.sign; };
        next.clear();
        next.reserve(run.size() + 8);
        for (std::size_t i = 0; i < run.size(); ++i) {
            const XY& p = run[i];
            if (i > 0) {
                const XY& q = run[i - 1];
                const double vp = value(p);
                const double vq = value(q);
                if ((vp > kLimit) != (vq > kLimit)) {
                    // The ends lie on different sides of the limit, so the divisor is not zero.
                    // With a limit of 100, q at 40 and p at 160, t is 60 / 120 = 0.5.
                    const double t = (kLimit - vq) / (vp - vq);
                    XY c{q.x + (p.x - q.x) * t, q.y + (p.y - q.y) * t};
                    (side.onX ? c.x : c.y) = kLimit * side.sign;
                    next.push_back(c);
                }
            }
            // The held point follows its crossing point. With a limit of 100, x of 40, 160, 40
            // becomes 40, 100, 100, 100, 40.
            XY kept = p;
            if (value(p) > kLimit)
                (side.onX ? kept.x : kept.y) = kLimit * side.sign;
            next.push_back(kept);
        }
        run.swap(next);
    }
}

class GeoProjection final : public ComObject<GeoProjection, IGeoProjection2, IGeoProjection> {
public:
    // Make's result is used unchecked, so the defaults must stay a state it accepts. init_ has to
    // be declared before frame_, which is built from it.
    GeoProjection() : init_(DefaultProjectionInit()), frame_(*MercatorFrame::Make(init_)) {}

    HRESULT GetInit(TGeoProjectionInit* init) override
    {
        if (!init)
            return E_POINTER;
        *init = init_;
        return S_OK;
    }

    HRESULT PutInit(const TGeoProjectionInit* init) override
    {
        if (!init)
            return E_POINTER;
        // The new frame is built before anything is stored, so a refused record leaves the old
        // state whole.
        const std::optional<MercatorFrame> frame = MercatorFrame::Make(*init);
        if (!frame)
            return E_INVALIDARG;
        // GetInit gives back the held centre: one put at 87 degrees north reads as 85. The visible
        // rectangle is left as it was.
        init_ = MercatorFrame::Normalized(*init);
        frame_ = *frame;
        return S_OK;
    }

    HRESULT GeoToProj(const GeoPoint* points, TMSPoint* out, std::int32_t count) override
    {
        return ConvertEach(points, out, count, [this](const GeoPoint& g) {
            return ProjectedPoint(frame_, g.lon, IsometricOfLat(g.lat));
        });
    }

    HRESULT ProjToGeo(const TMSPoint* points, GeoPoint* out, std::int32_t count) override
    {
        return ConvertEach(points, out, count, [this](const TMSPoint& p) {
            GeoPoint g;
            // The offset is not wrapped, so WrapLon brings the sum into range: 2 degrees east of a
            // centre at 179 gives -179.
            g.lon = WrapLon(frame_.CentreLon() + std::round(frame_.LonOffsetUnits(p.x)));
            // Held at the poles rather than at the 85 degrees used for projecting, as map y may
            // lie beyond the projected latitudes.
            g.lat = RoundClamp(frame_.LatitudeRadians(p.y) * (kTwo31 / std::numbers::pi),
                               kEngineUnitsPer90Degrees);
            return g;
        });
    }

    HRESULT GeoRectToProj(const GeoRect* rect, GeoRect* out) override
    {
        if (!rect || !out)
            return E_POINTER;
        const GeoRect r = *rect;
        const double halfWorld = frame_.WorldWidth() / 2.0;
        // Unsigned subtraction wraps, so the width is always measured eastwards: from 170 to -170
        // degrees it is 20 degrees, not -340.
        const auto width = static_cast<std::uint32_t>(r.east) - static_cast<std::uint32_t>(r.west);
        double west = 0.0;
        double east = 0.0;
        if (width >= 0xFFFFFFFEu) {
            west = -halfWorld; // every longitude: the world from seam to seam
            east = halfWorld;
        } else {
            west = frame_.X(r.west);
            // The east edge measured from the west one, so that it passes the seam only when the rectangle
            // does.
            east = west + width * (frame_.WorldWidth() / kTwo32);
            // Past the seam the east edge comes out smaller than the west one. With the centre at
            // 0, west 170 and width 20 degrees, east goes from 190 to -170 degrees' worth of map
            // units.
            if (east > halfWorld)
                east -= frame_.WorldWidth();
        }
        const double y1 = frame_.Y(std::min(r.south, r.north));
        const double y2 = frame_.Y(std::max(r.south, r.north));
        GeoRect o;
        // The result is a GeoRect that holds map units, not engine units. Edges round outwards.
        o.west = RoundClamp(FloorEdge(west), kLimit);
        o.east = RoundClamp(CeilEdge(east), kLimit);
        o.south = RoundClamp(FloorEdge(y1), kLimit);
        o.north = RoundClamp(CeilEdge(y2), kLimit);
        *out = o;
        return S_OK;
    }

    HRESULT ProjRectToGeo(const TMSRect* rects, GeoRect* out, std::int32_t count) override
    {
        return ConvertEach(rects, out, count, [this](const TMSRect& r) {
            const XY corners[2] = {{static_cast<double>(r.left), static_cast<double>(r.top)},
                                   {static_cast<double>(r.right), static_cast<double>(r.bottom)}};
            // Two opposite corners are enough, in either order, because Extent takes the smallest
            // and largest x and y itself.
            return frame_.Extent(corners, 2);
        });
    }

    HRESULT GetVisibleDeviceRect(TMSRect* rect) override
    {
        if (!rect)
            return E_POINTER;
        if (!visible_)
            return OLE_E_BLANK;
        *rect = *visible_;
        return S_OK;
    }

    HRESULT GetVisibleGeoRect(GeoRect* rect) override
    {
        if (!rect)
            return E_POINTER;
        if (!visible_)
            return OLE_E_BLANK;
        // The map rectangle that holds the visible one, as a viewport with this state's pixel densities
        // turns it.
        const double aspect = static_cast<double>(init_.pixelsPerMetreY) / init_.pixelsPerMetreX;
        // Built afresh on each call, because PutInit may have changed the densities since the
        // rectangle was set.
        const std::optional<Rotation> rotation = Rotation::Make(visibleDegrees_, aspect);
        if (!rotation)
            return E_UNEXPECTED;
        // For a slanting angle this is the box around the turned rectangle, so the extent also
        // takes in ground outside the window's corners.
        const TMSRect m = rotation->ToMap(*visible_);
        const XY map[2] = {{static_cast<double>(m.left), static_cast<double>(m.top)},
                           {static_cast<double>(m.right), static_cast<double>(m.bottom)}};
        *rect = frame_.Extent(map, 2);
        return S_OK;
    }

    HRESULT ProjectPolyline(const GeoPoint* points, std::int32_t count, TMapMetrics* out) override
    {
        // An empty line may come without points, but out is needed even then.
        if (!out || (count > 0 && !points))
            return E_POINTER;
        if (count < 0)
            return E_INVALIDARG;
        // Exceptions are turned into result codes here, so that none leaves through the interface.
        try {
            std::vector<XY> run(static_cast<std::size_t>(count));
            bool beyond = false;
            for (std::int32_t i = 0; i < count; ++i) {
                run[static_cast<std::size_t>(i)] = frame_.Forward(points[i]);
                const XY& p = run[static_cast<std::size_t>(i)];
                beyond = beyond || std::fabs(p.x) > kLimit || std::fabs(p.y) > kLimit;
            }
            // A run wholly inside the limit skips this and keeps one output point for each input
            // point, repeats included. After holding, the number of points may differ from count.
            if (beyond)
                HoldWithinLimit(run);
            std::vector<TMSPoint> projected;
            projected.reserve(run.size());
            for (const XY& p : run) {
                const TMSPoint q{RoundClamp(p.x, kLimit), RoundClamp(p.y, kLimit)};
                // Points moved onto the limit lines often fall together; the run needs each only once.
                if (beyond && !projected.empty() && projected.back() == q)
                    continue;
                projected.push_back(q);
            }
            // Reached only when all the work has succeeded, so a failure leaves the caller's
            // points untouched.
            out->points.swap(projected);
            return S_OK;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }

    HRESULT SetVisibleDeviceRect(const TMSRect* rect, double rotationDegrees) override
    {
        // A null rectangle clears the state, whatever the angle; the getters then answer
        // OLE_E_BLANK.
        if (!rect) {
            visible_.reset();
            return S_OK;
        }
        if (!std::isfinite(rotationDegrees))
            return E_INVALIDARG;
        visible_ = *rect;
        visibleDegrees_ = rotationDegrees;
        return S_OK;
    }

    const MercatorFrame& Frame() const { return frame_; }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override
    {
        return QuerySelf(this, iid, kProjectionImplementation, out);
    }

private:
    TGeoProjectionInit init_;
    MercatorFrame frame_;
    // Empty until SetVisibleDeviceRect gives a rectangle; visibleDegrees_ has a meaning only while
    // this is set.
    std::optional<TMSRect> visible_;
    double visibleDegrees_ = 0.0;
};

} // namespace

TGeoProjectionInit DefaultProjectionInit()
{
    TGeoProjectionInit init;
    // With 3780 pixels per metre, one pixel covers 35000 / 3780, about 9.26 metres of ground at
    // the centre latitude.
    init.scale = 35000;
    init.pixelsPerMetreX = 3780; // 96 pixels per inch
    init.pixelsPerMetreY = 3780;
    return init;
}

std::optional<MercatorFrame> ProjectionFrame(IGeoProjection* projection)
{
    const RefPtr<GeoProjection> own =
        RefPtr<IGeoProjection>(projection).As<GeoProjection>(kProjectionImplementation);
    if (!own)
        return std::nullopt;
    // The frame is returned by value: a later PutInit does not reach it, so callers must ask again
    // after a change of state.
    return own->Frame();
}

HRESULT CreateGeoProjection(REFIID iid, void** out)
{
    return GeoProjection::CreateInstance(iid, out);
}
