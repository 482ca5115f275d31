// The logic behind the notices window: the listed notices as copies, the grid rows, the selected notice's
// attribute page and tabs, the status page and the notice search.
#pragma once

#include "aio/inspector/AioInfoRecords.h"
#include "platform/chartsdk/IGdbFeatures.h"
#include "platform/chartsdk/SdkRefPtr.h"

#include <string>
#include <vector>

class TOstrelAIOInspector;

class cEcsAioInspectorPanel {
public:
    explicit cEcsAioInspectorPanel(TOstrelAIOInspector* form);
    virtual ~cEcsAioInspectorPanel() = default;

    // Lists the features sorted by notice order and selects the row of `selectedId` (row 1 when none).
    bool ShowFeatures(const std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>& features,
                      const sdk::gdb::ObjectID& selectedId);
    // Makes the notice of a grid row current; false for a row that shows none.
    bool SelectRow(int row);
    void ShowStatus();
    void Reset();

    const std::vector<ostrel::aio_info::Feature>& Features() const { return features; }
    const ostrel::aio_info::Feature& CurrentFeature() const { return currentFeature; }

private:
    void ShowFeatureDetails(const ostrel::aio_info::Feature& feature);
    void SelectOnChart(const sdk::gdb::ObjectID& id);

    TOstrelAIOInspector* form;
    std::vector<ostrel::aio_info::Feature> features;
    ostrel::aio_info::Feature currentFeature;
};
