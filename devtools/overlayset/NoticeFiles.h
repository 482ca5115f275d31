// The texts and pictures the overlay's notices name (TXTDSC, PICREP), written beside their cells.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace overlayset {

struct NoticeFile {
    const char* cell; // the cell folder the file lies in
    const char* name;
    QByteArray bytes;
};

// Text files end in a NUL byte, as readers of these files expect.
std::vector<NoticeFile> NoticeFiles();

// An uncompressed baseline TIFF of 8-bit RGB pixels, `rgb` holding width x height x 3 bytes by rows.
QByteArray RgbTiff(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb);

} // namespace overlayset
