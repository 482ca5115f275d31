// The master pictures of the main tool bar's glyphs and of the two scheme-coloured chart cursors, drawn
// in the design colours that the recolouring replaces.
#pragma once

#include <QImage>

class TImageList;

// Size and number of the main tool bar's pictures.
constexpr int kToolBarGlyphSize = 32;
constexpr int kToolBarGlyphCount = 41;

// Pictures of the main tool bar used so far: 1 chart presentation (also StdBtnX; on the Std buttons the
// "Other" display), 16 and 34 automatic mode (off and on), 19 and 36 radar source (other and selected), 38
// and 39 the Base and the Standard display on the Std buttons. The other slots are blank.
enum ToolBarGlyph : int {
    kGlyphStd = 1,
    kGlyphAuto = 16,
    kGlyphRadar = 19,
    kGlyphAutoOn = 34,
    kGlyphRadarSelected = 36,
    kGlyphStdBase = 38,
    kGlyphStdStandard = 39,
};

// The button property holding the tool-bar picture a button shows (TForm1::SetToolBarGlyph).
inline constexpr const char* kToolBarGlyphProperty = "toolBarGlyph";

// Fills an empty list with the main tool bar's master pictures.
void DrawToolBarMasters(TImageList* list);

// The two cursor pictures (0 and 1): (255, 0, 0) strokes on a (0, 0, 255) transparent ground, 32 x 32,
// hot spot at the centre.
QImage SchemeCursorPicture(int which);
