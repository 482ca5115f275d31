/*
 * Carries a small drawing interface of paths, textures and render targets on Qt's QPainterPath,
 * QImage and QPainter, with result codes for errors. A path is built figure by figure inside an
 * edit, or made from an area or as the infinite plane; combining two paths yields a new one. A
 * graphic context hands out textures and targets: a texture needs its image before a target can
 * attach to it, and painting works between BeginDraw and EndDraw. The guard classes pair such
 * calls and undo only what they managed to start.
 */
#include "aio/render/AIOGraphics.h"

#include <QLineF>

#include <algorithm>

#include <cmath>

namespace sdk::geometry {

// Edits do not nest: a second BeginEdit is refused until FinishEdit.
SDKResult I2DGeometryPath::BeginEdit()
{
    if (editing_)
        return sdkr::kCannotPerform;
    editing_ = true;
    return sdkr::kOk;
}

SDKResult I2DGeometryPath::FinishEdit()
{
    if (!editing_)
        return sdkr::kCannotPerform;
    editing_ = false;
    // A figure still open at this point stays in the path as an open line, since only EndFigure
    // marks it closed.
    figureOpen_ = false;
    return sdkr::kOk;
}

SDKResult I2DGeometryPath::BeginFigure(const PointF2D& start)
{
    // An infinite path takes no figures; it is described by its flag alone.
    if (!editing_ || figureOpen_ || infinite_)
        return sdkr::kCannotPerform;
    figures_.push_back({QPolygonF{QPointF(start.x, start.y)}, false});
    figureOpen_ = true;
    return sdkr::kOk;
}

SDKResult I2DGeometryPath::AddLines(const PointF2D* points, std::uint32_t count)
{
    // An open figure implies a running edit, because FinishEdit clears both flags, so testing this
    // one is enough.
    if (!figureOpen_)
        return sdkr::kCannotPerform;
    // A null pointer is accepted when there are no points to add.
    if (!points && count)
        return sdkr::kNullPointer;
    QPolygonF& figure = figures_.back().points;
    figure.reserve(figure.size() + static_cast<qsizetype>(count));
    for (std::uint32_t i = 0; i < count; ++i)
        figure.push_back(QPointF(points[i].x, points[i].y));
    return sdkr::kOk;
}

SDKResult I2DGeometryPath::EndFigure(bool closed)
{
    if (!figureOpen_)
        return sdkr::kCannotPerform;
    figures_.back().closed = closed;
    figureOpen_ = false;
    return sdkr::kOk;
}

// The filled part of the path, without the clip, which callers have to apply themselves. A stored
// area wins over the figures, which are only its flattened outline. Otherwise the closed figures
// of at least three points are taken with the odd-even rule, so a ring inside another ring becomes
// a hole.
QPainterPath I2DGeometryPath::Area() const
{
    if (area_)
        return *area_;
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    for (const Figure& f : figures_)
        if (f.closed && f.points.size() > 2)
            area.addPolygon(f.points);
    return area;
}

// Makes a new path from this one and `other`; `matrix` moves only `other`, so the result is in
// this path's coordinates. A union turns both into one area and loses open lines and single
// points. An intersection keeps this path's figures as they are and records the other's area as a
// clip, so lines and points can be cut too.
SDKResult I2DGeometryPath::Combine(const I2DGeometryPath* other, const Matrix2D& matrix, std::int32_t mode,
                                   SDKRefPtr<I2DGeometryPath>* out) const
{
    if (!out || !other)
        return sdkr::kNullPointer;
    out->Reset();
    if (mode != kCombineIntersect && mode != kCombineUnion)
        return sdkr::kNotImplemented;
    SDKRefPtr<I2DGeometryPath> result(new ComponentImpl<I2DGeometryPath>());
    I2DGeometryPath& r = *result.Get();
    const QTransform move = matrix.ToQt();
    if (mode == kCombineUnion) {
        // A union with the infinite plane is the infinite plane, and no area needs computing.
        r.infinite_ = infinite_ || other->infinite_;
        if (!r.infinite_) {
            // A path's clip is in the path's own coordinates, so area and clip are moved by the
            // same transform before they meet.
            const auto shown = [](const I2DGeometryPath& p, const QTransform& t) {
                const QPainterPath area = t.map(p.Area());
                return p.clip_ ? area.intersected(t.map(*p.clip_)) : area;
            };
            r.SetArea(shown(*this, QTransform()).united(shown(*other, move)));
        }
    } else if (infinite_) {
        // The whole plane cut by the other path is the other path.
        r.infinite_ = other->infinite_;
        for (const Figure& f : other->figures_)
            r.figures_.push_back({move.map(f.points), f.closed});
        if (other->area_)
            r.area_ = move.map(*other->area_);
        if (other->clip_)
            r.clip_ = move.map(*other->clip_);
    } else {
        r.figures_ = figures_;
        r.area_ = area_;
        r.clip_ = clip_;
        // An infinite `other` cuts nothing, so the copy made above is already the result.
        if (!other->infinite_) {
            QPainterPath cut = move.map(other->Area());
            if (other->clip_)
                cut = cut.intersected(move.map(*other->clip_));
            // Clips add up: a path cut first by A and then by B shows only where A and B overlap.
            r.clip_ = r.clip_ ? r.clip_->intersected(cut) : cut;
        }
    }
    *out = result;
    return sdkr::kOk;
}

namespace {

// Needs at least one point, as it reads the first without a check.
QPainterPath Polyline(const QPolygonF& points)
{
    QPainterPath line;
    line.moveTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        line.lineTo(points[i]);
    return line;
}

// Projects p onto the line through a and b and clamps the foot to the segment. For a = (0, 0), b =
// (10, 0) and p = (13, 4), t is 1.3, clamped to 1, so the distance is measured to (10, 0) and is
// 5. A segment of no length keeps t at 0, which avoids a division by zero.
double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + d * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

} // namespace

// Tells whether any figure shows inside the clip, stopping at the first that does. An infinite
// path is never empty.
SDKResult I2DGeometryPath::IsEmpty(bool* empty) const
{
    if (!empty)
        return sdkr::kNullPointer;
    *empty = false;
    if (infinite_)
        return sdkr::kOk;
    bool shows = false;
    for (const Figure& f : figures_) {
        if (f.points.isEmpty())
            continue;
        // Without a clip one point is enough to show.
        if (!clip_) {
            shows = true;
        } else if (f.points.size() == 1) {
            shows = clip_->contains(f.points.front());
        } else if (f.closed && f.points.size() > 2) {
            // Tested as an area and not as an outline, so a ring that surrounds the whole clip
            // without touching it still counts as showing.
            QPainterPath area;
            area.addPolygon(f.points);
            shows = !clip_->intersected(area).isEmpty();
        } else {
            shows = clip_->intersects(Polyline(f.points)) || clip_->contains(f.points.front());
        }
        if (shows)
            break;
    }
    *empty = !shows;
    return sdkr::kOk;
}

SDKResult I2DGeometryPath::GetBounds(const Matrix2D& matrix, float* x, float* y, float* width, float* height) const
{
    if (!x || !y || !width || !height)
        return sdkr::kNullPointer;
    if (infinite_)
        return sdkr::kCannotPerform;
    QRectF bounds;
    for (const Figure& f : figures_) {
        if (f.points.isEmpty())
            continue;
        const QRectF r = f.points.boundingRect();
        bounds = bounds.isNull() ? r : bounds.united(r);
    }
    // The clip counts by its bounding rectangle only, so the result can be larger than what is
    // visible. This has to happen before the matrix is applied, while figures and clip are in the
    // same coordinates.
    if (clip_ && !bounds.isNull())
        bounds = bounds.intersected(clip_->boundingRect());
    bounds = matrix.ToQt().mapRect(bounds);
    *x = static_cast<float>(bounds.x());
    *y = static_cast<float>(bounds.y());
    *width = static_cast<float>(bounds.width());
    *height = static_cast<float>(bounds.height());
    return sdkr::kOk;
}

// The hit test. The point itself must lie inside the clip; `reach` does not widen that. Closed
// figures are hit by their inside only, while open lines and single points are hit from up to
// `reach` away, in the units of the path's points.
bool I2DGeometryPath::Contains(const QPointF& point, double reach) const
{
    if (infinite_)
        return true;
    if (clip_ && !clip_->contains(point))
        return false;
    if (Area().contains(point))
        return true;
    for (const Figure& f : figures_) {
        if (f.closed || f.points.isEmpty())
            continue;
        if (f.points.size() == 1 && std::hypot(point.x() - f.points[0].x(), point.y() - f.points[0].y()) <= reach)
            return true;
        for (qsizetype i = 1; i < f.points.size(); ++i)
            if (DistanceToSegment(point, f.points[i - 1], f.points[i]) <= reach)
                return true;
    }
    return false;
}

SDKResult I2DGeometryPathFactory::NewPath(SDKRefPtr<I2DGeometryPath>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    *out = SDKRefPtr<I2DGeometryPath>(new ComponentImpl<I2DGeometryPath>());
    return sdkr::kOk;
}

// Keeps the area as given for filling and cutting, and its flattened rings as closed figures for
// outlines, bounds and the empty test. The two must always be replaced together.
void I2DGeometryPath::SetArea(const QPainterPath& area)
{
    area_ = area;
    figures_.clear();
    for (const QPolygonF& ring : area.toSubpathPolygons())
        figures_.push_back({ring, true});
}

SDKResult I2DGeometryPathFactory::NewAreaPath(const QPainterPath& area, SDKRefPtr<I2DGeometryPath>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    SDKRefPtr<I2DGeometryPath> path(new ComponentImpl<I2DGeometryPath>());
    path->SetArea(area);
    *out = path;
    return sdkr::kOk;
}

SDKResult I2DGeometryPathFactory::NewInfinitePath(SDKRefPtr<I2DGeometryPath>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    SDKRefPtr<I2DGeometryPath> path(new ComponentImpl<I2DGeometryPath>());
    path->infinite_ = true;
    *out = path;
    return sdkr::kOk;
}

BeginFinishGeometryPathEdit::BeginFinishGeometryPathEdit(const SDKRefPtr<I2DGeometryPath>& path) : path_(path)
{
    // Remembers whether this guard started the edit, so that the destructor does not finish one
    // that was already running.
    editing_ = path_.Get() && path_->BeginEdit() == sdkr::kOk;
}

BeginFinishGeometryPathEdit::~BeginFinishGeometryPathEdit()
{
    if (editing_)
        path_->FinishEdit();
}

} // namespace sdk::geometry

