// Chain-node topology for one cell: connected nodes, edges and isolated nodes shared by the chart objects.
#pragma once

#include "devtools/demochart/CellContent.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace demochart {

// Coordinates as the cell stores them: degrees times the coordinate multiplication factor.
inline constexpr double kCoordinateFactor = 10000000.0;
inline constexpr double kGridSize = 1.0 / kCoordinateFactor;

struct GridXY {
    int32_t x = 0; // longitude
    int32_t y = 0; // latitude
    friend bool operator==(GridXY a, GridXY b) { return a.x == b.x && a.y == b.y; }
    friend bool operator<(GridXY a, GridXY b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};

// S-57 record name values.
inline constexpr int kRcnmIsolatedNode = 110;
inline constexpr int kRcnmConnectedNode = 120;
inline constexpr int kRcnmEdge = 130;

inline constexpr int kOrntForward = 1;
inline constexpr int kOrntReverse = 2;
inline constexpr int kUsagExterior = 1;
inline constexpr int kUsagInterior = 2;
inline constexpr int kUsagTruncated = 3;
inline constexpr int kNull = 255;

struct TopoEdge {
    int startNode = 0; // connected node record id
    int endNode = 0;
    std::vector<GridXY> interior; // vertices between the two nodes
};

struct TopoIsolatedNode {
    std::vector<GridXY> points;
    std::vector<double> depths; // one per point for a sounding node, else empty
};

struct SpatialRef {
    int rcnm = 0;
    int rcid = 0;
    int ornt = kNull;
    int usag = kNull;
    int mask = kNull;
};

// One feature record to write: an area object may give several (one per outer boundary).
struct TopoFeature {
    int object = 0; // index into CellContent::objects
    std::vector<SpatialRef> refs;
};

struct Topology {
    std::vector<GridXY> connectedNodes;     // record id = index + 1
    std::vector<TopoEdge> edges;            // record id = index + 1
    std::vector<TopoIsolatedNode> isolated; // record id = index + 1
    std::vector<TopoFeature> features;      // in the order of CellContent::objects
};

// Nodes all area boundaries and lines of the cell together on the coordinate grid, so that every piece
// of linework is one edge shared by all objects that run along it. Areas refer to their boundary edges
// with the area on the right (outer boundary clockwise, holes anticlockwise); edges on the cell border
// are marked truncated. Point objects at the same position share one isolated node. Throws
// std::runtime_error when the skin-of-the-earth objects do not cover the cell exactly once.
Topology BuildTopology(const CellContent& cell);

// Rounds as the S-57 writer does, so a grid value survives the round trip unchanged.
inline int32_t ToGrid(double degrees)
{
    return static_cast<int32_t>(std::floor(degrees * kCoordinateFactor + 0.5));
}
inline double FromGrid(int32_t v)
{
    return v / kCoordinateFactor;
}

} // namespace demochart
