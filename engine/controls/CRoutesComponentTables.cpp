// The component's tables as the rows its cursors walk: read live under the component's lock, changed only
// through the component's own operations.
#include "engine/controls/CRoutesComponent.h"

#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/Cp1252.h"

#include <QString>

#include <cstring>

namespace {

// The tables keep their texts as Windows-1252 bytes, while a cursor hands out UTF-16.
Variant CursorText(const std::string& cp1252)
{
    return Variant::Bstr(FromCp1252(cp1252).toStdU16String());
}

// Longitude, latitude pairs as a VT_I4 array.
Variant PairArray(const GeoPoint* points, std::size_t count)
{
    // Pair k fills bytes 8k to 8k + 7, so the five points of a restriction make ten elements, the
    // last pair at offsets 32 and 36. If the array cannot be created the result is an empty
    // Variant.
    SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, static_cast<std::uint32_t>(2 * count));
    if (!a)
        return {};
    for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(a->data.data() + 8 * k, &points[k].lon, 4);
        std::memcpy(a->data.data() + 8 * k + 4, &points[k].lat, 4);
    }
    return Variant::Array(a);
}

} // namespace

// Ports are read only: Write and Remove are not overridden, so the base class refuses both. The
// component is held by plain pointer and has to outlive every cursor on these rows.
class CRoutesComponent::PortRows : public CRoutesTableRows {
public:
    explicit PortRows(const CRoutesComponent* c) : c_(c) {}

    std::int32_t Count() const override
    {
        // Each method takes the lock for its own duration only, so a cursor walking the rows never
        // holds it between two calls.
        std::lock_guard guard(c_->lock_);
        c_->ReadTables();
        return static_cast<std::int32_t>(c_->ports_.size());
    }

