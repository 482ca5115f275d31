// Pictures of the route bar's buttons, drawn for the buttons' names ("btnR1", "btnDelRt").
#pragma once

#include <QImage>

// The picture of a route bar button in the bars' design colours, on white (the transparent ground of the
// recoloured lists); a null image for a name without one.
QImage RouteBarGlyphImage(const char* buttonName, int size);
