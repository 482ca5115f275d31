/*
 * Turns a list of point objects into one complete dataset write: each object becomes a feature
 * with an id, an encoded attribute list and a node blob, while the dataset's bounds grow over the
 * positions. The record is encoded after the loop because it carries the final bounds. The store
 * then replaces the dataset and, once that has succeeded, puts the layer's listing.
 */
#include "engine/store/PointLayer.h"

#include "engine/store/ChartStore.h"
#include "engine/store/DatasetRecord.h"
#include "engine/store/ObjectId.h"

#include <algorithm>

namespace ce {

int WritePointLayer(ChartStore& store, const PointLayerInfo& info,
                    const std::vector<PointLayerObject>& objects, std::string* error)
{
    // The listing is removed only after the dataset's removal has succeeded.
    if (objects.empty())
        return store.RemoveDataset(info.cell, error) && store.RemoveLayer(info.layer, error) ? 0 : -1;
    DatasetWrite w;
    DatasetRow& d = w.dataset;
    d.cell = info.cell;
    d.key = MakeDatasetKey(d.cell);
    d.layer = info.layer;
    d.compilationScale = 0;
    std::uint32_t number = 0;
    for (const PointLayerObject& o : objects) {
        FeatureWrite f;
        // Numbers start at 1, since 0 would make the id equal to the dataset key. They follow list
        // order, so reordering the input changes the ids.
        f.guid = MakeObjectGuid(0, ++number, 0, d.cell);
        f.objl = o.objl;
        f.geomKind = 1;
        f.prim = 1;
        f.grup = 2;
        f.attributes = EncodeAttributeList(o.attributes);
        MetricsGeometry g;
        g.type = kGeoMetricsNode;
        g.node.id = f.guid;
        g.node.position = o.position;
        f.metrics = EncodeMetrics(g);
        f.hasBounds = true;
        f.bounds = {o.position.lon, o.position.lat, o.position.lon, o.position.lat};
        // The first object sets the bounds outright, as min and max could never shrink the
        // whole-world default.
        if (number == 1) {
            d.bounds = f.bounds;
        } else {
            d.bounds.west = std::min(d.bounds.west, o.position.lon);
            d.bounds.south = std::min(d.bounds.south, o.position.lat);
            d.bounds.east = std::max(d.bounds.east, o.position.lon);
            d.bounds.north = std::max(d.bounds.north, o.position.lat);
        }
        w.features.push_back(std::move(f));
    }
    DatasetRecord record;
    record.bounds = d.bounds;
    record.layerCode = info.layer;
    record.auxiliaryMarker = 1; // not an official chart
    record.sourceFileName = d.cell;
    record.datasetFileName = d.cell;
    d.record = record.Encode();
    DatasetVersionRow v;
    v.cell = d.cell;
    v.key = MakeVersionKey(d.cell, 0);
    w.versions.push_back(v);
    if (!store.ReplaceDataset(w, error) ||
        !store.PutLayer({info.layer, info.title, info.description, 0}, error))
        return -1;
    return static_cast<int>(w.features.size());
}

} // namespace ce
