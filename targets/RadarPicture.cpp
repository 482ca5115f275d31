// Building the radar picture: the stored spokes projected into the view's pixels as echo runs, drawn into a
// level map and blended over the chart captured at the radar's drawing stage.
#include "targets/RadarManager3.h"

#include "common/NavGeometry.h"
#include "engine/render/ProjectionMath.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/radar/RadarEchoModel.h"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {

// Radians in one step of a spoke angle, 8192 steps to the turn.
constexpr double kStep = std::numbers::pi / 4096.0;

void Raise(std::uint8_t* map, int width, int height, int x, int y, std::uint8_t level)
{
    // Points off the map are dropped here, so the line drawing needs no clipping of its own.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    std::uint8_t& p = map[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    // Keeps the stronger level where runs overlap, so the order of drawing does not matter.
    p = std::max(p, level);
}

void Bresenham(int x0, int y0, int x1, int y1, std::uint8_t level, std::uint8_t* map, int width, int height)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Holds the error of both axes in integers. One pass may step x, y or both, which gives the
    // diagonal steps: from (0,0) to (4,2) the points are (0,0), (1,1), (2,1), (3,2) and (4,2).
    // Both ends are drawn, and equal ends give one point.
    int err = dx + dy;
    for (;;) {
        Raise(map, width, height, x0, y0, level);
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x0 += sx;
        if (e2 <= dx)
            err += dx, y0 += sy;
    }
}

// Copies a picture into a 32-bit one of the same size.
void CopyInto(QImage* to, const QImage& from)
{
    if (from.format() == QImage::Format_RGB32 || from.format() == QImage::Format_ARGB32 ||
        from.format() == QImage::Format_ARGB32_Premultiplied) {
        *to = from.copy();
        // Relabels the pixels without converting them, so premultiplied colours stay as they are;
        // FinishAndCompose compares the lower 24 bits.
        if (to->format() != QImage::Format_RGB32)
            to->reinterpretAsFormat(QImage::Format_RGB32);
    } else {
        *to = from.convertToFormat(QImage::Format_RGB32);
    }
}

} // namespace

int SegmentRectTest(TPoint a, TPoint b, TPoint corner, TPoint opposite)
{
    const TPoint lo{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y)};
    const TPoint hi{std::max(corner.x, opposite.x), std::max(corner.y, opposite.y)};
    // Most runs outside the window can be settled by comparing bounding boxes, before the costlier
    // tests.
    if (std::max(a.x, b.x) < lo.x || std::min(a.x, b.x) > hi.x || std::max(a.y, b.y) < lo.y ||
        std::min(a.y, b.y) > hi.y)
        return 0;
    const auto inside = [&](TPoint p) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; };
    if (a == b)
        return inside(a) ? 2 : 0;
    if (inside(a) || inside(b))
        return 1;
    const auto crosses = [](TPoint p, TPoint q, TPoint r, TPoint s) {
        const auto cross = [](TPoint o, TPoint u, TPoint v) {
            // The products are formed in 64 bits: DrawRun allows coordinates up to a million
            // either way, and products of such differences do not fit 32 bits.
            return static_cast<long long>(u.x - o.x) * (v.y - o.y) - static_cast<long long>(u.y - o.y) * (v.x - o.x);
        };
        const long long d1 = cross(r, s, p), d2 = cross(r, s, q), d3 = cross(p, q, r), d4 = cross(p, q, s);
        return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
    };
    // With both ends outside, a segment that runs through the inside of the rectangle has to cross
    // one of its diagonals, so two tests replace four against the sides.
    return crosses(a, b, lo, hi) || crosses(a, b, TPoint{hi.x, lo.y}, TPoint{lo.x, hi.y}) ? 1 : 0;
}

