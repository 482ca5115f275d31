// Reading and writing the skin archive, and cutting a window shape from an outline picture.
#include "tools/SkinArchive.h"

#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPixmap>

#include <new>

namespace {

// The name step: XOR with a value that moves on with the place, so equal letters are stored differently.
char NameStep(char c, std::size_t place)
{
    // The cast keeps the low byte of the value, which starts at 0x5C and grows by 29 a place: 'A'
    // (0x41) is stored as 0x1D at place 0 and as 0x38 at place 1.
    return static_cast<char>(static_cast<unsigned char>(c) ^ static_cast<unsigned char>(0x5C + 29 * place));
}

// Builds the number from its bytes, lowest first, so the result does not depend on the machine's
// byte order. A short read returns false and leaves the value unchanged.
bool ReadInt32(QFile& file, std::int32_t* value)
{
    unsigned char b[4];
    if (file.read(reinterpret_cast<char*>(b), 4) != 4)
        return false;
    *value = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    return true;
}

// Lowest byte first, to match ReadInt32: 258 in four bytes is 02 01 00 00.
void AppendInt(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string ScrambleSkinName(const std::string& name)
{
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = NameStep(out[i], i);
    return out;
}

std::string UnscrambleSkinName(const std::string& stored)
{
    // The step is its own inverse.
    return ScrambleSkinName(stored);
}

// The archive holds the magic number, the entry count and one 8-byte offset for each entry. At
// each offset stand the data size, the name length, the stored name and the data. The search goes
// in table order, so the first of two equal names wins.
int ReadSkinArchiveEntry(const QString& archive, const std::string& name, std::vector<char>* data)
{
    if (archive.isEmpty())
        return kSkinNoFile;
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return kSkinNoFile;
    std::int32_t magic = 0;
    if (!ReadInt32(file, &magic) || magic != kSkinArchiveMagic)
        return kSkinBadMagic;
    if (name.empty())
        return kSkinNotFound;
    std::int32_t count = 0;
    if (!ReadInt32(file, &count) || count <= 0)
        return kSkinNotFound;
    // The table is read as far as the file holds it.
    std::vector<std::int64_t> offsets;
    // The list grows as offsets are read instead of being sized from the count, so a false count
    // cannot ask for a huge block of memory.
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t low = 0, high = 0;
        if (!ReadInt32(file, &low) || !ReadInt32(file, &high))
            break;
        // The low half passes through an unsigned type first; with its top bit set it would
        // otherwise extend its sign over the high half.
        offsets.push_back(
            static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                      static_cast<std::uint32_t>(low)));
    }
    for (const std::int64_t offset : offsets) {
        if (offset < 0 || !file.seek(offset))
            break;
        std::int32_t size = 0, length = 0;
        // A length beyond the file's own size is refused before memory for the name is taken.
        if (!ReadInt32(file, &size) || !ReadInt32(file, &length) || size < 0 || length < 0 ||
            length > file.size())
            break;
        std::string stored(static_cast<std::size_t>(length), '\0');
        if (file.read(stored.data(), length) != length)
            break;
        // The data of other entries is not read; the next offset seeks straight past it.
        if (UnscrambleSkinName(stored) != name)
            continue;
        // Compares the size with what is left after the name, so a cut-off entry is refused before
        // the buffer is made.
        if (size > file.size() - file.pos())
            return kSkinNotFound;
        try {
            data->assign(static_cast<std::size_t>(size), '\0');
        } catch (const std::bad_alloc&) {
            return kSkinNotFound;
        }
        if (file.read(data->data(), size) != size) {
            data->clear();
            return kSkinNotFound;
        }
        return kSkinOk;
    }
    return kSkinNotFound;
}

