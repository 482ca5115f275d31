// Echo synthesis of the simulated radar: what one spoke of a radar at a position sees of land areas and
// point targets. Plane approximation around the antenna (good to well under a sample within 48 NM).
#pragma once

#include <cstdint>
#include <vector>

namespace radarsim {

struct LonLat {
    double lon = 0.0; // degrees east
    double lat = 0.0; // degrees north
};

struct PointTarget {
    LonLat at;
    double lengthNm = 0.05; // extent along and across the beam
};

struct EchoScene {
    LonLat antenna;
    std::vector<std::vector<LonLat>> land; // rings, even-odd filled
    std::vector<PointTarget> targets;
};

constexpr int kAnglesPerTurn = 8192;
constexpr int kMaxSamples = 1024;
// Echo levels: land, its shore line (the strongest return) and targets.
constexpr std::uint8_t kLandLevel = 210;
constexpr std::uint8_t kShoreLevel = 255;
constexpr std::uint8_t kTargetLevel = 255;

// Range in nautical miles of a range code (0..18); codes 1 and 2 mean 96 and 120 NM for spokes of exactly
// 512 samples. Other codes give `current`.
double RangeOfCode(int code, int samples, double current);

// A scene moved into the antenna's plane (nautical miles east and north), ready for many spokes.
class EchoModel {
public:
    explicit EchoModel(const EchoScene& scene);
    // Fills `count` samples (at most kMaxSamples) of the spoke at `angle` (0..8191, clockwise from north),
    // sample j covering distances [j, j + 1) x rangeNm / samplesPerRange.
    void Spoke(int angle, double rangeNm, int samplesPerRange, int count, std::uint8_t* out) const;

private:
    struct Edge {
        double x0, y0, x1, y1;
    };
    struct Target {
        double x, y, half;
    };
    std::vector<Edge> edges_;
    std::vector<Target> targets_;
    bool antennaOnLand_ = false;
};

} // namespace radarsim
