// The chart catalogue as a chart view's outline sink.
#pragma once

class MapView;

void GiveChartCatalogue(MapView& view);
