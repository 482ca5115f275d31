// CRastrTool: traces the outlines of a region given as horizontal runs, row by row, into closed polylines.
// A region with holes gives one outline for its outer boundary and one per hole, so drawing the outlines
// with the alternate (odd-even) fill rule gives the region again.
#pragma once

#include "common/ScreenTypes.h"

#include <cstdint>
#include <vector>

class QRegion;

class CRastrTool {
public:
    CRastrTool() = default;

    // Frees everything: phase 0, new-row flag set.
    void Reset();

    // Adds the run [left, right) at row y. False for left >= right (nothing stored) or, within a row, for a
    // run that does not start right of the previous run's end (stored all the same).
    bool AddRun(std::int32_t y, std::int32_t left, std::int32_t right);
    // Forces the next run into a new row even at the same y.
    void SetNewRow() { newRow_ = true; }
    // Closes every open outline at the last row. False (nothing done) when fewer than two rows are open.
    bool FinishRows();
    // Finishes the rows when open and traces the outlines. Every outline is closed (its first point
    // repeated at its end). The arrays belong to the tool and stay valid until it is reset or destroyed.
    bool GetOutlines(std::int32_t* outlineCount, const std::int32_t** vertexCounts, const TPoint** points,
                     std::int32_t* totalVertices);

    // Feeds the rectangles of a region (band order: by top, then left; right and bottom exclusive) into the
    // tool: the top then the bottom edges of each band; touching bands continue their outlines, a gap
    // closes them. True when there was a rectangle and every run was accepted.
    static bool LoadRegionData(const std::vector<TRect>& rects, CRastrTool& tool);
    static bool LoadRegionData(const QRegion& region, CRastrTool& tool);

private:
    enum Side : std::uint8_t { kLeft = 0, kRight = 1 };
    struct End {
        std::int32_t run = -1;
        Side side = kLeft;
    };
    struct Run {
        std::int32_t y = 0;
        std::int32_t left = 0;
        std::int32_t right = 0;
        End link[2];
        bool visited[2] = {false, false};
    };

    void Link(std::int32_t from, Side fromSide, std::int32_t to, Side toSide);
    void Start(std::int32_t run) { starts_.push_back({run, kLeft}); }
    void MergeRows();
    void CloseLastRows();

    int phase_ = 0; // 0 idle, 1 first row being collected, 2 later rows
    bool newRow_ = true;
    std::vector<Run> runs_;
    std::int32_t previousRow_ = -1;
    std::int32_t currentRow_ = -1;
    std::int32_t nextRow_ = -1;
    std::vector<End> starts_;
    std::vector<std::int32_t> vertexCounts_;
    std::vector<TPoint> points_;
};

// A region from a list of rectangles in bands (right and bottom exclusive), rebuilt through its traced
// outlines with the alternate fill rule. Bands with a gap between them stay apart (linking them would fill
// the gap). An empty region for no rectangles or an outline the tool refuses.
QRegion RegionFromRasterOutline(const std::vector<TRect>& rects);
