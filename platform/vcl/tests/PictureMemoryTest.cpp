/*
 * Checks that the pixel memory of a dropped picture is kept and given to the next picture of the
 * same size, and that the amount kept stays bounded. Reuse is seen by comparing the addresses from
 * constBits(), which does not detach a shared QImage as bits() would. Kept memory outlives the
 * picture it came from, so the tests use different sizes to stay out of each other's way. With
 * AddressSanitizer, a further test checks that kept pixels are marked as unusable until they are
 * handed out again.
 */
#include "platform/vcl/PictureMemory.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature. The test is nested because a preprocessor without that
// macro could not parse the call, even behind a defined() on the same line.
#define PICTURE_TEST_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro instead.
#define PICTURE_TEST_ASAN 1
#endif
#ifdef PICTURE_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

TEST(PictureMemoryTest, ADroppedPicturesMemoryGoesToTheNextPictureOfItsSize)
{
    // Only ever compared as an address: once `a` is gone the pixels behind it must not be read.
    const uchar* first = nullptr;
    {
        QImage a = MakeRecycledImage(QSize(301, 77), QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a.bytesPerLine(), 301 * 4);
        a.fill(Qt::red);
        first = a.constBits();
    }
    // Another size does not take it; the same size does, and paints like any picture.
    QImage other = MakeRecycledImage(QSize(300, 77), QImage::Format_ARGB32_Premultiplied);
    EXPECT_NE(other.constBits(), first);
    QImage b = MakeRecycledImage(QSize(301, 77), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(b.constBits(), first);
    // Reused memory may still hold the red of the first picture, so the transparent pixel expected
    // below depends on this fill.
    b.fill(Qt::transparent);
    {
        // The block ends the painter before `b` is shared and replaced; a painter must not outlive
        // its device.
        QPainter p(&b);
        p.fillRect(10, 10, 5, 5, Qt::blue);
    }
    EXPECT_EQ(b.pixel(12, 12), qRgb(0, 0, 255));
    EXPECT_EQ(b.pixel(0, 0), 0u);

    // A copy shares the pixels until written; the memory is kept until the last copy goes.
    QImage copy = b;
    // Writing detaches `copy` into memory of its own, so `b` keeps its zero pixel.
    copy.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(b.pixel(0, 0), 0u);
    const uchar* held = b.constBits();
    QImage shared = b;
    b = QImage();
    EXPECT_EQ(shared.constBits(), held);
    EXPECT_EQ(shared.pixel(12, 12), qRgb(0, 0, 255));
}

TEST(PictureMemoryTest, FormatsAndSizesAsQImageMakesThem)
{
    struct Case {
        QSize size;
        QImage::Format format;
        bool made;
    } cases[] = {
        {{17, 3}, QImage::Format_Indexed8, true}, {{17, 3}, QImage::Format_RGB32, true},
        {{17, 3}, QImage::Format_Mono, true},     {{0, 10}, QImage::Format_RGB32, false},
        {{10, -1}, QImage::Format_RGB32, false},  {{10, 10}, QImage::Format_Invalid, false},
    };
    for (const Case& c : cases) {
        const QImage image = MakeRecycledImage(c.size, c.format);
        EXPECT_EQ(!image.isNull(), c.made) << c.size.width() << "x" << c.size.height() << " " << c.format;
        if (c.made) {
            const QImage plain(c.size, c.format);
            EXPECT_EQ(image.size(), c.size);
            EXPECT_EQ(image.format(), c.format);
            // A plain QImage serves as the measure, as rows are padded to 4 bytes: 17 pixels take
            // 20 bytes in Indexed8 and 4 in Mono.
            EXPECT_EQ(image.bytesPerLine(), plain.bytesPerLine());
        }
    }
}

TEST(PictureMemoryTest, KeptMemoryStaysWithinItsLimit)
{
    // Four pictures of over a third of the limit each: at most two stay kept.
    const int rows = static_cast<int>(kRecycledImageBytes / 3 / (1024 * 4)) + 1;
    std::vector<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        // The widths run from 1024 to 1027, so no picture could take over another's memory.
        pictures.push_back(MakeRecycledImage(QSize(1024 + i, rows), QImage::Format_RGB32));
        ASSERT_FALSE(pictures.back().isNull());
    }
    pictures.clear();
    EXPECT_LE(RecycledImageBytesHeld(), kRecycledImageBytes);
    // Two kept pictures come to more than two thirds of the limit, a single one to only a little
    // over one third. More than half therefore means that two were kept.
    EXPECT_GT(RecycledImageBytesHeld(), kRecycledImageBytes / 2);
}

#ifdef PICTURE_TEST_ASAN
TEST(PictureMemoryTest, KeptPixelsCountAsFreedForTheSanitizer)
{
    const uchar* pixels = nullptr;
    {
        QImage a = MakeRecycledImage(QSize(64, 64), QImage::Format_RGB32);
        pixels = a.constBits();
        EXPECT_FALSE(__asan_address_is_poisoned(pixels));
    }
    EXPECT_TRUE(__asan_address_is_poisoned(pixels));
    const QImage again = MakeRecycledImage(QSize(64, 64), QImage::Format_RGB32);
    EXPECT_EQ(again.constBits(), pixels);
    // Looks at the last of the 16384 bytes, so the whole block must have been released for use and
    // not just its start.
    EXPECT_FALSE(__asan_address_is_poisoned(pixels + 64 * 64 * 4 - 1));
}
#endif
