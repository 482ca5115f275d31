// Douglas-Peucker thinning with ring splitting and sideways adjustment of split points.
#include "common/LineGeneralizer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int kAdjustTrials = 10;
constexpr int kMaxDepth = 32000;

struct WorkPoint {
    double x = 0.0;
    double y = 0.0;
    std::uint8_t kept = 0;
};

struct Range {
    std::int32_t start = 0;
    std::int32_t end = 0;
};

struct Vec {
    double x = 0.0;
    double y = 0.0;
};

Vec Sub(const WorkPoint& a, const WorkPoint& b)
{
    return {a.x - b.x, a.y - b.y};
}

double Length(const Vec& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool Same(const WorkPoint& a, const WorkPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// Offset of p from the line a-b, perpendicular to it, and the projection length r of p - a on it.
Vec PerpendicularOffset(const WorkPoint& p, const WorkPoint& a, const WorkPoint& b, double* r = nullptr)
{
    const Vec d = Sub(p, a);
    if (Same(a, b)) {
        if (r)
            *r = 0.0;
        return d;
    }
    const Vec g = Sub(b, a);
    const double len = Length(g);
    const double proj = (g.x * d.x + g.y * d.y) / len;
    if (r)
        *r = proj;
    return {d.x - g.x * proj / len, d.y - g.y * proj / len};
}

double SegmentDistance(const WorkPoint& p, const WorkPoint& a, const WorkPoint& b)
{
    if (Same(a, b))
        return Length(Sub(p, a));
    double r = 0.0;
    const Vec off = PerpendicularOffset(p, a, b, &r);
    const double t = r / Length(Sub(b, a));
    if (t < 0.0)
        return Length(Sub(p, a));
    if (t > 1.0)
        return Length(Sub(p, b));
    return Length(off);
}

// -1 when x2 and x3 lie on the same side of the line x0-x1 (offsets with the same signs), else +1.
int SideSign(const WorkPoint& x0, const WorkPoint& x1, const WorkPoint& x2, const WorkPoint& x3)
{
    const Vec a = PerpendicularOffset(x2, x0, x1);
    const Vec b = PerpendicularOffset(x3, x0, x1);
    return ((a.x < 0.0) == (b.x < 0.0) && (a.y < 0.0) == (b.y < 0.0)) ? -1 : 1;
}

class Reducer {
public:
    Reducer(const DPPoint* points, std::int32_t count, double tolerance)
        : count_(count), tolerance_(tolerance), work_(static_cast<std::size_t>(count) + 1),
          ranges_(static_cast<std::size_t>(count))
    {
        double low = std::numeric_limits<double>::max();
        double high = -std::numeric_limits<double>::max();
        for (std::int32_t i = 0; i < count; ++i) {
            work_[i].x = points[i].x;
            work_[i].y = points[i].y;
            if (points[i].y < low) {
                low = points[i].y;
                lowest_ = i;
            }
            if (points[i].y > high) {
                high = points[i].y;
                highest_ = i;
            }
        }
        closed_ = std::memcmp(&points[0], &points[count - 1], sizeof(DPPoint)) == 0;
    }

    std::unique_ptr<DPPoint[]> Run(std::int32_t* keptCount)
    {
        if (closed_) {
            ranges_[0] = {lowest_, lowest_};
            work_[lowest_].kept = 1;
            top_ = 1;
            Split(0, highest_, lowest_);
        } else {
            ranges_[0] = {0, 0};
            work_[0].kept = 1;
            top_ = 1;
            Split(0, count_ - 1, 0);
        }
        return Output(keptCount);
    }

private:
    std::int32_t Circular(std::int32_t i) const { return i + 1 >= count_ ? 0 : i + 1; }

    // Farthest point strictly between s and e (walking circularly; s == e is one full turn) beyond the
    // tolerance; -1 when none. Ties keep the earlier point.
    std::int32_t Farthest(std::int32_t s, std::int32_t e, double* distance) const
    {
        std::int32_t best = -1;
        double bestDistance = 0.0;
        for (std::int32_t i = Circular(s); i != e; i = Circular(i)) {
            const double d = SegmentDistance(work_[i], work_[s], work_[e]);
            if (d > tolerance_ && (best < 0 || d > bestDistance)) {
                best = i;
                bestDistance = d;
            }
        }
        if (distance)
            *distance = best >= 0 ? bestDistance : 0.0;
        return best;
    }

    std::int32_t Farthest(std::int32_t range, double* distance) const
    {
        return Farthest(ranges_[range].start, ranges_[range].end, distance);
    }

    // Both halves of the range split at m fit within the tolerance.
    bool Fits(std::int32_t s, std::int32_t m, std::int32_t e) const
    {
        return Farthest(s, m, nullptr) < 0 && Farthest(m, e, nullptr) < 0;
    }

    // The distance of the farthest point between a and b beyond the tolerance, negative when it lies on
    // the side of the line a-b where `other` lies; none when all of them fit.
    std::optional<double> SidedFarthest(std::int32_t a, std::int32_t b, std::int32_t other) const
    {
        double distance = 0.0;
        const std::int32_t q = Farthest(a, b, &distance);
        if (q < 0)
            return std::nullopt;
        return distance * SideSign(work_[a], work_[b], work_[other], work_[q]);
    }

    // Moves split point m of the range sideways when both halves then fit without further points.
    void Adjust(std::int32_t range, std::int32_t m)
    {
        const std::int32_t s = ranges_[range].start;
        const std::int32_t e = ranges_[range].end;
        const WorkPoint p0 = work_[s];
        const WorkPoint p = work_[m];
        const WorkPoint p1 = work_[e];

        const std::optional<double> left = SidedFarthest(s, m, e);
        if (!left)
            return;
        const std::optional<double> right = SidedFarthest(m, e, s);
        if (!right)
            return;
        const double dL = *left;
        const double dR = *right;
        if (dL == 0.0 && dR == 0.0)
            return;

        const Vec a = Sub(p, p0);
        const Vec b = Sub(p, p1);
        const double la = Length(a);
        const double lb = Length(b);
        if (la == 0.0 || lb == 0.0)
            return;
        const Vec u1{a.x / la, a.y / la};
        const Vec u2{b.x / lb, b.y / lb};
        Vec v{dL * u2.x + dR * u1.x, dL * u2.y + dR * u1.y};
        const double lv = Length(v);
        if (lv == 0.0 || !std::isfinite(lv))
            return;
        v.x /= lv;
        v.y /= lv;

        const auto place = [&](double step) {
            work_[m].x = p.x + v.x * step;
            work_[m].y = p.y + v.y * step;
        };
        double step = tolerance_;
        place(step);
        bool fit = Fits(s, m, e);
        if (fit)
            return;
        for (int trial = 0; trial < kAdjustTrials; ++trial) {
            step = fit ? step * 1.5 : step * 0.5;
            place(step);
            fit = Fits(s, m, e);
        }
        if (!fit) {
            work_[m].x = p.x;
            work_[m].y = p.y;
        }
    }

    // Splits range c at m: c keeps its start and ends at m, a new range runs from m to `end`. The halves
    // are split further at their farthest points, first half first, as a recursion of depth at most
    // kMaxDepth driven by an explicit stack.
    void Split(std::int32_t c, std::int32_t m, std::int32_t end)
    {
        struct Frame {
            std::int32_t second; // range of the second half
            std::int32_t end;    // its end
            bool secondDone;
        };
        std::vector<Frame> frames;

        // The part of a split before its first recursive call, following the chain of first halves.
        const auto enter = [&](std::int32_t c, std::int32_t m, std::int32_t end) {
            for (;;) {
                // The range table has room for one split per point; only a ring whose points all
                // share one y can ask for more (both halves are then the whole ring).
                if (depth_ > kMaxDepth || top_ >= count_)
                    return;
                const std::int32_t d = top_++;
                ranges_[d] = {m, end};
                ranges_[c].end = m;
                work_[m].kept = 1;
                const std::int32_t e = Farthest(c, nullptr);
                ++depth_;
                frames.push_back({d, end, false});
                if (e < 0)
                    return;
                Adjust(c, e);
                end = m;
                m = e;
            }
        };

        enter(c, m, end);
        while (!frames.empty()) {
            Frame& f = frames.back();
            if (f.secondDone) {
                --depth_;
                frames.pop_back();
                continue;
            }
            f.secondDone = true;
            const std::int32_t d = f.second;
            const std::int32_t dEnd = f.end;
            const std::int32_t g = Farthest(d, nullptr);
            if (g >= 0) {
                Adjust(d, g);
                enter(d, g, dEnd);
            }
        }
    }

    std::unique_ptr<DPPoint[]> Output(std::int32_t* keptCount)
    {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < count_; ++i)
            n += work_[i].kept ? 1 : 0;
        const std::int32_t total = n + (closed_ ? 1 : 0);
        auto out = std::make_unique<DPPoint[]>(static_cast<std::size_t>(total));
        std::int32_t k = 0;
        for (std::int32_t i = 0; i < count_; ++i)
            if (work_[i].kept)
                out[k++] = {work_[i].x, work_[i].y};
        if (closed_)
            out[k++] = out[0];
        if (keptCount)
            *keptCount = total;
        return out;
    }

    std::int32_t count_;
    double tolerance_;
    std::vector<WorkPoint> work_;
    std::vector<Range> ranges_;
    std::int32_t top_ = 0;
    std::int32_t depth_ = 0;
    std::int32_t lowest_ = 0;
    std::int32_t highest_ = 0;
    bool closed_ = false;
};

} // namespace

std::unique_ptr<DPPoint[]> DouglasPeuckerReduce(const DPPoint* points, std::int32_t count,
                                                std::int32_t* keptCount, double tolerance)
{
    if (keptCount)
        *keptCount = 0;
    if (!points || count <= 0)
        return nullptr;
    Reducer reducer(points, count, tolerance);
    return reducer.Run(keptCount);
}
