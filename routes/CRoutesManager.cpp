// The route-generation manager.
#include "routes/CRoutesManager.h"

#include "engine/controls/CRoutesComponent.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "state/SdkVersionValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

CRoutesManager* RoutesManager = nullptr;

namespace {

constexpr double kRestrictionSide = 0.001; // NM either side of a restriction line
// Kits before this one list ports a route cannot reach and report every route that is not clean as non-zero.
constexpr int kRoutingPortsKitVersion = 406;

bool OlderKit()
{
    return sdkVersions.ChartKitVersion < kRoutingPortsKitVersion;
}

bool Missing(GeoPoint p)
{
    return p.lon == 0 && p.lat == 0;
}

GeoPoint Aside(GeoPoint p, double bearingDegrees)
{
    GeoPoint out = p;
    RL_DirPosComputation(&p, &out, bearingDegrees * std::numbers::pi / 180.0, kRestrictionSide);
    return out;
}

IniFile Ini()
{
    return IniFile(ProgramPath("CRoutes.ini"));
}

Variant CursorBstr(const std::string& cp1252)
{
    return Variant::Bstr(FromCp1252(cp1252).toStdU16String());
}

} // namespace

TCRoutesRestriction::TCRoutesRestriction(GeoPoint a, GeoPoint b)
{
    if (a == b || Missing(a) || Missing(b))
        return;
    double distance = 0.0, azimuth = 0.0;
    RL_InvPosComputation(&a, &b, &distance, &azimuth);
    const double bearing = azimuth * 180.0 / std::numbers::pi;
    points = {a, Aside(a, bearing + 90.0), Aside(a, bearing - 90.0),
              b, Aside(b, bearing - 90.0), Aside(b, bearing + 90.0)};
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

std::shared_ptr<CRoutesComponent> CRoutesManager::Component() const
{
    std::lock_guard guard(componentLock_);
    return component_;
}

HRESULT CRoutesManager::Init(const std::string& name, IGeoDatabase* database)
{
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
            std::lock_guard guard(componentLock_);
            component_ = component;
        }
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
    initialised_ = true;
    databaseName = name;
    return S_OK;
}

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

HRESULT CRoutesManager::UpdateSettings()
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!c)
        return E_POINTER;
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

namespace {

HRESULT ReadField(CRoutesTable* table, std::int32_t column, Variant* value)
{
    return table->GetField(Variant::I4(column), value);
}

std::string TextOf(const Variant& v)
{
    return ToCp1252(QString::fromStdU16String(v.bstrVal));
}

// Visits the rows from the one `moved` reached on; past the last row the walk ends with 0, at another move
// result with E_FAIL, and at the first failing visit with its code.
template <class Visit> HRESULT EachRow(CRoutesTable* table, HRESULT moved, Visit visit)
{
    while (moved == S_OK) {
        if (const HRESULT hr = visit(); FAILED(hr))
            return hr;
        moved = table->Move(kCRoutesMoveNext);
    }
    return moved == S_FALSE ? S_OK : E_FAIL;
}

// A position from the table's latitude and longitude columns.
HRESULT ReadPosition(CRoutesTable* table, std::int32_t latColumn, std::int32_t lonColumn, GeoPoint* at)
{
    Variant lat, lon;
    if (const HRESULT hr = ReadField(table, latColumn, &lat); FAILED(hr))
        return hr;
    if (const HRESULT hr = ReadField(table, lonColumn, &lon); FAILED(hr))
        return hr;
    *at = {deg2nrm(lon.dblVal), deg2nrm(lat.dblVal)};
    return S_OK;
}

} // namespace

HRESULT CRoutesManager::GetCountries(std::vector<std::string>* countries) const
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (!countries)
        return E_POINTER;
    RefPtr<CRoutesTable> table;
    if (const HRESULT hr = c->GetPortTable(table.Put()); FAILED(hr))
        return hr;
    if (const HRESULT hr = table->SetOrder(kCRoutesPortCountry, 1); FAILED(hr))
        return hr;
    const HRESULT moved = table->Move(kCRoutesMoveFirst);
    std::int32_t count = 0;
    if (const HRESULT hr = table->GetCount(&count); FAILED(hr))
        return hr;
    if (count == 0)
        return E_FAIL;
    // Each country once: the order puts a country's ports together.
    bool first = true;
    std::string previous;
    return EachRow(table.Get(), moved, [&]() -> HRESULT {
        Variant v;
        if (const HRESULT hr = ReadField(table.Get(), kCRoutesPortCountry, &v); FAILED(hr))
            return hr;
        std::string country = TextOf(v);
        if (first || country != previous) {
            countries->push_back(country);
            previous = std::move(country);
            first = false;
        }
        return S_OK;
    });
}