namespace sdk::vis::scene {

SDKResult ITexture::SetUp(const QImage& image)
{
    if (image.isNull())
        return sdkr::kWrongArgument;
    // A deep copy, so that the texture owns its pixels. The overload for raw pixels relies on
    // this, as its QImage only wraps the caller's memory.
    image_ = image.copy();
    return image_.isNull() ? sdkr::kNoMemory : sdkr::kOk;
}

SDKResult ITexture::SetUp(std::uint32_t width, std::uint32_t height, std::int32_t format,
                          std::uint32_t stride, std::int32_t flags, const SDKArray& pixels)
{
    // The products are formed in 64 bits so that large sizes cannot wrap and slip through. A
    // picture 100 wide and 50 high needs a stride of at least 400 bytes and, at that stride, 20000
    // bytes of pixels.
    if (width == 0 || height == 0 || format != kPixelsBgra32 || flags != 1 || stride < 4ull * width ||
        stride > 0x7FFFFFFFu || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu ||
        pixels.elementType != kSDKAnyUInt8 || pixels.elementSize != 1 || !pixels.data ||
        pixels.count < std::uint64_t{stride} * height)
        return sdkr::kWrongArgument;
    // Opaque pictures read the same as premultiplied ones.
    const QImage view(pixels.data, static_cast<int>(width), static_cast<int>(height),
                      static_cast<qsizetype>(stride), QImage::Format_ARGB32_Premultiplied);
    return SetUp(view);
}

SDKResult ITexture::ReadPixels(QPainter* target) const
{
    if (!target || !target->isActive())
        return sdkr::kNullPointer;
    // The picture goes to the device's top left corner pixel for pixel: no transform, no clip, and
    // the source mode, which replaces what is there, alpha included, instead of blending. The
    // caller's painter state comes back with restore.
    target->save();
    target->resetTransform();
    target->setClipping(false);
    target->setCompositionMode(QPainter::CompositionMode_Source);
    target->drawImage(0, 0, image_);
    target->restore();
    return sdkr::kOk;
}

// The size is checked but not kept: the texture gets its image, and with it its size, from SetUp.
SDKResult IGraphicContext::NewTexture2D(std::int32_t kind, std::uint32_t width, std::uint32_t height,
                                        SDKRefPtr<ITexture>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    out->Reset();
    if (kind != 1 || width == 0 || height == 0)
        return sdkr::kWrongArgument;
    *out = SDKRefPtr<ITexture>(new ComponentImpl<ITexture>());
    return sdkr::kOk;
}

SDKResult IGraphicContext::NewRenderTarget(const SDKRefPtr<ITexture>& texture, SDKRefPtr<gfx::I2DRenderTarget>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    out->Reset();
    SDKRefPtr<gfx::I2DRenderTarget> target(new ComponentImpl<gfx::I2DRenderTarget>());
    const SDKResult r = target->Attach(texture);
    if (SDKFailed(r))
        return r;
    *out = target;
    return sdkr::kOk;
}

SDKResult IGraphicContext::GetGeometryPathFactory(SDKRefPtr<geometry::I2DGeometryPathFactory>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    // Made on the first request and then shared by all callers of this context.
    if (!paths_.Get())
        paths_ = SDKRefPtr<geometry::I2DGeometryPathFactory>(new ComponentImpl<geometry::I2DGeometryPathFactory>());
    *out = paths_;
    return sdkr::kOk;
}

SDKResult IGraphicContext::GetRenderTargetFactory(SDKRefPtr<gfx::I2DRenderTargetFactory>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    if (!targets_.Get())
        targets_ = SDKRefPtr<gfx::I2DRenderTargetFactory>(new ComponentImpl<gfx::I2DRenderTargetFactory>());
    *out = targets_;
    return sdkr::kOk;
}

SDKResult CreateGraphicContext(SDKRefPtr<IGraphicContext>* out)
{
    if (!out)
        return sdkr::kNullPointer;
    *out = SDKRefPtr<IGraphicContext>(new ComponentImpl<IGraphicContext>());
    return sdkr::kOk;
}

// Makes a texture holding a copy of `picture` and a target that draws on it; the caller's picture
// stays unchanged, and the drawn result is read from the texture. The image must be set before the
// target is made, since Attach refuses a texture without one. After a failure *texture may already
// be set, so go by the result code.
SDKResult NewPictureRenderTarget(IGraphicContext* context, const QImage& picture, bool antialias,
                                 SDKRefPtr<gfx::I2DRenderTarget>* target, SDKRefPtr<ITexture>* texture)
{
    if (!target || !texture)
        return sdkr::kNullPointer;
    target->Reset();
    texture->Reset();
    if (!context)
        return sdkr::kNullPointer;
    if (picture.width() <= 0 || picture.height() <= 0)
        return sdkr::kWrongArgument;
    SDKResult r = context->NewTexture2D(1, static_cast<std::uint32_t>(picture.width()),
                                        static_cast<std::uint32_t>(picture.height()), texture);
    if (SDKFailed(r))
        return r;
    if (SDKFailed(r = (*texture)->SetUp(picture)) || SDKFailed(r = context->NewRenderTarget(*texture, target)) ||
        SDKFailed(r = (*target)->SetMeasurementUnits(1)))
        return r;
    return antialias ? (*target)->SetAntialiasing(1) : sdkr::kOk;
}

QImage* PictureOf(QPainter* device)
{
    // The cast gives null when the painter works on something other than a QImage, such as a
    // widget.
    return device && device->isActive() ? dynamic_cast<QImage*>(device->device()) : nullptr;
}

} // namespace sdk::vis::scene

