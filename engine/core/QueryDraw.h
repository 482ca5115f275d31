// Drawing of dataset queries: the objects the queries selected, read from the decoded cells, culled to the
// picture, asked of each query's filter and viewing groups, symbolised by a presentation library into the
// draw context's drawer.
#pragma once

#include "engine/GeoDispParams.h"
#include "engine/GeoDrawContext.h"
#include "engine/present/PresentationLibrary.h"
#include "platform/com/HResult.h"
#include "platform/geodesy/GeoCover.h"

#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct IEnumVisibleObjects;
struct IGeoDatabaseQuery;
struct IGeoObject;

namespace ce {

class GeoDatabase;
struct CellData;
struct DatabaseState;

// The objects of one dataset that a query hands to the library: in the selection's cover, shown at the
// display scale, not hidden by finer data and let through by the query's filter.
struct QueryBatch {
    RefPtr<GeoDatabase> database;
    std::shared_ptr<const DatabaseState> state;
    std::shared_ptr<const CellData> cell;
    std::vector<const RenderFeature*> features;
    std::vector<std::uint32_t> indexes; // of the features in the cell
    present::FeatureBatch batch;        // over `features`
    GeoDrawContext* context = nullptr;  // with the query's viewing groups (and the turn, when asked)
    const GeoCover* cover = nullptr;    // the query's area
};
using QueryBatchSink = std::function<HRESULT(const QueryBatch&)>;

// Walks the executed queries of this engine batch by batch; a failure of the sink ends the walk and is the
// result. With `turn` a turned viewport maps the positions as well. E_ABORT when a filter or Stop ended it.
HRESULT ForEachQueryBatch(IGeoDatabaseQuery* const* queries, std::int32_t count, GeoDrawContext* context,
                          const GeoDispParams* params, bool turn, const QueryBatchSink& sink);

// The objects of the queries that would leave a mark in the context's rectangle (projected coordinates),
// in drawing order, as a new enumeration.
HRESULT VisibleObjects(present::PresentationLibrary& library, IGeoDatabaseQuery* const* queries,
                       std::int32_t count, GeoDrawContext* context, const GeoDispParams* params,
                       IEnumVisibleObjects** objects);

// Queues the objects of the queries into context->drawer. Queries of another engine and queries not yet
// executed draw nothing. E_ABORT when a filter or Stop ended the drawing (what was queued stays).
HRESULT QueryDraw(present::PresentationLibrary& library, IGeoDatabaseQuery* const* queries,
                  std::int32_t count, GeoDrawContext* context, const GeoDispParams* params);

// Queues one object into context->drawer as the queries would draw it (highlighting, updated objects).
// Objects of another engine are drawn from their class, attributes and metrics blob. E_INVALIDARG for a
// null object or an object without drawable geometry.
HRESULT DrawObject(present::PresentationLibrary& library, IGeoObject* object, GeoDrawContext* context,
                   const GeoDispParams* params);

// Where no dataset of the executed queries lays its coverage over the context's picture: the no-data
// backdrop needs painting only there, as the charts paint over the rest. Device pixels of the picture
// (PictureSize), the coverage shrunk by a margin of a few pixels so that the backdrop runs under the edges of
// the charts' areas; a dataset without coverage polygons covers nothing.
HRESULT UncoveredRegion(IGeoDatabaseQuery* const* queries, std::int32_t count, const GeoDrawContext* context,
                        QRegion* region);

// Display parameter: non-zero to show objects whatever their scale minimum (SCAMIN).
constexpr std::int32_t kDispIgnoreScaleMinimum = 65;

} // namespace ce
