// The route search on a grid: obstacles are rasterised, every cell gets its distance to the nearest
// obstacle, and A* finds a path through the cells that keep the clearance; the path is then pulled straight
// where the grid allows it. A cell counts as free only when every point inside it keeps the clearance, so
// any straight line through free cells is as safe as the cells themselves.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

namespace routegrid {

// A point in a local plane, metres.
struct XY {
    double x = 0.0;
    double y = 0.0;
};

struct Obstacles {
    std::vector<XY> points;
    std::vector<std::vector<XY>> lines; // polylines, also the outlines of areas
    // Each area as the chains of its outline, which close together; inside by even-odd.
    std::vector<std::vector<std::vector<XY>>> areas;
};

struct SearchRequest {
    XY start, end;
    XY low, high;           // the searched rectangle
    double cell = 50.0;     // grid step, metres
    double clearance = 0.0; // least distance from any obstacle, metres
};

enum class SearchResult { Found, StartBlocked, EndBlocked, NoPassage, Cancelled, TooLarge };

// Finds a path from start to end (both included) that keeps the clearance from every obstacle inside the
// rectangle. cancel (may be null) is polled; progress (may be empty) gets 0..100.
SearchResult FindPath(const Obstacles& obstacles, const SearchRequest& request, std::vector<XY>* path,
                      const std::atomic<bool>* cancel = nullptr,
                      const std::function<void(int)>& progress = {});

// Whether a point lies inside an area (even-odd over the area's chains).
bool InsideArea(const std::vector<std::vector<XY>>& chains, XY p);

// An area asked about many points: its edges sorted into bands of y, so a point is tested against the
// edges of its own band only. Inside() answers as InsideArea() over the same chains.
class BandedArea {
public:
    explicit BandedArea(const std::vector<std::vector<XY>>& chains);
    bool Inside(XY p) const;

private:
    struct Edge {
        XY a, b;
    };
    int BandOf(double y) const;

    double low_ = 0.0;
    double scale_ = 0.0; // bands per metre
    int bandCount_ = 1;
    std::vector<Edge> edges_;         // band after band
    std::vector<std::size_t> starts_; // where each band's edges begin in edges_, and the end
};

// Length of a polyline, metres.
double PathLength(const std::vector<XY>& path);

} // namespace routegrid
