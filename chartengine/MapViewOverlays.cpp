// Overlays the drawing hooks in by priority. Until the radar overlay and the AIO renderers exist, the radar
// priority draws nothing and the AIO layers are empty.
#include "chartengine/MapView.h"

HRESULT MapView::OnDraw(QPainter* /*painter*/)
{
    return S_OK;
}

void MapView::DrawAIOLayer(QPainter* /*painter*/, int /*layer*/) {}
