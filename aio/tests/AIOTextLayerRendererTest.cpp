// The overlay's text layer pass: what it refuses before drawing (inputs, the picture, the texture's size,
// stride and pixels) with its failure texts, and the texture made from the picture's own pixels.
#include "aio/render/OstrelAIOLayerRenderer.h"
#include "aio/render/OstrelAIOTextLayerRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using ostrel::OstrelAIOLayerRenderer;
using ostrel::OstrelAIOTextLayerRenderer;
using sdk::SDKRefPtr;

// Runs the text pass over small pictures held in memory and pairs result codes with the failure
// texts. The fixture supplies a layer that already counts as having drawn something, and wraps it,
// or an empty pointer, in a text renderer. The tests then go from the outermost call, Render, to
// the steps that can also be called alone: making the render target, drawing the texts and drawing
// one feature's text. A renderer reused for several calls shows the text of its latest failure, so
// each text has to be read before the next call on that renderer.
class AIOTextLayerRendererTest : public ::testing::Test {
protected:
    // A layer that drew one feature (its holders empty: the pass fails before it reads them).
    SDKRefPtr<OstrelAIOLayerRenderer> DrawnLayer()
    {
        SDKRefPtr<OstrelAIOLayerRenderer> layer(new OstrelAIOLayerRenderer({}));
        ostrel::RenderedFeatureMap drawn;
        // One entry with an empty value is enough: a map that is not empty takes the pass beyond
        // the early success it gives when nothing was drawn.
        drawn[sdk::gdb::ObjectID{1, 1}] = {};
        EXPECT_EQ(layer->SetRenderedFeatures(drawn), 0);
        return layer;
    }
    // The layer may be empty. The constructor accepts that, and the failure comes only when Render
    // is called.
    SDKRefPtr<OstrelAIOTextLayerRenderer> Texts(const SDKRefPtr<OstrelAIOLayerRenderer>& layer)
    {
        return SDKRefPtr<OstrelAIOTextLayerRenderer>(new OstrelAIOTextLayerRenderer({}, layer));
    }
    // Left as constructed, so it has no projection. The last failure in the first test and in the
    // third depends on that.
    DrawingParameters parameters_;
};

TEST_F(AIOTextLayerRendererTest, PassRefusesMissingInputsAndPicturesItCannotRead)
{
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const auto texts = Texts(DrawnLayer());
    // One argument is missing at a time, so the text tells which check answered.
    EXPECT_EQ(texts->Render(nullptr, &painter), sdkr::kInternal);
    EXPECT_EQ(texts->FailureText(), "Passed instance of Geo Canvas is NULL");
    EXPECT_EQ(texts->Render(&parameters_, nullptr), sdkr::kInternal);
    EXPECT_EQ(texts->FailureText(), "Passed instance of HDC is NULL");

    // A missing layer is a state of the renderer, not a bad argument, hence kNotInitialized where
    // the null arguments gave kInternal.
    const auto withoutLayer = Texts({});
    EXPECT_EQ(withoutLayer->Render(&parameters_, &painter), sdkr::kNotInitialized);
    EXPECT_EQ(withoutLayer->FailureText(), "The AIO layer renderer instance is NULL");

    // Nothing drawn by the layer: no text, no failure.
    const auto nothingDrawn = Texts(SDKRefPtr<OstrelAIOLayerRenderer>(new OstrelAIOLayerRenderer({})));
    // A new renderer is used here, so the empty failure text cannot be confused with one left by
    // an earlier call.
    EXPECT_EQ(nothingDrawn->Render(&parameters_, &painter), sdkr::kOk);
    EXPECT_EQ(nothingDrawn->FailureText(), "");

    // Texts off and nothing selected: the picture is not touched.
    const auto layer = DrawnLayer();
    const bool on = true, off = false;
    ASSERT_EQ(layer->SetVisibility(on, on, on, on, on, on, off), 0);
    // Success proves the skip: with texts on, the same parameters and painter end in a failure at
    // the bottom of this test.
    EXPECT_EQ(Texts(layer)->Render(&parameters_, &painter), sdkr::kOk);

    // A painter not painting a picture, and a picture of another pixel size.
    QPainter idle;
    // This painter was never begun on a device, so there is no picture to obtain.
    EXPECT_EQ(texts->Render(&parameters_, &idle), sdkr::kInternal);
    EXPECT_EQ(texts->FailureText(), "Failed to obtain source DC bitmap");
    QImage grey(20, 20, QImage::Format_Grayscale8);
    QPainter onGrey(&grey);
    // A picture exists here, but with 8 bits per pixel instead of the 32 of the first one, so the
    // failure moves on to the next text.
    EXPECT_EQ(texts->Render(&parameters_, &onGrey), sdkr::kInternal);
    EXPECT_EQ(texts->FailureText(), "Failed to obtain source DC bitmap header");

    // A readable picture but a pass without projection: the render target was made, the texts fail.
    EXPECT_EQ(texts->Render(&parameters_, &painter), sdkr::kInternal);
    // RenderTexts, called directly in the last test, names the missing projection; Render reports
    // the broader text instead.
    EXPECT_EQ(texts->FailureText(), "Failed to render AIO text layer on texture");
}

