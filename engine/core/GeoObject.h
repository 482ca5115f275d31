// A chart object of an open database: one feature of a decoded cell, with its attributes, properties,
// relations and geometry.
#pragma once

#include "engine/IEnumGeoObjectRelations.h"
#include "engine/IGeoObject.h"
#include "engine/core/DatabaseState.h"
#include "platform/com/ComObject.h"

#include <memory>
#include <vector>

namespace ce {

class GeoDatabase;

// Gives the GeoObject behind an IGeoObject of this engine (one reference).
inline constexpr IID IID_GeoObjectImplementation =
    MakeGuid(0x6B0B7A1E, 0x3C52, 0x4F0C, {0x9D, 0x1E, 0x4A, 0x77, 0x2B, 0x8C, 0x51, 0x0D});

class GeoObject final : public ComObject<GeoObject, IGeoObject> {
public:
    GeoObject(RefPtr<GeoDatabase> database, std::shared_ptr<const DatabaseState> state,
              std::shared_ptr<const CellData> cell, std::uint32_t index);
    static RefPtr<IGeoObject> Make(const RefPtr<GeoDatabase>& database,
                                   const std::shared_ptr<const DatabaseState>& state,
                                   const std::shared_ptr<const CellData>& cell, std::uint32_t index);

    HRESULT GetGuid(GUID* guid) override;
    HRESULT GetMaster(IGeoObject** master) override;
    HRESULT GetClassCode(std::int32_t* code) override;
    HRESULT GetGeometryType(std::int32_t* type) override;
    HRESULT GetAttribute(std::int32_t code, IGeoAttribute** attribute) override;
    HRESULT EnumAttributes(IEnumGeoAttributes** enumerator) override;
    HRESULT EnumRelations(IEnumGeoObjectRelations** relations) override;
    HRESULT GetProperty(std::int32_t n, Variant* value) override;
    HRESULT GetDataSet(IGeoDataSet** dataset) override;
    HRESULT GetMetricsBlob(SAFEARRAY** blob) override;
    HRESULT GetGeometryDescription(SAFEARRAY** description) override;
    HRESULT GetScreenMetrics(IGeoProjection* projection, const GeoRect* clip, TMapMetrics* out) override;

    const RenderFeature& Feature() const { return cell_->features[index_]; }
    const CellFeatureInfo& Info() const { return cell_->infos[index_]; }
    const CellData& Cell() const { return *cell_; }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override;

private:
    const RefPtr<GeoDatabase> database_;
    const std::shared_ptr<const DatabaseState> state_;
    const std::shared_ptr<const CellData> cell_;
    const std::uint32_t index_;
};

// An attribute (code and value).
class GeoAttribute final : public ComObject<GeoAttribute, IGeoAttribute> {
public:
    GeoAttribute(std::int32_t code, Variant value) : code_(code), value_(std::move(value)) {}
    HRESULT GetCode(std::int32_t* code) override;
    HRESULT GetValue(Variant* value) override;

private:
    const std::int32_t code_;
    const Variant value_;
};

// `value` as a new attribute `code` in *out: E_POINTER without a place, E_FAIL (nothing made) without a
// value.
HRESULT HandOutAttribute(IGeoAttribute** out, std::int32_t code, const Variant* value);

// The geometry description of a stored metrics blob (offsets of IGeoObject.h); empty when the blob is
// damaged or has no geometry.
std::vector<std::uint8_t> GeometryDescriptionOf(const std::uint8_t* metrics, std::size_t size);

} // namespace ce
