/*
 * Searches an area of a chart database for objects that are dangerous to a ship, and tells whether
 * part of the area is not charted at all. A search object needs a filter, an area and a database
 * before it can run; the iterator over the datasets and the verdict on coverage can be asked for
 * only afterwards. The limits come from a safety contour object, which can also act as the filter
 * of an ordinary query. The search goes from the finest cells to the coarsest, and GEOS geometry
 * cuts away what finer cells already cover, so that a danger is taken from the finest cell holding
 * it. What remains uncovered is kept between runs, so several databases can be attached in turn
 * for one area.
 */
#include "engine/core/SafetyNavigation.h"

#include "engine/core/GeoDatabase.h"
#include "engine/core/GeoObject.h"
#include "engine/core/GeosPolygon.h"
#include "engine/core/Iterators.h"
#include "platform/com/ComObject.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/GeoPolygon.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

namespace ce {

namespace {

constexpr std::int32_t kDepthAreaClass = 42, kDepthContourClass = 43, kDredgedAreaClass = 46;
constexpr std::int32_t kObstructionClass = 86, kSoundingClass = 129;
constexpr std::int32_t kRockClass = 153, kWreckClass = 159;
constexpr std::int32_t kDrval1 = 87, kValdco = 174, kValsou = 179;

// Objects a ship runs aground on or strikes whatever the depth: land, unsurveyed areas, shoreline
// constructions (also those always submerged or covering and uncovering), floating docks, hulks and
// pontoons; and the structures, marks and floating objects of the route check's hazards (bridges, piles,
// pylons, overhead cables and pipelines, platforms, buoys, beacons, daymarks, ice). Overhead objects are
// judged by their clearance after the search.
bool IsAlwaysDangerousClass(std::int32_t c)
{
    // A class listed here is reported without a look at its attributes. Classes whose danger
    // depends on a depth must stay out and have their own case in IsDangerousFeature.
    switch (c) {
    case 5:   // BCNCAR
    case 6:   // BCNISD
    case 7:   // BCNLAT
    case 8:   // BCNSAW
    case 9:   // BCNSPP
    case 11:  // BRIDGE
    case 14:  // BOYCAR
    case 15:  // BOYINB
    case 16:  // BOYISD
    case 17:  // BOYLAT
    case 18:  // BOYSAW
    case 19:  // BOYSPP
    case 21:  // CBLOHD
    case 34:  // CONVYR
    case 39:  // DAYMAR
    case 55:  // FSHFAC
    case 57:  // FLODOC
    case 65:  // HULKES
    case 66:  // ICEARE
    case 71:  // LNDARE
    case 76:  // LITFLT
    case 77:  // LITVES
    case 80:  // LOGPON
    case 84:  // MORFAC
    case 87:  // OFSPLF
    case 89:  // OILBAR
    case 90:  // PILPNT
    case 93:  // PIPOHD
    case 95:  // PONTON
    case 98:  // PYLONS
    case 122: // SLCONS
    case 154: // UNSARE
    case 163: // NEWOBJ
        return true;
    default:
        return false;
    }
}

// The attribute as a number; NaN when absent or not numeric.
double Number(const RenderFeature& f, std::int32_t code)
{
    const auto it = f.attributes.find(code);
    if (it == f.attributes.end())
        return std::numeric_limits<double>::quiet_NaN();
    const Variant& v = it->second;
    // Text is read up to the first character that is not part of a number, so "12.5 m" gives 12.5.
    // Text that does not begin with a number makes stod throw, which ends as NaN like an absent
    // attribute.
    if (v.vt == VT_BSTR) {
        try {
            std::string text(v.bstrVal.begin(), v.bstrVal.end());
            std::size_t used = 0;
            const double d = std::stod(text, &used);
            return used ? d : std::numeric_limits<double>::quiet_NaN();
        } catch (...) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    return v.ToDouble(std::numeric_limits<double>::quiet_NaN());
}

// Shallower than the limit; an unknown depth counts as shallow.
bool Shallower(double depth, double limit)
{
    // The NaN test is needed because a comparison with NaN is false and would pass an unknown
    // depth as deep. With a limit of 10, depths of 5 and NaN are shallow, and exactly 10 is not.
    return std::isnan(depth) || depth < limit;
}

} // namespace

// Membership in this list alone makes an object dangerous: IsDangerousFeature asks here for every
// class that it does not judge by depth.
bool IsSpecialAreaClass(std::int32_t c)
{
    switch (c) {
    case 4:
    case 27:
    case 68:
    case 82:
    case 83:
    case 88:
    case 112:
    case 120:
    case 133:
    case 135:
    case 150:
        return true;
    default:
        return false;
    }
}

// Judges by class and attributes only, never by position, which is left to the caller. Only for
// soundings does `points` receive anything, namely the indexes of the dangerous ones within the
// feature. It may be null.
bool IsDangerousFeature(const RenderFeature& f, const SafetyValues& values,
                        std::vector<std::uint32_t>* points)
{
    // Emptied for every class, because the search reuses one list for all features and would
    // otherwise see the indexes of an earlier group.
    if (points)
        points->clear();
    switch (f.objl) {
    case kDepthAreaClass:
    case kDredgedAreaClass:
        // The shallow end of the area's depth range decides, so an area from 5 to 20 metres is
        // dangerous for a safety contour of 10.
        return Shallower(Number(f, kDrval1), values.safetyContour);
    case kDepthContourClass: {
        // Here an unknown value is not dangerous, the opposite of Shallower.
        const double d = Number(f, kValdco);
        return !std::isnan(d) && d < values.safetyContour;
    }
    case kWreckClass:
    case kObstructionClass:
    case kRockClass:
        return Shallower(Number(f, kValsou), values.safetyContour);
    case kSoundingClass: {
        // Soundings are measured against the safety depth, not the safety contour. The loop does
        // not stop at the first hit, since the caller needs the indexes of all of them.
        bool any = false;
        for (std::uint32_t i = 0; i < f.soundings.size(); ++i)
            if (f.soundings[i].z < values.safetyDepth) {
                any = true;
                if (points)
                    points->push_back(i);
            }
        return any;
    }
    default:
        return IsSpecialAreaClass(f.objl) || IsAlwaysDangerousClass(f.objl);
    }
}

namespace {

// Longitudes unwrapped around a reference, so an area across 180 degrees stays one piece.
struct Unwrap {
    std::int32_t ref = 0;
    double X(std::int32_t lon) const
    {
        // The unsigned subtraction wraps around and the signed result is the shorter way from the
        // reference. With ref 2147483000, a longitude of -2147483000 comes out 1296 units further
        // east and not almost a full circle to the west. Coordinates can be compared only if they
        // were unwrapped with the same reference.
        return double(ref) + double(std::int32_t(std::uint32_t(lon) - std::uint32_t(ref)));
    }
};

// A GEOS context, the search area and the part of it a cell answers for, freed together.
class GeosScope {
public:
    GeosScope() : ctx_(GEOS_init_r()) {}
    ~GeosScope()
    {
        // The context goes last, because every release before it still needs it.
        DropPart();
        for (GEOSGeometry* g : {area_, finer_})
            if (g)
                GEOSGeom_destroy_r(ctx_, g);
        GEOS_finish_r(ctx_);
    }
    GeosScope(const GeosScope&) = delete;
    GeosScope& operator=(const GeosScope&) = delete;

