/*
 * Turns rows of horizontal runs into closed outlines by linking the ends of the runs into rings.
 * AddRun collects the rows and merges two neighbouring rows once the lower one is complete;
 * FinishRows closes what is still open, and GetOutlines follows the links from the recorded
 * starts. LoadRegionData feeds rectangles in as rows of top and bottom edges, and
 * RegionFromRasterOutline combines the outlines into a region again. Runs must come row by row and
 * from left to right, because MergeRows walks two rows in step.
 */
#include "chartengine/RastrTool.h"

#include <QPolygon>
#include <QRegion>

void CRastrTool::Reset()
{
    *this = CRastrTool();
}

void CRastrTool::Link(std::int32_t from, Side fromSide, std::int32_t to, Side toSide)
{
    // Links have one direction and each end holds a single one. A run's right end gets its link
    // when its row is the first or the lower of a merge, its left end when the row is the upper or
    // the last.
    runs_[from].link[fromSide] = {to, toSide};
}

bool CRastrTool::AddRun(std::int32_t y, std::int32_t left, std::int32_t right)
{
    // Returns before the new-row flag is used up, so a forced row start still applies to the next
    // run that is stored.
    if (left >= right)
        return false;
    const auto index = static_cast<std::int32_t>(runs_.size());
    runs_.push_back({y, left, right, {}, {false, false}});
    const bool forced = newRow_;
    newRow_ = false;
    if (phase_ == 0) {
        previousRow_ = -1;
        currentRow_ = -1;
        nextRow_ = index;
        phase_ = 1;
        return true;
    }
    // Touching runs are refused as well: [0, 5) followed by [5, 8) gives false, since 5 < 5 fails.
    if (!forced && y == runs_[nextRow_].y)
        return runs_[index - 1].right < left;
    // The arriving run shows that the row before it is complete, so the three row starts move up
    // by one. The new row itself is merged later, when its own end is known.
    previousRow_ = currentRow_;
    currentRow_ = nextRow_;
    nextRow_ = index;
    if (phase_ == 1) {
        // The first row is complete: each run's top edge leads from its right end to its left end.
        for (std::int32_t r = currentRow_; r < nextRow_; ++r)
            Link(r, kRight, r, kLeft);
        phase_ = 2;
    } else {
        MergeRows();
    }
    return true;
}

