// The presentation libraries "S52" and "C-Map": symbolisation of features into a drawer, colours, backdrop.
#pragma once

#include "engine/IGeoColorTable.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/IGeoProperties.h"
#include "engine/present/GeoDraw.h"
#include "engine/present/GeometryMemo.h"
#include "engine/present/HazardDepthMemo.h"
#include "engine/present/PortrayalMemo.h"
#include "engine/present/S52Colours.h"
#include "platform/com/ComObject.h"

#include <QImage>
#include <QPainterPath>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace present {

// Features of one dataset handed to the library together.
struct FeatureBatch {
    const RenderFeature* const* features = nullptr;
    std::int32_t count = 0;
    // Depths the dataset offers as contours as a whole; the displayed safety contour is chosen among them.
    // Null: among the contours of the batch itself.
    const std::vector<double>* datasetContours = nullptr;
    // Where finer data covers the picture (logical coordinates): the batch does not show there.
    std::shared_ptr<const QPainterPath> mask;
    // Compilation scale of the batch's dataset (1:N); 0 when not known.
    std::uint32_t compilationScale = 0;
    // The finest compilation scale among the datasets of the picture (1:N); 0 when not known.
    std::uint32_t finestCompilationScale = 0;
    // The owner of the features (a decoded cell, unchanged while it lives) and each feature's index among
    // its features: the library keeps their instructions from picture to picture. Null: not kept.
    std::shared_ptr<const void> owner;
    const std::uint32_t* ownerIndexes = nullptr;
    // The features around the batch's own that the procedures learn from by position (the structure a
    // topmark stands on, other lights' sectors), when the batch holds only some of its cell's features;
    // null: the batch's own.
    const RenderFeature* const* neighbours = nullptr;
    std::int32_t neighbourCount = 0;
    // The context's mapping is this engine's projection turned by the context's viewport (as a turned
    // picture's query draws): the projected geometry can be kept like that of an unturned one.
    bool turnedByViewport = false;
};

class PresentationLibrary final
    : public ComObject<PresentationLibrary, IGeoPresentationLibrary, IGeoPresentationLibraryInfo,
                       IGeoColorTable, IGeoProperties> {
public:
    enum class Style {
        S52,        // "S52"
        PaperChart, // "C-Map": the same rules with symbolised boundaries always
    };
    // pixelsPerMetre sets the size of symbols, lines and texts.
    PresentationLibrary(Style style, std::int32_t pixelsPerMetre);
    static RefPtr<PresentationLibrary> Create(Style style, std::int32_t pixelsPerMetre)
    {
        return MakeComObject<PresentationLibrary>(style, pixelsPerMetre);
    }

    HRESULT QueryDrawExt(IGeoDatabaseQuery* const* queries, std::int32_t count, GeoDrawContext* context,
                         const GeoDispParams* params) override;
    HRESULT GetVisibleObjectsExt(IGeoDatabaseQuery* const* queries, std::int32_t count,
                                 GeoDrawContext* context, const GeoDispParams* params,
                                 IEnumVisibleObjects** objects) override;
    HRESULT DrawFeatures(const RenderFeature* features, std::int32_t count, GeoDrawContext* context,
                         const GeoDispParams* params) override;
    HRESULT DrawObject(IGeoObject* object, GeoDrawContext* context, const GeoDispParams* params) override;
    HRESULT FillArea(QPainter* painter, const QPoint* points, std::int32_t count, std::int32_t fill,
                     const GeoDispParams* params) override;

    HRESULT GetName(std::u16string* name) override;
    HRESULT GetTopicId(std::u16string* topic) override;

    HRESULT GetColorCount(std::int32_t* count) override;
    HRESULT GetColors(std::int32_t scheme, std::int32_t count, tagCMColorEntry* colors) override;
    HRESULT SetPaletteIndexMap(std::int32_t count, const std::uint16_t* indexes) override;
    HRESULT GetPaletteIndexMap(std::int32_t* count, std::uint16_t* indexes, std::int32_t capacity) override;

    HRESULT PutProperty(std::int32_t n, const Variant& value) override;
    HRESULT GetProperty(std::int32_t n, Variant* value) override;

    // The items DrawFeatures would queue (for a context whose drawer may be absent).
    HRESULT BuildItems(const RenderFeature* features, std::int32_t count, const GeoDrawContext& context,
                       const GeoDispParams* params, std::vector<DrawItem>* items);
    HRESULT BuildItems(const FeatureBatch& batch, const GeoDrawContext& context, const GeoDispParams* params,
                       std::vector<DrawItem>* items);
    // Queues the batch's items on `draw`.
    HRESULT DrawBatch(const FeatureBatch& batch, const GeoDrawContext& context, const GeoDispParams* params,
                      GeoDraw& draw);

    double PixelsPerMm() const { return pxPerMm_; }

private:
    const Style style_;
    const double pxPerMm_;
    std::mutex mapLock_;
    std::vector<std::uint16_t> indexMap_; // empty: the identity
    // The no-data pattern's tile by colour scheme (the size is the library's): made once, not per backdrop.
    std::mutex tileLock_;
    std::map<std::int32_t, QImage> noDataTiles_;
    std::atomic<bool> highlight_{false};
    PortrayalMemo memo_;
    GeometryMemo geometry_;
    HazardDepthMemo hazardDepths_;
};

} // namespace present
