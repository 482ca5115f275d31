// Offsets of the own ship's antennas, anchor, sounder and hull from the reference point.
#pragma once

// A polar offset from the reference point: distance in nautical miles, direction in radians
// measured from the ship's head, clockwise (starboard positive).
struct ShipOffset {
    float distance = 0.0f;
    float direction = 0.0f;
};

// A hull point of the ship outline, as a polar offset in double precision.
struct ShipOutlinePoint {
    double distance = 0.0;
    double direction = 0.0;
};

// Order of the five outline points.
enum ShipOutlineIndex {
    kOutlineBow,
    kOutlineStbdShoulder,
    kOutlineStbdStern,
    kOutlinePortStern,
    kOutlinePortShoulder
};

struct OwnShipGeometryFields {
    ShipOffset positionSource[2]; // first and second position-source selection
    ShipOffset anchor;
    ShipOffset echoSounder;
    ShipOffset radar[2]; // first (the selected ARPA radar) and second radar
    ShipOffset shipCentre;
    ShipOutlinePoint outline[5]; // bow, starboard shoulder, starboard stern, port stern, port shoulder
    // True while radar 1 is the selected ARPA radar and its antenna is radar[0]; the radar 1 and radar 2
    // buttons switch it. Whoever changes it calls ComputeShipGeometryOffsets again.
    bool SelectedArpaRadar = true;
};

// The offsets are written by ComputeShipGeometryOffsets and read by the main cycle and the own-ship drawing.
extern OwnShipGeometryFields OwnShipGeometry;
