// The objects of one supplementary layer of a chart database (the tide stations, the piracy objects), walked
// through the database's dataset iterator restricted to that layer.
#pragma once

#include "platform/com/HResult.h"

#include <cstdint>
#include <functional>

struct IGeoDatabase;
struct IGeoObject;

// Calls visit(object, class code) for every object of the layer's datasets; a failing engine call or visit
// ends the walk with its result. E_INVALIDARG without a database.
HRESULT VisitLayerObjects(IGeoDatabase* own, std::int32_t layer,
                          const std::function<HRESULT(IGeoObject* object, std::int32_t code)>& visit);