bool SegmentIntersectsRect(TPoint a, TPoint b, TPoint corner, TPoint opposite)
{
    const TPoint lo{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y)};
    const TPoint hi{std::max(corner.x, opposite.x), std::max(corner.y, opposite.y)};
    if (std::max(a.x, b.x) < lo.x || std::min(a.x, b.x) > hi.x || std::max(a.y, b.y) < lo.y ||
        std::min(a.y, b.y) > hi.y)
        return false;
    const auto inside = [&](TPoint p) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; };
    // A segment whose ends are equal and inside also gives true here; SegmentRectTest reports that
    // case separately as 2.
    if (inside(a) || inside(b))
        return true;
    return SegmentsCross(a, b, lo, hi) || SegmentsCross(a, b, TPoint{hi.x, lo.y}, TPoint{lo.x, hi.y});
}

void DrawThickLine(TPoint from, TPoint to, std::uint8_t level, std::uint8_t* map, int width, int height,
                   int lineWidth)
{
    if (!map || width <= 0 || height <= 0)
        return;
    if (lineWidth <= 1) {
        Bresenham(from.x, from.y, to.x, to.y, level, map, width, height);
        return;
    }
    // Parallel one-pixel lines across the minor axis, centred on the segment.
    const bool xMajor = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    // Lines needed across the minor axis to cover the width measured perpendicular to the line.
    const double cosine = len > 0 ? (xMajor ? std::abs(to.x - from.x) : std::abs(to.y - from.y)) / len : 1.0;
    // A slanted line needs more parallel lines for the same width. Width 3 takes 3 lines when
    // horizontal, but at 45 degrees 3 / 0.707 = 4.2 gives 5.
    const int lines = std::max(1, static_cast<int>(std::ceil(lineWidth / std::max(cosine, 0.5))));
    // Three lines get the offsets -1 to 1. With an even number the extra line lies on the negative
    // side: four get -2 to 1.
    const int first = -(lines / 2);
    for (int k = 0; k < lines; ++k) {
        const int o = first + k;
        if (xMajor)
            Bresenham(from.x, from.y + o, to.x, to.y + o, level, map, width, height);
        else
            Bresenham(from.x + o, from.y, to.x + o, to.y, level, map, width, height);
    }
}

void RadarManager3::CaptureRadarStage(const QImage& stage)
{
    if (!view_ || stage.isNull())
        return;
    std::lock_guard lock(pictureLock_);
    // The new background does not belong to the old scene, so RenderImage is held off until
    // CaptureScene has delivered the matching one.
    backgroundReady_ = false;
    // After a picture that took longer than the limit, 1000 ms by default, the next RenderImage
    // call is skipped once so that the chart appears without waiting for the echoes.
    if (lastPictureMs_ > static_cast<std::uint32_t>(std::max(0, adjust_.mapFirstDrawtimeLimit)))
        mapFirst_ = true;
    // Has to come before the copy, because a change of size throws away the captured images.
    SetPictureSize(stage.width(), stage.height());
    CopyInto(&background_, stage);
    backgroundCaptured_ = true;
}

void RadarManager3::CaptureScene(const QImage& scene)
{
    if (scene.isNull())
        return;
    // Set before the lock is requested: RenderImage holds the lock for the whole build, and the
    // flag makes it give up at the next spoke.
    abort_ = true;
    {
        std::lock_guard lock(pictureLock_);
        SetPictureSize(scene.width(), scene.height());
        CopyInto(&scene_, scene);
        // No radar stage this pass: the whole scene lies under the radar.
        if (!backgroundCaptured_)
            background_ = scene_;
        // Cleared for the next pass, so that a radar stage captured now is not taken for one of a
        // later pass.
        backgroundCaptured_ = false;
        backgroundReady_ = true;
    }
    WakeDrawing();
}

void RadarManager3::SetPictureSize(int width, int height)
{
    std::lock_guard lock(pictureLock_);
    // With an unchanged size the captures stay, which CaptureScene needs to keep the background
    // taken earlier in the same pass.
    if (width == width_ && height == height_ && !levels_.empty())
        return;
    width_ = width;
    height_ = height;
    background_ = scene_ = composed_ = QImage();
    levels_.assign(static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height)), 0);
}

