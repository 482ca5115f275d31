/*
 * Keeps an off-screen picture for reuse while its size and view state stay the same. Prepare
 * compares the request with the record through IsValid, gets pixel memory from CreateSceneBitmap
 * when it holds no picture of that size, and records the new state for the drawing that follows.
 * Swap then exchanges a drawn picture with another record without copying pixels, and Release puts
 * a record back to its initial values. Nothing here locks, so callers must keep two threads from
 * using one record at the same time.
 */
#include "chartengine/Scene.h"

#include "platform/com/ClassRegistry.h"
#include "platform/vcl/PictureMemory.h"

#include <utility>

namespace {

constexpr std::int32_t kSceneBitsPerPixel = 32;

} // namespace

QImage CreateSceneBitmap(QSize screen, std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                         uchar** bits)
{
    if (bits)
        *bits = nullptr;
    // One zero is enough to replace both sizes: 0 x 600 on a 1920 x 1080 screen gives 1920 x 1080.
    if (width == 0 || height == 0) {
        width = screen.width();
        height = screen.height();
    }
    if (width <= 0 || height <= 0)
        return {};
    QImage image;
    if (bitsPerPixel == 8) {
        image = MakeRecycledImage(QSize(width, height), QImage::Format_Indexed8);
        if (!image.isNull()) {
            QList<QRgb> indices(256);
            for (int i = 0; i < 256; ++i)
                indices[i] = qRgb(i, i, i);
            image.setColorTable(indices);
        }
    } else {
        image = MakeRecycledImage(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
    }
    // The pointer refers to memory owned by the image, so it is good only while that image lives
    // and keeps its buffer.
    if (!image.isNull() && bits)
        *bits = image.bits();
    return image;
}

QImage* Scene::Prepare(QSize screen, const TRect& rect, const GeoPoint& newCentre, std::int32_t newScale,
                       double newRotation, std::int32_t newPixelDensity, ScenePalette newPalette,
                       std::int32_t newDatabaseCount, bool* redraw)
{
    if (redraw)
        *redraw = true;
    // Widened before subtracting, because edges at -2000000000 and 2000000000 are 4000000000
    // apart, which does not fit 32 bits; the next test refuses such a size.
    const std::int64_t w = std::int64_t{rect.right} - rect.left;
    const std::int64_t h = std::int64_t{rect.bottom} - rect.top;
    // Both sides must be tiny for the first test to refuse, so 2 x 100 is still prepared. The
    // record is left untouched here.
    if ((w <= 3 && h <= 3) || w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
        return nullptr;
    if (!image.isNull() && (image.width() != w || image.height() != h)) {
        image = QImage();
        bitsPerPixel = 0;
    }
    // This must run before the fields are overwritten below, or the request would be compared with
    // itself.
    if (!image.isNull() &&
        IsValid(rect, newCentre, newScale, newRotation, newPixelDensity, newPalette, newDatabaseCount)) {
        if (redraw)
            *redraw = false;
    }
    if (image.isNull()) {
        // A picture whose memory could not be had stays empty, so the next call tries again.
        image = CreateSceneBitmap(screen, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h),
                                  kSceneBitsPerPixel, nullptr);
        if (image.isNull())
            return nullptr;
        bitsPerPixel = kSceneBitsPerPixel;
        screenWidth = screen.width();
        screenHeight = screen.height();
    }
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    centre = newCentre;
    scale = newScale;
    rotation = newRotation;
    pixelDensity = newPixelDensity;
    palette = newPalette;
    databaseCount = newDatabaseCount;
    // A plain assignment, so it also clears the stale bit. The record now claims the new state
    // before anything is drawn: the caller told to redraw must do so, as the next call with equal
    // values reports no redraw.
    state = kScenePrepared;
    symbolDrawing = nullptr;
    // Created once and then kept from pass to pass until Release or Swap.
    if (!info)
        CoCreateInstance(CLSID_GeoInfo, &info);
    return &image;
}

// Everything is compared exactly, so rotations of 0 and 360 degrees count as different. The
// palette is compared by address; entries changed in place go unnoticed unless the scene is marked
// stale.
bool Scene::IsValid(const TRect& rect, const GeoPoint& atCentre, std::int32_t atScale, double atRotation,
                    std::int32_t atPixelDensity, ScenePalette atPalette, std::int32_t atDatabaseCount) const
{
    return !image.isNull() && width == rect.right - rect.left && height == rect.bottom - rect.top &&
           centre == atCentre && scale == atScale && rotation == atRotation &&
           pixelDensity == atPixelDensity && palette == atPalette && databaseCount == atDatabaseCount &&
           !IsStale();
}

// Works field by field, so a field added to Scene must be added here and in Release.
void Scene::Swap(Scene& other)
{
    std::swap(image, other.image);
    std::swap(screenWidth, other.screenWidth);
    std::swap(screenHeight, other.screenHeight);
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(centre, other.centre);
    std::swap(scale, other.scale);
    std::swap(rotation, other.rotation);
    std::swap(pixelDensity, other.pixelDensity);
    std::swap(state, other.state);
    info.Swap(other.info);
    symbolDrawing.Swap(other.symbolDrawing);
    std::swap(pictureRect, other.pictureRect);
    std::swap(palette, other.palette);
    std::swap(databaseCount, other.databaseCount);
    std::swap(bitsPerPixel, other.bitsPerPixel);
    std::swap(generation, other.generation);
    // Set after the exchange, so only this record becomes published; the other keeps the state
    // this one had.
    state = kScenePublished;
}

void Scene::Release()
{
    symbolDrawing = nullptr;
    if (info) {
        // Emptied before the reference is dropped, so the contents go even if something else still
        // holds the object.
        info->Clear();
        info = nullptr;
    }
    image = QImage();
    screenWidth = screenHeight = width = height = 0;
    centre = GeoPoint{};
    scale = 0;
    rotation = 0.0;
    pixelDensity = 0;
    state = kSceneNew;
    pictureRect = TRect{};
    palette = nullptr;
    databaseCount = 0;
    bitsPerPixel = 0;
    generation = 0;
}
