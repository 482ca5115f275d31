// Names, extents and landmark positions of the fictional demo harbour, for the generator and for tests
// that look at what the demo charts show.
#pragma once

namespace demochart {

struct GeoPoint {
    double lon = 0;
    double lat = 0;
};

struct GeoBox {
    double west = 0, south = 0, east = 0, north = 0;
};

inline constexpr const char* kNotForNavigation = "DEMO DATA - NOT FOR NAVIGATION";

// Approach cell (band 4, 1:45,000) and the harbour cell (band 5, 1:12,000) inside it.
inline constexpr const char* kApproachCellName = "XX4DEMO1";
inline constexpr const char* kHarbourCellName = "XX5DEMO1";
inline constexpr GeoBox kApproachCellBox{10.56, 58.85, 10.76, 58.95};
inline constexpr GeoBox kHarbourCellBox{10.63, 58.885, 10.69, 58.915};

// Default chart centre of the program: open water in the fairway, depth area 10-20 m.
// The generator keeps soundings clear of this and of the other open-water and land places below, so
// a picture shows the plain area colour there.
inline constexpr GeoPoint kStartCentre{10.6617167, 58.9001333};

// Sector light at the pier head: green 345-357, white 357-003, red 003-015 (bearings from seaward).
inline constexpr GeoPoint kSectorLight{10.6634578, 58.9079394};
// All-round white light on Vessa Island, Fl 5s.
inline constexpr GeoPoint kIslandLight{10.6439577, 58.8939280};
// West cardinal buoy with its light, west of Merrow Bank.
inline constexpr GeoPoint kCardinalBuoy{10.6714667, 58.8920394};
// Top of Merrow Bank: a 3.2 m sounding in depth area 2-5 m.
inline constexpr GeoPoint kShoal{10.6773864, 58.8920394};
// Open water on Merrow Bank in depth area 2-5 m, 160 m from the sounding and from the 5 m contour.
inline constexpr GeoPoint kShallowWater{10.6773864, 58.8934783};
// Dangerous wreck, 7.5 m over it, in depth area 10-20 m.
inline constexpr GeoPoint kWreck{10.6477881, 58.9064286};
// Obstruction (snag), 4.8 m over it, in depth area 10-20 m.
inline constexpr GeoPoint kObstruction{10.6730337, 58.8978850};
// Land: inside Vessa Island, and inside the town on the mainland.
inline constexpr GeoPoint kIslandLand{10.6408238, 58.8929387};
inline constexpr GeoPoint kTownLand{10.6669399, 58.9145224};
// Depth area 20-50 m, well inside it, in the harbour cell and in the approach cell (outside the
// harbour cell).
inline constexpr GeoPoint kHarbourDeepWater{10.6878329, 58.9010326};
inline constexpr GeoPoint kApproachDeepWater{10.6181897, 58.8641604};
// Port-hand beacon on the rocks off Vessa Island (depth area 0-2 m).
inline constexpr GeoPoint kBeacon{10.6519667, 58.8950971};
// Lateral buoys of the fairway, numbered from seaward: odd starboard (green), even port (red).
// Buoys 1 and 2 lie in the approach cell only.
inline constexpr GeoPoint kBuoy1{10.6674623, 58.8659591};
inline constexpr GeoPoint kBuoy2{10.6594533, 58.8659591};
inline constexpr GeoPoint kBuoy3{10.6674623, 58.8893414};
inline constexpr GeoPoint kBuoy4{10.6594533, 58.8893414};
inline constexpr GeoPoint kBuoy5{10.6674623, 58.9014823};
inline constexpr GeoPoint kBuoy6{10.6594533, 58.9014823};

} // namespace demochart