void RadarManager3::DrawRun(const Geometry& g, double d0, double d1, bool far, std::uint8_t level, double sine,
                            double cosine, double ky, double bearing)
{
    TPoint a, b;
    bool placed = false;
    // Far runs are placed by geodesic computation, which is exact but slow, unless the previous
    // picture had too many of them. The previous count is used because this picture's total is not
    // known yet. It starts at 1000000, above the default limit of 40000, so far runs are first
    // placed by the flat scale.
    if (far && previousFarRuns_ < adjust_.maxGpEchoesCount && g.toPixel) {
        GeoPoint p0, p1;
        double x0, y0, x1, y1;
        if (DirPosComputation(&g.origin, &p0, bearing, d0, 0) == 0 &&
            DirPosComputation(&g.origin, &p1, bearing, d1, 0) == 0 && g.toPixel(p0, &x0, &y0) &&
            g.toPixel(p1, &x1, &y1)) {
            // Clamped before the cast, since far-off points could exceed the integer range.
            a = {static_cast<std::int32_t>(std::clamp(x0, -1e6, 1e6)), static_cast<std::int32_t>(std::clamp(y0, -1e6, 1e6))};
            b = {static_cast<std::int32_t>(std::clamp(x1, -1e6, 1e6)), static_cast<std::int32_t>(std::clamp(y1, -1e6, 1e6))};
            placed = true;
        }
    }
    if (!placed) {
        const auto px = [](double v) { return static_cast<std::int32_t>(std::clamp(v, -1e6, 1e6)); };
        // The flat placement: miles times pixels per mile along the screen angle, which runs
        // clockwise from the top, hence sine for x and cosine for y.
        a = {px(g.ox + g.kx * d0 * sine), px(g.oy + ky * d0 * cosine)};
        b = {px(g.ox + g.kx * d1 * sine), px(g.oy + ky * d1 * cosine)};
    }
    const int hw = width_ / 2, hh = height_ / 2;
    // The points still have their origin in the centre of the window with y upwards, and so has
    // this rectangle.
    const int test = SegmentRectTest(a, b, TPoint{-hw, -hh}, TPoint{hw, hh});
    if (test == 0)
        return;
    // Map rows top first: column x + (w + 1) / 2, row h / 2 - y.
    const int cx = (width_ + 1) / 2, cy = height_ / 2;
    // In a window of 800 x 600, (0,0) becomes column 400, row 300, and (-400,300) becomes column
    // 0, row 0.
    const TPoint ma{a.x + cx, cy - a.y}, mb{b.x + cx, cy - b.y};
    if (test == 2) {
        Raise(levels_.data(), width_, height_, ma.x, ma.y, level);
        return;
    }
    // A run is three angle steps wide at its far end while the slots are two steps apart, so
    // neighbouring spokes overlap without gaps. At 100 pixels per mile and 10 miles this is 3 * 10
    // * 100 * 0.000767 = 2.3, rounded up to 3 pixels. Nearer runs share one fixed width.
    const int lineWidth = d1 > constWidthDistance_
                              ? std::max(1, static_cast<int>(std::ceil(3 * d1 * arcFactor_)))
                              : constWidth_;
    DrawThickLine(ma, mb, level, levels_.data(), width_, height_, lineWidth);
}

