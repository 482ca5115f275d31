// Geometry clipper: cuts a feature's geometry to a clip cover and projects it into drawable metrics.
#pragma once

#include "common/HResultError.h"
#include "engine/IGeoMetrics.h"
#include "engine/IGeoProjection.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/MapMetrics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Owner of a clipper's point buffer when the buffer may grow.
class IClipBufferAllocator {
public:
    // Around a clipping run of lines or areas.
    virtual HRESULT Open() = 0;
    virtual HRESULT Close() = 0;
    // Replaces *buffer, which holds `count` points, by one of at least `capacity` points that starts with
    // the same points. On failure *buffer is left as it was.
    virtual HRESULT Grow(TMSPoint** buffer, std::int32_t count, std::int32_t capacity) = 0;
    // Takes the buffer back when the clipper goes.
    virtual void Free(TMSPoint* buffer) = 0;

protected:
    ~IClipBufferAllocator() = default;
};

class CGeoClipper {
public:
    enum : std::int32_t {
        kNoThinning = 0x10, // option: keep every projected point
    };

    // The buffer holds bufferBytes / 8 points; without an allocator it cannot grow.
    CGeoClipper(TMSPoint* buffer, std::size_t bufferBytes, std::int32_t options, std::uint32_t tolerance,
                IClipBufferAllocator* allocator = nullptr);
    ~CGeoClipper();
    CGeoClipper(const CGeoClipper&) = delete;
    CGeoClipper& operator=(const CGeoClipper&) = delete;

    // Clips the geometry of `source` to the cover and projects it into `out`. S_OK; S_FALSE when nothing
    // lies inside; E_UNEXPECTED for an unknown geometry type; E_OUTOFMEMORY when the buffer cannot grow or
    // the output cannot be allocated; E_POINTER for a null argument; or an HRESULT of the source.
    HRESULT Clip(IGeoProjection* projection, const GeoCover* cover, IGeoMetrics* source, TMapMetrics* out);

    // Window and ring control. Operations that write points raise HResultError(E_OUTOFMEMORY) when the
    // buffer is full and cannot grow.
    void SetWindow(std::int32_t west, std::int32_t minY, std::int32_t east, std::int32_t maxY,
                   std::int32_t ringStart);
    // Starts a ring at `start` (the four stages forget their points); -1 only asks. Returns the point count.
    std::int32_t BeginRing(std::int32_t start);
    // Closes the polygon through the stages and begins the next ring at the current count.
    void EndRing();
    // Feeds a point into the first stage of the polygon clipper.
    void AddPoint(std::int32_t x, std::int32_t y);
    // Makes room for n more points.
    void Reserve(std::int32_t n);

    // Cohen-Sutherland clip of the segment a-b to the window; 1 when a part of it lies inside (a and b then
    // hold that part), 0 otherwise.
    int ClipSegment(TMSPoint* a, TMSPoint* b) const;

    // Thins a run of points: the first and the last are kept, a point between only when |dx| + |dy| from
    // the last kept point exceeds the tolerance, walking from the last point when `reverse`. The kept points
    // stay in stored order at the front. bounds (may be null) receives their bounding rectangle
    // (west/east = least/greatest x, south/north = least/greatest y). Returns the kept count.
    static std::int32_t ThinPoints(TMSPoint* points, std::int32_t count, bool reverse, GeoRect* bounds,
                                   std::uint32_t tolerance);

    std::int32_t PointCount() const { return count_; }
    const TMSPoint* Points() const { return buffer_; }
    std::int32_t Capacity() const { return capacity_; }

private:
    struct Part;

    void Write(const TMSPoint& p);
    void Stage(int stage, const TMSPoint& p);
    void CloseStage(int stage);
    bool Inside(int stage, const TMSPoint& p) const;
    TMSPoint Crossing(int stage, const TMSPoint& from, const TMSPoint& to) const;

    HRESULT ClipNode(IGeoProjection* projection, const GeoCover* cover, IGeoMetrics* source,
                     TMapMetrics* out);
    HRESULT ClipPoints3D(IGeoProjection* projection, const GeoCover* cover, IGeoMetrics* source,
                         TMapMetrics* out);
    void Pass(std::int32_t type, const GeoRect& clipRect, IGeoMetrics* source);
    void LinePass(const GeoRect& clipRect, IGeoMetrics* source);
    void AreaPass(const GeoRect& clipRect, IGeoMetrics* source);
    void ClipLineRun(const std::vector<TMSPoint>& run, bool reversed, const TMSChain& record);
    int SplitParts(const GeoRect& bounds, Part parts[2]);
    void ProjectEdge(IGeoMetricsEdge* edge, std::vector<TMSPoint>& run);
    void AddChain(std::int32_t count, std::int32_t flags, const std::uint8_t* data, const GUID* id);
    void AddPolyline(std::int32_t count);
    HRESULT BuildOutput(TMapMetrics* out);
    void ClearRecords();

    std::int32_t options_;
    IClipBufferAllocator* allocator_;
    bool firstPoint_[4] = {};
    bool closing_[4] = {};
    TMSPoint first_[4];
    TMSPoint prev_[4];
    std::int32_t ringStart_ = 0;
    std::int32_t count_ = 0;
    std::int32_t capacity_;
    TMSPoint* buffer_;
    std::int32_t west_ = -1;
    std::int32_t minY_ = -1;
    std::int32_t east_ = -1;
    std::int32_t maxY_ = -1;
    std::uint32_t tolerance_;

    // State of one run.
    IGeoProjection* projection_ = nullptr;
    IGeoProjection2* projection2_ = nullptr;
    std::vector<TMSChain> chains_;
    TMSLink* polylineHead_ = nullptr;
    TMSLink* polylineTail_ = nullptr;
    std::int32_t polylineCount_ = 0;
};

// Clips a feature's metrics to the cover and projects them into `out`, on a clipper of its own sized from
// the geometry unless one is given. Results as CGeoClipper::Clip.
HRESULT ClipMetricsToRect(IGeoMetrics* metrics, IGeoProjection* projection, const GeoCover* cover,
                          TMapMetrics* out, std::uint32_t tolerance, CGeoClipper* clipper = nullptr);