// Links the ends of the upper row [previousRow_, currentRow_) with those of the lower row
// [currentRow_, nextRow_): `a` is a lower run waiting for its right end, `b` an upper run waiting for its
// right end.
void CRastrTool::MergeRows()
{
    std::int32_t i = previousRow_;
    std::int32_t j = currentRow_;
    const std::int32_t upperEnd = currentRow_;
    const std::int32_t lowerEnd = nextRow_;
    std::int32_t a = -1;
    std::int32_t b = -1;
    // Each step links one upper and one lower run and moves past the one that is finished. Upper
    // [0, 10) over lower [0, 3) and [7, 10) links upper left to 0, 3 to 7, and finally 10 to the
    // upper right, which opens a gap between 3 and 7.
    while (i < upperEnd && j < lowerEnd) {
        const std::int32_t il = runs_[i].left, ir = runs_[i].right;
        const std::int32_t jl = runs_[j].left, jr = runs_[j].right;
        // Runs that meet only at an x coordinate count as separate, as the right end is exclusive.
        if (jl < il && jr <= il) { // lower entirely left
            if (b >= 0) {
                Link(j, kRight, b, kRight);
                b = -1;
            } else {
                Link(j, kRight, j, kLeft);
            }
            ++j;
        } else if (jl < il && jr <= ir) { // lower starts left, ends inside
            // The lower run spans the gap between upper runs b and i, so the gap closes here. With
            // upper [0, 3) and [7, 10) over lower [0, 10), the left end at 7 leads to the right
            // end at 3.
            if (b >= 0) {
                Link(i, kLeft, b, kRight);
                // A start is recorded wherever a left end leads to a right end. Links go down
                // along left ends and up along right ends, so a closed outline has at least one
                // such turn and can't be missed.
                Start(i);
                b = -1;
            } else {
                Link(i, kLeft, j, kLeft);
            }
            a = j;
            ++j;
        } else if (jl < il) { // lower covers upper
            if (b >= 0) {
                Link(i, kLeft, b, kRight);
                Start(i);
            } else {
                Link(i, kLeft, j, kLeft);
            }
            b = i;
            ++i;
        } else if (jl >= ir) { // lower entirely right
            if (a >= 0) {
                Link(a, kRight, i, kRight);
                a = -1;
            } else {
                // No lower run lies under this upper run, so its outline closes along its own
                // bottom edge.
                Link(i, kLeft, i, kRight);
                Start(i);
            }
            ++i;
        } else if (jr > ir) { // lower starts inside, ends right
            if (a >= 0) {
                Link(a, kRight, j, kLeft);
                a = -1;
            } else {
                Link(i, kLeft, j, kLeft);
            }
            b = i;
            ++i;
        } else { // lower inside upper
            if (a >= 0)
                Link(a, kRight, j, kLeft);
            else
                Link(i, kLeft, j, kLeft);
            a = j;
            ++j;
        }
    }
    // The upper row ran out while lower run j still reached past b. Its right end is linked here,
    // and the step past it keeps the last loop from linking it again.
    if (b >= 0 && j < lowerEnd) {
        Link(j, kRight, b, kRight);
        ++j;
    }
    // The mirror case: the lower row ran out and run a still needs the right end of the upper run
    // it ended in.
    if (a >= 0 && i < upperEnd) {
        Link(a, kRight, i, kRight);
        ++i;
    }
    // Upper runs left over end at this row; lower runs left over begin a new piece with their top
    // edge.
    for (; i < upperEnd; ++i) {
        Link(i, kLeft, i, kRight);
        Start(i);
    }
    for (; j < lowerEnd; ++j)
        Link(j, kRight, j, kLeft);
}

void CRastrTool::CloseLastRows()
{
    // No further run will arrive to move the row starts, so the end of runs_ stands in for the
    // next row's start. The last row is merged with the one above before its bottom edges are
    // linked.
    previousRow_ = currentRow_;
    currentRow_ = nextRow_;
    nextRow_ = static_cast<std::int32_t>(runs_.size());
    MergeRows();
    // The bottom edge of each run of the last row leads from its left end to its right end.
    for (std::int32_t r = currentRow_; r < nextRow_; ++r) {
        Link(r, kLeft, r, kRight);
        Start(r);
    }
}

bool CRastrTool::FinishRows()
{
    if (phase_ != 2)
        return false;
    CloseLastRows();
    // Runs, links and starts stay stored, so separate shapes can follow one another in the same
    // tool before the outlines are traced.
    phase_ = 0;
    newRow_ = true;
    return true;
}

bool CRastrTool::GetOutlines(std::int32_t* outlineCount, const std::int32_t** vertexCounts,
                             const TPoint** points, std::int32_t* totalVertices)
{
    // False only means that fewer than two rows were open; outlines finished earlier are still
    // traced.
    FinishRows();
    vertexCounts_.clear();
    points_.clear();
    for (const End& start : starts_) {
        // An outline with several bottom turns has several starts; the first one traces it and the
        // others are skipped.
        if (start.run < 0 || runs_[start.run].visited[start.side])
            continue;
        std::int32_t count = 0;
        End at = start;
        // The starting end is met a second time and its point added again before the loop stops,
        // which closes the outline. The run [0, 10) at y 0 and again at y 5 gives (0,5), (10,5),
        // (10,0), (0,0), (0,5).
        while (at.run >= 0) {
            Run& run = runs_[at.run];
            const TPoint point{at.side == kLeft ? run.left : run.right, run.y};
            const bool wasVisited = run.visited[at.side];
            run.visited[at.side] = true;
            // Drops repeats, such as a corner shared by two touching bands. The count test keeps
            // an outline's first point from being compared with the previous outline's last.
            if (count == 0 || !(points_.back() == point)) {
                points_.push_back(point);
                ++count;
            }
            if (wasVisited)
                break;
            at = run.link[at.side];
        }
        vertexCounts_.push_back(count);
    }
    if (outlineCount)
        *outlineCount = static_cast<std::int32_t>(vertexCounts_.size());
    if (vertexCounts)
        *vertexCounts = vertexCounts_.data();
    if (points)
        *points = points_.data();
    if (totalVertices)
        *totalVertices = static_cast<std::int32_t>(points_.size());
    return true;
}

