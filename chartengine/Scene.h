// Scene: one cached off-screen chart picture with the view state it was drawn for. A view owns three: the
// published picture (on screen), the work picture (being drawn) and the backdrop.
#pragma once

#include "common/ScreenTypes.h"
#include "engine/IGeoInfo.h"
#include "platform/com/Unknown.h"
#include "platform/geodesy/GeoTypes.h"

#include <QImage>
#include <QSize>

#include <cstdint>

// Scene states; kSceneStale is a bit over the others.
enum : std::uint32_t {
    kSceneNew = 0,
    kScenePublished = 1,
    kScenePrepared = 3,
    kSceneStale = 0x80000000u,
};

// Identity of the palette a picture was drawn with (the view's palette table); compared, never read.
using ScenePalette = const void*;

// The picture itself is a QImage: it stands for the memory device context, its bitmap and the pixel memory.
// Painters are made over `image` for each pass.
struct Scene {
    QImage image;
    std::int32_t screenWidth = 0; // screen size when the picture memory was made
    std::int32_t screenHeight = 0;
    std::int32_t width = 0; // picture size in pixels
    std::int32_t height = 0;
    GeoPoint centre;
    std::int32_t scale = 0;
    double rotation = 0.0;
    std::int32_t pixelDensity = 0; // horizontal pixels per metre
    std::uint32_t state = kSceneNew;
    RefPtr<IGeoInfo> info;          // what the last pass drew; made with the scene
    RefPtr<IUnknown> symbolDrawing; // the drawing engine's symbol interface after a pass
    TRect pictureRect;              // logical rectangle of the last pass
    ScenePalette palette = nullptr;
    std::int32_t databaseCount = 0;
    std::int32_t bitsPerPixel = 0; // 32 once the picture exists
    std::uint32_t generation = 0;  // the view's update generation the pass that drew it started from

    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene() { Release(); }

    // Makes the picture ready for the rectangle and view state: the image to draw into, or null for a
    // rectangle of at most 3 x 3 pixels or when the picture memory cannot be had. *redraw (may be null) is
    // false only when the picture already shows that state. `screen` is the screen size in pixels.
    QImage* Prepare(QSize screen, const TRect& rect, const GeoPoint& centre, std::int32_t scale,
                    double rotation, std::int32_t pixelDensity, ScenePalette palette,
                    std::int32_t databaseCount, bool* redraw);
    // True when the picture exists, has that size and was drawn for exactly that state, and is not stale.
    bool IsValid(const TRect& rect, const GeoPoint& centre, std::int32_t scale, double rotation,
                 std::int32_t pixelDensity, ScenePalette palette, std::int32_t databaseCount) const;
    // Exchanges the two records whole; this one becomes the published picture.
    void Swap(Scene& other);
    // Frees the picture and the engine objects and zeroes the record.
    void Release();

    bool IsStale() const { return (state & kSceneStale) != 0; }
    void MarkStale() { state |= kSceneStale; }
    uchar* Bits() { return image.isNull() ? nullptr : image.bits(); }
};

// A picture of width x height pixels (0 = the screen's) at 32 bits per pixel, or at 8 bits with a colour
// table of 256 palette entries (the palette indices 0 to 255 until a palette is set); other depths give a
// 32-bit picture. A null image when the size is zero or the memory cannot be had. *bits (may be null) gets
// the pixel memory.
QImage CreateSceneBitmap(QSize screen, std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                         uchar** bits);
