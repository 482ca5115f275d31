// The route-generation manager's calls on the component's port, passage and restriction tables, each through
// a table cursor released at the end of the call.
#include "routes/CRoutesManager.h"

#include "engine/controls/CRoutesComponent.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"

#include <cstring>

namespace {

// Reads and edits the component's tables for ports, passages and restriction lines. Each call
// fetches the component, opens a table, sets order or filter where needed, then walks the rows or
// moves to one, copying fields out through variants. Passage rows are numbers in name order, so
// the calls that take or give a row must open that table in the same order. A passage choice lives
// in the table and in the ini file, and restriction lines live in the table and in `restrictions`;
// the calls here keep each pair in step.
Variant CursorBstr(const std::string& cp1252)
{
    return Variant::Bstr(FromCp1252(cp1252).toStdU16String());
}

HRESULT ReadField(CRoutesTable* table, std::int32_t column, Variant* value)
{
    return table->GetField(Variant::I4(column), value);
}

// Reads the string member without checking the variant's type, so it is only for text columns.
// Text is held as Windows-1252 bytes in the manager and as UTF-16 in the table.
std::string TextOf(const Variant& v)
{
    return ToCp1252(QString::fromStdU16String(v.bstrVal));
}

// Visits the rows from the one `moved` reached on; past the last row the walk ends with 0, at another move
// result with E_FAIL, and at the first failing visit with its code.
template <class Visit> HRESULT EachRow(CRoutesTable* table, HRESULT moved, Visit visit)
{
    // S_OK means the cursor stands on a row, S_FALSE that it ran past the last. A first move that
    // gives S_FALSE therefore ends well with no visits. A visit skips its row by returning S_OK.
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
    // Both columns are read before `at` is written, so a failure leaves it untouched. The columns
    // are passed latitude first, while GeoPoint takes longitude first.
    Variant lat, lon;
    if (const HRESULT hr = ReadField(table, latColumn, &lat); FAILED(hr))
        return hr;
    if (const HRESULT hr = ReadField(table, lonColumn, &lon); FAILED(hr))
        return hr;
    *at = {deg2nrm(lon.dblVal), deg2nrm(lat.dblVal)};
    return S_OK;
}

// A table opened with `open`, in the order of `column`, and its row count; with `moved`, first moved to its
// first row (the move's result there).
template <class Open>
HRESULT OpenOrdered(Open open, std::int32_t column, RefPtr<CRoutesTable>& table, std::int32_t* count,
                    HRESULT* moved = nullptr)
{
    // The order is set before the move, so that the first row is the first in that order. The
    // move's result goes to `moved` and is not treated as a failure here: callers rule out an
    // empty table by its count and leave the rest to EachRow.
    if (const HRESULT hr = open(table.Put()); FAILED(hr))
        return hr;
    if (const HRESULT hr = table->SetOrder(column, 1); FAILED(hr))
        return hr;
    if (moved)
        *moved = table->Move(kCRoutesMoveFirst);
    return table->GetCount(count);
}

} // namespace

