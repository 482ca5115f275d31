/*
 * Keeps the route settings, the restriction rings and the port and passage tables behind one
 * mutex, and computes a route as a buffer of fixed-size records. CreateRoute copies its input
 * under the lock and computes on the copies without it, so a setter on another thread neither
 * waits for a search nor changes one that is running. The two ends are projected to a local plane,
 * where chart obstacles, restrictions and closed passages are gathered for a grid search, and the
 * path found is checked and turned back into positions. A database has to be set before a route
 * can be computed.
 */
#include "engine/controls/CRoutesComponent.h"

#include "engine/controls/RouteObstacles.h"
#include "platform/geodesy/cmgbase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kMetresPerMile = 1852.0;
// Longest straight distance between the two positions that is searched in one grid.
constexpr double kLongestSearch = 250.0 * kMetresPerMile;
// Cells of the grid at most (about); the cell grows with the searched area.
constexpr double kGridCells = 6.0e6;

// Offsets 0, 4, 8 and 14 hold longitude, latitude, lane and flags. Bytes 12 and 13 stay zero from
// the initialiser, and the numbers keep the machine's own byte order.
void AppendRecord(std::vector<std::uint8_t>* out, GeoPoint p, std::int32_t lane, std::uint16_t flags)
{
    std::uint8_t record[kCRoutesRecordSize] = {};
    std::memcpy(record, &p.lon, 4);
    std::memcpy(record + 4, &p.lat, 4);
    std::memcpy(record + 8, &lane, 4);
    std::memcpy(record + 14, &flags, 2);
    out->insert(out->end(), record, record + kCRoutesRecordSize);
}

} // namespace

HRESULT CRoutesComponent::SetChartDatabase(IGeoDatabase* database)
{
    if (!database)
        return E_POINTER;
    std::lock_guard guard(lock_);
    database_ = RefPtr<IGeoDatabase>(database);
    return S_OK;
}

