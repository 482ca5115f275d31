// Picture saving and test colours of the overlay tests.
#include "overlays/tests/OverlayTestSupport.h"

#include "devtools/testsupport/TestSupport.h"
#include "overlays/PaletteColours.h"
#include "state/UiColours.h"

#include <QDir>

namespace overlaytest {

void SavePicture(const QImage& image, const QString& name)
{
    // The suffix is appended to whatever name is given, and QImage picks the file format from it.
    image.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("overlays_") + name + ".png"));
}

void SetTestColours()
{
    // Clears entries not set below, so none carries over from an earlier test.
    DrawingColours = {};
    DrawingColours.NINFO = RgbColour(235, 125, 5);
    DrawingColours.DNGHL = RgbColour(240, 0, 10);
    DrawingColours.ARPAT = RgbColour(10, 180, 20);
    DrawingColours.SHIPS = RgbColour(5, 5, 5);
    DrawingColours.PSTRK = RgbColour(20, 20, 120);
    DrawingColours.SYTRK = RgbColour(90, 90, 90);
    DrawingColours.LITYW = RgbColour(240, 220, 0);
    // Just off pure white, so CountInk still counts it on a WhiteImage.
    DrawingColours.CHWHT = RgbColour(250, 250, 250);
    // All three channels step with i, so entries differ: i = 2 gives (20, 190, 36).
    for (int i = 0; i < kUserColourCount; ++i)
        UiColours.UserColours[i] = RgbColour(10 * i, 200 - 5 * i, 30 + 3 * i);
    // These overwrite ramp values, so they must follow the loop.
    UiColours.UserColours[1] = RgbColour(200, 0, 0);
    UiColours.UserColours[5] = RgbColour(200, 0, 200);
    UiColours.UserColours[6] = RgbColour(0, 0, 0);
}

} // namespace overlaytest
