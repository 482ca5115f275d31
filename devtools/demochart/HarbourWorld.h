// The fictional harbour: coast, islands, depths, aids to navigation; cut into cells on demand.
#pragma once

#include "devtools/demochart/CellContent.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <utility>
#include <vector>

namespace demochart {

class HarbourWorld {
public:
    HarbourWorld();

    // Every object of the world that lies in the cell, clipped to it, with the cell's own soundings.
    CellContent BuildCell(const CellSpec& header) const;

    // Depth in metres below chart datum from the world's depth model; 0 on land.
    double DepthAt(GeoPoint p) const;

    // The five depth bands of the depth areas, shallowest first.
    static const std::vector<std::pair<double, double>>& DepthBands();

private:
    struct Land {
        Geom metres;
        Geom degrees;
        const char* name;
    };

    XY ToMetres(GeoPoint p) const;
    Geom ToDegrees(const GEOSGeometry* metres) const;
    double DepthAtMetres(XY m) const;
    void AddSoundings(CellContent& cell) const;

    std::vector<Land> lands_;
    Geom landUnionDeg_;
    std::vector<Geom> zonesMetres_;       // one per depth band
    std::vector<Prepared> zonesPrepared_; // of zonesMetres_
    std::vector<Geom> zonesDeg_;
    std::vector<Geom> contoursDeg_; // edges of the water shallower than 2, 5, 10 and 20 m
    Geom boundariesMetres_;         // all depth edges and the coast, to keep soundings clear of
    Geom fairwayDeg_, restrictedDeg_, townDeg_, pierDeg_;
    double metresPerDegreeLon_ = 0;
    double metresPerDegreeLat_ = 0;
};

// The two demo cells: approach (band 4) and harbour (band 5).
std::vector<CellSpec> DemoCellSpecs();

} // namespace demochart
