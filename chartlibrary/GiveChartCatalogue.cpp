/*
 * Gives a map view a maker that returns a new CXChartCatalogue per call.
 */
#include "chartlibrary/GiveChartCatalogue.h"

#include "chartengine/MapView.h"
#include "chartlibrary/CXChartCatalogue.h"

void GiveChartCatalogue(MapView& view)
{
    view.SetCatalogueMaker([]() -> ViewOutlineCatalogue* { return new CXChartCatalogue(); });
}
