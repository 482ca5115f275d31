// Drawing of dataset queries: the objects the queries selected, read from the decoded cells, culled to the
// picture, asked of each query's filter and viewing groups, symbolised by a presentation library into the
// draw context's drawer.
#pragma once

#include "platform/chartengine/GeoDispParams.h"
#include "platform/chartengine/GeoDrawContext.h"
#include "platform/com/HResult.h"

#include <cstdint>

struct IGeoDatabaseQuery;
struct IGeoObject;

namespace present {
class PresentationLibrary;
}

namespace ce {

// Queues the objects of the queries into context->drawer. Queries of another engine and queries not yet
// executed draw nothing. E_ABORT when a filter or Stop ended the drawing (what was queued stays).
HRESULT QueryDraw(present::PresentationLibrary& library, IGeoDatabaseQuery* const* queries,
                  std::int32_t count, GeoDrawContext* context, const GeoDispParams* params);

// Queues one object into context->drawer as the queries would draw it (highlighting, updated objects).
// Objects of another engine are drawn from their class, attributes and metrics blob. E_INVALIDARG for a
// null object or an object without drawable geometry.
HRESULT DrawObject(present::PresentationLibrary& library, IGeoObject* object, GeoDrawContext* context,
                   const GeoDispParams* params);

// Display parameter: non-zero to show objects whatever their scale minimum (SCAMIN).
constexpr std::int32_t kDispIgnoreScaleMinimum = 65;

} // namespace ce