HRESULT CRoutesComponent::SetParameter(std::int32_t id, const Variant& value)
{
    std::lock_guard guard(lock_);
    switch (id) {
    case kCRoutesParamDraught:
        // With 0.0 as the first argument std::max turns a negative number, and a NaN too, into 0.
        draught_ = std::max(0.0, value.ToDouble());
        return S_OK;
    case kCRoutesParamInshore:
        inshore_ = value.ToInt64() != 0;
        return S_OK;
    case kCRoutesParamFixed:
        fixed_ = static_cast<std::int32_t>(value.ToInt64());
        return S_OK;
    case kCRoutesParamRivers:
        rivers_ = value.ToInt64() != 0;
        return S_OK;
    case kCRoutesParamDeepwater:
        deepwater_ = value.ToInt64() != 0;
        return S_OK;
    case kCRoutesParamSafetyContour:
        safetyContour_ = std::max(0.0, value.ToDouble());
        return S_OK;
    case kCRoutesParamClearance:
        clearance_ = std::max(0.0, value.ToDouble());
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CRoutesComponent::GetParameter(std::int32_t id, Variant* value) const
{
    if (!value)
        return E_POINTER;
    std::lock_guard guard(lock_);
    switch (id) {
    case kCRoutesParamDraught:
        *value = Variant::R8(draught_);
        return S_OK;
    case kCRoutesParamInshore:
        *value = Variant::I4(inshore_);
        return S_OK;
    case kCRoutesParamFixed:
        *value = Variant::I4(fixed_);
        return S_OK;
    case kCRoutesParamRivers:
        *value = Variant::I4(rivers_);
        return S_OK;
    case kCRoutesParamDeepwater:
        *value = Variant::I4(deepwater_);
        return S_OK;
    case kCRoutesParamSafetyContour:
        *value = Variant::R8(safetyContour_);
        return S_OK;
    case kCRoutesParamClearance:
        *value = Variant::R8(clearance_);
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

// The caller closes the ring by giving the first position again as the fifth: CreateRoute makes a
// chain of these five points and adds no closing segment.
HRESULT CRoutesComponent::AddRestriction(const std::array<GeoPoint, 5>& ring, std::u16string name,
                                         std::int32_t kind)
{
    std::lock_guard guard(lock_);
    restrictions_.push_back({ring, std::move(name), kind});
    return S_OK;
}

// Fills the tables once. Without a database the flag stays unset, so a later call tries again. The
// mutex is not recursive, so this must not take it itself.
void CRoutesComponent::ReadTables() const
{
    if (tablesRead_ || !database_)
        return;
    ReadCRoutesTables(database_.Get(), &ports_, &passages_);
    tablesRead_ = true;
}

std::vector<CRoutesPortRow> CRoutesComponent::PortTable() const
{
    std::lock_guard guard(lock_);
    ReadTables();
    return ports_;
}

std::vector<CRoutesPassageRow> CRoutesComponent::PassageTable() const
{
    std::lock_guard guard(lock_);
    ReadTables();
    return passages_;
}

// The table is read first because a row can only be checked against a filled table; without a
// database it is empty and every row is refused. The flag changes in memory only and counts for
// routes started afterwards.
HRESULT CRoutesComponent::SetPassageClosed(std::int32_t row, bool closed)
{
    std::lock_guard guard(lock_);
    ReadTables();
    if (row < 0 || row >= static_cast<std::int32_t>(passages_.size()))
        return E_INVALIDARG;
    passages_[static_cast<std::size_t>(row)].closed = closed;
    return S_OK;
}

HRESULT CRoutesComponent::CreateRoute(double lat1, double lon1, double lat2, double lon2,
                                      std::vector<std::uint8_t>* result, const std::atomic<bool>* cancel,
                                      const std::function<void(int)>& progress) const
{
    if (!result)
        return E_POINTER;
    // Records are appended only just before S_OK, so after any failure from here on the result is
    // empty.
    result->clear();
    RefPtr<IGeoDatabase> database;
    double depth = 0.0, clearance = 0.0;
    std::vector<std::array<GeoPoint, 5>> restrictions;
    std::vector<std::vector<std::vector<GeoPoint>>> closed;
    {
        std::lock_guard guard(lock_);
        database = database_;
        // The deeper limit wins: a draught of 8 with a safety contour of 10 gives 10, a draught of
        // 12 gives 12.
        depth = std::max(safetyContour_, draught_);
        clearance = clearance_;
        for (const Restriction& r : restrictions_)
            restrictions.push_back(r.ring);
        for (const CRoutesPassageRow& p : passages_)
            if (p.closed)
                closed.push_back(p.rings);
    }
    if (!database)
        return OLE_E_BLANK;
    const GeoPoint from{deg2nrm(lon1), deg2nrm(lat1)}, to{deg2nrm(lon2), deg2nrm(lat2)};
    if (from == to)
        return E_INVALIDARG;
    // Unsigned subtraction wraps modulo 2^32, which gives the short way across the date line. From
    // 2,000,000,000 to -2,000,000,000 the difference is 294,967,296 and half of it 147,483,648;
    // added to the start this wraps to -2,147,483,648. A plain signed subtraction would overflow
    // here.
    const std::int32_t half = static_cast<std::int32_t>(
        (static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(to.lon) -
                                                             static_cast<std::uint32_t>(from.lon)))) /
        2);
    const GeoPoint middle{
        static_cast<std::int32_t>(static_cast<std::uint32_t>(from.lon) + static_cast<std::uint32_t>(half)),
        static_cast<std::int32_t>((static_cast<std::int64_t>(from.lat) + to.lat) / 2)};
    // The plane is centred between the ends so that neither lies farther from its reference point
    // than needed.
    const routegrid::LocalPlane plane(middle);
    const routegrid::XY a = plane.ToXY(from), b = plane.ToXY(to);
    const double distance = std::hypot(b.x - a.x, b.y - a.y);
    if (distance > kLongestSearch)
        return kCRoutesTooFar;

    // A search round the straight line first; when no way is found there, a wider one.
    for (const double spread : {0.5, 1.5}) {
        // For ends 20 miles apart the margin is 10 miles, then 30. For 4 miles the first pass
        // takes the 3 mile minimum, the second 6.
        const double margin = std::max(spread * distance, 3.0 * kMetresPerMile);
        const routegrid::XY low{std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin};
        const routegrid::XY high{std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin};
        // Ends 100 miles apart due east give a first box of 200 by 100 miles, and six million
        // cells over it are about 107 m wide. Small boxes stop at 10 m, or at an eighth of the
        // clearance if that is more.
        const double cell =
            std::max({clearance / 8.0, 10.0, std::sqrt((high.x - low.x) * (high.y - low.y) / kGridCells)});
        routegrid::Obstacles obstacles;
        if (const HRESULT hr =
                routegrid::GatherChartObstacles(database.Get(), plane, low, high, depth, &obstacles);
            FAILED(hr))
            return hr;
        // A restriction goes in as a line, unlike a closed passage, which goes in as an area with
        // all its rings.
        for (const auto& ring : restrictions) {
            std::vector<routegrid::XY> chain;
            for (const GeoPoint& p : ring)
                chain.push_back(plane.ToXY(p));
            obstacles.lines.push_back(std::move(chain));
        }
        // A closed passage is kept out of like land.
        for (const auto& rings : closed) {
            std::vector<std::vector<routegrid::XY>> area;
            for (const auto& ring : rings) {
                std::vector<routegrid::XY> chain;
                for (const GeoPoint& p : ring)
                    chain.push_back(plane.ToXY(p));
                area.push_back(std::move(chain));
            }
            obstacles.areas.push_back(std::move(area));
        }
        if (cancel && cancel->load())
            return E_ABORT;
        // A little more than asked, for the plane's scale away from its reference latitude.
        const double kept = clearance * 1.02 + 1.0;
        std::vector<routegrid::XY> path;
        // The search is given the enlarged distance, the check after it the plain one: for a
        // clearance of 500 m they are 511 and 500. Only NoPassage goes on to the wider box; every
        // other failure ends the computation.
        switch (routegrid::FindPath(obstacles, {a, b, low, high, cell, kept}, &path, cancel, progress)) {
        case routegrid::SearchResult::Found:
            break;
        case routegrid::SearchResult::StartBlocked:
            return kCRoutesStartBlocked;
        case routegrid::SearchResult::EndBlocked:
            return kCRoutesEndBlocked;
        case routegrid::SearchResult::Cancelled:
            return E_ABORT;
        case routegrid::SearchResult::TooLarge:
            return kCRoutesTooFar;
        case routegrid::SearchResult::NoPassage:
            continue;
        }
        // The grid keeps the clearance by construction; an exact check makes sure of it.
        if (routegrid::PathClearance(obstacles, path, clearance) < clearance)
            return E_FAIL;
        const std::int32_t lane = static_cast<std::int32_t>(std::lround(clearance));
        for (std::size_t k = 0; k < path.size(); ++k) {
            // The end records take the positions asked for, not their round trip through the
            // plane, so the route starts and ends exactly there.
            const GeoPoint at = k == 0 ? from : (k + 1 == path.size() ? to : plane.ToGeo(path[k]));
            AppendRecord(result, at, lane, 0x0001);
        }
        return S_OK;
    }
    // Reached only when both boxes gave NoPassage.
    return kCRoutesNoPassage;
}