bool CRastrTool::LoadRegionData(const std::vector<TRect>& rects, CRastrTool& tool)
{
    const auto n = static_cast<std::int32_t>(rects.size());
    if (n == 0)
        return false;
    bool ok = true;
    int phase = 0;
    std::int32_t y = 0;
    std::int32_t k = 0;
    std::int32_t i = 0;
    while (i < n) {
        const TRect& r = rects[i];
        if (phase == 0) {
            tool.SetNewRow();
            ok &= tool.AddRun(r.top, r.left, r.right);
            y = r.top;
            phase = 1;
            // k remembers the first rectangle of the band, because the band is gone through twice,
            // for its tops and then for its bottoms.
            k = i++;
        } else if (phase == 1) {
            if (r.top == y) {
                ok &= tool.AddRun(r.top, r.left, r.right);
                ++i;
            } else {
                // The band ended: its bottom edges follow, from its first rectangle on.
                tool.SetNewRow();
                ok &= tool.AddRun(rects[k].bottom, rects[k].left, rects[k].right);
                y = rects[k].bottom;
                phase = 2;
                i = k + 1;
            }
        } else {
            if (r.bottom == y) {
                ok &= tool.AddRun(r.bottom, r.left, r.right);
                ++i;
            } else {
                // Rectangles with y from 0 to 5 and from 5 to 8 give rows at 0, 5, 5 and 8. The
                // second row at 5 needs the flag, or its runs would be added to the first.
                if (r.top == y)
                    tool.SetNewRow(); // touching bands continue their outlines
                else
                    tool.FinishRows(); // a gap closes them
                ok &= tool.AddRun(r.top, r.left, r.right);
                y = r.top;
                phase = 1;
                k = i++;
            }
        }
    }
    // The loop places a band's bottoms only on meeting the next band, so those of the last band
    // are added here.
    tool.SetNewRow();
    for (std::int32_t m = k; m < n; ++m)
        ok &= tool.AddRun(rects[m].bottom, rects[m].left, rects[m].right);
    return ok;
}

bool CRastrTool::LoadRegionData(const QRegion& region, CRastrTool& tool)
{
    std::vector<TRect> rects;
    rects.reserve(static_cast<std::size_t>(region.rectCount()));
    // QRect::right() and bottom() are inclusive, so the exclusive edges are worked out from the
    // width and height.
    for (const QRect& r : region)
        rects.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return LoadRegionData(rects, tool);
}

QRegion RegionFromRasterOutline(const std::vector<TRect>& rects)
{
    if (rects.empty())
        return {};
    CRastrTool tool;
    // A single refused run, for instance from an empty rectangle, gives an empty region rather
    // than a partial one.
    if (!CRastrTool::LoadRegionData(rects, tool))
        return {};
    std::int32_t outlines = 0;
    const std::int32_t* counts = nullptr;
    const TPoint* points = nullptr;
    std::int32_t total = 0;
    if (!tool.GetOutlines(&outlines, &counts, &points, &total) || outlines == 0)
        return {};
    QRegion region;
    std::int32_t at = 0;
    for (std::int32_t o = 0; o < outlines; ++o) {
        QPolygon polygon;
        for (std::int32_t v = 0; v < counts[o]; ++v)
            polygon << QPoint(points[at + v].x, points[at + v].y);
        at += counts[o];
        // The exclusive or cuts a hole's outline out of the area around it, whichever of the two
        // comes first.
        region ^= QRegion(polygon, Qt::OddEvenFill);
    }
    return region;
}
