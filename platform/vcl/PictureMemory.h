// Window-sized pictures whose memory is handed on to the next picture of the same size.
#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

// A picture as QImage(size, format) makes it (contents undefined, null when the memory cannot be had), for
// pictures that are made and dropped whole as views start, resize and close. When its last copy goes, its
// memory is kept for the next picture of the same byte size instead of going back to the system, which
// would have to hand out and clear fresh pages for it again. Formats of fewer than 8 bits are made as usual.
QImage MakeRecycledImage(QSize size, QImage::Format format);

// How much memory dropped pictures may keep; the oldest kept memory goes first beyond it.
inline constexpr std::size_t kRecycledImageBytes = std::size_t{128} << 20;

// Bytes kept now for the next pictures.
std::size_t RecycledImageBytesHeld();
