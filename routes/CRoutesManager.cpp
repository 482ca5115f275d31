// The route-generation manager.
#include "routes/CRoutesManager.h"

#include "engine/controls/CRoutesComponent.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "state/SdkVersionValues.h"

#include <cmath>
#include <cstring>
#include <numbers>

// Turns a list of stops into route waypoints by asking the component for one leg at a time, and
// keeps the options that steer it. Init must succeed first: it hands the chart database to the
// component, publishes the component under a lock, loads the options from the ini file and sends
// them on. UpdateSettings then passes the held values to the component, while the option setters
// also save theirs. Route calls take their own reference to the component, so Term can drop the
// manager's while a leg is still being computed. Preview and final route share the same stop
// checks and leg call but differ on a failed leg: the preview draws a straight line, the route
// stops.
CRoutesManager* RoutesManager = nullptr;

namespace {

constexpr double kRestrictionSide = 0.001; // NM either side of a restriction line
// Kits before this one list ports a route cannot reach and report every route that is not clean as non-zero.
constexpr int kRoutingPortsKitVersion = 406;

// Exactly 0, 0 stands for "no position", so a real point there cannot end a restriction line.
bool Missing(GeoPoint p)
{
    return p.lon == 0 && p.lat == 0;
}

GeoPoint Aside(GeoPoint p, double bearingDegrees)
{
    // The bearing comes in degrees and the geodesy call takes radians. Callers add or subtract 90
    // without wrapping, so the value may lie outside 0..360.
    GeoPoint out = p;
    RL_DirPosComputation(&p, &out, bearingDegrees * std::numbers::pi / 180.0, kRestrictionSide);
    return out;
}

} // namespace

TCRoutesRestriction::TCRoutesRestriction(GeoPoint a, GeoPoint b)
{
    // Returning here leaves `points` all zero, which is how AddRestriction recognises a line it
    // must refuse.
    if (a == b || Missing(a) || Missing(b))
        return;
    double distance = 0.0, azimuth = 0.0;
    RL_InvPosComputation(&a, &b, &distance, &azimuth);
    const double bearing = azimuth * 180.0 / std::numbers::pi;
    // The order matters: entries 1, 2, 4, 5 walk round the line without crossing it. For B due
    // north of A they are east of A, west of A, west of B and east of B, a strip 0.002 NM wide.
    points = {a, Aside(a, bearing + 90.0), Aside(a, bearing - 90.0),
              b, Aside(b, bearing - 90.0), Aside(b, bearing + 90.0)};
}

bool CRoutesManager::OlderKit()
{
    return sdkVersions.ChartKitVersion < kRoutingPortsKitVersion;
}

IniFile CRoutesManager::Ini()
{
    return IniFile(ProgramPath("CRoutes.ini"));
}

CRoutesManager::CRoutesManager() = default;

CRoutesManager::~CRoutesManager()
{
    if (initialised_)
        Term();
}

std::string CRoutesManager::UseDatabase()
{
    return Ini().ReadString("Config", "use_database", "");
}

// Hands out a counted reference, so the component outlives a Term on another thread until the
// caller is done. The lock covers only the copy, not the work done with it.
std::shared_ptr<CRoutesComponent> CRoutesManager::Component() const
{
    std::lock_guard guard(componentLock_);
    return component_;
}

HRESULT CRoutesManager::Init(const std::string& name, IGeoDatabase* database)
{
    // A second Init succeeds without looking at its arguments; to change the database, call Term
    // first.
    if (initialised_)
        return S_OK;
    databaseName.clear();
    if (!database)
        return E_POINTER;
    try {
        auto component = std::make_shared<CRoutesComponent>();
        if (const HRESULT hr = component->SetChartDatabase(database); FAILED(hr)) {
            Term();
            return hr;
        }
        {
            // Published only after it accepted the database, so other threads do not meet a
            // component without one. UpdateSettings below fetches it through Component and would
            // fail with E_POINTER before this point.
            std::lock_guard guard(componentLock_);
            component_ = component;
        }
        // An unreadable ini file does not stop the start: options not yet read keep the values
        // they had.
        try {
            ReadSettings();
        } catch (...) {
        }
        if (const HRESULT hr = UpdateSettings(); FAILED(hr)) {
            Term();
            return hr;
        }
    } catch (...) {
        Term();
        return E_UNEXPECTED;
    }
    // Set only once the settings have gone through, because the route and table calls take this
    // flag as leave to use the component.
    initialised_ = true;
    databaseName = name;
    return S_OK;
}

