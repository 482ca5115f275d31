// Small made-up cells for the topology and writer tests.
#pragma once

#include "devtools/demochart/CellContent.h"

#include <utility>

namespace demochart::testcells {

// A 0.01 x 0.01 degree cell at 10 E 50 N; coordinates in the tests are relative to its south-west corner.
constexpr double kW = 10.0, kS = 50.0, kSize = 0.01;

inline XY At(double fx, double fy)
{
    return {kW + fx * kSize, kS + fy * kSize};
}

inline Geom Box(double x0, double y0, double x1, double y1)
{
    return MakePolygon({At(x0, y0), At(x0, y1), At(x1, y1), At(x1, y0)});
}

inline ChartObject AreaObject(const char* cls, int group, Geom g, bool truncated = true)
{
    ChartObject o;
    o.objectClass = cls;
    o.primitive = Primitive::Area;
    o.group = group;
    o.geometry = std::move(g);
    o.truncatedAtLimit = truncated;
    return o;
}

inline ChartObject Depth(Geom g, const char* d1, const char* d2)
{
    ChartObject o = AreaObject("DEPARE", 1, std::move(g));
    o.attributes = {{"DRVAL1", d1}, {"DRVAL2", d2}};
    return o;
}

inline CellContent MakeCell()
{
    CellContent cell;
    cell.header.name = "XX5TEST1";
    cell.header.intendedUsage = 5;
    cell.header.compilationScale = 10000;
    cell.header.west = kW;
    cell.header.south = kS;
    cell.header.east = kW + kSize;
    cell.header.north = kS + kSize;
    cell.header.agency = 65534;
    cell.header.comment = "test cell";
    return cell;
}

// West half shallow with an island in it, east half deep, a contour along the shared line, the
// coverage over all, two lights at one place and a sounding.
inline CellContent TwoDepthsAndAnIsland()
{
    CellContent cell = MakeCell();
    cell.objects.push_back(AreaObject("M_COVR", 2, Box(0, 0, 1, 1), false));
    cell.objects.back().attributes = {{"CATCOV", "1"}};
    cell.objects.push_back(
        Depth(Difference(Box(0, 0, 0.5, 1).get(), Box(0.2, 0.4, 0.3, 0.6).get()), "0", "5"));
    cell.objects.push_back(Depth(Box(0.5, 0, 1, 1), "5", "10"));
    cell.objects.push_back(AreaObject("LNDARE", 1, Box(0.2, 0.4, 0.3, 0.6)));
    ChartObject contour;
    contour.objectClass = "DEPCNT";
    contour.primitive = Primitive::Line;
    contour.geometry = MakeLine({At(0.5, 0), At(0.5, 1)});
    contour.attributes = {{"VALDCO", "5"}};
    cell.objects.push_back(std::move(contour));
    for (const char* colour : {"1", "3"}) {
        ChartObject light;
        light.objectClass = "LIGHTS";
        light.geometry = MakePoint(At(0.7, 0.7).x, At(0.7, 0.7).y);
        light.attributes = {{"COLOUR", colour}};
        cell.objects.push_back(std::move(light));
    }
    ChartObject sounding;
    sounding.objectClass = "SOUNDG";
    std::vector<Geom> pts;
    pts.push_back(MakePoint3D(At(0.8, 0.2).x, At(0.8, 0.2).y, 7.4));
    pts.push_back(MakePoint3D(At(0.1, 0.1).x, At(0.1, 0.1).y, 2.5));
    sounding.geometry = MakeCollection(GEOS_MULTIPOINT, std::move(pts));
    cell.objects.push_back(std::move(sounding));
    return cell;
}

} // namespace demochart::testcells
