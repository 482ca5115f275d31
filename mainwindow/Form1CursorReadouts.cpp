// The main window's cursor, bearing-tool and route read-outs: the cursor's position, its range and bearing
// from own ship, the bearing tool's and the route panel's range and bearing, and the ETA or CPA at the
// cursor; written while the cursor moves over the chart and on every refresh of the live layer.
#include "mainwindow/Form1.h"
#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "common/cText.h"
#include "overlays/CursorReadouts.h"
#include "overlays/NavigationTools.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/ManualEblVrm.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"
#include "state/ShipClock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>

namespace {

QString FromAnsi(const std::string& ansi)
{
    return QString::fromStdU16String(cText::WideOf(ansi));
}

// Which side the longitude label is on (west longitudes move it right).
bool longitudeShifted = false;

// Shown as the form's own flag says, whether or not the window is on screen yet.
bool Shown(const QWidget* w)
{
    return w && !w->isHidden();
}

// The read-outs go to the information column while it is shown, else to the small cursor panel.
bool MainPanelShown(const QWidget* mainPanel)
{
    return Shown(mainPanel);
}

void SetTexts(std::initializer_list<QLabel*> labels, const QString& text)
{
    for (QLabel* l : labels)
        if (l)
            l->setText(text);
}

void SetCaptions(std::initializer_list<QPushButton*> buttons, const QString& caption)
{
    for (QPushButton* b : buttons)
        if (b)
            b->setText(caption);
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
    SlavePanel->setToolTip(QStringLiteral("Cursor position, Bearing and distanse"));
    auto* layout = new QVBoxLayout(SlavePanel);
    layout->setContentsMargins(4, 4, 4, 4);
    txCursLat2 = Readout(SlavePanel, "txCursLat2");
    txCursLon2 = Readout(SlavePanel, "txCursLon2");
    txCursEBL2 = Readout(SlavePanel, "txCursEBL2");
    txCursVRM2 = Readout(SlavePanel, "txCursVRM2");
    btnBearNm2 = new QPushButton(QStringLiteral("NM"), SlavePanel);
    btnBearNm2->setObjectName(QStringLiteral("btnBearNm2"));
    for (QWidget* w : {static_cast<QWidget*>(txCursLat2), static_cast<QWidget*>(txCursLon2),
                       static_cast<QWidget*>(txCursEBL2), static_cast<QWidget*>(txCursVRM2),
                       static_cast<QWidget*>(btnBearNm2)})
        layout->addWidget(w);
    SlavePanel->adjustSize();
    SlavePanel->move(width() - SlavePanel->width(), 0);
}

void TForm1::ShowCursorLongitude(std::int32_t lon, std::int32_t lat)
{
    // West longitudes carry a wider text: the label moves right while they show.
    const int shift = LongitudeLabelShift(TenThousandthMinutes(lon), longitudeShifted);
    if (shift != 0 && txCursLon)
        txCursLon->setContentsMargins(longitudeShifted ? shift : 0, 0, 0, 0);
    const CursorPositionTexts texts = MakeCursorPositionTexts(lon, lat);
    if (MainPanelShown(MainPanel)) {
        SetTexts({txCursLon, txCursLonB}, FromAnsi(texts.longitude));
        SetTexts({txCursLat, txCursLatB}, FromAnsi(texts.latitude));
    } else {
        SetTexts({txCursLon2}, FromAnsi(texts.longitude));
        SetTexts({txCursLat2}, FromAnsi(texts.latitude));
    }
}

void TForm1::UpdateBearingReadouts(bool withRoutePanel)
{
    UpdateRangeBearingReadout(SharedTables.OwnShipPosition, RouteCommand.CursorPosition, 1);
    if (cursorModes.ChartTools.bearingToolOn) {
        // The same ends as the line on the chart.
        const BearingToolInput tool = CurrentBearingTool();
        UpdateRangeBearingReadout(BearingToolOrigin(tool), BearingToolFar(tool), 2);
    }
    if (withRoutePanel && Shown(RoutePanel))
        UpdateRangeBearingReadout(cursorModes.StartGeo, RouteCommand.CursorPosition, 3);
}

void TForm1::UpdateRangeBearingReadout(const GeoPoint& from, const GeoPoint& to, int kind)
{
    const bool metric = kind == 1   ? readoutUnits.CursorDistanceMetric
                        : kind == 2 ? readoutUnits.EblVrmMetric
                                    : readoutUnits.RouteDistanceMetric;
    const bool relative =
        kind == 1 ? readoutUnits.CursorBearingRelative : kind == 2 && readoutUnits.EblRelative;
    const RangeBearingTexts t = MakeRangeBearingTexts(from, to, metric, relative, OwnShipState.heading);
    const QString bearing = FromAnsi(t.bearing), distance = FromAnsi(t.distance), unit = FromAnsi(t.unit);
    const bool mainShown = MainPanelShown(MainPanel);
    // A value being typed on the manual panel is not overwritten.
    const bool manualShown = Shown(BrgPanelY) && mainWindowState.entryTyping.EntryResyncCountdown < 1;

    if (kind == 1) {
        if (mainShown)
            SetTexts({txCursBrg, txCursBrgB, txCursBrgX, txCursBrgY}, bearing);
        else
            SetTexts({txCursEBL2}, bearing);
        if (btnBrgNmX && btnBrgNmX->text() != unit)
            SetCaptions({btnBrgNm, btnBrgNmB, btnBrgNmX, btnBrgNmY, btnBearNm2}, unit);
        if (mainShown)
            SetTexts({txCursDst, txCursDstB, txCursDstX, txCursDstY}, distance);
        else
            SetTexts({txCursVRM2}, distance);
    } else if (kind == 2) {
        SetTexts({txEbl, txEblX}, bearing);
        if (manualShown)
            edEBL->setText(FromAnsi(BearingText(navTools.ManualEblBearing)));
        if (btnEblNmX && btnEblNmX->text() != unit)
            SetCaptions({btnEblNm, btnEblNmX}, unit);
        if (mainShown) {
            SetTexts({txVrm, txVrmX}, distance);
            if (manualShown) {
                const DistanceTexts range =
                    MakeDistanceTexts(navTools.ManualVrmRange, readoutUnits.EblVrmMetric);
                SetCaptions({btnEblNmY}, FromAnsi(range.unit));
                edVRM->setText(FromAnsi(range.distance));
            }
        }
        return;
    } else {
        SetTexts({txRouteCrs}, bearing);
        if (btnRouteNm && btnRouteNm->text() != unit)
            SetCaptions({btnRouteNm}, unit);
        if (mainShown)
            SetTexts({txRouteDst}, distance);
        return;
    }

    // ETA at the cursor, or the CPA of own ship against it, while the ship makes way.
    if (Shown(CpaPanel) && cursorModes.ChartTools.bearingFixedOrigin) {
        CpaPanel->hide();
        EtaPanel->show();
        EtaPanel->raise();
    }
    const float sog = OwnShipState.sog;
    if (sog <= 1.0f)
        return;
    if (Shown(EtaPanel)) {
        txEtaEta->setText(
            FromAnsi(EtaText(t.distanceNm, sog, cursorModes.ChartTools.bearingFixedOrigin, ShipTime())));
        return;
    }
    if (Shown(CpaPanel)) {
        float tcpa = 0.0f, cpa = 0.0f;
        ComputeCpaTcpa({from, OwnShipState.cog, sog}, {to, 0.0f, 0.0f}, tcpa, cpa);
        txCpaCpa->setText(FromAnsi(CpaText(cpa)));
        txCpaTcpa->setText(FromAnsi(TcpaText(tcpa)));
    }
}
