// A GEOS polygon made of coverage rings: the outer ring first, then the holes.
#pragma once

#include "engine/core/Catalogue.h"

#include <geos_c.h>

#include <vector>

namespace ce {

// The polygon of the rings of three points or more, each made by `makeRing` (null when it cannot be, which
// ends the rings taken); made valid when `repair` is set and GEOS finds it invalid. Null without a ring.
template <class MakeRing>
GEOSGeometry* GeosPolygon(GEOSContextHandle_t ctx, const CoveragePolygon& rings, MakeRing makeRing,
                          bool repair)
{
    std::vector<GEOSGeometry*> made;
    for (const auto& ring : rings) {
        if (ring.size() < 3)
            continue;
        GEOSGeometry* r = makeRing(ring);
        if (!r)
            break;
        made.push_back(r);
    }
    if (made.empty())
        return nullptr;
    GEOSGeometry* polygon =
        GEOSGeom_createPolygon_r(ctx, made[0], made.data() + 1, static_cast<unsigned>(made.size() - 1));
    if (!polygon) {
        for (GEOSGeometry* r : made)
            GEOSGeom_destroy_r(ctx, r);
        return nullptr;
    }
    if (repair && GEOSisValid_r(ctx, polygon) != 1) {
        GEOSGeometry* valid = GEOSMakeValid_r(ctx, polygon);
        GEOSGeom_destroy_r(ctx, polygon);
        polygon = valid;
    }
    return polygon;
}

} // namespace ce