HRESULT CRoutesManager::GetPorts(std::vector<TCRoutesPort>* ports, const std::string& country,
                                 const std::string& start) const
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (!ports)
        return E_POINTER;
    ports->clear();
    RefPtr<CRoutesTable> table;
    if (const HRESULT hr = c->GetPortTable(table.Put()); FAILED(hr))
        return hr;
    if (!start.empty())
        if (const HRESULT hr = table->SetFilter(Variant::I4(kCRoutesPortName), CursorBstr(start)); FAILED(hr))
            return hr;
    if (!country.empty())
        if (const HRESULT hr = table->SetFilter(Variant::I4(kCRoutesPortCountry), CursorBstr(country));
            FAILED(hr))
            return hr;
    std::int32_t count = 0;
    if (const HRESULT hr = table->GetCount(&count); FAILED(hr))
        return hr;
    if (count == 0)
        return E_FAIL;
    if (const HRESULT hr = table->SetOrder(kCRoutesPortName, 1); FAILED(hr))
        return hr;
    return EachRow(table.Get(), table->Move(kCRoutesMoveFirst), [&]() -> HRESULT {
        Variant v;
        if (!country.empty()) {
            if (const HRESULT hr = ReadField(table.Get(), kCRoutesPortCountry, &v); FAILED(hr))
                return hr;
            if (TextOf(v) != country)
                return S_OK;
        }
        if (OlderKit()) {
            if (const HRESULT hr = ReadField(table.Get(), kCRoutesPortFlags, &v); FAILED(hr))
                return hr;
            if ((v.lVal & 1) == 0)
                return S_OK;
        }
        TCRoutesPort port;
        if (const HRESULT hr = ReadField(table.Get(), kCRoutesPortName, &v); FAILED(hr))
            return hr;
        port.name = TextOf(v);
        if (const HRESULT hr =
                ReadPosition(table.Get(), kCRoutesPortLatitude, kCRoutesPortLongitude, &port.position);
            FAILED(hr))
            return hr;
        ports->push_back(std::move(port));
        return S_OK;
    });
}

HRESULT CRoutesManager::GetPortDetails(const std::string& name, TCRoutesPortDetails* details) const
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (!details)
        return E_POINTER;
    if (name.empty())
        return E_INVALIDARG;
    RefPtr<CRoutesTable> table;
    if (const HRESULT hr = c->GetPortTable(table.Put()); FAILED(hr))
        return hr;
    if (const HRESULT hr = table->SetOrder(kCRoutesPortName, 1); FAILED(hr))
        return hr;
    if (const HRESULT hr = table->Find(-1, Variant::I4(kCRoutesPortName), CursorBstr(name)); hr != S_OK)
        return hr;
    *details = {};
    details->name = name;
    Variant v;
    const auto text = [&](std::int32_t column, std::string* out) {
        const HRESULT hr = ReadField(table.Get(), column, &v);
        if (SUCCEEDED(hr))
            *out = TextOf(v);
        return hr;
    };
    if (const HRESULT hr = text(kCRoutesPortCountry, &details->country); FAILED(hr))
        return hr;
    if (const HRESULT hr =
            ReadPosition(table.Get(), kCRoutesPortLatitude, kCRoutesPortLongitude, &details->position);
        FAILED(hr))
        return hr;
    if (const HRESULT hr = ReadField(table.Get(), kCRoutesPortMaxDepth, &v); FAILED(hr))
        return hr;
    details->maxDepth = v.dblVal;
    if (const HRESULT hr = ReadField(table.Get(), kCRoutesPortSize, &v); FAILED(hr))
        return hr;
    details->sizeCode = v.lVal;
    if (const HRESULT hr = text(kCRoutesPortWeb, &details->web); FAILED(hr))
        return hr;
    if (const HRESULT hr = text(kCRoutesPortEmail, &details->email); FAILED(hr))
        return hr;
    if (const HRESULT hr = ReadField(table.Get(), kCRoutesPortFlags, &v); FAILED(hr))
        return hr;
    bool* facilities[] = {&details->fixedCranes, &details->mobileCranes, &details->floatingCranes,
                          &details->pilotage,    &details->tugs,         &details->oilTerminal};
    for (int bit = 1; bit <= 6; ++bit)
        *facilities[bit - 1] = (v.lVal >> bit) & 1;
    return S_OK;
}