    // Must succeed before any other method is used. It turns the search area into a geometry GEOS
    // can cut, falling back to a line where there is no surface, and makes the whole area the
    // first part to search.
    bool Prepare(const std::vector<GeoPoint>& pts, const Unwrap& u)
    {
        if (!ctx_ || pts.size() < 2)
            return false;
        area_ = Polygon(pts, u);
        double a = 0.0;
        // Points that all lie on one line give a polygon without surface. It is dropped here so
        // that the outline is used further down.
        if (area_ && (GEOSArea_r(ctx_, area_, &a) == 0 || a <= 0.0)) {
            GEOSGeom_destroy_r(ctx_, area_);
            area_ = nullptr;
        }
        if (area_ && GEOSisValid_r(ctx_, area_) != 1) { // a search area crossing itself
            // The result may consist of several pieces or be null. With null the outline takes
            // over as well.
            GEOSGeometry* valid = GEOSMakeValid_r(ctx_, area_);
            GEOSGeom_destroy_r(ctx_, area_);
            area_ = valid;
        }
        if (!area_) // a degenerate area (no width) is searched as its outline
            area_ = Line(pts, u);
        if (!area_)
            return false;
        // Any point of the area will do. It is needed only for an object whose edges do not touch
        // the search area, and such an object holds a connected area either entirely or not at
        // all.
        insidePoints_ = {{u.X(pts[0].lon), double(pts[0].lat)}};
        // A copy, because the part is replaced with every change of scale while the full area is
        // needed again for each later cut.
        return UsePart(GEOSGeom_clone_r(ctx_, area_));
    }

