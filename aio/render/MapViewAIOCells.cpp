/*
 * Looks up the chart scale of named cells at a position, and passes the notices window's centring
 * request on to the layer renderer. The scale search walks the view's databases, keeps the AVCS
 * ones, lists their datasets under the point and matches the dataset names against the wanted
 * cells. The two functions share no state; each takes what it needs from the MapView.
 */
#include "aio/render/MapViewAIOCells.h"

#include "aio/data/OstrelAIOManager.h"
#include "aio/render/OstrelAIOLayerRenderer.h"
#include "chartengine/DatasetFields.h"
#include "chartengine/MapView.h"
#include "engine/IGeoDataSetIterator.h"
#include "platform/geodesy/GeoCover.h"

#include <QString>

double MapView::GetAIOCellScaleByName(const GeoPoint& position, const std::vector<std::string>& cells)
{
    if (cells.empty() || !IsReady())
        return 0;
    const sdk::SDKRefPtr<ostrel::OstrelAIOManager> manager = ostrel::OstrelAIOManager::Instance();
    if (!manager.Get())
        return 0;
    double found = 0;
    try {
        GeoRect point{position.lon, position.lat, position.lon, position.lat};
        for (const TMapViewDatabase& entry : Databases()) {
            if (!entry.database || !manager->IsAVCSDatabase(entry.name))
                continue;
            GeoCover cover;
            GeoCover__asn_GeoRect(&cover, &point);
            RefPtr<IGeoDataSetIterator> it;
            const bool listed =
                SUCCEEDED(entry.database->SelectDataSets(&cover, 0, 0xFFFFFFFFu, it.Put())) && it;
            // Cleared before the result is tested, so the cover is released both on the skip below
            // and on the normal path.
            GeoCover__clear(&cover);
            if (!listed)
                continue;
            it->Reset();
            GUID key;
            while (it->Next(1, &key, nullptr) == S_OK) {
                const QString name = QString::fromStdString(CellNameOf(key));
                for (const std::string& cell : cells) {
                    DatasetFields f;
                    // Part of the dataset name is enough, in upper or lower case, so an empty cell
                    // is ruled out first: every name contains the empty string. The last match
                    // read wins.
                    if (!cell.empty() && name.contains(QString::fromStdString(cell), Qt::CaseInsensitive) &&
                        f.Read(entry.database.Get(), key))
                        found = f.scale;
                }
            }
        }
    } catch (...) {
        return 0;
    }
    return found;
}

SDKResult AIOOverviewFeature(MapView* view, const sdk::gdb::ObjectID& id)
{
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = view->AIOLayerRenderer();
    if (!renderer.Get())
        return sdkr::kNotInitialized;
    return renderer->OverviewFeature(id, view);
}
