#include "chartengine/WindowMargins.h"

#include <QApplication>
#include <QWidget>

#include <cstdint>

namespace {

class Probe {
public:
    explicit Probe(const QWidget* window) : window_(window) {}

    // Whether the window is the one seen at the screen point.
    bool OnTop(int x, int y) const
    {
        const QWidget* seen = QApplication::widgetAt(x, y);
        return seen && (seen == window_ || window_->isAncestorOf(seen));
    }

private:
    const QWidget* window_;
};

// The first value of [lo, hi) for which `reached` holds (hi when none), `reached` turning from false to
// true once over the span: a binary search.
template <class Reached> int FirstReached(int lo, int hi, Reached reached)
{
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (reached(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

} // namespace

TRect GetUncoveredMargins(const QWidget* window)
{
    if (!window || !window->isVisible())
        return {};
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const int left = origin.x();
    const int top = origin.y();
    const int w = window->width();
    const int h = window->height();
    const int right = left + w;
    const int bottom = top + h;
    if (w <= 0 || h <= 0)
        return {};
    const Probe probe(window);
    const auto inside = [&](int x, int y) { return x >= left && x < right && y >= top && y < bottom; };

    // A visible point: from the centre outwards along the four diagonals in turn.
    const int cx = left + w / 2;
    const int cy = top + h / 2;
    const int c = static_cast<int>((static_cast<std::int64_t>(h) * 10 + w / 2) / w);
    const int directions[4][2] = {{10, c}, {-10, c}, {-10, -c}, {10, -c}};
    int x0 = cx;
    int y0 = cy;
    int direction = 0;
    while (!probe.OnTop(x0, y0)) {
        x0 += directions[direction][0];
        y0 += directions[direction][1];
        if (!inside(x0, y0)) {
            x0 = cx;
            y0 = cy;
            if (++direction == 4)
                return {};
        }
    }

    // The visible run of row y0 (columns l to r - 1), then that of its last column (rows t to b - 1).
    const int l = FirstReached(left, x0, [&](int x) { return probe.OnTop(x, y0); });
    const int r = FirstReached(x0, right, [&](int x) { return !probe.OnTop(x, y0); });
    const int column = r - 1;
    const int t = FirstReached(top, y0, [&](int y) { return probe.OnTop(column, y); });
    const int b = FirstReached(y0, bottom, [&](int y) { return !probe.OnTop(column, y); });
    return {l - left, t - top, right - r, bottom - b};
}
