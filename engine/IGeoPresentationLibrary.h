// A presentation library: symbolises chart features into a drawer and fills the no-data backdrop.
#pragma once

#include "engine/ChartEngineIds.h"
#include "engine/GeoDispParams.h"
#include "engine/GeoDrawContext.h"
#include "engine/RenderFeature.h"
#include "platform/com/Unknown.h"

#include <QPoint>

#include <cstdint>

class QPainter;
struct IEnumVisibleObjects;
struct IGeoDatabaseQuery;
struct IGeoObject;

inline constexpr IID IID_IGeoPresentationLibrary = MakeGuid(0x3FC20121, 0xB784, 0x11D1, kPresentationFamily);

// Area fills of FillArea.
enum : std::int32_t {
    kFillNoData = 22,        // the no-data colour
    kFillNoDataPattern = 23, // the no-data hatching over it
};

// Properties (IGeoProperties of a library).
enum : std::int32_t {
    kLibraryVersionText = 4, // VT_BSTR, read only
    kLibraryHighlight = 5,   // VT_I4 1/0: highlight drawing mode
};

struct IGeoPresentationLibrary : IUnknown {
    static constexpr const IID& iid = IID_IGeoPresentationLibrary;

    // Symbolises the objects of the executed queries into context->drawer, through each query's filter and
    // viewing groups; E_ABORT when a filter or the query's Stop ended it.
    virtual HRESULT QueryDrawExt(IGeoDatabaseQuery* const* queries, std::int32_t count,
                                 GeoDrawContext* context, const GeoDispParams* params) = 0;
    // The objects of the executed queries that would leave a mark in the context's rectangle (projected
    // coordinates: the picture projection, unturned), through each query's filter and viewing groups, in
    // drawing order; queries opened but not yet executed are executed first. The context needs a projection,
    // not a drawer.
    virtual HRESULT GetVisibleObjectsExt(IGeoDatabaseQuery* const* queries, std::int32_t count,
                                         GeoDrawContext* context, const GeoDispParams* params,
                                         IEnumVisibleObjects** objects) = 0;
    // Symbolises `count` features into context->drawer, projected through the context.
    virtual HRESULT DrawFeatures(const RenderFeature* features, std::int32_t count, GeoDrawContext* context,
                                 const GeoDispParams* params) = 0;
    // Draws one object into the context's drawer; E_INVALIDARG for an object without geometry.
    virtual HRESULT DrawObject(IGeoObject* object, GeoDrawContext* context, const GeoDispParams* params) = 0;
    // Fills the closed polygon (logical coordinates of the painter's current transform) with area fill
    // kFillNoData or kFillNoDataPattern in the colour scheme of the params. E_INVALIDARG for another fill.
    virtual HRESULT FillArea(QPainter* painter, const QPoint* points, std::int32_t count, std::int32_t fill,
                             const GeoDispParams* params) = 0;
};