TEST_F(AIOTextLayerRendererTest, RenderTargetRefusesBadTexturesAndCopiesThePixels)
{
    const auto texts = Texts(DrawnLayer());
    QImage picture(8, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgb(10, 20, 30));
    // One pixel differs from the fill, so a copy with a wrong row or column offset shows up in the
    // comparison below.
    picture.setPixel(3, 2, qRgb(200, 100, 50));
    // A row is 8 pixels of 4 bytes, so the stride is 32. The last refused case claims 64 pixels,
    // 256 bytes a row, with that same stride and fails only at texture set-up.
    const auto stride = static_cast<std::uint32_t>(picture.bytesPerLine());
    const std::uint32_t zero = 0;
    const struct {
        std::uint32_t width, height;
        // A pointer, because a missing stride and a stride of 0 are separate cases; both must give
        // the same text.
        const std::uint32_t* stride;
        const unsigned char* pixels;
        const char* text;
    } refused[] = {
        {0, 4, &stride, picture.constBits(), "The texture dimension is invalid"},
        {8, 0, &stride, picture.constBits(), "The texture dimension is invalid"},
        {8, 4, &zero, picture.constBits(), "The texture stride size is invalid"},
        {8, 4, nullptr, picture.constBits(), "The texture stride size is invalid"},
        {8, 4, &stride, nullptr, "Pointer to texture source data is NULL"},
        {64, 4, &stride, picture.constBits(), "Failed to set-up texture with source image"},
    };
    for (const auto& c : refused) {
        // Declared inside the loop, so each case starts with empty pointers and a target left by
        // one case cannot hide in the next.
        SDKRefPtr<sdk::gfx::I2DRenderTarget> target;
        SDKRefPtr<sdk::vis::scene::ITexture> texture;
        EXPECT_EQ(texts->CreateRenderTarget(c.width, c.height, c.stride, c.pixels, &target, &texture),
                  sdkr::kInternal)
            << c.text;
        EXPECT_EQ(texts->FailureText(), c.text);
        EXPECT_FALSE(target.Get()) << c.text;
    }
    SDKRefPtr<sdk::gfx::I2DRenderTarget> target;
    SDKRefPtr<sdk::vis::scene::ITexture> texture;
    ASSERT_EQ(texts->CreateRenderTarget(8, 4, &stride, picture.constBits(), &target, &texture), sdkr::kOk);
    ASSERT_TRUE(target.Get());
    ASSERT_TRUE(texture.Get());
    EXPECT_EQ(texture->Image().size(), picture.size());
    EXPECT_EQ(texture->Image().pixel(3, 2), picture.pixel(3, 2));
    EXPECT_EQ(texture->Image().pixel(0, 0), picture.pixel(0, 0));
    // One graphic context for the renderer's life.
    SDKRefPtr<sdk::vis::scene::IGraphicContext> first, second;
    ASSERT_EQ(texts->GetGraphicContext(&first), sdkr::kOk);
    ASSERT_EQ(texts->GetGraphicContext(&second), sdkr::kOk);
    EXPECT_EQ(first.Get(), second.Get());
}

TEST_F(AIOTextLayerRendererTest, FeatureTextRefusesMissingPartsAndTextsRefuseAPassWithoutProjection)
{
    const auto texts = Texts(DrawnLayer());
    SDKRefPtr<sdk::gfx::I2DRenderTarget> none;
    const bool selected = true;
    // Feature and target are both missing; the text names the feature, so that check comes first.
    EXPECT_EQ(texts->RenderFeatureText({}, none, &selected), sdkr::kNullPointer);
    EXPECT_EQ(texts->FailureText(), "Passed instance of Rendered AIO Feature is NULL");
    EXPECT_EQ(texts->RenderTexts({}, none, &parameters_, &selected, &ostrel::kNoObject), sdkr::kNullPointer);
    EXPECT_EQ(texts->FailureText(), "Passed instance of Render Target is NULL");

    QImage picture(8, 4, QImage::Format_ARGB32_Premultiplied);
    const auto stride = static_cast<std::uint32_t>(picture.bytesPerLine());
    SDKRefPtr<sdk::gfx::I2DRenderTarget> target;
    SDKRefPtr<sdk::vis::scene::ITexture> texture;
    ASSERT_EQ(texts->CreateRenderTarget(8, 4, &stride, picture.constBits(), &target, &texture), sdkr::kOk);
    // With a real target the next check is reached. The order is target, canvas, projection, and
    // an empty set of features does not turn any of these refusals into success.
    EXPECT_EQ(texts->RenderTexts({}, target, nullptr, &selected, &ostrel::kNoObject), sdkr::kNullPointer);
    EXPECT_EQ(texts->FailureText(), "Passed instance of Geo Canvas is NULL");
    EXPECT_EQ(texts->RenderTexts({}, target, &parameters_, &selected, &ostrel::kNoObject),
              sdkr::kNullPointer);
    EXPECT_EQ(texts->FailureText(), "Passed instance of Geo Projection is NULL");
}

} // namespace
