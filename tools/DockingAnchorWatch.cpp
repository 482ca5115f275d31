// The docking panel's anchor watch: the watch circle's radius, the switch, the ship's outline checked
// against the circle on each chart refresh, and the plot of the ship's place about the anchor.
#include "tools/DockingForm.h"

#include "alerts/AlarmManager.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/Instruments.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/OwnShipSensorState.h"
#include "state/CursorModes.h"
#include "state/SetupParameters.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kAnchorAlertKey = 1551;
constexpr int kAnchorAlertId = 551;
constexpr double kCirclePixels = 94.0; // the watch circle's radius on the plot
// A 5-pixel dot reaches 2 pixels past its centre, so 113 + 2 = 115 keeps it inside the 231-pixel
// plot.
constexpr double kPlotLimit = 113.0;   // beyond this the ship is off the plot
constexpr int kPlotCentre = 115;

GeoPoint OwnShipPoint()
{
    return {deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
}

void FillBlock(QImage& image, int x, int y, int size, const QColor& colour)
{
    // The painter ends with this function, so the caller can paint on the image or copy it
    // straight afterwards.
    QPainter p(&image);
    p.fillRect(QRect(x, y, size, size), colour);
}

} // namespace

QImage TDockingForm::PlotImage(const QLabel* plot) const
{
    return plot->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

void TDockingForm::ReloadPlot()
{
    QImage empty;
    if (empty.load(ProgramPath("Anchor.bmp"), "BMP"))
        PlotBow->setPixmap(QPixmap::fromImage(empty));
    else if (PlotBow->pixmap().isNull()) {
        // The black square is used only when the label has no picture yet, so later drawing always
        // finds a pixmap of the plot's size.
        QImage plain(231, 231, QImage::Format_RGB32);
        plain.fill(Qt::black);
        PlotBow->setPixmap(QPixmap::fromImage(plain));
    }
}

void TDockingForm::btnClearClick()
{
    ReloadPlot();
    lastDot.reset();
}

void TDockingForm::ssRangePositionChange()
{
    // While this is set, udRangeChangingEx ignores the up/down buttons, so the radius is not
    // changed again from inside its own update.
    radiusBeingSet = true;
    // This rounds down but forgives a position just short of a whole step: 49.96 gives 50, while
    // 49.9 gives 49.
    const int n = static_cast<int>(std::floor((ssRange->Position() * 10.0 + 0.5) * 0.1));
    SetupParameters.anchor_range = n;
    iRange->SetValue(10.0 * n);
    // One slider step is 10 metres and the radius is kept in nautical miles: position 50 is 500 m,
    // or about 0.27.
    watchRadius = 10.0 * n / 1852.0;
    ReloadPlot();
    // The old dot was placed at the scale of the old radius, so it is forgotten and the next check
    // draws a new one.
    lastDot.reset();
    ChartRedrawPending = true;
    radiusBeingSet = false;
}

void TDockingForm::udRangeChangingEx(bool up)
{
    if (radiusBeingSet)
        return;
    ssRange->SetPosition(ssRange->Position() + (up ? 1 : -1));
}

void TDockingForm::slModeChangeUser()
{
    const bool on = slMode->Active();
    // This must be read before anchor_mode is overwritten: only a switch from off to on drops the
    // anchor at the ship's place, and a watch already on keeps its anchor.
    const bool wasOff = SetupParameters.anchor_mode == 0;
    SetupParameters.anchor_mode = on ? 2 : 0;
    SetupParameters.anchor_up = !on;
    if (!on) {
        if (AlarmMgr) {
            // The alert is acknowledged and cleared together with anchorAlertActive, so that a
            // later watch starts from the state without an alert.
            AlarmMgr->Acknowledge(kAnchorAlertKey, kAnchorAlertId);
            AlarmMgr->Clear(kAnchorAlertKey, kAnchorAlertId);
        }
        anchorAlertActive = false;
        iDrift->SetValue(0);
        btnClearClick();
    } else if (wasOff) {
        cursorModes.AnchorPosition = OwnShipPoint();
        SetupParameters.anchor_E = cursorModes.AnchorPosition.lon;
        SetupParameters.anchor_N = cursorModes.AnchorPosition.lat;
    }
    offPlot = !on;
    btnMove->setEnabled(on);
    ChartRedrawPending = true;
}

void TDockingForm::CheckAnchorWatch()
{
    // A radius of zero means no circle, and it would be the divisor in the plot scale below.
    if (watchRadius == 0.0)
        return;
    const GeoPoint anchor = cursorModes.AnchorPosition;
    const GeoPoint reference = OwnShipPoint();
    const double heading = deg2rad(OwnShipState.headingCopy);
    double farthest = 0.0;
    for (const ShipOutlinePoint& point : OwnShipGeometry.outline) {
        GeoPoint at;
        // Outline directions count from the bow, so the heading is added to turn each one into a
        // bearing from the ship's reference point.
        DirPosComputation(&reference, &at, heading + point.direction, point.distance, 0);
        double distance = 0.0, bearing = 0.0;
        RL_InvPosComputation(&anchor, &at, &distance, &bearing);
        // The farthest outline point decides, so the alert can come while the reference point
        // itself is still inside the circle.
        farthest = std::max(farthest, distance);
    }
    // The flag lets the alert go up once on crossing the circle and not at every refresh. A point
    // exactly on the circle counts as inside.
    if (farthest > watchRadius && !anchorAlertActive) {
        if (AlarmMgr && SetupParameters.anchor_mode == 2)
            AlarmMgr->Raise(kAnchorAlertKey, kAnchorAlertId, "Anchor watch");
        anchorAlertActive = true;
        ChartRedrawPending = true;
    } else if (farthest <= watchRadius && anchorAlertActive) {
        if (AlarmMgr)
            AlarmMgr->Clear(kAnchorAlertKey, kAnchorAlertId);
        anchorAlertActive = false;
        ChartRedrawPending = true;
    }

    // The read-out and the plot use the reference point and not the outline, so the drift shown
    // can be smaller than the radius during an alert.
    double drift = 0.0, bearing = 0.0;
    RL_InvPosComputation(&anchor, &reference, &drift, &bearing);
    iDrift->SetValue(drift * 1852.0);
    // The circle keeps its size on the plot and the distance is scaled to it: with a radius of 500
    // m, a drift of 250 m gives 47 pixels, and the limit is reached at about 601 m.
    const double r = drift * kCirclePixels / watchRadius;
    if (r >= kPlotLimit) {
        if (!offPlot) {
            offPlot = true;
            if (lastDot) {
                QImage shown = PlotImage(PlotBow);
                FillBlock(shown, kPlotCentre + lastDot->x() - 2, kPlotCentre - lastDot->y() - 2, 5,
                          Qt::black);
                PlotBow->setPixmap(QPixmap::fromImage(shown));
            }
        }
        return;
    }
    offPlot = false;
    // The bearing counts clockwise from north, so sine gives east and cosine gives north. Due east
    // at 47 pixels is dot (47, 0), drawn at pixel (162, 115); north is subtracted because image
    // rows count downwards.
    const QPoint dot(static_cast<int>(std::trunc(std::sin(bearing) * r)),
                     static_cast<int>(std::trunc(std::cos(bearing) * r)));
    if (lastDot && *lastDot == dot)
        return;
    // The trail keeps every place; the shown plot gets the trail back under the old dot and the new dot.
    QImage trail = PlotImage(PlotBow2);
    // The trail must be marked before the old dot is covered below, since the patch is copied from
    // this image.
    FillBlock(trail, kPlotCentre + dot.x(), kPlotCentre - dot.y(), 2, trailColour);
    PlotBow2->setPixmap(QPixmap::fromImage(trail));
    QImage shown = PlotImage(PlotBow);
    if (lastDot) {
        const QRect old(kPlotCentre + lastDot->x() - 2, kPlotCentre - lastDot->y() - 2, 5, 5);
        // The painter lives in this block only, so it has let go of the image before FillBlock
        // opens its own on it.
        QPainter p(&shown);
        p.drawImage(old, trail, old);
    }
    FillBlock(shown, kPlotCentre + dot.x() - 2, kPlotCentre - dot.y() - 2, 5,
              anchorAlertActive ? alarmColour : indicatorColour);
    PlotBow->setPixmap(QPixmap::fromImage(shown));
    lastDot = dot;
}