    HRESULT Read(std::int32_t row, std::int32_t column, Variant* value) const override
    {
        std::lock_guard guard(c_->lock_);
        c_->ReadTables();
        if (row < 0 || row >= static_cast<std::int32_t>(c_->ports_.size()))
            return E_INVALIDARG;
        // The reference is good only while the lock is held, so each value is built before
        // returning. Positions leave here in degrees, unlike the outlines and areas of the other
        // two tables, which stay in engine units.
        const CRoutesPortRow& p = c_->ports_[static_cast<std::size_t>(row)];
        switch (column) {
        case kCRoutesPortName:
            *value = CursorText(p.name);
            return S_OK;
        case kCRoutesPortCountry:
            *value = CursorText(p.country);
            return S_OK;
        case kCRoutesPortLatitude:
            *value = Variant::R8(nrm2deg(p.position.lat));
            return S_OK;
        case kCRoutesPortLongitude:
            *value = Variant::R8(nrm2deg(p.position.lon));
            return S_OK;
        case kCRoutesPortMaxDepth:
            *value = Variant::R8(p.maxDepth);
            return S_OK;
        case kCRoutesPortSize:
            *value = Variant::I4(p.sizeCode);
            return S_OK;
        case kCRoutesPortFlags:
            *value = Variant::I4(p.flags);
            return S_OK;
        case kCRoutesPortWeb:
            *value = CursorText(p.web);
            return S_OK;
        case kCRoutesPortEmail:
            *value = CursorText(p.email);
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    // Names and countries in the byte order the table was built in.
    bool Before(std::int32_t column, std::int32_t a, std::int32_t b) const override
    {
        // Other columns go to the base class before the lock is taken: its Before calls Read,
        // which locks the same non-recursive mutex, and would deadlock if it were already held
        // here.
        if (column != kCRoutesPortName && column != kCRoutesPortCountry)
            return CRoutesTableRows::Before(column, a, b);
        std::lock_guard guard(c_->lock_);
        // The tables are not read here; the row numbers come from an earlier Count, which has
        // filled them. Comparing bytes puts accented capitals, which lie above 0x7F in
        // Windows-1252, after Z.
        const CRoutesPortRow& pa = c_->ports_.at(static_cast<std::size_t>(a));
        const CRoutesPortRow& pb = c_->ports_.at(static_cast<std::size_t>(b));
        return column == kCRoutesPortName ? pa.name < pb.name : pa.country < pb.country;
    }

    // The name filter takes the names that start with the text, whatever the case.
    bool Passes(std::int32_t column, std::int32_t row, const Variant& value) const override
    {
        // Delegated before locking for the same reason as in Before, since the base Passes also
        // calls Read.
        if (column != kCRoutesPortName)
            return CRoutesTableRows::Passes(column, row, value);
        std::lock_guard guard(c_->lock_);
        // The name is decoded first so that accented letters match without regard to case as well.
        // "ham" passes Hamburg but not Birmingham.
        return FromCp1252(c_->ports_.at(static_cast<std::size_t>(row)).name)
            .startsWith(QString::fromStdU16String(value.bstrVal), Qt::CaseInsensitive);
    }

private:
    const CRoutesComponent* c_;
};

// Takes a non-const component, unlike the ports, because Write changes a passage through it.
class CRoutesComponent::PassageRows : public CRoutesTableRows {
public:
    explicit PassageRows(CRoutesComponent* c) : c_(c) {}

    std::int32_t Count() const override
    {
        std::lock_guard guard(c_->lock_);
        c_->ReadTables();
        return static_cast<std::int32_t>(c_->passages_.size());
    }

    HRESULT Read(std::int32_t row, std::int32_t column, Variant* value) const override
    {
        std::lock_guard guard(c_->lock_);
        c_->ReadTables();
        if (row < 0 || row >= static_cast<std::int32_t>(c_->passages_.size()))
            return E_INVALIDARG;
        const CRoutesPassageRow& p = c_->passages_[static_cast<std::size_t>(row)];
        switch (column) {
        case kCRoutesPassageName:
            *value = CursorText(p.name);
            return S_OK;
        case kCRoutesPassageClosed:
            *value = Variant::I4(p.closed ? 1 : 0);
            return S_OK;
        case kCRoutesPassageOutline:
            // The area's outer ring; nothing for an area without one.
            *value = p.rings.empty() ? Variant() : PairArray(p.rings.front().data(), p.rings.front().size());
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    bool Before(std::int32_t column, std::int32_t a, std::int32_t b) const override
    {
        // As for the ports, the base class has to be called without the lock.
        if (column != kCRoutesPassageName)
            return CRoutesTableRows::Before(column, a, b);
        std::lock_guard guard(c_->lock_);
        return c_->passages_.at(static_cast<std::size_t>(a)).name <
               c_->passages_.at(static_cast<std::size_t>(b)).name;
    }

    // Only whether a passage is closed changes.
    HRESULT Write(std::int32_t row, const std::map<std::int32_t, Variant>& fields) override
    {
        // All columns are checked before anything is changed, so an update that mixes the closed
        // flag with another column is refused whole.
        for (const auto& [column, value] : fields)
            if (column != kCRoutesPassageClosed)
                return E_ACCESSDENIED;
        const auto closed = fields.find(kCRoutesPassageClosed);
        // No lock is held here, as SetPassageClosed takes it and checks the row. Setting the flag
        // on a new row, numbered Count(), therefore fails with E_INVALIDARG. Any nonzero value
        // closes the passage.
        return closed == fields.end() ? S_OK : c_->SetPassageClosed(row, closed->second.ToInt64() != 0);
    }

private:
    CRoutesComponent* c_;
};

// Rows can be added at the end and removed, but an existing one cannot be edited. ReadTables is
// not needed here, because restrictions come from AddRestriction and not from the chart database.
class CRoutesComponent::RestrictionRows : public CRoutesTableRows {
public:
    explicit RestrictionRows(CRoutesComponent* c) : c_(c) {}

    std::int32_t Count() const override
    {
        std::lock_guard guard(c_->lock_);
        return static_cast<std::int32_t>(c_->restrictions_.size());
    }

    HRESULT Read(std::int32_t row, std::int32_t column, Variant* value) const override
    {
        std::lock_guard guard(c_->lock_);
        if (row < 0 || row >= static_cast<std::int32_t>(c_->restrictions_.size()))
            return E_INVALIDARG;
        const Restriction& r = c_->restrictions_[static_cast<std::size_t>(row)];
        switch (column) {
        case kCRoutesRestrictionName:
            *value = Variant::Bstr(r.name);
            return S_OK;
        case kCRoutesRestrictionKind:
            *value = Variant::I4(r.kind);
            return S_OK;
        case kCRoutesRestrictionArea:
            *value = PairArray(r.ring.data(), r.ring.size());
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    // A new row needs its area: ten integers.
    HRESULT Write(std::int32_t row, const std::map<std::int32_t, Variant>& fields) override
    {
        // Only the number after the last row is accepted, which is what a cursor passes for a row
        // begun with AddNew. Count and AddRestriction each take the lock themselves, so it must
        // not be held across this method.
        if (row != Count())
            return E_ACCESSDENIED;
        const auto area = fields.find(kCRoutesRestrictionArea);
        // A missing area and one that is not an array both become null, so that one check below
        // refuses them.
        const SAFEARRAY* a = area == fields.end() || !area->second.IsArray() ? nullptr : area->second.parray;
        // Type and count are checked before the raw copy: ten 4-byte integers are exactly the 40
        // bytes the loop reads.
        if (!a || a->vt != VT_I4 || a->cDims() != 1 || a->ElementCount() != 10)
            return E_INVALIDARG;
        std::array<GeoPoint, 5> ring;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            std::memcpy(&ring[k].lon, a->data.data() + 8 * k, 4);
            std::memcpy(&ring[k].lat, a->data.data() + 8 * k + 4, 4);
        }
        const auto name = fields.find(kCRoutesRestrictionName);
        const auto kind = fields.find(kCRoutesRestrictionKind);
        // A missing name becomes empty and a missing kind 1, the same defaults as in the
        // declaration of AddRestriction.
        return c_->AddRestriction(ring, name == fields.end() ? std::u16string() : name->second.bstrVal,
                                  kind == fields.end() ? 1
                                                       : static_cast<std::int32_t>(kind->second.ToInt64()));
    }

    HRESULT Remove(std::int32_t row) override
    {
        std::lock_guard guard(c_->lock_);
        if (row < 0 || row >= static_cast<std::int32_t>(c_->restrictions_.size()))
            return E_INVALIDARG;
        // Later rows move down by one: after row 1 of four is removed, the former row 2 is row 1.
        // Row numbers taken earlier no longer fit, which is why the cursor rebuilds its view after
        // a removal.
        c_->restrictions_.erase(c_->restrictions_.begin() + row);
        return S_OK;
    }

private:
    CRoutesComponent* c_;
};

// The cursor shares ownership of the row adapter, but the adapter does not keep the component
// alive.
HRESULT CRoutesComponent::GetPortTable(CRoutesTable** table) const
{
    return NewCRoutesTable(std::make_shared<PortRows>(this), table);
}

// Not const, because a cursor on this table can close and open passages.
HRESULT CRoutesComponent::GetPassageTable(CRoutesTable** table)
{
    return NewCRoutesTable(std::make_shared<PassageRows>(this), table);
}

HRESULT CRoutesComponent::GetRestrictionTable(CRoutesTable** table)
{
    return NewCRoutesTable(std::make_shared<RestrictionRows>(this), table);
}