// Names are added after whatever `countries` already holds.
HRESULT CRoutesManager::GetCountries(std::vector<std::string>* countries) const
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (!countries)
        return E_POINTER;
    RefPtr<CRoutesTable> table;
    std::int32_t count = 0;
    HRESULT moved = S_OK;
    const auto ports = [&c](CRoutesTable** t) { return c->GetPortTable(t); };
    if (const HRESULT hr = OpenOrdered(ports, kCRoutesPortCountry, table, &count, &moved); FAILED(hr))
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
        // Comparing with the row before is enough because equal countries are neighbours: FR, FR,
        // NO gives FR, NO. `first` lets an empty name in the first row through, which would
        // otherwise equal the empty `previous`.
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
    // Filters go on before the count, so the count speaks only of the rows they leave. An empty
    // `start` or `country` sets no filter.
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
    // No row after filtering is E_FAIL. The checks in the walk below can still drop every row, and
    // then the result is S_OK with an empty list.
    if (count == 0)
        return E_FAIL;
    if (const HRESULT hr = table->SetOrder(kCRoutesPortName, 1); FAILED(hr))
        return hr;
    return EachRow(table.Get(), table->Move(kCRoutesMoveFirst), [&]() -> HRESULT {
        Variant v;
        // The country is compared again in full, so only an exact match is listed, whatever else
        // the filter lets through.
        if (!country.empty()) {
            if (const HRESULT hr = ReadField(table.Get(), kCRoutesPortCountry, &v); FAILED(hr))
                return hr;
            if (TextOf(v) != country)
                return S_OK;
        }
        // On older kits a port without bit 0 in its flags is left out: flags of 6 skip the port, 7
        // keep it.
        if (OlderKit()) {
            if (const HRESULT hr = ReadField(table.Get(), kCRoutesPortFlags, &v); FAILED(hr))
                return hr;
            if ((v.lVal & 1) == 0)
                return S_OK;
        }
        // Added only when all its fields have been read. A failure ends the walk, with the ports
        // before it still in the list.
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
    // Any result but S_OK is returned as it is, even a success code, and `details` is then
    // unchanged. Callers must compare with S_OK before using the details.
    if (const HRESULT hr = table->Find(-1, Variant::I4(kCRoutesPortName), CursorBstr(name)); hr != S_OK)
        return hr;
    *details = {};
    // The name is the one asked for, not read back from the row.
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
    // The order of this array is the bit order: entry 0 belongs to bit 1, entry 5 to bit 6. Bit 0
    // is left out; GetPorts uses it for older kits. Flags of 18 set bits 1 and 4, which gives
    // fixed cranes and pilotage.
    bool* facilities[] = {&details->fixedCranes, &details->mobileCranes, &details->floatingCranes,
                          &details->pilotage,    &details->tugs,         &details->oilTerminal};
    for (int bit = 1; bit <= 6; ++bit)
        *facilities[bit - 1] = (v.lVal >> bit) & 1;
    return S_OK;
}

// More than a read: where the ini file disagrees with the table, the table is changed too, so that
// listing the passages also brings the component in line with the stored choices.
HRESULT CRoutesManager::GetPassages(std::vector<TCRoutesPassage>* passages) const
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (!passages)
        return E_POINTER;
    passages->clear();
    // Turns anything thrown on the way, such as by the ini file, into E_FAIL.
    try {
        RefPtr<CRoutesTable> table;
        std::int32_t count = 0;
        HRESULT moved = S_OK;
        const auto open = [&c](CRoutesTable** t) { return c->GetPassageTable(t); };
        if (const HRESULT hr = OpenOrdered(open, kCRoutesPassageName, table, &count, &moved); FAILED(hr))
            return hr;
        if (count == 0)
            return E_FAIL;
        const IniFile ini = Ini();
        return EachRow(table.Get(), moved, [&]() -> HRESULT {
            TCRoutesPassage passage;
            // This number is both the key in the ini file and the row that SetPassageAllowed and
            // ReadPassageOutline expect.
            if (const HRESULT hr = table->GetPosition(&passage.row); FAILED(hr))
                return hr;
            Variant v;
            if (const HRESULT hr = ReadField(table.Get(), kCRoutesPassageName, &v); FAILED(hr))
                return hr;
            passage.name = TextOf(v);
            if (const HRESULT hr = ReadField(table.Get(), kCRoutesPassageClosed, &v); FAILED(hr))
                return hr;
            // The column says closed, the member says allowed, so the sense is turned round here
            // and in SetPassageAllowed.
            passage.allowed = v.lVal == 0;
            // The operator's last choice, kept in the ini file, wins over the table.
            const int stored = ini.ReadInteger("Passages", std::to_string(passage.row), -1);
            // Only a stored 0 or 1 that contradicts the table leads to a write; -1 for no entry,
            // or any other number, leaves the table's value. An open passage with a stored 0 gets
            // 1 in the closed column.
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
    std::int32_t count = 0;
    const auto passages = [&c](CRoutesTable** t) { return c->GetPassageTable(t); };
    if (const HRESULT hr = OpenOrdered(passages, kCRoutesPassageName, table, &count); FAILED(hr))
        return hr;
    // Rows run from 0 to count - 1: with 5 passages, row 5 is refused.
    if (count == 0 || row < 0 || row >= count)
        return E_FAIL;
    if (const HRESULT hr = table->Move(row); FAILED(hr))
        return hr;
    Variant v;
    if (const HRESULT hr = ReadField(table.Get(), kCRoutesPassageClosed, &v); FAILED(hr))
        return hr;
    // Nothing to change, so neither the table nor the ini file is written.
    if ((v.lVal == 0) == allowed)
        return S_OK;
    // The field is read back after the update, and the ini file is written only when the table
    // really holds the new value. Otherwise a refused choice would be applied again by the next
    // GetPassages.
    if (FAILED(table->SetField(Variant::I4(kCRoutesPassageClosed), Variant::I4(allowed ? 0 : 1))) ||
        FAILED(table->Update()) || FAILED(ReadField(table.Get(), kCRoutesPassageClosed, &v)) ||
        (v.lVal == 0) != allowed)
        return E_FAIL;
    WritePassageSetting(row, allowed);
    return S_OK;
}

// Points are appended to `positions`, so a caller that wants only this outline clears it first, as
// ShowPassageOutline does.
HRESULT CRoutesManager::ReadPassageOutline(std::int32_t row, std::vector<GeoPoint>* positions) const
{
    const std::shared_ptr<CRoutesComponent> c = Component();
    if (!initialised_ || !c)
        return OLE_E_BLANK;
    if (row < 0 || !positions)
        return E_INVALIDARG;
    RefPtr<CRoutesTable> table;
    std::int32_t count = 0;
    const auto passages = [&c](CRoutesTable** t) { return c->GetPassageTable(t); };
    if (const HRESULT hr = OpenOrdered(passages, kCRoutesPassageName, table, &count); FAILED(hr))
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
    // Anything but an array of 4-byte elements is refused, as is an odd number of them, which
    // would leave a longitude without its latitude.
    if (!a || a->cbElements != 4 || a->ElementCount() % 2 != 0)
        return E_FAIL;
    // Steps through the bytes one pair at a time: 10 integers are 40 bytes and give 5 points.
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
    // Cleared first, so a failed read leaves no outline from another passage and the shown flag
    // goes false with it.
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
    // All zero for a missing end or equal ends.
    const TCRoutesRestriction r(a, b);
    // A valid line has its end A in entry 0, and A is never 0, 0 there, so one entry is enough to
    // test.
    if (r.points[0] == GeoPoint{})
        return E_INVALIDARG;
    RefPtr<CRoutesTable> table;
    if (FAILED(c->GetRestrictionTable(table.Put())))
        return E_FAIL;
    const auto& p = r.points;
    // The closed ring round the line: A + 90, A - 90, B - 90, B + 90, A + 90.
    SAFEARRAY* ring = SafeArrayCreateVector(VT_I4, 0, 10);
    if (!ring)
        return E_FAIL;
    // A byte offset: five corners of 8 bytes fill exactly the 10 integers of the array. The first
    // corner comes again at the end to close the ring.
    std::size_t k = 0;
    for (const GeoPoint& corner : {p[1], p[2], p[4], p[5], p[1]}) {
        std::memcpy(ring->data.data() + k, &corner.lon, 4);
        std::memcpy(ring->data.data() + k + 4, &corner.lat, 4);
        k += 8;
    }
    const Variant area = Variant::Array(ring);
    std::int32_t count = 0;
    // The chain stops at the first failure, and its order counts: a new row, its fields, then
    // Update to store them. The name is a running number, so with two lines held the next is "3".
    if (FAILED(table->GetCount(&count)) || FAILED(table->AddNew()) ||
        FAILED(table->SetField(Variant::I4(kCRoutesRestrictionName),
                               CursorBstr(std::to_string(restrictions.size() + 1)))) ||
        FAILED(table->SetField(Variant::I4(kCRoutesRestrictionKind), Variant::I4(1))) ||
        FAILED(table->SetField(Variant::I4(kCRoutesRestrictionArea), area)) || FAILED(table->Update()))
        return E_FAIL;
    // Added only after the table took the row, because DeleteRestriction uses one index for both
    // the table and this list.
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
    // With an empty table there is nothing to delete, and any index counts as done.
    if (count == 0)
        return true;
    if (index < 0 || index >= count || FAILED(table->Move(index)) || FAILED(table->Delete()) ||
        FAILED(table->Update()))
        return false;
    // The list is changed only after the table, and only where it has such an entry, since it may
    // be shorter than the table.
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
    // The count is read again after each deletion, so the loop ends when the table itself reports
    // no rows. A failure returns E_FAIL with the rows deleted so far gone.
    while (count != 0) {
        if (FAILED(table->Delete()) || FAILED(table->Update()))
            return E_FAIL;
        // One entry goes for each deleted row; the test is needed because pop_back on an empty
        // vector is undefined.
        if (!restrictions.empty())
            restrictions.pop_back();
        if (FAILED(table->GetCount(&count)))
            return E_FAIL;
    }
    return S_OK;
}
