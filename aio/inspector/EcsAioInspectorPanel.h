// The logic behind the notices window: the listed notices as copies, the grid rows, the selected notice's
// attribute page and tabs, the status page and the notice search.
#pragma once

#include "aio/inspector/AioInfoRecords.h"
#include "engine/sdk/IGdbFeatures.h"
#include "engine/sdk/SdkRefPtr.h"

#include <string>
#include <vector>

class TOstrelAIOInspector;

// Tab objects from this on name picture pages.
inline constexpr int kPictureTabBase = 1000;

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
    // The page of a tab's object: -1 the attributes, 0 to 999 a text, 1000 on a picture.
    void ShowSelectedPage(int tabObject);
    // The shown picture follows a change of the colour scheme.
    void RefreshPicture();
    void ZoomIn();
    void ZoomOut();
    int GetZoom() const;

    // One text or picture page of the chosen notice.
    struct FileEntry {
        std::vector<std::uint8_t> data;
        std::wstring name;
    };

    const std::vector<ostrel::aio_info::Feature>& Features() const { return features; }
    const ostrel::aio_info::Feature& CurrentFeature() const { return currentFeature; }
    const ostrel::aio_info::BlobStore& Files() const { return files; }
    const std::vector<FileEntry>& Texts() const { return texts; }
    const std::vector<FileEntry>& Pictures() const { return pictures; }
    int CurrentText() const { return currentText; }
    int CurrentPicture() const { return currentPicture; }

private:
    void ShowFeatureDetails(const ostrel::aio_info::Feature& feature);
    void FillAttributeList(const std::vector<ostrel::aio_info::Attribute>& attributes);
    void LoadTexts(const ostrel::aio_info::Feature& feature);
    void ShowCurrentText();
    void LoadPictures(const ostrel::aio_info::Feature& feature);
    void ShowCurrentPicture();
    void BuildDetailTabs();
    void SelectOnChart(const sdk::gdb::ObjectID& id);

    TOstrelAIOInspector* form;
    std::vector<ostrel::aio_info::Feature> features;
    ostrel::aio_info::Feature currentFeature;
    ostrel::aio_info::BlobStore files;
    std::vector<FileEntry> texts;
    int currentText = -1;
    std::vector<FileEntry> pictures;
    int currentPicture = -1;
};
