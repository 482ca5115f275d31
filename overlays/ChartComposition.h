// The chart window's two pictures: the chart picture (the engine's last scene with the static overlays,
// made once per chart redraw) and the screen picture (a copy of it with the live layer over it, made on
// every refresh). Only the rectangle that changed since the previous refresh goes to the window.
#pragma once

#include "common/Colours.h"
#include "common/ScreenTypes.h"
#include "platform/sys/CriticalSection.h"

#include <QImage>

#include <functional>

class QPainter;
struct OverlayMarkState;

class ChartComposition {
public:
    // What the composition draws with; each may be empty (nothing drawn for it).
    struct Steps {
        std::function<void(QPainter&)> paintChart;               // the view's last finished scene
        std::function<void(QPainter&, bool panning)> drawStatic; // static overlays, once per redraw
        std::function<void(QPainter&, bool newData)> drawLive;   // live layer, on every refresh
    };
    Steps steps;
    // What the drawing left (the main window's record); a redraw forgets its last time mark.
    OverlayMarkState* marks = nullptr;

    // Colour of the strip uncovered while the chart picture is dragged.
    TColor background = 0;
    // The drag offset of the chart picture, and whether a drag is in progress (set by the mouse handling).
    TPoint panOffset;
    bool panDragActive = false;

    // Both pictures take this size; a new size makes the next refresh redraw the chart picture first.
    void Resize(int width, int height);
    // Engine picture and static layer into the chart picture; the next refresh copies the whole window.
    // Nothing while a drag is in progress (the operator still drags the old picture).
    void RedrawChart();
    // The screen picture anew from the chart picture and the live layer. A start rectangle opens the
    // changed rectangle with it (own-ship data may have changed); without one the first element drawn
    // opens it. Returns the rectangle of the window to copy: this refresh's and the previous one's.
    TRect RefreshChartScreen(bool newData, const TRect* start);

    // A point computed from the chart, as drawn on the screen picture.
    TPoint ApplyPanOffset(TPoint p) const { return {p.x + panOffset.x, p.y + panOffset.y}; }

    const QImage& ChartBitmap() const { return chartBitmap_; }
    QImage& ChartBitmap() { return chartBitmap_; }
    const QImage& ScreenBitmap() const { return screenBitmap_; }
    // True once a chart picture of the current size has been made.
    bool HasChartPicture() const { return chartValid_; }

private:
    QImage chartBitmap_;
    QImage screenBitmap_;
    CriticalSection chartLock_;
    bool chartValid_ = false;
};

// The main window's chart window.
ChartComposition& MainChartComposition();
