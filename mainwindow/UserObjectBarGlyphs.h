// Pictures of the symbol and line bars' command buttons, drawn for their captions ("sy_del", "li_circle").
#pragma once

#include <QImage>

// The picture of a bar button in the design colours of the bars' glyphs, on white (the transparent ground
// of the recoloured lists); a null image for a caption without one (symbol and colour buttons have theirs).
QImage BarGlyphImage(const char* caption, int size);

// The property of a bar button that names its picture (the caption).
inline constexpr const char* kBarGlyphProperty = "barGlyph";
