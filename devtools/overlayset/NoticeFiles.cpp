/*
 * Builds in memory the text and picture files that accompany the demo overlay's cells. NoticeFiles
 * lists them by cell and file name; its pictures are drawn pixel by pixel and then wrapped by
 * RgbTiff as uncompressed TIFF files. All numbers in those files are written in little-endian
 * order, whatever the machine.
 */
#include "devtools/overlayset/NoticeFiles.h"

#include "devtools/overlayset/OverlaySet.h"

#include <QtEndian>

namespace overlayset {

namespace {

void Put16(QByteArray& out, std::uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, std::uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// A picture of a notice: a sea-blue ground with a banded warning sign in the notice's colour.
QByteArray NoticePicture(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    constexpr std::uint32_t w = 120, h = 80;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const bool sign = x >= 30 && x < 90 && y >= 15 && y < 65;
            // Diagonal bands eight pixels wide: at y = 15, x = 33 gives 48 / 8 = 6, coloured, and
            // x = 41 gives 7, light.
            const bool band = sign && ((x + y) / 8) % 2 == 0;
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            p[0] = sign ? (band ? r : 250) : 70;
            p[1] = sign ? (band ? g : 250) : 130;
            p[2] = sign ? (band ? b : 250) : 190;
        }
    return RgbTiff(w, h, rgb);
}

QByteArray Text(const char* text)
{
    QByteArray bytes(text);
    // The ending zero becomes part of the content and counts in its size.
    bytes.append('\0');
    return bytes;
}

} // namespace

// `rgb` must hold width * height * 3 bytes, row by row from the top; this is not checked.
QByteArray RgbTiff(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb)
{
    constexpr std::uint16_t kEntries = 10;
    const std::uint32_t ifd = 8;
    // 8 + 2 + 120 + 4 puts these values at 134 and the pixels at 140. The writes below must keep
    // to this layout.
    const std::uint32_t bits = ifd + 2 + kEntries * 12 + 4; // the three bits-per-sample values
    const std::uint32_t pixels = bits + 6;
    // The length is given because the header's fourth byte is zero.
    QByteArray out("II*\0", 4);
    Put32(out, ifd);
    Put16(out, kEntries);
    // Twelve bytes an entry. A short value written as 32 bits little-endian lies in the first two
    // bytes of the field, where TIFF expects it.
    const auto entry = [&out](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
        Put16(out, tag);
        Put16(out, type);
        Put32(out, count);
        Put32(out, value);
    };
    constexpr std::uint16_t kShort = 3, kLong = 4;
    // TIFF requires the entries in ascending order of tag.
    entry(256, kLong, 1, width);
    entry(257, kLong, 1, height);
    // Three shorts need six bytes and do not fit the field, so it holds their offset.
    entry(258, kShort, 3, bits);
    entry(259, kShort, 1, 1); // no compression
    entry(262, kShort, 1, 2); // RGB
    entry(273, kLong, 1, pixels);
    entry(277, kShort, 1, 3);
    // All rows are in one strip, so one offset and one byte count are enough.
    entry(278, kLong, 1, height);
    entry(279, kLong, 1, static_cast<std::uint32_t>(rgb.size()));
    entry(284, kShort, 1, 1); // interleaved
    // No further directory follows.
    Put32(out, 0);
    for (int i = 0; i < 3; ++i)
        Put16(out, 8);
    out.append(reinterpret_cast<const char*>(rgb.data()), static_cast<qsizetype>(rgb.size()));
    return out;
}

std::vector<NoticeFile> NoticeFiles()
{
    // The first cell's texts end their lines with LF, the second's with CR LF, so a reader has to
    // take both.
    return {
        {kOverlayCells[0], "T1226A.TXT",
         Text("T-notice 12/26: Dredging works\n\nDredging is in progress in the harbour approach.\n"
              "Vessels are to keep clear of the dredger and its pipeline.\n")},
        {kOverlayCells[0], "T1226B.TXT", Text("The works are expected to last until the end of March 2027.\n")},
        {kOverlayCells[0], "T1226.TIF", NoticePicture(230, 40, 50)},
        {kOverlayCells[1], "P0726.TXT",
         Text("P-notice 7/26: New survey\r\n\r\nA new survey shows less water than charted.\r\n")},
        {kOverlayCells[1], "P0726.TIF", NoticePicture(200, 60, 200)},
    };
}

} // namespace overlayset
