// Our vector point symbols, drawn with QPainter paths in millimetres.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QRgb>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QPainter;

namespace present {

enum class SymbolId {
    None,
    Unknown,    // question mark: object of a class without rules
    LightFlare, // all-round light
    BuoyConical,
    BuoyCan,
    BuoySpherical,
    BuoyPillar,
    BuoySpar,
    BuoyBarrel,
    BuoySuper,
    BeaconStake,
    BeaconTower,
    TopmarkNorth, // two cones points up
    TopmarkSouth, // two cones points down
    TopmarkEast,  // two cones base to base
    TopmarkWest,  // two cones point to point
    TopmarkTwoBalls,
    TopmarkBall,
    TopmarkCross,
    IsolatedDanger,
    RockCovers, // rock which covers and uncovers
    RockAwash,
    RockSubmerged,
    Obstruction,
    FoulGround,
    DangerCircle, // dotted circle around a hazard's depth
    WreckDangerous,
    WreckNonDangerous,
    WreckHull,
    LandPoint,
    BuiltUpPoint,
    ShorelinePoint,
    TrafficArrow,
    CautionMark,
    EntryProhibited,
    RestrictedArea,
    QualityStars,
    PositionDot,       // small dot: a spot height, a named place on land
    PositionCircle,    // circle with a dot: position of a landmark, tank or pylon
    Building,          // small square: a single building, a silo
    ReligiousBuilding, // circle with a cross
    Tower,
    Chimney,
    Mast,     // mast, flagstaff, aerial
    Monument, // monument, cairn, column
    Windmill,
    Dome,
    DishAerial,
    Dolphin,         // mooring dolphin
    Pile,            // pile or post
    DaymarkSquare,   // filled with the daymark's colours
    DaymarkTriangle, // point up
    DaymarkTriangleDown,
    FogSignal,
    RadioStation,
    RadarBeacon,
    CoastGuard,
    PilotBoarding,
    Platform, // offshore platform
    WaterTurbulence,
    Kelp,
    SandWave,
    HillTop,
    Information, // boxed "i": a note or an area of more information
    CableMark,   // cable area
    Fish,        // marine farm, fishing haven
    Aeroplane,   // airfield
    Tree,
    MagneticVariation,
    Anchor,
};

struct SymbolPaint {
    QRgb colour = qRgb(0, 0, 0);  // main colour (outline, or the whole symbol)
    QRgb outline = qRgb(0, 0, 0); // thin outlines of filled light flares, topmarks and land points
    std::vector<QRgb> fills;      // body colours, top to bottom (buoys, beacons)
    bool verticalStripes = false; // fills as vertical stripes rather than bands
    SymbolId topmark = SymbolId::None;
    QRgb topmarkColour = qRgb(0, 0, 0);
    double rotation = 0.0; // degrees clockwise on screen
    std::int32_t count = 0;
};

// Draws the symbol with its pivot at `at` (device pixels); pxPerMm sets its size.
void PaintSymbol(QPainter& painter, SymbolId id, QPointF at, double pxPerMm, const SymbolPaint& paint);
// Symbols of one drawer, each look painted once into a small image and then copied: a picture repeats
// the same rocks, circles and marks hundreds of times, and copying costs a fraction of painting. Symbols
// land on whole pixels. Not for use from two threads at once.
class SymbolSprites {
public:
    void Paint(QPainter& painter, SymbolId id, QPointF at, double pxPerMm, const SymbolPaint& paint);
    std::size_t Count() const { return sprites_.size(); }

private:
    struct Sprite {
        QImage image;  // null when the symbol paints nothing
        QPoint offset; // of the image's top left from the pixel of the pivot
    };
    static Sprite Make(SymbolId id, double pxPerMm, const SymbolPaint& paint);
    std::map<std::string, Sprite> sprites_;
};

// Device rectangle the symbol may cover (with its topmark), for keeping symbols out of a region.
QRectF SymbolBounds(SymbolId id, QPointF at, double pxPerMm, bool withTopmark);
// Height of a buoy or beacon body above its pivot (mm): where a topmark sits.
double BodyHeightMm(SymbolId id);

} // namespace present