namespace sdk::gfx {

SDKResult I2DRenderTarget::Attach(const SDKRefPtr<vis::scene::ITexture>& texture)
{
    if (!texture.Get())
        return sdkr::kNullPointer;
    if (texture->Image().isNull())
        return sdkr::kNotInitialized;
    texture_ = texture;
    return sdkr::kOk;
}

SDKResult I2DRenderTarget::SetMeasurementUnits(std::int32_t units)
{
    // Pixels are the one unit drawing coordinates come in.
    return units == 1 ? sdkr::kOk : sdkr::kNotSupported;
}

SDKResult I2DRenderTarget::SetAntialiasing(std::int32_t mode)
{
    // Kept for the next BeginDraw and, when a draw is running, applied to its painter at once.
    antialias_ = mode != 0;
    if (painter_)
        painter_->setRenderHint(QPainter::Antialiasing, antialias_);
    return sdkr::kOk;
}

SDKResult I2DRenderTarget::SetDpi(float dpi)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(dpi > 0.0f) || !std::isfinite(dpi))
        return sdkr::kWrongArgument;
    dpi_ = dpi;
    return sdkr::kOk;
}

SDKResult I2DRenderTarget::GetSize(std::uint32_t* width, std::uint32_t* height) const
{
    if (!width || !height)
        return sdkr::kNullPointer;
    if (!texture_.Get())
        return sdkr::kNotInitialized;
    *width = static_cast<std::uint32_t>(texture_->Image().width());
    *height = static_cast<std::uint32_t>(texture_->Image().height());
    return sdkr::kOk;
}

