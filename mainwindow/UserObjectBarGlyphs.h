// Pictures of the symbol and line bars' command buttons, drawn for their captions ("sy_del", "li_circle").
#pragma once

#include <QIcon>

// The picture of a bar button; a null icon for a caption without one (symbol and colour buttons have theirs).
QIcon BarGlyph(const char* caption, int size);
