// The chart catalogue whose cell outlines a view draws over its charts. The chart library implements it and
// gives each view the program makes its maker (GiveChartCatalogue); the view makes it when first asked for.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

#include <QRgb>

#include <cstdint>
#include <functional>

class QPainter;
struct IGeoProjection;
struct IMapViewport;

class ViewOutlineCatalogue : public IUnknown {
public:
    // Draws the catalogue cells' outlines into the picture rectangle (device pixels of the painter).
    virtual HRESULT Draw(QPainter* painter, IGeoProjection* projection, IMapViewport* viewport,
                         std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                         QRgb outline, QRgb text, QRgb fill) = 0;

protected:
    virtual ~ViewOutlineCatalogue() = default;
};

// Makes a catalogue with no reference taken yet.
using ViewOutlineCatalogueMaker = std::function<ViewOutlineCatalogue*()>;
