// Rotation of a chart picture between map coordinates and device coordinates, in real numbers.
#include "engine/render/ViewportMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace projmath {

namespace {

// Turns points and rectangles between device and map coordinates with a stored cosine, sine and
// pixel aspect. Rotation::Make checks and reduces the angle; ToMap and ToDevice then apply
// opposite turns. Rectangles go through RectBounds, which turns all four corners and takes the box
// around them, rounded outwards.
template <class Transform> TMSRect RectBounds(const TMSRect& r, Transform transform)
{
    const XY corners[4] = {transform(XY{static_cast<double>(r.left), static_cast<double>(r.top)}),
                           transform(XY{static_cast<double>(r.right), static_cast<double>(r.top)}),
                           transform(XY{static_cast<double>(r.right), static_cast<double>(r.bottom)}),
                           transform(XY{static_cast<double>(r.left), static_cast<double>(r.bottom)})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const XY& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    constexpr double limit = kMapCoordinateLimit;
    const std::int32_t x1 = RoundClamp(FloorEdge(minX), limit);
    const std::int32_t x2 = RoundClamp(CeilEdge(maxX), limit);
    const std::int32_t y1 = RoundClamp(FloorEdge(minY), limit);
    const std::int32_t y2 = RoundClamp(CeilEdge(maxY), limit);
    TMSRect out;
    // Edges given in reverse stay reversed: unturned, left 10 and right 0 yield x1 = 0 and x2 =
    // 10, and left is again 10.
    out.left = r.left <= r.right ? x1 : x2;
    out.right = r.left <= r.right ? x2 : x1;
    out.bottom = r.bottom <= r.top ? y1 : y2;
    out.top = r.bottom <= r.top ? y2 : y1;
    return out;
}

} // namespace

std::optional<Rotation> Rotation::Make(double degrees, double aspect)
{
    if (!std::isfinite(degrees) || !std::isfinite(aspect) || aspect <= 0.0)
        return std::nullopt;
    // fmod keeps the sign of the angle, so -90 stays -90 and becomes 270 below, while 720 becomes
    // 0.
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0)
        d += 360.0;
    Rotation r;
    r.aspect_ = aspect;
    // Quarter turns exactly, so that they move whole pixels to whole pixels.
    if (d == 0.0) {
        r.cos_ = 1.0;
        r.sin_ = 0.0;
    } else if (d == 90.0) {
        // Through radians the cosine would come out near 6e-17 instead of 0.
        r.cos_ = 0.0;
        r.sin_ = 1.0;
    } else if (d == 180.0) {
        r.cos_ = -1.0;
        r.sin_ = 0.0;
    } else if (d == 270.0) {
        r.cos_ = 0.0;
        r.sin_ = -1.0;
    } else {
        const double rad = d * (std::numbers::pi / 180.0);
        r.cos_ = std::cos(rad);
        r.sin_ = std::sin(rad);
    }
    return r;
}

XY Rotation::ToMap(XY device) const
{
    // Dividing by the aspect measures y in horizontal pixels, so that the turn keeps shapes; the
    // result is scaled back. With aspect 2 and 90 degrees, device (0, 20) gives map (10, 0).
    const double y = device.y / aspect_;
    return {device.x * cos_ + y * sin_, (-device.x * sin_ + y * cos_) * aspect_};
}

XY Rotation::ToDevice(XY map) const
{
    // The same steps with the sine's sign reversed: map (10, 0) returns to device (0, 20).
    const double y = map.y / aspect_;
    return {map.x * cos_ - y * sin_, (map.x * sin_ + y * cos_) * aspect_};
}

TMSRect Rotation::ToMap(const TMSRect& device) const
{
    return RectBounds(device, [this](XY p) { return ToMap(p); });
}

TMSRect Rotation::ToDevice(const TMSRect& map) const
{
    return RectBounds(map, [this](XY p) { return ToDevice(p); });
}

} // namespace projmath