void RadarManager3::WalkSpokes(const Geometry& g)
{
    // Pixels that one angle step spans at a distance of one mile.
    arcFactor_ = kStep * g.kx;
    bool widthSet = false;
    farRuns_ = 0;
    for (const RadarSpoke& s : render_) {
        // Tested once per spoke, which limits how long a capture waits for the lock. The level map
        // is then left half drawn, and RenderImage clears it before the next walk.
        if (abort_)
            return;
        if (s.rangeCode != keyRange_)
            range_ = radarsim::RangeOfCode(s.rangeCode, s.count, range_);
        spacing_ = range_ / (s.samplesPerRange ? s.samplesPerRange : 496);
        halfSpacing_ = spacing_ / 2;
        // The distance table is kept from spoke to spoke and picture to picture until one of these
        // changes. The level map is cleared with it, because runs already drawn belong to the old
        // scale.
        if (correctionChanged_ || s.rangeCode != keyRange_ || s.count != keySamples_) {
            correctionChanged_ = false;
            distances_.resize(s.count);
            // A sample begins half a spacing before its nominal distance and not below zero. With
            // a spacing of 0.02 and an offset of 0.1, sample 0 begins at 0.09 and sample 10 at
            // 0.29.
            for (std::size_t j = 0; j < distances_.size(); ++j)
                distances_[j] = std::max(0.0, static_cast<double>(j) * spacing_ + rangeOffsetNm_ - halfSpacing_);
            std::fill(levels_.begin(), levels_.end(), std::uint8_t{0});
            keyRange_ = s.rangeCode;
            keySamples_ = s.count;
        }
        // An empty spoke must be skipped before the index below is clamped to count - 1, which
        // would be -1.
        if (s.count == 0)
            continue;
        if (!widthSet) {
            widthSet = true;
            // The first spoke with samples fixes the constant width for the whole picture. A
            // threshold of -1 takes the sample at the end of the range; other values are a
            // percentage of the samples, so 50 with 512 samples gives index 256.
            int index = adjust_.constWidthThreshold == -1
                            ? s.samplesPerRange
                            : std::min(s.count - 1, static_cast<int>(std::floor(s.count * adjust_.constWidthThreshold / 100.0)));
            index = std::clamp(index, 0, s.count - 1);
            constWidthDistance_ = distances_[static_cast<std::size_t>(index)];
            constWidth_ = std::max(1, static_cast<int>(std::ceil(constWidthDistance_ * 3 * arcFactor_)));
        }
        int screen = s.angle + s.angleOffset + headingSteps_ - g.rotationSteps;
        // The remainder of a negative number is negative in C++, so a full turn is added: -200
        // becomes 7992.
        screen = ((screen % 8192) + 8192) % 8192;
        // The bearing over ground for the geodesic placement; the rotation of the view is left out
        // here because toPixel applies it.
        double bearing = (s.angle + s.angleOffset) * kStep + headingOffset_;
        bearing = std::fmod(bearing, 2 * std::numbers::pi);
        if (bearing < 0)
            bearing += 2 * std::numbers::pi;
        double screenDeg = (bearing - g.rotation) * 180.0 / std::numbers::pi;
        screenDeg = std::fmod(screenDeg, 360.0);
        if (screenDeg < 0)
            screenDeg += 360.0;
        // The upper half of the window has its own vertical scale, as the Mercator scale changes
        // with latitude.
        const double ky = screenDeg <= 90.0 || screenDeg >= 270.0 ? g.kyUp : g.kyDown;
        const double sine = std::sin(screen * kStep), cosine = std::cos(screen * kStep);

        bool open = false;
        double start = 0, length = 0;
        bool far = false;
        std::uint8_t level = 0;
        // Neighbouring samples whose levels fall into the same band of 16 are joined into one run,
        // which carries the level of its first sample. With a threshold of 134, the samples 140,
        // 143 and 150 lie in bands 8, 8 and 9 and give a run of two at level 140 and a run of one
        // at 150.
        int previousBand = -1;
        const int n = std::min<int>(s.count, static_cast<int>(distances_.size()));
        for (int j = 0; j < n; ++j) {
            const std::uint8_t v = s.samples[static_cast<std::size_t>(j)];
            const int band = v / 16;
            const double d = distances_[static_cast<std::size_t>(j)];
            if (v > lowerThreshold_ && d >= 0) {
                if (!open) {
                    open = true, start = d, length = spacing_, level = v;
                    // The start alone decides whether a run counts as far, even if it reaches
                    // across the threshold.
                    far = start > adjust_.gpThresholdNm;
                    farRuns_ += far ? 1 : 0;
                } else if (band == previousBand) {
                    length += spacing_;
                } else {
                    DrawRun(g, start, start + length, far, level, sine, cosine, ky, bearing);
                    start = d, length = spacing_, level = v;
                    far = start > adjust_.gpThresholdNm;
                    farRuns_ += far ? 1 : 0;
                }
            }
            // Updated for weak samples too, so an echo after a gap in another band begins a new
            // run.
            previousBand = band;
        }
        // Runs are drawn when the next one begins, so the last one of the spoke is still pending
        // here.
        if (open)
            DrawRun(g, start, start + length, far, level, sine, cosine, ky, bearing);
    }
}

