// The chart view the overlay benchmarks draw into: a 1920 x 1080 chart window at scale step 8 over the
// waters round 10 E 55 N, 2000 pixels a degree either way.
#pragma once

#include "overlays/OverlayContext.h"
#include "platform/geodesy/cmgbase.h"

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

inline OverlayContext BenchView()
{
    OverlayContext v;
    v.chartRect = {0, 0, kWidth, kHeight};
    v.scaleStepIndex = 8;
    v.geoToPoint = [](const GeoPoint& g) {
        return TPoint{static_cast<int>((nrm2deg(g.lon) - 10.0) * 2000),
                      static_cast<int>((55.0 - nrm2deg(g.lat)) * 2000)};
    };
    v.pointToGeo = [](const TPoint& p) {
        return GeoPoint{deg2nrm(10.0 + p.x / 2000.0), deg2nrm(55.0 - p.y / 2000.0)};
    };
    return v;
}
