// The legend rows of the published picture: which chart datasets it drew, and whether they are ENCs.
#include "chartengine/DatasetFields.h"
#include "chartengine/MapView.h"
#include "platform/chartengine/IGeoInfo.h"
#include "platform/geodesy/cmgbase.h"

#include <cmath>

namespace {

// Datasets in service: state 0, or 189 (in service with a pending update).
bool InService(const DatasetFields& f)
{
    return f.stateCode == 0 || f.stateCode == 189;
}

} // namespace

bool MapView::GetLegendData(std::vector<TMapLegendData>* rows, const GeoPoint* position, bool onlyAtPosition)
{
    IGeoInfo* info = drawContext_.info;
    if (!rows || !info)
        return false;
    rows->clear();
    const GeoPoint at = position ? *position : centre;
    RefPtr<IGeoDatabase> atDatabase;
    GUID atId{};
    FindDatasetAt(nrm2deg(at.lon), nrm2deg(at.lat), atDatabase.Put(), &atId);
    const double scale = GetScale();
    const std::int32_t displayed =
        std::isfinite(scale) && scale > 0 && scale < 2e9 ? static_cast<std::int32_t>(scale) : 0;
    try {
        for (const TMapViewDatabase& entry : databases_) {
            for (const GUID& id : DrawnDatasetIds(info, entry.database.Get())) {
                const bool current = !atId.IsNull() && id == atId;
                if (onlyAtPosition && !current)
                    continue;
                DatasetFields f;
                if (!f.Read(entry.database.Get(), id) || !InService(f))
                    continue;
                TMapLegendData row;
                row.databaseName = entry.name;
                row.cellName = f.fileName.empty() ? CellNameOf(id) : f.fileName;
                row.isEnc = f.IsEnc();
                row.compilationScale = f.scale;
                row.displayedScale = displayed;
                row.edition = f.edition;
                row.updateNumber = f.update;
                row.usageBand = f.band;
                row.atPosition = current;
                row.agency = f.agency;
                row.editionDate = OleDayOfFileTime(f.issueTime);
                row.updateDate = OleDayOfFileTime(f.updateTime);
                if (current)
                    rows->insert(rows->begin(), row);
                else
                    rows->push_back(row);
            }
        }
    } catch (...) {
        rows->clear();
    }
    return !rows->empty();
}
