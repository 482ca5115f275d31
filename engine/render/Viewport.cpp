// The engine's viewport object: rotation between map coordinates and the coordinates of the window.
#include "engine/render/Viewport.h"

#include "engine/render/ConversionArrays.h"
#include "engine/render/ViewportMath.h"
#include "platform/com/ComObject.h"
#include "platform/com/QuerySelf.h"

#include <algorithm>
#include <cmath>

using namespace projmath;

namespace {

// Turns points and rectangles between window and map coordinates by one angle and one ratio of
// pixel densities. SetRotation and SetPixelDensity each rebuild the shared Rotation through
// Rotation::Make, and the conversions only read it. Points are turned in real numbers and rounded
// once, while rectangles become the box around their turned corners. ViewportRotation gives a copy
// of the rotation, which DevicePoint applies exactly as ProjToDev does.
constexpr double kLimitViewport = kMapCoordinateLimit;

// The viewport object's own identifier, asked for by ViewportRotation only.
constexpr GUID kViewportImplementation =
    MakeGuid(0x3B8E6F20, 0x1D47, 0x4C9A, {0xA5, 0x62, 0x0F, 0x7B, 0x94, 0xE1, 0x2C, 0x58});

// A lower bound of 1 keeps the ratio of two densities finite and above zero, as Rotation::Make
// requires.
bool ValidDensityViewport(double d)
{
    return std::isfinite(d) && d >= 1.0 && d <= kMaxPixelsPerMetre;
}

// Both setters keep one rule: rotation_ is what Rotation::Make gives for degrees_ and aspect_, so
// the three must change together.
class MapViewport final : public ComObject<MapViewport, IMapViewport> {
public:
    HRESULT SetRotation(double degrees) override
    {
        const std::optional<Rotation> r = Rotation::Make(degrees, aspect_);
        if (!r)
            return E_INVALIDARG;
        // The angle is kept as given, not reduced: after 450, GetRotation returns 450 while the
        // picture is turned by 90.
        degrees_ = degrees;
        rotation_ = *r;
        return S_OK;
    }

    HRESULT GetRotation(double* degrees) override
    {
        if (!degrees)
            return E_POINTER;
        *degrees = degrees_;
        return S_OK;
    }

    HRESULT SetPixelDensity(double horizontal, double vertical) override
    {
        if (!ValidDensityViewport(horizontal) || !ValidDensityViewport(vertical))
            return E_INVALIDARG;
        // Only the ratio counts: 3780 across and 7560 down give an aspect of 2. Nothing is stored
        // until Make has accepted it.
        const std::optional<Rotation> r = Rotation::Make(degrees_, vertical / horizontal);
        if (!r)
            return E_INVALIDARG;
        aspect_ = vertical / horizontal;
        rotation_ = *r;
        return S_OK;
    }

    HRESULT DevToProj(const TMSPoint* points, TMSPoint* out, std::int32_t count) override
    {
        return Points(points, out, count, [this](XY p) { return rotation_.ToMap(p); });
    }

    HRESULT ProjToDev(const TMSPoint* points, TMSPoint* out, std::int32_t count) override
    {
        return ConvertEach(points, out, count,
                           [this](const TMSPoint& p) { return DevicePoint(rotation_, p); });
    }

    HRESULT DevRectToProj(const TMSRect* rects, TMSRect* out, std::int32_t count) override
    {
        // At slanting angles the box is larger than the rectangle, so turning it there and back
        // does not restore the original.
        return ConvertEach(rects, out, count, [this](const TMSRect& r) { return rotation_.ToMap(r); });
    }

    HRESULT LogicalRectTransform(const TMSRect* rects, TMSRect* out, std::int32_t count,
                                 std::int32_t direction) override
    {
        if (direction == kLogicalToProj)
            return ConvertEach(rects, out, count, [this](const TMSRect& r) { return rotation_.ToMap(r); });
        if (direction == kProjToLogical)
            return ConvertEach(rects, out, count, [this](const TMSRect& r) { return rotation_.ToDevice(r); });
        // An unknown direction is refused before the arrays or the count are looked at.
        return E_INVALIDARG;
    }

private:
    template <class Transform>
    static HRESULT Points(const TMSPoint* points, TMSPoint* out, std::int32_t count, Transform transform)
    {
        return ConvertEach(points, out, count, [&](const TMSPoint& in) {
            // The transform gets real numbers, so rounding happens just once, on the result.
            const XY p = transform(XY{static_cast<double>(in.x), static_cast<double>(in.y)});
            return TMSPoint{RoundClamp(p.x, kLimitViewport), RoundClamp(p.y, kLimitViewport)};
        });
    }

    double degrees_ = 0.0;
    double aspect_ = 1.0;
    Rotation rotation_;

public:
    const Rotation& Turn() const { return rotation_; }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override
    {
        return QuerySelf(this, iid, kViewportImplementation, out);
    }
};

} // namespace

std::optional<Rotation> ViewportRotation(IMapViewport* viewport)
{
    const RefPtr<MapViewport> own = RefPtr<IMapViewport>(viewport).As<MapViewport>(kViewportImplementation);
    if (!own)
        return std::nullopt;
    // A copy, so later changes to the viewport do not show in it.
    return own->Turn();
}

TMSPoint DevicePoint(const Rotation& rotation, TMSPoint map)
{
    const XY p = rotation.ToDevice(XY{static_cast<double>(map.x), static_cast<double>(map.y)});
    return {RoundClamp(p.x, kLimitViewport), RoundClamp(p.y, kLimitViewport)};
}

HRESULT CreateMapViewport(REFIID iid, void** out)
{
    return MapViewport::CreateInstance(iid, out);
}
