// The main window's cursor read-outs: the cursor's position and its range and bearing from own ship,
// written while the cursor moves over the chart.
#include "app/Form1.h"
#include "app/SharedTables.h"
#include "common/cText.h"
#include "mainwindow/ChartCursor.h"
#include "overlays/CursorReadouts.h"
#include "sensors/OwnShipSensorState.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Text(const std::string& ansi)
{
    // The read-out texts arrive as ANSI strings and are widened to UTF-16 before Qt takes them.
    return QString::fromStdU16String(cText::WideOf(ansi));
}

QLabel* Readout(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(150);
    return label;
}

} // namespace

void TForm1::CreateCursorReadouts()
{
    // The small panel that shows the cursor while the side panel is hidden; its place is set by the layout.
    SlavePanel = new QWidget(this);
    SlavePanel->setObjectName(QStringLiteral("SlavePanel"));
    auto* layout = new QVBoxLayout(SlavePanel);
    layout->setContentsMargins(4, 4, 4, 4);
    txCursLat2 = Readout(SlavePanel, "txCursLat2");
    txCursLon2 = Readout(SlavePanel, "txCursLon2");
    txCursEBL2 = Readout(SlavePanel, "txCursEBL2");
    txCursVRM2 = Readout(SlavePanel, "txCursVRM2");
    btnBearNm2 = new QPushButton(QStringLiteral("NM"), SlavePanel);
    btnBearNm2->setObjectName(QStringLiteral("btnBearNm2"));
    // The list needs one common element type, hence the casts of labels and button to QWidget.
    for (QWidget* w : {static_cast<QWidget*>(txCursLat2), static_cast<QWidget*>(txCursLon2),
                       static_cast<QWidget*>(txCursEBL2), static_cast<QWidget*>(txCursVRM2),
                       static_cast<QWidget*>(btnBearNm2)})
        layout->addWidget(w);
    // Sized first, because the move uses the panel's width to set it against the window's right
    // edge: a 170 wide panel in a 1000 wide window goes to x 830.
    SlavePanel->adjustSize();
    SlavePanel->move(width() - SlavePanel->width(), 0);
}

// Writes both coordinates, not the longitude alone. Longitude comes first in the arguments, and a
// label that does not exist is passed over.
void TForm1::ShowCursorLongitude(std::int32_t lon, std::int32_t lat)
{
    const CursorPositionTexts texts = MakeCursorPositionTexts(lon, lat);
    if (txCursLon2)
        txCursLon2->setText(Text(texts.longitude));
    if (txCursLat2)
        txCursLat2->setText(Text(texts.latitude));
}

// Range and bearing are worked out from the current CursorGeo, so that must be up to date before
// the call.
void TForm1::UpdateBearingReadouts(bool)
{
    const RangeBearingTexts texts = MakeRangeBearingTexts(OwnShipPosition, CursorGeo, CursorDistanceMetric,
                                                          CursorBearingRelative, OwnShipState.heading);
    if (txCursEBL2)
        txCursEBL2->setText(Text(texts.bearing));
    if (txCursVRM2)
        txCursVRM2->setText(Text(texts.distance));
    // The unit is written only when it differs, which spares the button needless updates while the
    // cursor moves.
    if (btnBearNm2 && btnBearNm2->text() != Text(texts.unit))
        btnBearNm2->setText(Text(texts.unit));
}
