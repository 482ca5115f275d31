// Tropical-cyclone files ("*.cyclones.xml"): each cyclone a name, its bulletin's WMO header and a track of
// dated positions with status, category, movement and winds.
//
//   <Cyclones>
//     <Cyclone name="ALBA" wmo="WTPQ20 RJTD">
//       <Point time="2026-09-10T12:00:00Z" lat="15.2" lon="135.3" status="3" category="4"
//              course="285" speed="6.2" wind="51.4" gust="64.3"/>
//     </Cyclone>
//   </Cyclones>
//
// An empty <Cyclones/> means no cyclone is in effect.
#pragma once

#include "platform/com/HResult.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A detail the file does not give.
inline constexpr int kCycloneNotReceived = 9999;

struct CyclonePoint {
    double time = 0.0; // automation date
    double lat = 0.0, lon = 0.0;
    int status = kCycloneNotReceived; // 2 forecast, 3 observed, 4 interpolated
    int category =
        kCycloneNotReceived; // 2 tropical storm, 3 hurricane, 4 typhoon, 5 tropical cyclone, other depression
    // Degrees, m/s.
    double course = kCycloneNotReceived, speed = kCycloneNotReceived, wind = kCycloneNotReceived,
           gust = kCycloneNotReceived;
};

struct Cyclone {
    QString name;
    QString wmoHeader;
    std::vector<CyclonePoint> track; // by time
};

// S_OK with the cyclones; S_FALSE (1) for a file without any cyclone; kCycloneFormatWrong for a text that
// is not a cyclone file; kCyclonePointsWrong for a position, time or value out of range.
HRESULT ParseCyclones(const QByteArray& text, std::vector<Cyclone>& cyclones);

// The cyclone's position and details at a moment inside its track, linearly between its points; false
// outside the track's time.
bool CycloneAt(const Cyclone& cyclone, double time, CyclonePoint& at);

// Name of a cyclone category.
QString CycloneCategoryName(int category);
