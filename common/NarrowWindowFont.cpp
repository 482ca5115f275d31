/*
 * Builds the narrow font of the small windows, sized in pixels.
 */
#include "common/NarrowWindowFont.h"

QFont NarrowWindowFont()
{
    QFont font(QStringLiteral("Haettenschweiler"));
    font.setPixelSize(20);
    return font;
}