SDKResult I2DRenderTarget::BeginDraw()
{
    if (!texture_.Get())
        return sdkr::kNotInitialized;
    // One draw at a time per target; EndDraw has to come before the next BeginDraw.
    if (painter_)
        return sdkr::kCannotPerform;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&texture_->Image())) {
        // An existing painter means a running draw, so one that could not begin must go, or later
        // calls would be refused.
        painter_.reset();
        return sdkr::kCannotPerform;
    }
    painter_->setRenderHint(QPainter::Antialiasing, antialias_);
    return sdkr::kOk;
}

SDKResult I2DRenderTarget::EndDraw()
{
    if (!painter_)
        return sdkr::kCannotPerform;
    painter_->end();
    painter_.reset();
    return sdkr::kOk;
}

QTransform I2DRenderTarget::ToDevice() const
{
    if (!texture_.Get())
        return {};
    const QImage& image = texture_->Image();
    // Centre origin, y upwards.
    const QTransform base(1, 0, 0, -1, image.width() / 2.0, image.height() / 2.0);
    // Qt applies the left factor first: the current matrix, then the step to pixels. With no other
    // matrix, the point (10, 20) on a 200 by 100 image lands at (110, 30).
    return (pushed_.empty() ? matrix_ : pushed_.back()) * base;
}