    // The search area less the coverage of the finer cells added so far: a danger there comes from the
    // finest cell that holds it. False when nothing of the area is left.
    bool NarrowToCoarser()
    {
        // No finer coverage yet, so the part set up by Prepare remains in use.
        if (!finer_)
            return part_ != nullptr;
        // Cut from the full area each time, not from the last part, as `finer_` holds all coverage
        // gathered so far.
        GEOSGeometry* rest = GEOSDifference_r(ctx_, area_, finer_);
        if (!rest) // GEOS could not cut: search the whole area (a danger twice rather than none)
            return UsePart(GEOSGeom_clone_r(ctx_, area_));
        if (GEOSisEmpty_r(ctx_, rest) == 1) {
            GEOSGeom_destroy_r(ctx_, rest);
            DropPart();
            return false;
        }
        // The remainder can fall into separate pieces, and an object may hold one of them without
        // touching the others. Each piece therefore needs its own point.
        insidePoints_.clear();
        const int n = GEOSGetNumGeometries_r(ctx_, rest);
        for (int i = 0; i < n; ++i) {
            // The point is certain to lie on the piece even when that is bent or has holes, which
            // a centroid would not guarantee. The piece still belongs to `rest` and is not freed,
            // but the point is new and is.
            GEOSGeometry* p = GEOSPointOnSurface_r(ctx_, GEOSGetGeometryN_r(ctx_, rest, i));
            double x = 0.0, y = 0.0;
            if (p && GEOSGeomGetX_r(ctx_, p, &x) == 1 && GEOSGeomGetY_r(ctx_, p, &y) == 1)
                insidePoints_.push_back({x, y});
            if (p)
                GEOSGeom_destroy_r(ctx_, p);
        }
        return UsePart(rest);
    }

    // Adds a cell's coverage to the finer coverage.
    void AddFinerCoverage(const CatalogueEntry& e, const Unwrap& u)
    {
        std::vector<GEOSGeometry*> polygons;
        const auto add = [&](const CoveragePolygon& polygon) {
            if (GEOSGeometry* g = Polygon(polygon, u))
                polygons.push_back(g);
        };
        // A cell without coverage polygons counts with its bounding rectangle, so that it still
        // hides the coarser cells beneath it.
        if (e.coverage.empty()) {
            const GeoRect& b = e.coverageBounds;
            add({{{b.west, b.south}, {b.east, b.south}, {b.east, b.north}, {b.west, b.north}}});
        }
        for (const CoveragePolygon& polygon : e.coverage)
            add(polygon);
        // The earlier union joins the new polygons, so coverage accumulates from call to call. The
        // member is cleared because the collection takes over ownership and the old union would
        // otherwise be freed twice.
        if (finer_)
            polygons.push_back(finer_);
        finer_ = nullptr;
        if (polygons.empty())
            return;
        // Once created, the collection owns all the polygons and destroying it releases them. Only
        // when it could not be made are they freed one by one.
        GEOSGeometry* all = GEOSGeom_createCollection_r(ctx_, GEOS_GEOMETRYCOLLECTION, polygons.data(),
                                                        static_cast<unsigned>(polygons.size()));
        if (!all) {
            for (GEOSGeometry* g : polygons)
                GEOSGeom_destroy_r(ctx_, g);
            return;
        }
        // The union dissolves overlaps and shared edges, leaving one geometry that can be
        // subtracted from the search area.
        finer_ = GEOSUnaryUnion_r(ctx_, all);
        GEOSGeom_destroy_r(ctx_, all);
    }

    // The search area outside the coverage added so far and, given `before` (the part no database before
    // covered, as WKB), outside that too; the rest goes back into `after`, emptied when it is no more than
    // slivers between cells. Whether something is left.
    bool KeepUncovered(const std::vector<unsigned char>* before, std::vector<unsigned char>* after)
    {
        // The whole area is measured again here, independent of the part last searched.
        GEOSGeometry* rest = finer_ ? GEOSDifference_r(ctx_, area_, finer_) : GEOSGeom_clone_r(ctx_, area_);
        if (rest && before && !before->empty()) {
            GEOSGeometry* earlier = nullptr;
            if (GEOSWKBReader* reader = GEOSWKBReader_create_r(ctx_)) {
                earlier = GEOSWKBReader_read_r(ctx_, reader, before->data(), before->size());
                GEOSWKBReader_destroy_r(ctx_, reader);
            }
            // Only what both databases leave open stays open. If the first lacks the eastern half
            // and the second the western half, the intersection has no surface and the area counts
            // as covered.
            GEOSGeometry* both = earlier ? GEOSIntersection_r(ctx_, rest, earlier) : nullptr;
            if (earlier)
                GEOSGeom_destroy_r(ctx_, earlier);
            GEOSGeom_destroy_r(ctx_, rest);
            rest = both;
        }
        after->clear();
        // Where GEOS cannot cut, the coverage is taken as complete: no report rather than a false one.
        if (rest && MoreThanSlivers(rest))
            if (GEOSWKBWriter* writer = GEOSWKBWriter_create_r(ctx_)) {
                // Stored as bytes because a geometry belongs to this object's context and ends
                // with it, while the result has to survive until the next database is searched.
                std::size_t size = 0;
                if (unsigned char* wkb = GEOSWKBWriter_write_r(ctx_, writer, rest, &size)) {
                    after->assign(wkb, wkb + size);
                    GEOSFree_r(ctx_, wkb);
                }
                GEOSWKBWriter_destroy_r(ctx_, writer);
            }
        if (rest)
            GEOSGeom_destroy_r(ctx_, rest);
        return !after->empty();
    }