void RadarManager3::FinishAndCompose(QImage* out)
{
    const int w = width_, h = height_;
    std::uint8_t* m = levels_.data();
    // Closes pinholes in strong echoes: a pixel becomes 255 when at least five of the nine in its
    // 3 x 3 block are 255. This works in place, so pixels just filled count for those after them.
    // The outermost rows and columns are left out because their blocks would reach beyond the map.
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            int full = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const std::uint8_t* row = m + static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(w) + x;
                full += (row[-1] == 255) + (row[0] == 255) + (row[1] == 255);
            }
            if (full > 4)
                m[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = 255;
        }
    composed_ = background_.copy();
    // At full opacity the strongest levels need no blending and take the echo colour directly.
    const bool solid = transparency_ == 1.0f;
    const QRgb echo = qRgb(static_cast<int>(echoColour_ & 0xFF), static_cast<int>((echoColour_ >> 8) & 0xFF),
                           static_cast<int>((echoColour_ >> 16) & 0xFF));
    for (int y = 0; y < h; ++y) {
        const QRgb* sc = reinterpret_cast<const QRgb*>(scene_.constScanLine(y));
        const QRgb* bg = reinterpret_cast<const QRgb*>(background_.constScanLine(y));
        QRgb* co = reinterpret_cast<QRgb*>(composed_.scanLine(y));
        const std::uint8_t* lv = m + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            // Where the finished scene differs from the background, something was drawn above the
            // radar stage, and it has to stay on top of the echoes. The top byte is masked out
            // since it carries no colour.
            if ((sc[x] & 0xFFFFFF) != (bg[x] & 0xFFFFFF)) {
                co[x] = sc[x];
            } else if (solid && lv[x] >= upperThreshold_) {
                co[x] = echo;
            } else if (lv[x]) {
                const QRgb b = bg[x];
                co[x] = qRgb(Blend(0, qRed(b), lv[x]), Blend(1, qGreen(b), lv[x]), Blend(2, qBlue(b), lv[x]));
            }
        }
    }
    if (out) {
        QPainter painter(out);
        // Replaces the pixels of the target instead of blending the finished picture over them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, composed_);
    }
}

