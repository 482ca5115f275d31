#include "chartlibrary/CXChartCatalogue.h"

HRESULT CXChartCatalogue::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CXChartCatalogue::AddRef()
{
    return ++refs_;
}

ULONG CXChartCatalogue::Release()
{
    const ULONG n = --refs_;
    if (n == 0)
        delete this;
    return n;
}

HRESULT CXChartCatalogue::Draw(QPainter* /*painter*/, IGeoProjection* projection, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t, QRgb, QRgb, QRgb)
{
    // The catalogue is empty until the chart library fills it: nothing to outline.
    return projection ? S_OK : E_FAIL;
}
