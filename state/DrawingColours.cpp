// The drawing colours of everything painted over the chart.
#include "state/DrawingColours.h"

DrawingColourSet DrawingColours;
