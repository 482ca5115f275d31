// The zoom frame: during rapid scale steps a frame on the chart shows where the new view lies in the old
// picture (zooming in) or the old view in the new one (zooming out, with lines from the window's corners).
#pragma once

#include "common/ScreenTypes.h"

class QPainter;

struct ZoomFrame {
    TRect rect;
    bool zoomingIn = false;   // drawn in the red of the user colours, else in the ARPA target colour
    bool cornerLines = false; // lines from the window's corners to the frame's
    int width = 0;            // the window the frame was made for
    int height = 0;
};

// The frame of a step to `scale` from a view at `viewScale` on a width x height window, around `centre`.
// False when there is no frame to draw (no scale or an empty window).
bool MakeZoomFrame(double scale, double viewScale, int width, int height, TPoint centre, ZoomFrame* frame);

// The live layer draws the frame over the chart from now until the chart picture is made again after it
// was first drawn.
void ShowZoomFrame(const ZoomFrame& frame);
void DrawZoomFrame(QPainter& canvas);
void EndZoomFrameWithChartRedraw();
