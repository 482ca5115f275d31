// Which radar's data the display uses.
#include "mainwindow/RadarSource.h"

#include "mainwindow/Form1.h"
#include "common/GlyphImages.h"
#include "common/ScaleControls.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/ShipGeometry.h"

int RadarOfTargetId(int id)
{
    if (id >= 1000 && id < 3000)
        return 0;
    if (id >= 3000 && id < 5000)
        return 1;
    return -1;
}

void TForm1::SelectRadarSource(int radar)
{
    const bool first = radar == 0;
    radarSource.SelectedRadar = first ? 0 : 1;
    // The radar cursor stays hidden until the selected radar reports it again.
    OwnShipState.radarCursorRange = 0;
    // The selected radar's buttons carry the selected picture.
    for (PressButton* b : {Arpa1Btn, Arpa1Btn2})
        SetToolBarGlyph(b, first ? kGlyphRadarSelected : kGlyphRadar);
    for (PressButton* b : {Arpa2Btn, Arpa2Btn2})
        SetToolBarGlyph(b, first ? kGlyphRadar : kGlyphRadarSelected);
    if (OwnShipGeometry.SelectedArpaRadar != first) {
        OwnShipGeometry.SelectedArpaRadar = first;
        ComputeShipGeometryOffsets();
    }
}
