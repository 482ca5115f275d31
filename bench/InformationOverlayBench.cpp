// What the information overlay adds to a 1920 x 1080 chart picture: the picture copied into a texture,
// notice areas cut to their cells' coverage and drawn onto it, and the texture copied back.
#include "aio/render/AIOGraphics.h"
#include "aio/render/OstrelAIOLayerRenderer.h"
#include "bench/OffscreenGuiApp.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A notice area of 40 corners around a centre, in view coordinates.
sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> Notice(sdk::geometry::I2DGeometryPathFactory& paths, float cx, float cy)
{
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> path;
    paths.NewPath(&path);
    sdk::geometry::BeginFinishGeometryPathEdit edit(path);
    std::vector<sdk::PointF2D> ring;
    for (int i = 0; i < 40; ++i) {
        const double a = i * 2 * 3.14159265 / 40;
        ring.push_back({static_cast<float>(cx + 60 * std::cos(a)), static_cast<float>(cy + 40 * std::sin(a))});
    }
    edit.Editor()->BeginFigure(ring.front());
    edit.Editor()->AddLines(ring.data() + 1, static_cast<std::uint32_t>(ring.size() - 1));
    edit.Editor()->EndFigure(true);
    return path;
}

// The overlay's pass over a picture with `notices` areas, each cut to a cell's coverage.
void BM_OverlayPass(benchmark::State& state)
{
    EnsureOffscreenGuiApp("InformationOverlayBench");
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(150, 190, 240));
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> context;
    sdk::vis::scene::CreateGraphicContext(&context);
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory> paths;
    context->GetGeometryPathFactory(&paths);
    QPainterPath coverage;
    coverage.addRect(QRectF(-800, -400, 1400, 800));
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> cell;
    paths->NewAreaPath(coverage, &cell);
    const auto notices = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QPainter device(&picture);
        sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget> target;
        sdk::SDKRefPtr<sdk::vis::scene::ITexture> texture;
        sdk::vis::scene::NewPictureRenderTarget(context.Get(), picture, true, &target, &texture);
        {
            sdk::gfx::StartFinishDraw draw(target);
            target->SetTransformation(ostrel::OstrelAIOLayerRenderer::PassMatrix({kWidth / 2.0, kHeight / 2.0}, kWidth, kHeight));
            for (int i = 0; i < notices; ++i) {
                const auto path = Notice(*paths.Get(), static_cast<float>(-900 + (i * 137) % 1800),
                                         static_cast<float>(-500 + (i * 71) % 1000));
                sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> cut;
                path->Combine(cell.Get(), sdk::Matrix2D{}, sdk::geometry::kCombineIntersect, &cut);
                target->FillPath(cut.Get(), QBrush(QColor(200, 0, 0, 80)));
                target->StrokePath(cut.Get(), QPen(QColor(200, 0, 0), 2));
            }
        }
        texture->ReadPixels(&device);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_OverlayPass)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