// Also the clean-up for each failure in Init after the database check. Options, draught and
// margins are kept, so a later Init sends them again, after any ini values have replaced the
// options.
void CRoutesManager::Term()
{
    {
        std::lock_guard guard(componentLock_);
        component_.reset();
    }
    restrictions.clear();
    passageOutline.clear();
    passageOutlineShown = false;
    previewLegs.clear();
    initialised_ = false;
    databaseName.clear();
}

// Sends the whole set each time and stops at the first refusal, with the earlier parameters
// already changed. Without a component it returns E_POINTER, but the members keep their values for
// the next Init.
HRESULT CRoutesManager::UpdateSettings()
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!c)
        return E_POINTER;
    // Ignoring the draught sends 0.0 and leaves `draught` itself alone, so switching back restores
    // the real figure. UseDeviation is not among the parameters.
    const struct {
        std::int32_t id;
        Variant value;
    } parameters[] = {
        {kCRoutesParamInshore, Variant::I4(UseInshore)},
        {kCRoutesParamFixed, Variant::I4(!fixedOption_)},
        {kCRoutesParamRivers, Variant::I4(UseRivers)},
        {kCRoutesParamDeepwater, Variant::I4(UseDeepwater)},
        {kCRoutesParamDraught, Variant::R8(IgnoreDraft ? 0.0 : draught)},
        {kCRoutesParamSafetyContour, Variant::R8(safetyContour_)},
        {kCRoutesParamClearance, Variant::R8(clearance_)},
    };
    for (const auto& p : parameters)
        if (const HRESULT hr = c->SetParameter(p.id, p.value); FAILED(hr))
            return hr;
    return S_OK;
}

HRESULT CRoutesManager::SetDraught(double metres)
{
    draught = metres;
    return UpdateSettings();
}

void CRoutesManager::SetSafetyMargins(double safetyContour, double clearance)
{
    safetyContour_ = safetyContour;
    clearance_ = clearance;
}

// Changes an option only if the component confirms it. The result of UpdateSettings is not looked
// at, since the value read back decides; on a mismatch the member returns to its old value and the
// ini file is not written.
bool CRoutesManager::SetOption(bool& option, bool on, std::int32_t parameter)
{
    if (option == on)
        return true;
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!c)
        return false;
    const bool before = option;
    option = on;
    UpdateSettings();
    Variant v;
    if (SUCCEEDED(c->GetParameter(parameter, &v)) && v.vt == VT_I4 && (v.lVal != 0) == on) {
        WriteSettings();
        return true;
    }
    option = before;
    return false;
}

bool CRoutesManager::SetUseInshore(bool on)
{
    return SetOption(UseInshore, on, kCRoutesParamInshore);
}

bool CRoutesManager::SetUseRivers(bool on)
{
    return SetOption(UseRivers, on, kCRoutesParamRivers);
}

bool CRoutesManager::SetUseDeepwater(bool on)
{
    return SetOption(UseDeepwater, on, kCRoutesParamDeepwater);
}

// Concerns only the member and the ini file, so it works without a component and cannot be
// refused.
bool CRoutesManager::SetUseDeviation(bool on)
{
    UseDeviation = on;
    WriteSettings();
    return true;
}

bool CRoutesManager::SetIgnoreDraft(bool on)
{
    if (IgnoreDraft != on) {
        IgnoreDraft = on;
        UpdateSettings();
        WriteSettings();
    }
    return true;
}

