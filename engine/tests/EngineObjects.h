// New projection and viewport objects (created by class identifier, as the chart views create them) and
// projection states for the tests.
#pragma once

#include "engine/ChartEngineClasses.h"
#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "engine/render/Projection.h"
#include "engine/render/Viewport.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

inline RefPtr<IGeoProjection2> NewProjection()
{
    RegisterChartEngineClasses();
    RefPtr<IGeoProjection2> p;
    EXPECT_EQ(CoCreateInstance(CLSID_GeoProjection, &p), S_OK);
    return p;
}

inline RefPtr<IMapViewport> NewViewport()
{
    RegisterChartEngineClasses();
    RefPtr<IMapViewport> v;
    EXPECT_EQ(CoCreateInstance(CLSID_MapViewport, &v), S_OK);
    return v;
}

// A state with the centre in degrees and square pixels.
inline TGeoProjectionInit State(std::int32_t scale, double lonDeg, double latDeg,
                                std::int32_t pixelsPerMetre = 3780)
{
    TGeoProjectionInit init;
    init.scale = scale;
    init.centre = {deg2nrm(lonDeg), deg2nrm(latDeg)};
    init.pixelsPerMetreX = pixelsPerMetre;
    init.pixelsPerMetreY = pixelsPerMetre;
    return init;
}

inline TMSPoint Project(IGeoProjection* p, GeoPoint g)
{
    TMSPoint out{};
    EXPECT_EQ(p->GeoToProj(&g, &out, 1), S_OK);
    return out;
}

inline GeoPoint Unproject(IGeoProjection* p, TMSPoint m)
{
    GeoPoint out{};
    EXPECT_EQ(p->ProjToGeo(&m, &out, 1), S_OK);
    return out;
}

constexpr std::int32_t kDegree = 0x40000000 / 90;
