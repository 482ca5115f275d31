/*
 * Collects the scene for the radar simulation in degrees, while charts and targets hold positions
 * in engine units. A box around the antenna picks the chart cells, and the rings of their land
 * areas are copied whole, without clipping to the box. Targets are added from the shared target
 * table whatever their distance. Without a view the scene holds targets but no land.
 */
#include "targets/RadarEchoSource.h"

#include "chartengine/MapView.h"
#include "engine/core/GeoDatabase.h"
#include "engine/present/S57Codes.h"
#include "targets/TargetTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

radarsim::LonLat LonLatOf(GeoPoint p)
{
    constexpr double kDegPerUnit = 90.0 / kEngineUnitsPer90Degrees;
    return {p.lon * kDegPerUnit, p.lat * kDegPerUnit};
}

radarsim::EchoScene RadarEchoScene(const MapView* view, GeoPoint antenna, double reachNm)
{
    radarsim::EchoScene scene;
    scene.antenna = LonLatOf(antenna);
    const double dLat = reachNm / 60.0;
    // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees, 30 miles give
    // 0.5 degrees of latitude but 1.0 of longitude. The floor of 0.05 keeps the box finite near
    // the poles.
    const double dLon = reachNm / 60.0 / std::max(0.05, std::cos(scene.antenna.lat * std::numbers::pi / 180.0));
    constexpr double kUnitsPerDeg = kEngineUnitsPer90Degrees / 90.0;
    // Clamped before the cast, because converting a double outside the integer's range is
    // undefined.
    const auto units = [](double v) { return static_cast<std::int32_t>(std::clamp(v, -2147483647.0, 2147483647.0)); };
    GeoRect around;
    around.west = units((scene.antenna.lon - dLon) * kUnitsPerDeg);
    around.east = units((scene.antenna.lon + dLon) * kUnitsPerDeg);
    around.south = units((scene.antenna.lat - dLat) * kUnitsPerDeg);
    around.north = units((scene.antenna.lat + dLat) * kUnitsPerDeg);
    if (view)
        for (const TMapViewDatabase& entry : view->Databases()) {
            RefPtr<ce::GeoDatabase> db = ce::EngineDatabaseOf(entry.database.Get());
            if (!db)
                continue;
            const std::shared_ptr<const ce::DatabaseState> state = db->State();
            if (!state || !state->catalogue)
                continue;
            for (const ce::CatalogueEntry& cell : state->catalogue->entries) {
                if (!cell.CoverageMeets(around))
                    continue;
                const std::shared_ptr<const ce::CellData> data = state->Cell(cell.row.key);
                if (!data)
                    continue;
                for (const RenderFeature& f : data->features) {
                    if (f.objl != present::s57::LNDARE || f.geometry != kGeoMetricsArea)
                        continue;
                    for (const auto& ring : f.parts) {
                        std::vector<radarsim::LonLat> out;
                        out.reserve(ring.size());
                        for (const GeoPoint& p : ring)
                            out.push_back(LonLatOf(p));
                        scene.land.push_back(std::move(out));
                    }
                }
            }
        }
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        if (t.id == -1)
            continue;
        // A position of 0/0 counts as not set.
        if (t.pos.lon == 0 && t.pos.lat == 0)
            continue;
        scene.targets.push_back({LonLatOf(t.pos), 0.05});
    }
    return scene;
}