// Appends to `waypoints` without clearing it, which lets GenerateRoute join legs in one list. An
// older kit's non-zero success code is returned as it is, so callers must compare with S_OK rather
// than use SUCCEEDED.
HRESULT CRoutesManager::CreateRouteLeg(GeoPoint from, GeoPoint to, std::vector<TCRoutesWaypoint>* waypoints,
                                       const CRoutesProgress& run) const
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (!waypoints)
        return E_POINTER;
    if (from == to)
        return E_INVALIDARG;
    std::vector<std::uint8_t> records;
    const HRESULT hr = c->CreateRoute(nrm2deg(from.lat), nrm2deg(from.lon), nrm2deg(to.lat), nrm2deg(to.lon),
                                      &records, run.cancel, run.progress);
    // S_FALSE, for example, fails the leg on an older kit but is accepted on kit 406 and later.
    if (OlderKit() ? hr != S_OK : FAILED(hr))
        return hr;
    // A leg needs both ends, so fewer than two records add nothing.
    if (records.size() >= 2 * kCRoutesRecordSize) {
        for (std::size_t k = 0; k + kCRoutesRecordSize <= records.size(); k += kCRoutesRecordSize) {
            TCRoutesWaypoint w;
            std::uint16_t flags = 0;
            // Record layout: longitude at byte 0, latitude at 4, lane width at 8, flags at 14. The
            // copies avoid reading misaligned integers from the byte buffer.
            std::memcpy(&w.position.lon, records.data() + k, 4);
            std::memcpy(&w.position.lat, records.data() + k + 4, 4);
            std::memcpy(&w.laneWidth, records.data() + k + 8, 4);
            std::memcpy(&flags, records.data() + k + 14, 2);
            // Bit 2 gives flagA and bit 0 gives flagB: a value of 5 sets both, 2 sets neither.
            w.flagA = (flags & 0x4) != 0;
            w.flagB = (flags & 0x1) != 0;
            waypoints->push_back(w);
        }
    }
    return waypoints->empty() ? E_FAIL : S_OK;
}

HRESULT CRoutesManager::CheckStops(const std::vector<TCRoutesStop>& stops, const GeoPoint* own)
{
    if (stops.empty() || !own)
        return E_INVALIDARG;
    // A single stop is the destination of a route from `own`, and only a port will do.
    if (stops.size() == 1)
        return stops[0].kind == 2 ? S_OK : E_INVALIDARG;
    // One stop that differs from the first is enough: A, B, A passes, while A, A is refused.
    // Repeated neighbours are left for the callers to skip.
    for (const TCRoutesStop& s : stops)
        if (!(s.position == stops[0].position))
            return S_OK;
    return E_INVALIDARG;
}

namespace {

// The progress of one of `count` legs as part of the whole.
CRoutesProgress LegShare(const CRoutesProgress& run, std::size_t index, std::size_t count)
{
    CRoutesProgress leg{run.cancel, {}};
    // Without a callback the leg's stays empty too. Otherwise leg 1 of 4 (counted from 0) at 50
    // percent reports (100 + 50) / 4 = 37.
    if (run.progress)
        leg.progress = [whole = run.progress, index, count](int p) {
            whole(static_cast<int>((index * 100 + static_cast<std::size_t>(p)) / count));
        };
    return leg;
}

} // namespace

HRESULT CRoutesManager::BuildPreviewLegs(const std::vector<TCRoutesStop>& stops, const GeoPoint* own,
                                         std::vector<TCRoutesLeg>* legs, const CRoutesProgress& run) const
{
    if (!initialised_)
        return OLE_E_BLANK;
    if (const HRESULT hr = CheckStops(stops, own); FAILED(hr))
        return hr;
    if (!legs)
        return E_POINTER;
    legs->clear();
    const auto leg = [&](GeoPoint from, GeoPoint to, std::size_t index, std::size_t count) {
        TCRoutesLeg l;
        if (CreateRouteLeg(from, to, &l.waypoints, LegShare(run, index, count)) == S_OK) {
            l.generated = true;
        } else {
            // CreateRouteLeg gave no route, so the preview gets the direct line, and `generated`
            // stays false to tell it apart.
            l.waypoints = {{from, 0, false, true}, {to, 0, false, true}};
        }
        legs->push_back(std::move(l));
    };
    if (stops.size() == 1) {
        if (*own == stops[0].position)
            return E_FAIL;
        leg(*own, stops[0].position, 0, 1);
        return S_OK;
    }
    GeoPoint from = stops[0].position;
    for (std::size_t k = 1; k < stops.size(); ++k) {
        // CreateRouteLeg refuses equal ends. Skipped pairs still count towards progress: for A, A,
        // B the only leg reports 50 to 100.
        if (stops[k].position == from)
            continue;
        leg(from, stops[k].position, k - 1, stops.size() - 1);
        from = stops[k].position;
        // A cancelled leg has already been added as a direct line by now; E_ABORT tells the caller
        // that the list is not a finished preview.
        if (run.cancel && run.cancel->load())
            return E_ABORT;
    }
    return S_OK;
}

