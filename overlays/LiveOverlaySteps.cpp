/*
 * Holds the live layer's shared drawing steps, all empty at start.
 */
#include "overlays/LiveOverlaySteps.h"

LiveOverlayHooks LiveOverlaySteps;
