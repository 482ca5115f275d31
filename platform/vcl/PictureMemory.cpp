// Window-sized pictures whose memory is handed on to the next picture of the same size.
#include "platform/vcl/PictureMemory.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <limits>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVI_PICTURE_MEMORY_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define CORVI_PICTURE_MEMORY_ASAN 1
#endif
#ifdef CORVI_PICTURE_MEMORY_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The block's size sits before the pixels; the pixels keep the allocator's alignment.
constexpr std::size_t kHeader = 64;

struct Kept {
    unsigned char* block;
    std::size_t bytes;
};

struct Store {
    std::mutex mutex;
    std::deque<Kept> kept; // oldest first
    std::size_t held = 0;
};

// Never destroyed: a picture held by a static object may go after the static destructors have run.
Store& TheStore()
{
    static Store* store = new Store;
    return *store;
}

void Hide(unsigned char* block, std::size_t bytes)
{
#ifdef CORVI_PICTURE_MEMORY_ASAN
    // A kept picture's pixels are as good as freed: the sanitizer still reports reads through old pointers.
    ASAN_POISON_MEMORY_REGION(block + kHeader, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void Show(unsigned char* block, std::size_t bytes)
{
#ifdef CORVI_PICTURE_MEMORY_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block + kHeader, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void Release(unsigned char* block, std::size_t bytes)
{
    Show(block, bytes);
    std::free(block);
}

unsigned char* Take(std::size_t bytes)
{
    Store& store = TheStore();
    {
        std::lock_guard lock(store.mutex);
        for (auto it = store.kept.rbegin(); it != store.kept.rend(); ++it) {
            if (it->bytes == bytes) {
                unsigned char* block = it->block;
                store.held -= bytes;
                store.kept.erase(std::next(it).base());
                Show(block, bytes);
                return block;
            }
        }
    }
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + bytes));
    if (block)
        *reinterpret_cast<std::size_t*>(block) = bytes;
    return block;
}

void GiveBack(void* info)
{
    auto* block = static_cast<unsigned char*>(info);
    const std::size_t bytes = *reinterpret_cast<std::size_t*>(block);
    if (bytes > kRecycledImageBytes) {
        Release(block, bytes);
        return;
    }
    std::deque<Kept> dropped;
    Store& store = TheStore();
    {
        std::lock_guard lock(store.mutex);
        Hide(block, bytes);
        store.kept.push_back({block, bytes});
        store.held += bytes;
        while (store.held > kRecycledImageBytes) {
            dropped.push_back(store.kept.front());
            store.held -= store.kept.front().bytes;
            store.kept.pop_front();
        }
    }
    for (const Kept& k : dropped)
        Release(k.block, k.bytes);
}

} // namespace

QImage MakeRecycledImage(QSize size, QImage::Format format)
{
    if (size.width() <= 0 || size.height() <= 0 || format == QImage::Format_Invalid)
        return {};
    const QPixelFormat pixel = QImage::toPixelFormat(format);
    const auto depth = static_cast<std::uint64_t>(pixel.bitsPerPixel());
    // Rows of whole 32-bit words, as QImage makes them.
    const std::uint64_t bytesPerLine = ((static_cast<std::uint64_t>(size.width()) * depth + 31) / 32) * 4;
    const std::uint64_t bytes = bytesPerLine * static_cast<std::uint64_t>(size.height());
    if (depth == 0 || bytes / static_cast<std::uint64_t>(size.height()) != bytesPerLine ||
        bytes > static_cast<std::uint64_t>(std::numeric_limits<qsizetype>::max()) - kHeader)
        return {};
    unsigned char* block = Take(static_cast<std::size_t>(bytes));
    if (!block)
        return {};
    QImage image(block + kHeader, size.width(), size.height(), static_cast<qsizetype>(bytesPerLine), format,
                 &GiveBack, block);
    if (image.isNull())
        GiveBack(block);
    return image;
}

std::size_t RecycledImageBytesHeld()
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.held;
}
