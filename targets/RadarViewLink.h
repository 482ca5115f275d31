// How a chart view's drawing reaches the radar overlay manager working on it.
#pragma once

#include "chartengine/ViewRadarLink.h"

// One for every view: each call holds the manager while it runs and does nothing for a view the manager
// does not work on.
ViewRadarLink& RadarLinkOfViews();