HRESULT CRoutesManager::GetPassages(std::vector<TCRoutesPassage>* passages) const
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (!passages)
        return E_POINTER;
    passages->clear();
    try {
        RefPtr<CRoutesTable> table;
        if (const HRESULT hr = c->GetPassageTable(table.Put()); FAILED(hr))
            return hr;
        if (const HRESULT hr = table->SetOrder(kCRoutesPassageName, 1); FAILED(hr))
            return hr;
        const HRESULT moved = table->Move(kCRoutesMoveFirst);
        std::int32_t count = 0;
        if (const HRESULT hr = table->GetCount(&count); FAILED(hr))
            return hr;
        if (count == 0)
            return E_FAIL;
        const IniFile ini = Ini();
        return EachRow(table.Get(), moved, [&]() -> HRESULT {
            TCRoutesPassage passage;
            if (const HRESULT hr = table->GetPosition(&passage.row); FAILED(hr))
                return hr;
            Variant v;
            if (const HRESULT hr = ReadField(table.Get(), kCRoutesPassageName, &v); FAILED(hr))
                return hr;
            passage.name = TextOf(v);
            if (const HRESULT hr = ReadField(table.Get(), kCRoutesPassageClosed, &v); FAILED(hr))
                return hr;
            passage.allowed = v.lVal == 0;
            // The operator's last choice, kept in the ini file, wins over the table.
            const int stored = ini.ReadInteger("Passages", std::to_string(passage.row), -1);
            if ((passage.allowed && stored == 0) || (!passage.allowed && stored == 1)) {
                v.lVal = stored == 0 ? 1 : 0;
                if (const HRESULT hr = table->SetField(Variant::I4(kCRoutesPassageClosed), v); FAILED(hr))
                    return hr;
                if (const HRESULT hr = table->Update(); FAILED(hr))
                    return hr;
                passage.allowed = stored == 1;
            }
            passages->push_back(std::move(passage));
            return S_OK;
        });
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CRoutesManager::SetPassageAllowed(std::int32_t row, bool allowed)
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    RefPtr<CRoutesTable> table;
    if (const HRESULT hr = c->GetPassageTable(table.Put()); FAILED(hr))
        return hr;
    if (const HRESULT hr = table->SetOrder(kCRoutesPassageName, 1); FAILED(hr))
        return hr;
    std::int32_t count = 0;
    if (const HRESULT hr = table->GetCount(&count); FAILED(hr))
        return hr;
    if (count == 0 || row < 0 || row >= count)
        return E_FAIL;
    if (const HRESULT hr = table->Move(row); FAILED(hr))
        return hr;
    Variant v;
    if (const HRESULT hr = ReadField(table.Get(), kCRoutesPassageClosed, &v); FAILED(hr))
        return hr;
    if ((v.lVal == 0) == allowed)
        return S_OK;
    if (FAILED(table->SetField(Variant::I4(kCRoutesPassageClosed), Variant::I4(allowed ? 0 : 1))) ||
        FAILED(table->Update()) || FAILED(ReadField(table.Get(), kCRoutesPassageClosed, &v)) ||
        (v.lVal == 0) != allowed)
        return E_FAIL;
    WritePassageSetting(row, allowed);
    return S_OK;
}

HRESULT CRoutesManager::ReadPassageOutline(std::int32_t row, std::vector<GeoPoint>* positions) const
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (row < 0 || !positions)
        return E_INVALIDARG;
    RefPtr<CRoutesTable> table;
    if (const HRESULT hr = c->GetPassageTable(table.Put()); FAILED(hr))
        return hr;
    if (const HRESULT hr = table->SetOrder(kCRoutesPassageName, 1); FAILED(hr))
        return hr;
    std::int32_t count = 0;
    if (const HRESULT hr = table->GetCount(&count); FAILED(hr))
        return hr;
    if (row >= count)
        return E_INVALIDARG;
    if (const HRESULT hr = table->Move(row); FAILED(hr))
        return hr;
    Variant v;
    if (const HRESULT hr = ReadField(table.Get(), kCRoutesPassageOutline, &v); FAILED(hr))
        return hr;
    // Longitude, latitude pairs of 32-bit integers.
    const SAFEARRAY* a = v.IsArray() ? v.parray : nullptr;
    if (!a || a->cbElements != 4 || a->ElementCount() % 2 != 0)
        return E_FAIL;
    for (std::size_t k = 0; k + 8 <= a->data.size(); k += 8) {
        GeoPoint p;
        std::memcpy(&p.lon, a->data.data() + k, 4);
        std::memcpy(&p.lat, a->data.data() + k + 4, 4);
        positions->push_back(p);
    }
    return S_OK;
}

