// One decoded forecast field: the value of one weather parameter at every point of a grid, at one moment,
// with a bucket index that answers the nearest grid point to any position (regular, reduced and Mercator
// grids alike: the index works on the points' own positions).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct WeatherGrid {
    std::int32_t paramClass = 0; // weather parameter class, 1..17
    std::int32_t metric = 0;     // quantity within the class (5 pressure, 15 speed, 14 direction, ...)
    std::string shortName;       // the file's own parameter name
    double time = 0.0;           // valid time, automation date
    std::vector<float> lat, lon; // degrees, one per point
    std::vector<float> value;    // native unit; NaN where the field has no value (land of a wave field)

    // Sorts the points into one-degree buckets; call once after the points are filled.
    void BuildIndex();
    // Index of the grid point nearest to the position (great circle); -1 for an empty grid and outside the
    // grid's coverage (farther than about one grid step from every point).
    long Nearest(double latDeg, double lonDeg) const;
    // The value of the nearest grid point; NaN when it has none.
    double ValueAt(double latDeg, double lonDeg) const;
    // The value between the grid points around the position: inverse-distance weights of the nearest point
    // with a value in each quarter around it; NaN where the nearest point has none (so fills keep the
    // coast of a wave field). Equals the grid value on a grid point.
    double Interpolated(double latDeg, double lonDeg) const;
    // Calls visit with the index of every point within radiusDeg degrees of arc of the position, nearer
    // buckets first, until visit answers false; false then, true when every point was visited.
    bool VisitWithin(double latDeg, double lonDeg, double radiusDeg,
                     const std::function<bool(std::size_t)>& visit) const;

private:
    std::vector<std::uint32_t> order_;  // point indices by bucket
    std::vector<std::uint32_t> starts_; // first entry of each bucket in order_, one past the end last
    double reach_ = 0;                  // degrees of arc from the nearest point that still count as covered

    double MeasureReach() const;
    template <class Bucket, class RingDone>
    void WalkRings(double latDeg, double lonDeg, int rings, Bucket&& bucket, RingDone&& ringDone) const;
};

// A's parameter and moment equal B's.
inline bool SameField(const WeatherGrid& a, const WeatherGrid& b)
{
    return a.paramClass == b.paramClass && a.metric == b.metric && a.time == b.time;
}

// The field of a parameter shown at a moment: the latest at or before it, else the earliest; null when the
// parameter is not held.
const WeatherGrid* FieldAt(const std::vector<WeatherGrid>& grids, std::int32_t paramClass,
                           std::int32_t metric, double time);
