// The engine's legend component: what a chart dataset says about itself at one position.
#pragma once

#include "engine/IChartLegend.h"
#include "engine/core/DatabaseState.h"
#include "platform/com/ComObject.h"

#include <memory>
#include <optional>

namespace ce {

class ChartLegend final : public ComObject<ChartLegend, IChartLegend> {
public:
    HRESULT SetDataset(IGeoDataSet* dataset, IGeoProjection* projection, std::int32_t lon,
                       std::int32_t lat) override;
    HRESULT GetText(std::int32_t item, std::u16string* text) override;
    HRESULT GetNumber(std::int32_t item, double* value) override;
    HRESULT GetMagneticVariation(double* unused, double* variation, std::int32_t* year,
                                 double* annualChange) override;

private:
    std::shared_ptr<const DatabaseState> state_;
    const CatalogueEntry* entry_ = nullptr; // kept alive by state_
    std::optional<DatasetParameters> parameters_;
    std::shared_ptr<const CellData> cell_;
    GeoPoint position_;
};

HRESULT CreateChartLegend(REFIID iid, void** out);

} // namespace ce
