// The overlay's 2D graphics: geometry paths in view pixels, textures holding a copy of the chart picture,
// render targets painting into a texture, and the graphic context that makes them. All drawn with QPainter.
#pragma once

#include "engine/sdk/SdkRefPtr.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

namespace sdk {

struct PointF2D {
    float x = 0.0f;
    float y = 0.0f;
};
using PointF2DVec = std::vector<PointF2D>;

// A 2D affine transformation: m11, m12, m21, m22, dx, dy.
struct Matrix2D {
    float m11 = 1.0f, m12 = 0.0f, m21 = 0.0f, m22 = 1.0f, dx = 0.0f, dy = 0.0f;
    QTransform ToQt() const { return QTransform(m11, m12, m21, m22, dx, dy); }
};

} // namespace sdk

namespace sdk::geometry {

// Combine modes: the area either path covers; the part both paths cover.
constexpr std::int32_t kCombineUnion = 0;
constexpr std::int32_t kCombineIntersect = 1;

// A path of figures in view pixels. Figures are point sequences, closed (areas) or open (lines, points);
// a combination keeps the figures and narrows the area they may show in, so lines and points are cut
// exactly where they are drawn. An infinite path covers the whole plane.
class I2DGeometryPath : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "I2DGeometryPath";

    struct Figure {
        QPolygonF points;
        bool closed = false;
    };

    // Editing: figures go in between BeginEdit and FinishEdit (BeginFinishGeometryPathEdit does both).
    SDKResult BeginEdit();
    SDKResult FinishEdit();
    SDKResult BeginFigure(const PointF2D& start);
    SDKResult AddLines(const PointF2D* points, std::uint32_t count);
    SDKResult EndFigure(bool closed);

    // This path combined with `other` (moved by `matrix`) into *out. The union joins the areas of the two
    // (their lines and points are left out).
    SDKResult Combine(const I2DGeometryPath* other, const Matrix2D& matrix, std::int32_t mode,
                      SDKRefPtr<I2DGeometryPath>* out) const;
    // True when nothing of the path shows.
    SDKResult IsEmpty(bool* empty) const;
    // The bounds of what shows, moved by `matrix`.
    SDKResult GetBounds(const Matrix2D& matrix, float* x, float* y, float* width, float* height) const;
    // Whether the point lies in a closed figure, or within `reach` pixels of an open one, where the path shows.
    bool Contains(const QPointF& point, double reach) const;

    bool Infinite() const { return infinite_; }
    const std::vector<Figure>& Figures() const { return figures_; }
    // The area the figures show in; null when not narrowed.
    const QPainterPath* Clip() const { return clip_ ? &*clip_ : nullptr; }
    // The closed figures as one even-odd area (rings inside rings are holes).
    QPainterPath Area() const;

protected:
    ~I2DGeometryPath() = default;

private:
    friend class I2DGeometryPathFactory;
    void SetArea(const QPainterPath& area);
    bool infinite_ = false;
    bool editing_ = false;
    std::optional<QPainterPath> area_; // an area given whole rather than by figures
    bool figureOpen_ = false;
    std::vector<Figure> figures_;
    std::optional<QPainterPath> clip_;
};

class I2DGeometryPathFactory : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "I2DGeometryPathFactory";
    SDKResult NewPath(SDKRefPtr<I2DGeometryPath>* out);
    SDKResult NewInfinitePath(SDKRefPtr<I2DGeometryPath>* out);
    // A path covering an area given whole (in view coordinates).
    SDKResult NewAreaPath(const QPainterPath& area, SDKRefPtr<I2DGeometryPath>* out);

protected:
    ~I2DGeometryPathFactory() = default;
};

// Edits a path for the guard's life: begins at construction, finishes when the guard goes.
class BeginFinishGeometryPathEdit {
public:
    explicit BeginFinishGeometryPathEdit(const SDKRefPtr<I2DGeometryPath>& path);
    ~BeginFinishGeometryPathEdit();
    BeginFinishGeometryPathEdit(const BeginFinishGeometryPathEdit&) = delete;
    BeginFinishGeometryPathEdit& operator=(const BeginFinishGeometryPathEdit&) = delete;
    // The path being edited, or null when the edit could not begin.
    I2DGeometryPath* Editor() const { return editing_ ? path_.Get() : nullptr; }

private:
    SDKRefPtr<I2DGeometryPath> path_;
    bool editing_ = false;
};

} // namespace sdk::geometry

namespace sdk::vis::scene {

// A picture held by the SDK: a copy of the pixels it was set up with.
class ITexture : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "ITexture";
    // Takes a copy of `image`.
    SDKResult SetUp(const QImage& image);
    // Takes a copy of pixels in memory: `pixels` holds stride * height bytes (elements of type 2); format
    // kPixelsBgra32 only; flags 1.
    static constexpr std::int32_t kPixelsBgra32 = 2;
    SDKResult SetUp(std::uint32_t width, std::uint32_t height, std::int32_t format, std::uint32_t stride,
                    std::int32_t flags, const SDKArray& pixels);
    // Writes the texture's pixels into `target` (a picture of the same size) through its painter.
    SDKResult ReadPixels(QPainter* target) const;
    QImage& Image() { return image_; }

protected:
    ~ITexture() = default;

private:
    QImage image_;
};

} // namespace sdk::vis::scene

