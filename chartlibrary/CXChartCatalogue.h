// The catalogue draw sink of a chart view: draws the outlines and labels of the catalogue cells the view
// shows. It starts with an empty catalogue.
#pragma once

#include "platform/com/Unknown.h"

#include <QRgb>

#include <atomic>
#include <cstdint>

class QPainter;
struct IGeoProjection;

class CXChartCatalogue final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Draws the catalogue cells' outlines into the picture rectangle; E_FAIL without a projection.
    HRESULT Draw(QPainter* painter, IGeoProjection* projection, std::int32_t left, std::int32_t top,
                 std::int32_t right, std::int32_t bottom, QRgb outline, QRgb text, QRgb fill);

private:
    ~CXChartCatalogue() override = default;
    std::atomic<ULONG> refs_{0};
};