    // Points inside each piece of the part searched (an area holding one holds that piece).
    const std::vector<std::pair<double, double>>& InsidePoints() const { return insidePoints_; }

    // Needs a prepared part, so it may be called only while something is left to search. A point
    // on the edge counts as a hit, and a GEOS error counts as none.
    bool HitsPoint(double x, double y)
    {
        GEOSGeometry* p = GEOSGeom_createPointFromXY_r(ctx_, x, y);
        if (!p)
            return false;
        const bool hit = GEOSPreparedIntersects_r(ctx_, prepared_, p) == 1;
        GEOSGeom_destroy_r(ctx_, p);
        return hit;
    }

    bool HitsLine(const std::vector<GeoPoint>& pts, const Unwrap& u)
    {
        // GEOS makes no line from a single point, so such a part is tested as a point. The list
        // must not be empty.
        if (pts.size() == 1)
            return HitsPoint(u.X(pts[0].lon), pts[0].lat);
        GEOSGeometry* l = Line(pts, u);
        if (!l)
            return false;
        const bool hit = GEOSPreparedIntersects_r(ctx_, prepared_, l) == 1;
        GEOSGeom_destroy_r(ctx_, l);
        return hit;
    }

private:
    // Coverage edges of neighbouring cells need not meet exactly: an uncovered strip narrower than twice
    // this (engine units, about 5 m of latitude) is a gap in the data, not uncharted water.
    static constexpr double kSliverUnits = 500.0;

    bool MoreThanSlivers(const GEOSGeometry* g)
    {
        // Anything but a clear "not empty" counts as nothing left, including an error from GEOS.
        if (GEOSisEmpty_r(ctx_, g) != 0)
            return false;
        const int dimension = GEOSGeom_getDimensions_r(ctx_, g);
        // A search area without width leaves lines, for which the length stands in for the missing
        // width: more than 1000 units must be uncovered.
        if (dimension == 1) { // the outline of an area without width
            double length = 0.0;
            return GEOSLength_r(ctx_, g, &length) == 1 && length > 2.0 * kSliverUnits;
        }
        if (dimension != 2)
            return false;
        // Shrinking by 500 units from every side makes narrow strips vanish. A strip 900 units
        // wide disappears, while one of 1200 keeps a core of 200 and is reported.
        GEOSGeometry* core = GEOSBuffer_r(ctx_, g, -kSliverUnits, 2);
        const bool left = core && GEOSisEmpty_r(ctx_, core) == 0;
        if (core)
            GEOSGeom_destroy_r(ctx_, core);
        return left;
    }

    // Takes ownership of `part` in every case, even when preparing it fails. The previous part is
    // released first.
    bool UsePart(GEOSGeometry* part)
    {
        DropPart();
        part_ = part;
        // The prepared form refers to the geometry it was made from, so `part_` must stay alive as
        // long as it does. DropPart therefore releases the prepared form first.
        prepared_ = part_ ? GEOSPrepare_r(ctx_, part_) : nullptr;
        return prepared_ != nullptr;
    }
    void DropPart()
    {
        if (prepared_)
            GEOSPreparedGeom_destroy_r(ctx_, prepared_);
        if (part_)
            GEOSGeom_destroy_r(ctx_, part_);
        prepared_ = nullptr;
        part_ = nullptr;
    }

    GEOSCoordSequence* Sequence(const std::vector<GeoPoint>& pts, const Unwrap& u, bool close)
    {
        // GEOS accepts a ring only if its last point repeats the first. Four open corners thus
        // become five coordinates, and a ring that is already closed is left alone. The list must
        // not be empty.
        const bool addClose = close && !(pts.front() == pts.back());
        const unsigned n = static_cast<unsigned>(pts.size() + (addClose ? 1 : 0));
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx_, n, 2);
        if (!s)
            return nullptr;
        for (unsigned i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx_, s, i, u.X(pts[i].lon), pts[i].lat);
        if (addClose)
            GEOSCoordSeq_setXY_r(ctx_, s, n - 1, u.X(pts[0].lon), pts[0].lat);
        return s;
    }
    GEOSGeometry* Line(const std::vector<GeoPoint>& pts, const Unwrap& u)
    {
        GEOSCoordSequence* s = Sequence(pts, u, false);
        // The new geometry takes over the sequence, so it is not freed here. The same goes for the
        // rings made below.
        return s ? GEOSGeom_createLineString_r(ctx_, s) : nullptr;
    }
    GEOSGeometry* Polygon(const std::vector<GeoPoint>& pts, const Unwrap& u)
    {
        return Polygon(CoveragePolygon{pts}, u);
    }
    // The outer ring first, then the holes; made valid when the rings cross.
    GEOSGeometry* Polygon(const CoveragePolygon& rings, const Unwrap& u)
    {
        // A shape with fewer than three outer points has no surface. Null tells Prepare to search
        // a line instead and AddFinerCoverage to pass it over.
        if (rings.empty() || rings[0].size() < 3)
            return nullptr;
        return GeosPolygon(
            ctx_, rings,
            [&](const std::vector<GeoPoint>& ring) {
                GEOSCoordSequence* s = Sequence(ring, u, true);
                return s ? GEOSGeom_createLinearRing_r(ctx_, s) : nullptr;
            },
            rings.size() > 1);
    }

