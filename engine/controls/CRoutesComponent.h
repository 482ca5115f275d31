// Our route-generation component: routes between two positions over a chart database that keep clear of
// land, of water shallower than the safety contour, of the restriction lines and of the closed passages, by
// a grid search. Its port and passage tables come from the chart database. Parameters, restrictions and
// passages may be changed on one thread while a route is computed on another.
#pragma once

#include "engine/IGeoDatabase.h"
#include "engine/controls/CRoutesTable.h"
#include "engine/controls/CRoutesTables.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Parameter identifiers.
enum : std::int32_t {
    kCRoutesParamDraught = 0,       // VT_R8 metres
    kCRoutesParamInshore = 1,       // VT_I4 0/1
    kCRoutesParamFixed = 3,         // VT_I4
    kCRoutesParamRivers = 4,        // VT_I4 0/1
    kCRoutesParamDeepwater = 5,     // VT_I4 0/1
    kCRoutesParamSafetyContour = 6, // VT_R8 metres: areas and dangers shallower are kept clear of
    kCRoutesParamClearance = 7,     // VT_R8 metres: least distance kept from every danger
};

// Failures of a route computation besides the general codes.
constexpr HRESULT kCRoutesStartBlocked = static_cast<HRESULT>(0x80041001u); // start not in clear water
constexpr HRESULT kCRoutesEndBlocked = static_cast<HRESULT>(0x80041002u);   // end not in clear water
constexpr HRESULT kCRoutesNoPassage = static_cast<HRESULT>(0x80041003u);    // no clear way between them
constexpr HRESULT kCRoutesTooFar = static_cast<HRESULT>(0x80041004u);       // beyond the searched distance

// One record of a computed route: 16 bytes, longitude and latitude (engine units), lane width (metres),
// two bytes not used, the flag word.
constexpr std::size_t kCRoutesRecordSize = 16;

class CRoutesComponent {
public:
    HRESULT SetChartDatabase(IGeoDatabase* database);
    HRESULT SetParameter(std::int32_t id, const Variant& value);
    HRESULT GetParameter(std::int32_t id, Variant* value) const;

    // The port, passage and restriction tables as cursors (one new reference each), used while the
    // component lives. Ports and passages are read from the chart database at their first use.
    HRESULT GetPortTable(CRoutesTable** table) const;
    HRESULT GetPassageTable(CRoutesTable** table);
    HRESULT GetRestrictionTable(CRoutesTable** table);

    // The restriction table: closed rings of five positions the route may not cross.
    HRESULT AddRestriction(const std::array<GeoPoint, 5>& ring, std::u16string name = {},
                           std::int32_t kind = 1);

    // The port and passage tables whole, ordered by name.
    std::vector<CRoutesPortRow> PortTable() const;
    std::vector<CRoutesPassageRow> PassageTable() const;
    // Opens or closes the passage at that row of the table.
    HRESULT SetPassageClosed(std::int32_t row, bool closed);

    // The route from one position to the other (degrees) as consecutive records. cancel (may be null) ends
    // the computation with E_ABORT; progress (may be empty) gets 0..100 on the computing thread.
    HRESULT CreateRoute(double lat1, double lon1, double lat2, double lon2, std::vector<std::uint8_t>* result,
                        const std::atomic<bool>* cancel = nullptr,
                        const std::function<void(int)>& progress = {}) const;

private:
    class PortRows;
    class PassageRows;
    class RestrictionRows;
    struct Restriction {
        std::array<GeoPoint, 5> ring;
        std::u16string name;
        std::int32_t kind = 1;
    };

    mutable std::mutex lock_;
    RefPtr<IGeoDatabase> database_;
    double draught_ = 0.0;
    double safetyContour_ = 0.0;
    double clearance_ = 0.0;
    std::int32_t inshore_ = 1, fixed_ = 0, rivers_ = 0, deepwater_ = 0;
    std::vector<Restriction> restrictions_;
    mutable bool tablesRead_ = false;
    mutable std::vector<CRoutesPortRow> ports_;
    mutable std::vector<CRoutesPassageRow> passages_;

    void ReadTables() const; // with lock_ held
};