HRESULT CRoutesManager::GeneratePreviewLegs(const std::vector<TCRoutesStop>& stops, const GeoPoint* own)
{
    // Cleared before the checks, so a refused call does not leave the legs of earlier stops
    // behind.
    previewLegs.clear();
    return BuildPreviewLegs(stops, own, &previewLegs);
}

// The first leg that fails ends the route with its code, and the waypoints of the legs before it
// stay in the list. With a single stop every leg failure becomes E_FAIL.
HRESULT CRoutesManager::GenerateRoute(const std::vector<TCRoutesStop>& stops,
                                      std::vector<TCRoutesWaypoint>* waypoints, const GeoPoint* own,
                                      const CRoutesProgress& run) const
{
    if (!initialised_)
        return OLE_E_BLANK;
    if (const HRESULT hr = CheckStops(stops, own); FAILED(hr))
        return hr;
    if (!waypoints)
        return E_INVALIDARG;
    waypoints->clear();
    if (stops.size() == 1)
        return *own == stops[0].position || CreateRouteLeg(*own, stops[0].position, waypoints, run) != S_OK
                   ? E_FAIL
                   : S_OK;
    GeoPoint from = stops[0].position;
    for (std::size_t k = 1; k < stops.size(); ++k) {
        if (stops[k].position == from)
            continue;
        if (const HRESULT hr =
                CreateRouteLeg(from, stops[k].position, waypoints, LegShare(run, k - 1, stops.size() - 1));
            hr != S_OK)
            return hr;
        from = stops[k].position;
    }
    return S_OK;
}

void CRoutesManager::ReadSettings()
{
    const IniFile ini = Ini();
    const struct {
        const char* key;
        bool* option;
    } options[] = {{"UseInshore", &UseInshore},
                   {"UseRivers", &UseRivers},
                   {"UseDeepwater", &UseDeepwater},
                   {"UseDeviation", &UseDeviation},
                   {"IgnoreDraft", &IgnoreDraft}};
    for (const auto& o : options) {
        // -1 means the key is absent and leaves the option as it is; any other non-zero number
        // switches it on.
        const int v = ini.ReadInteger("Config", o.key, -1);
        if (v != -1)
            *o.option = v != 0;
    }
}

void CRoutesManager::WriteSettings() const
{
    // A failed write is swallowed: the options still hold for this run.
    try {
        IniFile ini = Ini();
        ini.WriteString("Config", "UseInshore", UseInshore ? "1" : "0");
        ini.WriteString("Config", "UseRivers", UseRivers ? "1" : "0");
        ini.WriteString("Config", "UseDeepwater", UseDeepwater ? "1" : "0");
        ini.WriteString("Config", "UseDeviation", UseDeviation ? "1" : "0");
        ini.WriteString("Config", "IgnoreDraft", IgnoreDraft ? "1" : "0");
    } catch (...) {
    }
}

// The key is the passage's row in name order, the number GetPassages looks up again.
void CRoutesManager::WritePassageSetting(std::int32_t row, bool allowed) const
{
    try {
        Ini().WriteString("Passages", std::to_string(row), allowed ? "1" : "0");
    } catch (...) {
    }
}