namespace sdk::gfx {

// Paints into a texture. Its own coordinates have the origin at the centre of the texture with y upwards;
// the transformation set on it maps drawing coordinates into those.
class I2DRenderTarget : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "I2DRenderTarget";

    SDKResult Attach(const SDKRefPtr<vis::scene::ITexture>& texture);
    SDKResult SetMeasurementUnits(std::int32_t units);
    SDKResult SetAntialiasing(std::int32_t mode);
    SDKResult SetDpi(float dpi);
    float Dpi() const { return dpi_; }
    SDKResult GetSize(std::uint32_t* width, std::uint32_t* height) const;
    SDKResult BeginDraw();
    SDKResult EndDraw();
    SDKResult SetTransformation(const Matrix2D& matrix);
    SDKResult PushTransformation(const Matrix2D& matrix);
    SDKResult PopTransformation();
    // Fills the path's closed figures where the path shows.
    SDKResult FillPath(const geometry::I2DGeometryPath* path, const QBrush& brush);
    // Strokes every figure of the path where the path shows.
    SDKResult StrokePath(const geometry::I2DGeometryPath* path, const QPen& pen);
    // The painter while drawing (null otherwise), in the texture's pixels.
    QPainter* Painter() { return painter_.get(); }
    // Drawing coordinates to the texture's pixels, through the transformations set and pushed.
    QTransform ToDevice() const;
    // Pixels per millimetre of a symbol drawn on the target.
    double PixelsPerMm() const { return dpi_ / 25.4; }

protected:
    ~I2DRenderTarget() = default;

private:
    SDKRefPtr<vis::scene::ITexture> texture_;
    std::unique_ptr<QPainter> painter_;
    float dpi_ = 96.0f;
    bool antialias_ = false;
    QTransform matrix_;
    std::vector<QTransform> pushed_;
};

class I2DRenderTargetFactory : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "I2DRenderTargetFactory";

protected:
    ~I2DRenderTargetFactory() = default;
};

// Begins drawing on a render target for the guard's life; ends only a draw that began.
class StartFinishDraw {
public:
    explicit StartFinishDraw(const SDKRefPtr<I2DRenderTarget>& target);
    ~StartFinishDraw();
    StartFinishDraw(const StartFinishDraw&) = delete;
    StartFinishDraw& operator=(const StartFinishDraw&) = delete;
    SDKResult Result() const { return result_; }

private:
    SDKRefPtr<I2DRenderTarget> target_;
    SDKResult result_ = sdkr::kCannotPerform;
};

// Pushes a transformation for the guard's life; pops only a push that succeeded.
class PushPopTransformationMatrix {
public:
    PushPopTransformationMatrix(const SDKRefPtr<I2DRenderTarget>& target, const Matrix2D& matrix);
    ~PushPopTransformationMatrix();
    PushPopTransformationMatrix(const PushPopTransformationMatrix&) = delete;
    PushPopTransformationMatrix& operator=(const PushPopTransformationMatrix&) = delete;
    SDKResult Result() const { return result_; }

private:
    SDKRefPtr<I2DRenderTarget> target_;
    SDKResult result_ = sdkr::kCannotPerform;
};

} // namespace sdk::gfx

namespace sdk::vis::scene {

// Makes textures and render targets, and hands out the path and render target factories.
class IGraphicContext : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IGraphicContext";
    // An empty texture of the size (kind 1 only).
    SDKResult NewTexture2D(std::int32_t kind, std::uint32_t width, std::uint32_t height, SDKRefPtr<ITexture>* out);
    SDKResult NewRenderTarget(const SDKRefPtr<ITexture>& texture, SDKRefPtr<gfx::I2DRenderTarget>* out);
    SDKResult GetGeometryPathFactory(SDKRefPtr<geometry::I2DGeometryPathFactory>* out);
    SDKResult GetRenderTargetFactory(SDKRefPtr<gfx::I2DRenderTargetFactory>* out);

protected:
    ~IGraphicContext() = default;

private:
    SDKRefPtr<geometry::I2DGeometryPathFactory> paths_;
    SDKRefPtr<gfx::I2DRenderTargetFactory> targets_;
};

// A new graphic context (the "GraphicContextFactoryCID" component's product).
SDKResult CreateGraphicContext(SDKRefPtr<IGraphicContext>* out);

// A texture of `context` holding a copy of `picture`, and a render target drawing into it in pixels.
SDKResult NewPictureRenderTarget(IGraphicContext* context, const QImage& picture, bool antialias,
                                 SDKRefPtr<gfx::I2DRenderTarget>* target, SDKRefPtr<ITexture>* texture);

// The picture a painter paints (a QImage), or null.
QImage* PictureOf(QPainter* device);

} // namespace sdk::vis::scene
