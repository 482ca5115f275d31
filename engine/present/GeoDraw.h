// The drawer: a display list of symbolised features bucketed by priority, painted with QPainter.
#pragma once

#include "engine/IGeoDraw.h"
#include "engine/IGeoProperties.h"
#include "engine/present/LabelPlacement.h"
#include "engine/present/LibrarySprites.h"
#include "engine/present/Symbolisation.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionList.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QRgb>
#include <QSize>
#include <QTransform>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace present {

// One thing to paint: an instruction with its geometry in logical coordinates and its colours resolved.
struct DrawItem {
    // Moves that cannot throw (the path shares its data), so that growing lists move items instead of
    // copying them.
    DrawItem() = default;
    DrawItem(const DrawItem&) = default;
    DrawItem(DrawItem&&) noexcept = default;
    DrawItem& operator=(const DrawItem&) = default;
    DrawItem& operator=(DrawItem&&) noexcept = default;

    std::int32_t priority = 0; // 0..9999
    Instruction in;
    QPainterPath path; // the area (even-odd) or the lines
    // The same path in device pixels of a picture of deviceSize (LogicalToDevice), when made with the item.
    QPainterPath devicePath;
    QSize deviceSize;
    QPointF anchor; // where a symbol, text, sounding or light goes
    QRgb colour = 0;
    // The colour of every token for the library's drawings (symbols, line styles, patterns); shared by the
    // items of a picture.
    std::shared_ptr<const ColourTable> colours;
    double pxPerMm = 4.9;
    IUnknown* database = nullptr; // for the picture record; not owned
    GUID dataset;
    bool fromDataset = false;
    // Where finer data covers the picture (logical coordinates, even-odd): the item does not show there.
    // Lines and areas are cut by it, symbols and texts whose place lies in it are left out.
    std::shared_ptr<const QPainterPath> mask;
    std::int32_t feature = -1; // index of the feature in the batch it was built from
    // The feature's class, and for a text of a line or area the bounding box of its lines (logical
    // coordinates): the texts of one object cut at a cell seam show once.
    std::int32_t objectClass = 0;
    QRectF objectExtent;
};

// The size of the picture a context draws on (its image, else its painter's device); empty when unknown.
QSize PictureSize(const GeoDrawContext& context);
// Logical coordinates (origin at the centre, y upwards) to device pixels of a picture of this size.
QTransform LogicalToDevice(QSize size);
// Makes the text face of the chart texts ready once per process (the font system reads its fonts at the first
// use), so that it is not done in the first picture; does nothing without a GUI application.
void PrepareTextFaces();

// Gives the GeoDraw object behind an IGeoDraw made by this library (one reference).
inline constexpr IID IID_GeoDrawImplementation =
    MakeGuid(0x2E5EF68A, 0x707E, 0x47AA, {0xAD, 0x4B, 0x05, 0xE6, 0x6F, 0x4E, 0x0D, 0x4A});

struct TextFaces;

class GeoDraw final : public ComObject<GeoDraw, IGeoDraw, IGeoProperties> {
public:
    GeoDraw();
    ~GeoDraw() override;
    static RefPtr<GeoDraw> Create() { return MakeComObject<GeoDraw>(); }
    // The GeoDraw behind a drawer this library made; null for any other drawer or none.
    static RefPtr<GeoDraw> Of(IGeoDraw* drawer);

    HRESULT Play(GeoDrawContext* context, const GeoDispParams* params) override;
    HRESULT End() override;
    HRESULT Advise(IGeoDrawEvents* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    HRESULT PutProperty(std::int32_t n, const Variant& value) override;
    HRESULT GetProperty(std::int32_t n, Variant* value) override;

    // Queues items for the next Play (priorities are clamped to 0..9999); their databases are held until End.
    void Add(std::vector<DrawItem> items);
    // The queued items in the order Play paints them.
    std::vector<const DrawItem*> ItemsInOrder() const;
    // The texts the last Play painted, where it painted them.
    const std::vector<PlacedLabel>& PaintedTexts() const { return texts_; }
    // Whether Play moves or leaves out texts that would overprint others (on unless switched off).
    void SetTextPlacement(bool on) { placeTexts_ = on; }

protected:
    // The implementation object itself, for the libraries of this engine (IID_GeoDrawImplementation).
    HRESULT QueryOtherInterface(REFIID iid, void** out) override;

private:
    void FireLayer(QPainter& painter, const QTransform& logical, std::int32_t priority);

    static constexpr std::size_t kBuckets = 100;
    std::vector<std::vector<DrawItem>> batches_; // as queued
    std::vector<RefPtr<IUnknown>> databases_;    // a reference to each database the queued items come from
    ConnectionList<IGeoDrawEvents> sinks_;

    std::int32_t patternOriginX_ = 0;
    std::int32_t patternOriginY_ = 0;
    bool patternOriginValid_ = false;
    QRegion clearance_;
    bool placeTexts_ = true;
    std::vector<PlacedLabel> texts_;
    // Kept from picture to picture (a drawer paints on one thread at a time).
    LibrarySprites library_;
    std::unique_ptr<TextFaces> faces_;
};

} // namespace present