    GEOSContextHandle_t ctx_;
    GEOSGeometry* area_ = nullptr;
    GEOSGeometry* finer_ = nullptr; // union of the coverage of the finer cells
    GEOSGeometry* part_ = nullptr;  // the part of the area searched in the cells of one scale
    const GEOSPreparedGeometry* prepared_ = nullptr;
    std::vector<std::pair<double, double>> insidePoints_;
};

// Even-odd test of a point against the rings of an area.
bool InsideRings(const std::vector<std::vector<GeoPoint>>& rings, double x, double y, const Unwrap& u)
{
    bool inside = false;
    // An empty ring does no harm: the start value of j wraps around, but the loop body never runs.
    // Rings need not be closed, as j starts at the last point and so supplies the closing edge.
    for (const auto& ring : rings)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const double xi = u.X(ring[i].lon), yi = ring[i].lat, xj = u.X(ring[j].lon), yj = ring[j].lat;
            // Counts the edges to the right of the point. For a square from 0 to 10 and the point
            // (4, 5) only the edge at x = 10 counts, so the point is inside; a hole around it
            // would add a second crossing and turn that back. The uneven comparison counts a
            // shared corner once and skips level edges, which also rules out a division by zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
    return inside;
}

// Holds the ship's limits and plays two parts: as a filter it judges single objects, and as a
// source of values it lets SafetyNavigation fetch the limits once for a whole search. The lock
// allows the limits to be changed while another thread is filtering.
class SafetyContour final : public ComObject<SafetyContour, ISafetyContourCM93v3, IGeoDatabaseQueryFilter,
                                             ISafetyNavigationFilter3> {
public:
    HRESULT SetContourParameter(std::int32_t n, const Variant& value) override
    {
        // Checked before the lock, so a value that is not a number changes nothing.
        const double d = value.ToDouble(std::numeric_limits<double>::quiet_NaN());
        if (std::isnan(d))
            return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        switch (n) {
        // Accepted so that callers setting them get no error, but nothing is stored.
        case kContourParamEnable:
        case kContourParamReserved6:
            return S_OK;
        case kContourParamDepth:
            // This sets the limit for soundings only. The limit for areas, contours, wrecks and
            // rocks comes through SetSafetyContour.
            values_.safetyDepth = d;
            return S_OK;
        case kContourParamDateMode:
            values_.dateMode = static_cast<std::int32_t>(d);
            return S_OK;
        case kContourParamDateFirst:
            values_.dateFirst = d;
            return S_OK;
        case kContourParamDateLast:
            values_.dateLast = d;
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }
    HRESULT SetSafetyContour(double metres) override
    {
        std::lock_guard lock(mutex_);
        values_.safetyContour = metres;
        return S_OK;
    }
    HRESULT SetShipHeight(double metres) override
    {
        std::lock_guard lock(mutex_);
        values_.shipHeight = metres;
        return S_OK;
    }
    HRESULT GetSafetyValues(SafetyValues* values) override
    {
        if (!values)
            return E_POINTER;
        // All values are copied under one lock, so the caller never sees half of a change.
        std::lock_guard lock(mutex_);
        *values = values_;
        return S_OK;
    }
    HRESULT FilterObject(IGeoObject* object, std::int32_t* verdict) override
    {
        if (!object)
            return E_INVALIDARG;
        if (!verdict)
            return E_POINTER;
        RefPtr<GeoObject> ours;
        // The class and attributes can be read only from this engine's objects. Others are skipped
        // without an error, so the query carries on.
        if (FAILED(object->QueryInterface(IID_GeoObjectImplementation, ours.PutVoid())) || !ours) {
            *verdict = kFilterSkip;
            return S_OK;
        }
        // Works on a copy, so the lock is not held while the object is judged.
        SafetyValues v;
        GetSafetyValues(&v);
        *verdict = IsDangerousFeature(ours->Feature(), v, nullptr) ? kFilterDraw : kFilterSkip;
        return S_OK;
    }

private:
    std::mutex mutex_;
    SafetyValues values_;
};

// One danger found: the object and, for a group of soundings, which of them are dangerous and lie
// in the searched part. Nothing changes after construction.
class SafetyResult final : public ComObject<SafetyResult, ISafetyResult> {
public:
    SafetyResult(RefPtr<IGeoObject> object, std::vector<std::uint32_t> points, bool group)
        : object_(std::move(object)), points_(std::move(points)), group_(group)
    {
    }
    HRESULT GetObject(IGeoObject** object) override
    {
        if (!object)
            return E_POINTER;
        *object = RefPtr<IGeoObject>(object_).Detach();
        return S_OK;
    }
    HRESULT GetValue(std::int32_t n, Variant* value) override
    {
        if (!value)
            return E_POINTER;
        // Emptied before the other checks, so the caller finds no old value after an error or
        // S_FALSE.
        value->Clear();
        if (n != kSafetyResultPointIndices)
            return E_INVALIDARG;
        // S_FALSE tells an object that is not a group of soundings from a wrong property number,
        // which is an error.
        if (!group_)
            return S_FALSE;
        SAFEARRAY* a = SafeArrayCreateVector(VT_UI4, 0, static_cast<std::uint32_t>(points_.size()));
        if (!a)
            return E_OUTOFMEMORY;
        if (!points_.empty())
            std::memcpy(a->data.data(), points_.data(), points_.size() * sizeof(std::uint32_t));
        *value = Variant::Array(a);
        return S_OK;
    }

private:
    RefPtr<IGeoObject> object_;
    std::vector<std::uint32_t> points_;
    bool group_;
};

class SafetyResults final : public ComObject<SafetyResults, IEnumSafetyResults> {
public:
    explicit SafetyResults(std::vector<RefPtr<ISafetyResult>> results) : results_(std::move(results)) {}
    HRESULT Next(ULONG count, ISafetyResult** out, ULONG* fetched) override
    {
        if (!out)
            return E_POINTER;
        ULONG n = 0;
        // Every pointer handed out carries its own reference, which the caller must release. With
        // five results, Next(3) gives three and S_OK, and a second Next(3) gives two and S_FALSE.
        while (n < count && position_ < results_.size())
            out[n++] = RefPtr<ISafetyResult>(results_[position_++]).Detach();
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        position_ = 0;
        return S_OK;
    }

private:
    std::vector<RefPtr<ISafetyResult>> results_;
    std::size_t position_ = 0;
};

// Keeps the settings of a search and what the last run left behind. It has no lock of its own, so
// calls on one object must not overlap.
class SafetyNavigation final
    : public ComObject<SafetyNavigation, ISafetyNavigation2, IGeoProperties, ISafetyCoverage> {
public:
    HRESULT SetQueryFilter(IGeoDatabaseQueryFilter* filter) override
    {
        filter_ = RefPtr<IGeoDatabaseQueryFilter>(filter);
        return S_OK;
    }
    HRESULT SetSearchArea(const TGeoPolygone* area) override
    {
        // Two points are enough: such an area has no width and is searched as a line.
        if (!area || area->count() < 2)
            return E_INVALIDARG;
        area_ = area->points;
        // The uncovered part belongs to the old area and would be wrong for the new one.
        ForgetCoverage();
        return S_OK;
    }
    HRESULT AttachDatabase(IGeoDatabase* database) override
    {
        // Coverage is deliberately left standing here: attaching the next database and searching
        // again narrows down the part that none of them covers.
        database_ = RefPtr<IGeoDatabase>(database);
        return S_OK;
    }
    HRESULT GetDangerResults(IEnumSafetyResults** results) override;
    HRESULT GetDataSetIterator(IGeoDataSetIterator** iterator) override
    {
        if (!iterator)
            return E_POINTER;
        *iterator = nullptr;
        if (!lastIterator_)
            return E_UNEXPECTED;
        *iterator = RefPtr<IGeoDataSetIterator>(lastIterator_).Detach();
        return S_OK;
    }
    HRESULT ResetSearch() override
    {
        // Filter and value source are kept, so a new search needs only an area and a database.
        area_.clear();
        database_ = nullptr;
        lastIterator_ = nullptr;
        ForgetCoverage();
        return S_OK;
    }
    HRESULT GetUnchartedPart() override
    {
        if (!coverageKnown_)
            return E_UNEXPECTED;
        // S_OK means that some of the area is uncharted, and S_FALSE that the databases searched
        // so far cover it.
        return uncovered_.empty() ? S_FALSE : S_OK;
    }
    HRESULT PutProperty(std::int32_t n, const Variant& value) override
    {
        if (n != kSafetyNavigationFilterProperty || value.vt != VT_UNKNOWN)
            return E_INVALIDARG;
        RefPtr<ISafetyNavigationFilter3> f;
        // The value must offer the safety values interface. If it does not, the previous source
        // stays in place.
        if (!value.punkVal ||
            FAILED(value.punkVal->QueryInterface(IID_ISafetyNavigationFilter3, f.PutVoid())))
            return E_INVALIDARG;
        valuesSource_ = f;
        return S_OK;
    }
    HRESULT GetProperty(std::int32_t n, Variant* value) override
    {
        if (!value)
            return E_POINTER;
        value->Clear();
        if (n != kSafetyNavigationFilterProperty)
            return E_INVALIDARG;
        // Reports only a source set through PutProperty, not one that the search would find in the
        // filter itself.
        if (!valuesSource_)
            return S_FALSE;
        *value = Variant::Unknown(valuesSource_.Get());
        return S_OK;
    }

private:
    void ForgetCoverage()
    {
        // Both change together, because an empty list means "covered" only once a search has
        // judged the area.
        coverageKnown_ = false;
        uncovered_.clear();
    }

    RefPtr<IGeoDatabaseQueryFilter> filter_;
    // Has precedence over the filter as the source of the limits.
    RefPtr<ISafetyNavigationFilter3> valuesSource_;
    RefPtr<IGeoDatabase> database_;
    std::vector<GeoPoint> area_;
    RefPtr<IGeoDataSetIterator> lastIterator_;
    // Of the area: whether a query has judged its coverage, and the part no database queried covers (WKB,
    // in the unwrapped units of the area; empty when covered).
    bool coverageKnown_ = false;
    std::vector<unsigned char> uncovered_;
};

// Runs in three steps: choose the cells that meet the area, test their objects from the finest
// scale to the coarsest, and work out what no cell covers. `results` is set only at the end, so it
// is null after any failure.
HRESULT SafetyNavigation::GetDangerResults(IEnumSafetyResults** results)
{
    if (!results)
        return E_POINTER;
    *results = nullptr;
    if (!database_ || area_.size() < 2 || !filter_)
        return E_UNEXPECTED;
    const RefPtr<GeoDatabase> db = EngineDatabaseOf(database_.Get());
    if (!db)
        return E_NOINTERFACE;
    try {
        // One snapshot of the database serves the whole search. The catalogue entries and cells
        // used below are reached through it, so it must be held until the end.
        const std::shared_ptr<const DatabaseState> state = db->State();
        if (!state)
            return E_UNEXPECTED;
        // The values come from the filter when it is a safety contour; any other filter is asked per object.
        SafetyValues values;
        RefPtr<ISafetyNavigationFilter3> source = valuesSource_;
        if (!source)
            filter_->QueryInterface(IID_ISafetyNavigationFilter3, source.PutVoid());
        const bool foreignFilter = !source;
        if (source && FAILED(source->GetSafetyValues(&values)))
            return E_FAIL;

        // All coordinates of this search are unwrapped around the first point, including the
        // uncovered part kept between runs. That part stays comparable because a new area discards
        // it.
        const Unwrap u{area_.front().lon};
        // A plain box in unwrapped units for turning objects away quickly, before any GEOS call.
        double minX = u.X(area_[0].lon), maxX = minX, minY = area_[0].lat, maxY = minY;
        for (const GeoPoint& p : area_) {
            minX = std::min(minX, u.X(p.lon));
            maxX = std::max(maxX, u.X(p.lon));
            minY = std::min<double>(minY, p.lat);
            maxY = std::max<double>(maxY, p.lat);
        }
        TGeoPolygone polygon;
        polygon.points = area_;
        GeoRect rect; // wrap-aware, for the cell coverage test
        if (TGeoPolygone__calcCover_GeoRect(&polygon, &rect) != 0)
            return E_FAIL;
        GeosScope geos;
        if (!geos.Prepare(area_, u))
            return E_FAIL;

        // Finest cells first: where a finer cell has coverage, the coarser cells' copies of its dangers are
        // not reported again.
        std::vector<const CatalogueEntry*> searched;
        for (const CatalogueEntry& e : state->catalogue->entries)
            if (e.row.layer == 0 && (e.row.status & kDatasetWithdrawn) == 0 && e.CoverageMeets(rect))
                searched.push_back(&e);
        // The smaller compilation scale number is the finer one. Cells of equal scale keep their
        // catalogue order, so results come out in the same order each time.
        std::stable_sort(searched.begin(), searched.end(),
                         [](const CatalogueEntry* a, const CatalogueEntry* b) {
                             return a->row.compilationScale < b->row.compilationScale;
                         });

        std::vector<RefPtr<ISafetyResult>> found;
        std::vector<GUID> keys;
        std::vector<std::uint32_t> points;
        std::vector<const CatalogueEntry*> decoded; // cells read so far, finest first
        std::size_t finerAdded = 0;                 // of `decoded`, those in the finer coverage
        bool partLeft = true;
        std::uint32_t partScale = 0;
        for (const CatalogueEntry* entry : searched) {
            const CatalogueEntry& e = *entry;
            // A cell that cannot be read is not entered in `decoded`. Its coverage therefore hides
            // nothing, and coarser cells still report the dangers there.
            const std::shared_ptr<const CellData> cell = state->Cell(e.row.key);
            if (!cell)
                continue;
            // Coverage is added only when the scale changes, so cells of one scale do not hide
            // each other. With scales 12000, 12000 and 50000 the first two are searched over the
            // whole area, and the third only over what both leave free.
            if (decoded.empty() || e.row.compilationScale != partScale) {
                for (; finerAdded < decoded.size(); ++finerAdded)
                    geos.AddFinerCoverage(*decoded[finerAdded], u);
                partLeft = geos.NarrowToCoarser();
                partScale = e.row.compilationScale;
            }
            decoded.push_back(entry);
            keys.push_back(e.row.key);
            // Goes on rather than ending the loop: the remaining cells still belong in the dataset
            // iterator and in the coverage.
            if (!partLeft)
                continue;
            for (std::uint32_t i = 0; i < cell->features.size(); ++i) {
                const CellFeatureInfo& info = cell->infos[i];
                if (!info.hasBounds)
                    continue;
                // Only the western edge is unwrapped, and the eastern one follows from the width.
                // The unsigned difference stays positive across 180 degrees: from 2147483000 to
                // -2147483000 it is 1296.
                const double w = u.X(info.bounds.west);
                const double east =
                    w + double(std::uint32_t(info.bounds.east) - std::uint32_t(info.bounds.west));
                if (east < minX || w > maxX || info.bounds.north < minY || info.bounds.south > maxY)
                    continue;
                const RenderFeature& f = cell->features[i];
                if (!IsDangerousFeature(f, values, &points))
                    continue;
                bool hit = false;
                std::vector<std::uint32_t> inside;
                switch (f.geometry) {
                case kGeoMetricsNode:
                    hit = !f.points.empty() && geos.HitsPoint(u.X(f.points[0].lon), f.points[0].lat);
                    break;
                case kGeoMetricsLine:
                    for (const auto& part : f.parts)
                        if (!part.empty() && (hit = geos.HitsLine(part, u)))
                            break;
                    break;
                case kGeoMetricsArea:
                    // An object area reaching into the part has an edge that meets it, so testing
                    // the rings as lines settles most cases without building a polygon.
                    for (const auto& ring : f.parts)
                        if (!ring.empty() && (hit = geos.HitsLine(ring, u)))
                            break;
                    // With no edge meeting the part, each piece lies wholly inside or wholly
                    // outside the object, so one point per piece decides it.
                    if (!hit) // the area may hold the whole search area
                        for (const auto& [x, y] : geos.InsidePoints())
                            if ((hit = InsideRings(f.parts, x, y, u)))
                                break;
                    break;
                case kGeoMetricsPoints3D:
                    // Walks only the soundings that IsDangerousFeature found too shallow, and
                    // keeps those that also lie in the part.
                    for (std::uint32_t k : points)
                        if (geos.HitsPoint(u.X(f.soundings[k].lon), f.soundings[k].lat))
                            inside.push_back(k);
                    hit = !inside.empty();
                    break;
                default:
                    break;
                }
                if (!hit)
                    continue;
                // Made only now, for objects that have passed every test, since most features
                // never get this far.
                RefPtr<IGeoObject> object = GeoObject::Make(db, state, cell, i);
                if (!object)
                    continue;
                if (foreignFilter) {
                    std::int32_t verdict = kFilterDraw;
                    // A filter that fails leaves the object out, unlike in drawing, where a
                    // failure lets it through.
                    if (FAILED(filter_->FilterObject(object.Get(), &verdict)) || verdict == kFilterSkip)
                        continue;
                    if (verdict == kFilterStop)
                        break;
                }
                found.push_back(RefPtr<ISafetyResult>(MakeComObject<SafetyResult>(
                    object, std::move(inside), f.geometry == kGeoMetricsPoints3D)));
            }
        }
        // Once one database covers the area, the others need not be asked.
        if (!coverageKnown_ || !uncovered_.empty()) {
            // The cells of the coarsest scale were not added by the loop, as no change of scale
            // followed them. Without this step the area they cover would count as uncharted.
            for (; finerAdded < decoded.size(); ++finerAdded)
                geos.AddFinerCoverage(*decoded[finerAdded], u);
            std::vector<unsigned char> left;
            // The first run has no earlier remainder to intersect with and passes null. Later runs
            // pass what the databases before them left open.
            geos.KeepUncovered(coverageKnown_ ? &uncovered_ : nullptr, &left);
            uncovered_ = std::move(left);
            coverageKnown_ = true;
        }
        // Lists every cell that was read, including those in which nothing was found or nothing
        // was left to search.
        lastIterator_ = DataSetIterator::Make(db, state, std::move(keys));
        *results = MakeComObject<SafetyResults>(std::move(found)).Detach();
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace

// The classes stay private to this unit, and callers receive them through the interface named by
// `iid`.
HRESULT CreateSafetyNavigation(REFIID iid, void** out)
{
    return SafetyNavigation::CreateInstance(iid, out);
}

HRESULT CreateSafetyContour(REFIID iid, void** out)
{
    return SafetyContour::CreateInstance(iid, out);
}

} // namespace ce
