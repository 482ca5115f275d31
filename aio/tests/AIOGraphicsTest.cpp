// The overlay's graphics: paths built figure by figure, cut by other paths, tested for emptiness and bounds;
// render targets drawing into a copy of a picture through the pass transformation.
#include "aio/render/AIOGraphics.h"
#include "aio/render/OstrelAIOLayerRenderer.h"

#include <gtest/gtest.h>

namespace {

using sdk::SDKRefPtr;
using sdk::geometry::I2DGeometryPath;
using sdk::geometry::I2DGeometryPathFactory;

// The context is released on return while the factory lives on through its own reference. The
// checks are EXPECT and not ASSERT because a fatal assertion can be used only in a function
// returning void.
SDKRefPtr<I2DGeometryPathFactory> Factory()
{
    SDKRefPtr<sdk::vis::scene::IGraphicContext> context;
    EXPECT_EQ(sdk::vis::scene::CreateGraphicContext(&context), 0);
    SDKRefPtr<I2DGeometryPathFactory> factory;
    EXPECT_EQ(context->GetGeometryPathFactory(&factory), 0);
    return factory;
}

// A path of one figure through the points.
SDKRefPtr<I2DGeometryPath> Figure(std::initializer_list<sdk::PointF2D> points, bool closed)
{
    SDKRefPtr<I2DGeometryPath> path;
    EXPECT_EQ(Factory()->NewPath(&path), 0);
    // The edit is finished by this object's destructor on return, so callers receive a path that
    // is no longer being edited.
    sdk::geometry::BeginFinishGeometryPathEdit edit(path);
    I2DGeometryPath* editor = edit.Editor();
    EXPECT_NE(editor, nullptr);
    const std::vector<sdk::PointF2D> v(points);
    // The first point opens the figure, so the list must not be empty.
    EXPECT_EQ(editor->BeginFigure(v.front()), 0);
    // A single point makes a figure without lines, which is how the point cases below are built.
    if (v.size() > 1) {
        EXPECT_EQ(editor->AddLines(v.data() + 1, static_cast<std::uint32_t>(v.size() - 1)), 0);
    }
    // Closing turns the outline into an area; an open figure stays a line.
    EXPECT_EQ(editor->EndFigure(closed), 0);
    return path;
}

// The corners may be given in either direction: the drawing test passes a y1 below y0, since its y
// axis points upwards.
SDKRefPtr<I2DGeometryPath> Square(float x0, float y0, float x1, float y1)
{
    return Figure({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
}

// Keeps the part of the first path that lies inside the second. The result is of the first path's
// kind, so a line cut by an area remains a line and the order of the arguments matters.
SDKRefPtr<I2DGeometryPath> Cut(const SDKRefPtr<I2DGeometryPath>& a, const SDKRefPtr<I2DGeometryPath>& b)
{
    SDKRefPtr<I2DGeometryPath> out;
    EXPECT_EQ(a->Combine(b.Get(), sdk::Matrix2D{}, sdk::geometry::kCombineIntersect, &out), 0);
    return out;
}

bool Empty(const SDKRefPtr<I2DGeometryPath>& p)
{
    // Starts as false, so a call that writes nothing cannot report an empty path.
    bool empty = false;
    EXPECT_EQ(p->IsEmpty(&empty), 0);
    return empty;
}

} // namespace

TEST(AIOGraphics, CutsKeepWhatLiesInsideTheOtherPath)
{
    const auto area = Square(0, 0, 100, 100);
    SDKRefPtr<I2DGeometryPath> infinite;
    ASSERT_EQ(Factory()->NewInfinitePath(&infinite), 0);
    struct Case {
        const char* what;
        SDKRefPtr<I2DGeometryPath> path;
        bool empty;
    };
    // Lines and points enclose no area, yet count as non-empty as long as some of them is left.
    // The crossing line keeps x from 0 to 100 at y = 50, while the one at y = 150 misses the area
    // altogether.
    const Case cases[] = {
        {"area overlapping", Square(50, 50, 150, 150), false},
        {"area outside", Square(200, 200, 300, 300), true},
        {"line crossing", Figure({{-50, 50}, {150, 50}}, false), false},
        {"line outside", Figure({{-50, 150}, {150, 150}}, false), true},
        {"point inside", Figure({{10, 10}}, false), false},
        {"point outside", Figure({{110, 10}}, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Empty(Cut(c.path, area)), c.empty);
        // The whole plane keeps all of it.
        EXPECT_FALSE(Empty(Cut(c.path, infinite)));
    }
    // The whole plane cut by an area is that area.
    const auto plane = Cut(infinite, area);
    // Being infinite is not inherited from the path that was cut: the result has ordinary bounds,
    // 100 wide like the area.
    EXPECT_FALSE(plane->Infinite());
    float x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(plane->GetBounds(sdk::Matrix2D{}, &x, &y, &w, &h), 0);
    EXPECT_FLOAT_EQ(w, 100.0f);
    // Only the intersection is offered.
    SDKRefPtr<I2DGeometryPath> out;
    // The operation 2 stands for any other than intersection. It is refused by its code and leaves
    // the output null.
    EXPECT_EQ(area->Combine(area.Get(), sdk::Matrix2D{}, 2, &out), sdkr::kNotImplemented);
    EXPECT_EQ(out.Get(), nullptr);
}

TEST(AIOGraphics, BoundsArePartOfThePathThatShows)
{
    // The squares share x from 50 to 100 and y from 0 to 40, which gives the expected left edge
    // 50, width 50 and height 40. Bounds of the uncut first square would start at 0.
    const auto cut = Cut(Square(0, 0, 100, 40), Square(50, -10, 200, 200));
    float x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(cut->GetBounds(sdk::Matrix2D{}, &x, &y, &w, &h), 0);
    EXPECT_FLOAT_EQ(x, 50.0f);
    EXPECT_FLOAT_EQ(w, 50.0f);
    EXPECT_FLOAT_EQ(h, 40.0f);
    EXPECT_TRUE(cut->Contains(QPointF(75, 20), 0.0));
    // This point lies in the first square but was cut away, so a hit test has to respect the cut
    // as well.
    EXPECT_FALSE(cut->Contains(QPointF(25, 20), 0.0));
    // A line is found within reach of where it is drawn.
    const auto line = Figure({{0, 0}, {100, 0}}, false);
    // The second argument is the reach: a point 4 away from the line is within 5, one 9 away is
    // not.
    EXPECT_TRUE(line->Contains(QPointF(50, 4), 5.0));
    EXPECT_FALSE(line->Contains(QPointF(50, 9), 5.0));
}

TEST(AIOGraphics, FiguresGoInOnlyWhileEditing)
{
    SDKRefPtr<I2DGeometryPath> path;
    ASSERT_EQ(Factory()->NewPath(&path), 0);
    EXPECT_EQ(path->BeginFigure({0, 0}), sdkr::kCannotPerform);
    {
        sdk::geometry::BeginFinishGeometryPathEdit edit(path);
        ASSERT_NE(edit.Editor(), nullptr);
        // A second edit of the same path does not begin.
        sdk::geometry::BeginFinishGeometryPathEdit second(path);
        EXPECT_EQ(second.Editor(), nullptr);
        // An edit is under way but no figure has been begun, so lines are refused for their order
        // even when there are none to add.
        EXPECT_EQ(path->AddLines(nullptr, 0), sdkr::kCannotPerform);
        EXPECT_EQ(path->BeginFigure({0, 0}), 0);
        // With a figure open the pointer is checked against the count. The refused call leaves the
        // figure usable, as ending it below succeeds.
        EXPECT_EQ(path->AddLines(nullptr, 2), sdkr::kNullPointer);
        EXPECT_EQ(path->EndFigure(false), 0);
    }
    EXPECT_EQ(path->Figures().size(), 1u);
    // The end of the block finished the edit, so the path is closed to changes again and keeps its
    // single figure.
    EXPECT_EQ(path->BeginFigure({0, 0}), sdkr::kCannotPerform);
}

TEST(AIOGraphics, PassMatrixAndResolution)
{
    struct Case {
        QPointF origin;
        float dx, dy;
    };
    // The origin is measured from the top left corner and the shift from the picture's middle with
    // y upwards: dx = x - 400 and dy = 300 - y. The corner (0, 0) thus gives (-400, 300) and the
    // middle gives no shift.
    const Case cases[] = {{{0, 0}, -400.0f, 300.0f}, {{400, 300}, 0.0f, 0.0f}, {{800, 600}, 400.0f, -300.0f}};
    for (const Case& c : cases) {
        const sdk::Matrix2D m = ostrel::OstrelAIOLayerRenderer::PassMatrix(c.origin, 800, 600);
        EXPECT_FLOAT_EQ(m.m11, 1.0f);
        EXPECT_FLOAT_EQ(m.m22, 1.0f);
        EXPECT_FLOAT_EQ(m.dx, c.dx);
        EXPECT_FLOAT_EQ(m.dy, c.dy);
    }
    // 4900 times 0.0254, the length of an inch in metres, is 124.46.
    EXPECT_FLOAT_EQ(ostrel::OstrelAIOLayerRenderer::DpiOf(4900), 124.46f);
}

TEST(AIOGraphics, RenderTargetDrawsIntoACopyThatGoesBackWhole)
{
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    SDKRefPtr<sdk::vis::scene::IGraphicContext> context;
    ASSERT_EQ(sdk::vis::scene::CreateGraphicContext(&context), 0);
    SDKRefPtr<sdk::gfx::I2DRenderTarget> target;
    SDKRefPtr<sdk::vis::scene::ITexture> texture;
    ASSERT_EQ(sdk::vis::scene::NewPictureRenderTarget(context.Get(), picture, false, &target, &texture), 0);
    std::uint32_t w = 0, h = 0;
    ASSERT_EQ(target->GetSize(&w, &h), 0);
    EXPECT_EQ(w, 40u);
    EXPECT_EQ(h, 30u);
    {
        // Drawing has to be started before the target is used and is finished at the end of this
        // block, before the texture is read.
        sdk::gfx::StartFinishDraw draw(target);
        ASSERT_EQ(draw.Result(), 0);
        // Drawing coordinates with the origin at the picture's top left corner and y upwards.
        ASSERT_EQ(target->SetTransformation(ostrel::OstrelAIOLayerRenderer::PassMatrix({0, 0}, w, h)), 0);
        // The top left quarter in those coordinates.
        EXPECT_EQ(target->FillPath(Square(0, 0, 20, -15).Get(), QBrush(Qt::red)), 0);
        {
            // Shifts by 20 on top of the pass matrix, so the same square now covers pixels 20 to
            // 39 across instead of 0 to 19. The shift is taken back at the end of the block.
            sdk::gfx::PushPopTransformationMatrix moved(target, sdk::Matrix2D{1, 0, 0, 1, 20, 0});
            EXPECT_EQ(target->FillPath(Square(0, 0, 20, -15).Get(), QBrush(Qt::blue)), 0);
        }
        // The block above has already removed what it pushed. The matrix given to
        // SetTransformation is not on the stack, so nothing is left to pop.
        EXPECT_EQ(target->PopTransformation(), sdkr::kCannotPerform);
    }
    // The picture itself is untouched until the texture is read back.
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::white));
    {
        // The painter must be done with the picture before its pixels are compared.
        QPainter painter(&picture);
        ASSERT_EQ(texture->ReadPixels(&painter), 0);
    }
    // The squares are 15 high, so they fill the upper half of the 30 rows: red on the left, blue
    // on the right. Row 25 lies below both and keeps the white that was copied in.
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(35, 5), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(5, 25), QColor(Qt::white));
    // An empty picture makes no target.
    EXPECT_EQ(sdk::vis::scene::NewPictureRenderTarget(context.Get(), QImage(), false, &target, &texture),
              sdkr::kWrongArgument);
    // The target still held the one made above, so a failed call clears the output and does not
    // leave the old one in place.
    EXPECT_EQ(target.Get(), nullptr);
}