int LoadSkinBitmap(QImage* bitmap, const QString& archive, const std::string& name)
{
    if (!bitmap)
        return kSkinNoTarget;
    if (archive.isEmpty())
        return kSkinNoFile;
    if (name.empty())
        return kSkinNotFound;
    std::vector<char> data;
    if (const int r = ReadSkinArchiveEntry(archive, name, &data); r != kSkinOk)
        return r;
    // Decoded into a local picture, so the caller's bitmap stays as it was on any failure.
    QImage picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()),
                              "BMP"))
        return kSkinNotFound;
    *bitmap = picture;
    return kSkinOk;
}

int LoadSkinPicture(QLabel* image, const QString& archive, const std::string& name)
{
    if (!image)
        return kSkinNoTarget;
    QImage picture;
    const int r = LoadSkinBitmap(&picture, archive, name);
    if (r == kSkinOk)
        image->setPixmap(QPixmap::fromImage(picture));
    return r;
}

bool WriteSkinArchive(const QString& path, const std::vector<std::pair<std::string, QByteArray>>& entries)
{
    QByteArray out;
    AppendInt(out, static_cast<std::uint32_t>(kSkinArchiveMagic), 4);
    AppendInt(out, entries.size(), 4);
    // The first entry follows the 8-byte head and the table. With two entries it starts at 24; if
    // it has a 4-letter name and 100 bytes of data, the second starts at 24 + 8 + 4 + 100 = 136.
    std::uint64_t at = 8 + 8 * entries.size();
    for (const auto& [name, data] : entries) {
        AppendInt(out, at, 8);
        at += 8 + name.size() + static_cast<std::uint64_t>(data.size());
    }
    // Must write in the same order and with the same sizes as the loop above counted, or the
    // offsets miss their entries.
    for (const auto& [name, data] : entries) {
        AppendInt(out, static_cast<std::uint64_t>(data.size()), 4);
        AppendInt(out, name.size(), 4);
        out.append(QByteArray::fromStdString(ScrambleSkinName(name)));
        out.append(data);
    }
    return WriteFileAtomically(path, std::string_view(out.constData(), static_cast<std::size_t>(out.size())));
}

QString SkinArchivePath()
{
    return ProgramPath(kSkinArchiveName);
}

bool SkinPixelTransparent(QRgb pixel, QRgb transparent)
{
    // Each channel may differ by up to 10, and alpha is ignored. Plain int keeps the limits from
    // wrapping: a target of 0 accepts 0 to 10.
    const auto near = [](int value, int target) { return value >= target - 10 && value <= target + 10; };
    return near(qRed(pixel), qRed(transparent)) && near(qGreen(pixel), qGreen(transparent)) &&
           near(qBlue(pixel), qBlue(transparent));
}

namespace {

// Runs each row of opaque pixels, from the top row and from the left.
template <typename Run> void ForEachOpaqueRun(const QImage& shape, QRgb transparent, Run run)
{
    // One 32-bit format lets rows be read as QRgb whatever the picture's depth.
    const QImage pixels = shape.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < pixels.width()) {
            while (x < pixels.width() && SkinPixelTransparent(row[x], transparent))
                ++x;
            const int x0 = x;
            while (x < pixels.width() && !SkinPixelTransparent(row[x], transparent))
                ++x;
            // Transparent pixels at the end of a row leave an empty run, which is skipped. A row
            // of two transparent, three opaque and one transparent pixel gives a single run at x
            // 2, 3 wide.
            if (x > x0)
                run(QRect(x0, y, x - x0, 1));
        }
    }
}

} // namespace

QRegion SkinShapeRegion(const QImage& shape, QRgb transparent)
{
    QList<QRect> rects;
    ForEachOpaqueRun(shape, transparent, [&rects](const QRect& r) { rects.append(r); });
    QRegion region;
    // setRects needs rectangles that do not overlap, sorted by top and then left, which is the
    // order the runs arrive in.
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

int SkinShapeRunCount(const QImage& shape, QRgb transparent)
{
    int count = 0;
    ForEachOpaqueRun(shape, transparent, [&count](const QRect&) { ++count; });
    return count;
}
