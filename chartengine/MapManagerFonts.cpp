// The display fonts the chart manager lends to the controls that show chart texts.
#include "chartengine/MapManager.h"

#include "common/ControlFonts.h"

bool MapManager::ApplyFonts(QWidget* control) const
{
    // fonts_: small, medium, large; the control takes them large first.
    return SetControlFonts(control, fonts_[2], fonts_[1], fonts_[0]);
}