SDKResult I2DRenderTarget::SetTransformation(const Matrix2D& matrix)
{
    matrix_ = matrix.ToQt();
    // Pushed matrices are dropped as well, so calling this inside a push and pop pair leaves
    // nothing for the pop.
    pushed_.clear();
    return sdkr::kOk;
}

SDKResult I2DRenderTarget::PushTransformation(const Matrix2D& matrix)
{
    // Each entry already includes those below it: the new matrix applies first, then the one in
    // force so far. ToDevice can therefore use the last entry alone, and a pop just removes it.
    pushed_.push_back(matrix.ToQt() * (pushed_.empty() ? matrix_ : pushed_.back()));
    return sdkr::kOk;
}

SDKResult I2DRenderTarget::PopTransformation()
{
    if (pushed_.empty())
        return sdkr::kCannotPerform;
    pushed_.pop_back();
    return sdkr::kOk;
}

namespace {

// A finite path painted in device units inside its clip; `paint` draws with the prepared painter.
template <class Paint>
SDKResult PaintPath(I2DRenderTarget& target, const geometry::I2DGeometryPath* path, Paint paint)
{
    if (!path)
        return sdkr::kNullPointer;
    QPainter* p = target.Painter();
    if (!p)
        return sdkr::kNotInitialized;
    if (path->Infinite())
        return sdkr::kNotSupported;
    p->save();
    // The transform must be set before the clip, because the clip path is given in the path's
    // coordinates and Qt maps it with the transform in force. The surrounding save and restore
    // keep both from reaching the next path.
    p->setTransform(target.ToDevice());
    if (const QPainterPath* clip = path->Clip())
        p->setClipPath(*clip, Qt::IntersectClip);
    paint(*p);
    p->restore();
    return sdkr::kOk;
}

} // namespace

SDKResult I2DRenderTarget::FillPath(const geometry::I2DGeometryPath* path, const QBrush& brush)
{
    // Open figures are no part of the area, so they leave no mark here.
    return PaintPath(*this, path, [&](QPainter& p) { p.fillPath(path->Area(), brush); });
}

SDKResult I2DRenderTarget::StrokePath(const geometry::I2DGeometryPath* path, const QPen& pen)
{
    return PaintPath(*this, path, [&](QPainter& p) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Strokes the figures and not the clipped shape, so no line appears along the edge where a
        // clip cuts the path. Figures of a single point are skipped.
        for (const auto& f : path->Figures()) {
            if (f.points.size() < 2)
                continue;
            if (f.closed)
                p.drawPolygon(f.points);
            else
                p.drawPolyline(f.points);
        }
    });
}

StartFinishDraw::StartFinishDraw(const SDKRefPtr<I2DRenderTarget>& target) : target_(target)
{
    if (target_.Get())
        result_ = target_->BeginDraw();
}

StartFinishDraw::~StartFinishDraw()
{
    if (target_.Get() && SDKOk(result_))
        target_->EndDraw();
}

PushPopTransformationMatrix::PushPopTransformationMatrix(const SDKRefPtr<I2DRenderTarget>& target,
                                                         const Matrix2D& matrix)
    : target_(target)
{
    if (target_.Get())
        result_ = target_->PushTransformation(matrix);
}

PushPopTransformationMatrix::~PushPopTransformationMatrix()
{
    // Popping removes the last entry, whoever pushed it, so these guards must end in the reverse
    // order of their creation, as nested scopes do.
    if (target_.Get() && SDKSucceeded(result_))
        target_->PopTransformation();
}

} // namespace sdk::gfx