HRESULT CRoutesManager::ShowPassageOutline(std::int32_t row)
{
    passageOutline.clear();
    const HRESULT hr = ReadPassageOutline(row, &passageOutline);
    passageOutlineShown = SUCCEEDED(hr);
    return hr;
}

HRESULT CRoutesManager::AddRestriction(GeoPoint a, GeoPoint b)
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (Missing(a) || Missing(b) || a == b)
        return E_INVALIDARG;
    RefPtr<CRoutesTable> table;
    if (FAILED(c->GetRestrictionTable(table.Put())))
        return E_FAIL;
    const TCRoutesRestriction r(a, b);
    const auto& p = r.points;
    // The closed ring round the line: A + 90, A - 90, B - 90, B + 90, A + 90.
    SAFEARRAY* ring = SafeArrayCreateVector(VT_I4, 0, 10);
    if (!ring)
        return E_FAIL;
    std::size_t k = 0;
    for (const GeoPoint& corner : {p[1], p[2], p[4], p[5], p[1]}) {
        std::memcpy(ring->data.data() + k, &corner.lon, 4);
        std::memcpy(ring->data.data() + k + 4, &corner.lat, 4);
        k += 8;
    }
    const Variant area = Variant::Array(ring);
    std::int32_t count = 0;
    if (FAILED(table->GetCount(&count)) || FAILED(table->AddNew()) ||
        FAILED(table->SetField(Variant::I4(kCRoutesRestrictionName),
                               CursorBstr(std::to_string(restrictions.size() + 1)))) ||
        FAILED(table->SetField(Variant::I4(kCRoutesRestrictionKind), Variant::I4(1))) ||
        FAILED(table->SetField(Variant::I4(kCRoutesRestrictionArea), area)) || FAILED(table->Update()))
        return E_FAIL;
    restrictions.push_back(r);
    return S_OK;
}

bool CRoutesManager::DeleteRestriction(std::int32_t index)
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return false;
    RefPtr<CRoutesTable> table;
    std::int32_t count = 0;
    if (FAILED(c->GetRestrictionTable(table.Put())) || FAILED(table->GetCount(&count)))
        return false;
    if (count == 0)
        return true;
    if (index < 0 || index >= count || FAILED(table->Move(index)) || FAILED(table->Delete()) ||
        FAILED(table->Update()))
        return false;
    if (index < static_cast<std::int32_t>(restrictions.size()))
        restrictions.erase(restrictions.begin() + index);
    return true;
}

HRESULT CRoutesManager::ClearRestrictions()
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    RefPtr<CRoutesTable> table;
    std::int32_t count = 0;
    if (FAILED(c->GetRestrictionTable(table.Put())) || FAILED(table->GetCount(&count)))
        return E_FAIL;
    while (count != 0) {
        if (FAILED(table->Delete()) || FAILED(table->Update()))
            return E_FAIL;
        if (!restrictions.empty())
            restrictions.pop_back();
        if (FAILED(table->GetCount(&count)))
            return E_FAIL;
    }
    return S_OK;
}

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
    if (OlderKit() ? hr != S_OK : FAILED(hr))
        return hr;
    if (records.size() >= 2 * kCRoutesRecordSize) {
        for (std::size_t k = 0; k + kCRoutesRecordSize <= records.size(); k += kCRoutesRecordSize) {
            TCRoutesWaypoint w;
            std::uint16_t flags = 0;
            std::memcpy(&w.position.lon, records.data() + k, 4);
            std::memcpy(&w.position.lat, records.data() + k + 4, 4);
            std::memcpy(&w.laneWidth, records.data() + k + 8, 4);
            std::memcpy(&flags, records.data() + k + 14, 2);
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
    if (stops.size() == 1)
        return stops[0].kind == 2 ? S_OK : E_INVALIDARG;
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
        if (stops[k].position == from)
            continue;
        leg(from, stops[k].position, k - 1, stops.size() - 1);
        from = stops[k].position;
        if (run.cancel && run.cancel->load())
            return E_ABORT;
    }
    return S_OK;
}

HRESULT CRoutesManager::GeneratePreviewLegs(const std::vector<TCRoutesStop>& stops, const GeoPoint* own)
{
    previewLegs.clear();
    return BuildPreviewLegs(stops, own, &previewLegs);
}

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
        const int v = ini.ReadInteger("Config", o.key, -1);
        if (v != -1)
            *o.option = v != 0;
    }
}

void CRoutesManager::WriteSettings() const
{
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

void CRoutesManager::WritePassageSetting(std::int32_t row, bool allowed) const
{
    try {
        Ini().WriteString("Passages", std::to_string(row), allowed ? "1" : "0");
    } catch (...) {
    }
}