bool RadarManager3::RenderImage(QImage* scene, const RadarViewFrame& frame)
{
    const auto started = std::chrono::steady_clock::now();
    // A count of zero is not carried over, so the last count of far runs stays in force for
    // DrawRun.
    if (farRuns_ != 0)
        previousFarRuns_ = farRuns_;
    farRuns_ = 0;
    // Cleared at the start, so that a request to abort an earlier picture does not end this one.
    abort_ = false;
    if (!view_ || !scene || scene->isNull() || !backgroundReady_)
        return false;
    if (mapFirst_) {
        // Skips one call so that the chart is shown first, and wakes the drawing thread for the
        // picture left out.
        mapFirst_ = false;
        WakeDrawing();
        return false;
    }
    if (stopped_)
        return false;
    {
        std::lock_guard lock(spokeLock_);
        // Works on a copy, so that OnEcho waits for the copying but not for the whole build.
        render_ = spokes_;
    }
    std::lock_guard lock(pictureLock_);
    // Checked under the lock, since a capture may have changed the size or dropped the images in
    // the meantime.
    if (scene->width() != width_ || scene->height() != height_ || background_.isNull() || scene_.isNull())
        return false;
    std::fill(levels_.begin(), levels_.end(), std::uint8_t{0});
    const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // With no completed sweep in the last 15 seconds the echoes are out of date and none are
    // drawn.
    if (now - lastSweep_ > 15.0)
        return false;
    const auto mercator = projmath::MercatorFrame::Make(frame.init);
    if (!mercator)
        return false;
    Geometry g;
    // The position set from outside comes first, then the own ship, then the centre of the chart;
    // 0/0 means that none is set.
    g.origin = position.lon || position.lat ? position : frame.ownShipKnown ? frame.ownShip : frame.centre;
    g.rotation = frame.rotation;
    g.rotationSteps = static_cast<int>(std::floor(frame.rotation * 4096.0 / std::numbers::pi));
    const double cr = std::cos(frame.rotation), sr = std::sin(frame.rotation);
    g.toPixel = [&](const GeoPoint& p, double* x, double* y) {
        const projmath::XY m = mercator->Forward(p);
        *x = m.x * cr - m.y * sr;
        *y = m.x * sr + m.y * cr;
        return true;
    };
    const auto toGeo = [&](double x, double y) {
        // Undoes the rotation of toPixel before going back from the projection to a position.
        const double mx = x * cr + y * sr, my = -x * sr + y * cr;
        GeoPoint p;
        const double lon = mercator->CentreLon() + mercator->LonOffsetUnits(mx);
        p.lon = projmath::WrapLon(lon);
        p.lat = static_cast<std::int32_t>(std::clamp(mercator->LatitudeRadians(my) / (std::numbers::pi / 2) *
                                                         kEngineUnitsPer90Degrees,
                                                     -1.0 * kEngineUnitsPer90Degrees, 1.0 * kEngineUnitsPer90Degrees));
        return p;
    };
    // The coverage box against what the view shows.
    {
        GeoPoint sw, ne;
        // The corners lie diagonally at 2.5 times the range, about 1.8 ranges to each side. The
        // picture is given up when this box lies entirely beyond three half-windows from the
        // centre.
        DirPosComputation(&g.origin, &sw, 225 * std::numbers::pi / 180, 2.5 * range_, 0);
        DirPosComputation(&g.origin, &ne, 45 * std::numbers::pi / 180, 2.5 * range_, 0);
        double x0, y0, x1, y1;
        g.toPixel(sw, &x0, &y0);
        g.toPixel(ne, &x1, &y1);
        const double hw = width_ / 2.0, hh = height_ / 2.0;
        if (std::max(x0, x1) < -hw * 3 || std::min(x0, x1) > hw * 3 || std::max(y0, y1) < -hh * 3 ||
            std::min(y0, y1) > hh * 3) {
            // far outside the window even allowing for rotation
            return false;
        }
    }
    g.toPixel(g.origin, &g.ox, &g.oy);
    GeoPoint north;
    DirPosComputation(&g.origin, &north, 0.0, range_, 0);
    double nx, ny;
    g.toPixel(north, &nx, &ny);
    // The probe length in pixels for measuring the scales, about as long as the range on the
    // screen. The lower bound keeps the ratio from being ruled by rounding.
    const double J = std::clamp(std::abs(ny - g.oy), 10.0, 50000.0);
    const auto distanceTo = [&](double x, double y) {
        const GeoPoint p = toGeo(x, y);
        double d = 0;
        InvPosComputation(&g.origin, &p, &d, nullptr, 0);
        // Falls back to the range, so that the scales below are not divided by zero.
        return d > 0 ? d : range_;
    };
    // Pixels per mile: if 300 pixels to the right are 6 miles away, the scale is 50.
    g.kx = J / distanceTo(g.ox + J, g.oy);
    const double rotDeg = std::abs(std::fmod(frame.rotation * 180 / std::numbers::pi, 360.0));
    // With a view turned by 10 degrees or more, up and down on the screen no longer follow the
    // meridian, so one scale serves all directions. A rotation of -355 degrees counts as 355 and
    // still gets separate scales.
    if (rotDeg >= 10 && rotDeg <= 350) {
        g.kyUp = g.kyDown = g.kx;
    } else {
        g.kyUp = J / distanceTo(g.ox, g.oy + J);
        g.kyDown = J / distanceTo(g.ox, g.oy - J);
    }
    WalkSpokes(g);
    // After an abort nothing is composed, and the caller's scene keeps its pixels.
    const bool completed = !abort_;
    if (completed) {
        FinishAndCompose(scene);
        ++pictures_;
        // CaptureRadarStage compares this duration with the limit to decide whether the chart goes
        // first.
        lastPictureMs_ = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::steady_clock::now() - started)
                                                        .count());
    }
    abort_ = false;
    return completed;
}
