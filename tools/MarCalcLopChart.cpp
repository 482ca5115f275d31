// The LOP page's work on the chart: taking a LOP with two clicks or from a bearing observation, moving LOPs
// with the mouse.
#include "chartengine/MapView.h"
#include "common/NavGeometry.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DeadReckoning.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/RadarAntennaPosition.h"
#include "state/BearingToolState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "tools/LopTable.h"
#include "tools/MainButtonPair.h"
#include "tools/MarCalc.h"
#include "tools/MarCalcParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns chart clicks, bearing observations and the radar cursor into lines of position, and shifts
// existing lines on the chart. LopTable.LopCaptureState drives the taking: 1 to 6 means that row
// waits for its first point, 7 to 12 that it waits for its second, and 0 that nothing is pending.
// TakeLopClick walks a row through these states, while AddBearingLop and SetLopFromChart let
// ShiftLopGroup choose a row and set the second state directly. All three finish through
// StampLopTime, which finds the row from the state. Moving a line is separate and works from
// movingLop and the saved start points.
QString BearingValue(double degrees)
{
    return NumberText(" %05.1f ", degrees) + QChar(0xB0);
}

QString RangeValue(double nm)
{
    return NumberText(" %.1f NM", nm);
}

// The radar's name as the settings give it (the radar target sources, sensor slots 8 and 9).
QString RadarNameOf(int radar)
{
    // With radar 0 or 1 this reads index 7 or 8. The length is bounded by the field size, so a
    // name that fills the field without a closing zero is not read past its end.
    const char* text = SetupParameters.sensor_txt[7 + radar];
    return QString::fromLatin1(text,
                               static_cast<qsizetype>(strnlen(text, sizeof SetupParameters.sensor_txt[0])))
        .trimmed();
}

TPoint Screen(const GeoPoint& g)
{
    TPoint p;
    // GeoToPoint takes a non-const pointer, so it gets a copy and the caller's point stays
    // untouched.
    GeoPoint at = g;
    if (MainViewReady())
        g_map->GeoToPoint(&at, &p);
    return p;
}

// The number typed into the main window's small entry box; false when it holds none.
bool CrossValue(double* value)
{
    auto* box =
        MainWindow() ? MainWindow()->Window()->findChild<QLineEdit*>(QStringLiteral("edCross")) : nullptr;
    if (!box)
        return false;
    bool ok = false;
    const double v = box->text().trimmed().toDouble(&ok);
    // The limit holds for ranges as well as bearings: 360.5 passes, 361 is refused. On refusal
    // *value is left alone and LopEndAt falls back to the cursor.
    if (!ok || v >= 361.0)
        return false;
    *value = v;
    return true;
}

} // namespace

// Handles both clicks of a line. In states 1 to 6 the click becomes point A and the state rises by
// 6, so row 2 goes from 2 to 8. In states 7 to 12 the click fixes point B and completes the row.
// In state 0 it changes nothing.
void TMarCalc::TakeLopClick(const GeoPoint& at)
{
    if (LopTable.LopCaptureState >= 1 && LopTable.LopCaptureState <= 6) {
        const int n = LopTable.LopCaptureState;
        LopTable.ageSeconds[n - 1] = 0;
        LopTable.pointA[n - 1] = LopTable.pointB[n - 1] = at;
        if (auto* main = MainWindow()) {
            // The bearing tool runs from the first point to the cursor while the LOP is completed.
            cursorModes.StartGeo = at;
            HoldBearingButtons(*main, true);
            main->Run(MainCommand::BearingExecute);
            GeoPoint clicked = at;
            if (MainViewReady())
                g_map->GeoToPoint(&clicked, &chartCursor.CursorPoint);
            cursorModes.StartPoint = chartCursor.CursorPoint;
            if (auto* cross = main->Window()->findChild<QLineEdit*>(QStringLiteral("edCross"))) {
                // Emptied so that a number left from an earlier line cannot decide this one
                // through CrossValue.
                cross->clear();
                if (QWidget* panel = main->Window()->findChild<QWidget*>(QStringLiteral("CrossPanel"))) {
                    const TPoint place = CrossPanelPlace(cursorModes.StartPoint, MainIniValues.UseToolBar2);
                    panel->move(place.x, place.y);
                    panel->show();
                    panel->raise();
                }
                cross->setFocus();
            }
            QWidget* drPanel = main->Area(MainArea::DeadReckoning);
            // With no dead reckoning panel showing and no new fix received, the chart centre
            // becomes the dead reckoning origin before the panel opens.
            if (drPanel && !drPanel->isVisible() && !mainWindowState.NewFixReceived && MainViewReady()) {
                double scale = 0.0, rotation = 0.0;
                GeoPoint centre;
                g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr);
                SetDeadReckoningOrigin(centre, -1);
                main->ShowDeadReckoningPanel();
            }
        }
        LopTable.LopCaptureState = static_cast<std::uint8_t>(n + 6);
        cursorModes.ChartTools.positionLineStep = LopTable.LopCaptureState;
        return;
    }
    if (LopTable.LopCaptureState < 7 || LopTable.LopCaptureState > 12)
        return;
    const int n = LopTable.LopCaptureState - 6;
    // The order matters from here on. LopEndAt and the readout need both the capture state and the
    // typed number; StampLopTime changes the state and HideLopEntryPanels clears the number, so
    // those two come later.
    LopTable.pointB[n - 1] = LopEndAt(at);
    ShowRangeBearingReadout();
    ReleaseBearingButtons();
    LopTable.plainMark[n - 1] = true;
    StampLopTime(0.0);
    if (auto* main = MainWindow())
        main->Run(MainCommand::BearingExecute);
    HideLopEntryPanels();
    mainWindowState.ChartRedrawRequest = true;
}

// Valid only in states 7 to 12, because n - 1 indexes the table; both callers check this first.
// Without a typed number the cursor itself is the end.
GeoPoint TMarCalc::LopEndAt(const GeoPoint& cursor) const
{
    const int n = LopTable.LopCaptureState - 6;
    const GeoPoint a = LopTable.pointA[n - 1];
    GeoPoint end = cursor;
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, a, cursor);
    double typed = 0.0;
    // A bearing row keeps the cursor's distance and takes its direction from the number: 045 puts
    // the end at 225 degrees from point A. A range row keeps the cursor's direction and takes the
    // number as its length.
    if (CrossValue(&typed)) {
        // Bearing LOP: the typed bearing is from the ship to the object; range LOP: the typed range.
        if (n <= 3)
            RL_DirPosComputation(&a, &end, deg2rad(typed + 180.0), distance);
        else
            RL_DirPosComputation(&a, &end, deg2rad(bearing), typed);
    }
    return end;
}

// Measures from the end back to point A, so a bearing row shows the direction towards the object:
// an end lying at 225 degrees from A reads 045. Going through LopEndAt makes a typed number count
// here as it does in the finished line.
void TMarCalc::ShowRangeBearingReadout()
{
    if (LopTable.LopCaptureState < 7 || LopTable.LopCaptureState > 12 || !isVisible())
        return;
    const int n = LopTable.LopCaptureState - 6;
    const GeoPoint end = LopEndAt(CursorGeo);
    double distance = 0.0, backBearing = 0.0;
    RhumbBearingDistance(distance, backBearing, end, LopTable.pointA[n - 1]);
    pnVal[n - 1]->setText(n <= 3 ? BearingValue(backBearing) : RangeValue(distance));
}

// Chooses a row for a line that comes complete, without clicks: the first unticked one of the
// three, or the last after moving the others up. The caller must fill the returned row and then
// call StampLopTime.
int TMarCalc::ShiftLopGroup(int first)
{
    int chosen = first + 2;
    if (!ckLop[first]->isChecked()) {
        chosen = first;
    } else if (!ckLop[first + 1]->isChecked()) {
        chosen = first + 1;
    } else if (!ckLop[first + 2]->isChecked()) {
        chosen = first + 2;
    } else {
        // All three rows are in use, so the first drops out. The age seconds are not copied: a
        // changed time text fires textChanged, and SetLopAgeFromTime works them out again.
        for (int i = first; i < first + 2; ++i) {
            LopTable.pointA[i] = LopTable.pointA[i + 1];
            LopTable.pointB[i] = LopTable.pointB[i + 1];
            LopTable.plainMark[i] = LopTable.plainMark[i + 1];
            if (first == 0)
                LopTable.bearingRad[i] = LopTable.bearingRad[i + 1];
            edTime[i]->setText(edTime[i + 1]->text());
            pnAge[i]->setText(pnAge[i + 1]->text());
            pnVal[i]->setText(pnVal[i + 1]->text());
            edText[i]->setText(edText[i + 1]->text());
        }
        pnAge[first + 2]->setText(QStringLiteral("0"));
    }
    ckLop[chosen]->setChecked(true);
    // Skips straight to waiting for the second point, which is what StampLopTime expects: index 4
    // gives 4 + 1 + 6 = 11, and 11 - 6 leads back to row 5.
    LopTable.LopCaptureState = static_cast<std::uint8_t>(chosen + 1 + 6);
    cursorModes.ChartTools.positionLineStep = LopTable.LopCaptureState;
    return chosen;
}

void TMarCalc::AddBearingLop(int number, double timeOfDay, float bearingDeg)
{
    const int k = ShiftLopGroup(0);
    edText[k]->setText(QString::asprintf("OBD %02d", number));
    ckLop[k]->setChecked(true);
    LopTable.bearingRad[k] = static_cast<float>(deg2rad(bearingDeg));
    const QTime now = QTime::currentTime();
    // timeOfDay is a fraction of a day, so 0.5 is noon. A time later than the clock gives a
    // negative age, which is set to 0.
    double age = now.msecsSinceStartOfDay() / 86400000.0 - timeOfDay;
    if (age < 0)
        age = 0;
    // The distance run since the observation: 10 minutes is 0.00694 days, or 0.1667 hours, which
    // at a speed of 12 makes 2 miles. Point B is put that far astern of the present position.
    const float run = static_cast<float>(age * 24.0 * OwnShipState.sog);
    GeoPoint b, a;
    const GeoPoint ship = SharedTables.OwnShipPosition;
    DirPosComputation_f(&ship, &b, static_cast<float>(deg2rad(OwnShipState.headingCopy + 180.0f)), run, 0);
    double halfWidthNm = 0.0;
    const QWidget* chart = MainWindow() ? MainWindow()->ChartArea() : nullptr;
    if (chart && MainViewReady()) {
        const OverlayContext view = MakeOverlayContext(g_map, {0, 0, chart->width(), chart->height()});
        // The line is half a chart width long: 1000 pixels at 50 pixels per mile gives 10 miles.
        // Without a ready view the length stays 0 and both ends coincide.
        if (view.pixelsPerNm > 0)
            halfWidthNm = chart->width() * 0.5 / view.pixelsPerNm;
    }
    DirPosComputation_f(&b, &a, static_cast<float>(deg2rad(bearingDeg)), static_cast<float>(halfWidthNm), 0);
    LopTable.pointA[k] = a;
    LopTable.pointB[k] = b;
    pnVal[k]->setText(BearingValue(bearingDeg));
    ReleaseBearingButtons();
    LopTable.plainMark[k] = false;
    StampLopTime(age);
    HideLopEntryPanels();
    mainWindowState.ChartRedrawRequest = true;
}

// Makes two lines from one radar cursor position, a bearing in the first group and a range in the
// second. Bearing and distance are worked out again from the ship's position, because the cursor
// is measured from the antenna. A cursor range of 0 makes no line.
void TMarCalc::SetLopFromChart()
{
    const std::int32_t vrm = OwnShipState.radarCursorRange; // hundredths of a mile
    if (vrm == 0)
        return;
    const int radar = SetupParameters.radar_cursor2 ? 1 : 0;
    const QString name = RadarNameOf(radar);
    // The observed object, seen from the radar's antenna; the lines run through it towards the ship.
    const GeoPoint antenna =
        RadarAntennaPosition(SharedTables.OwnShipPosition, radar, OwnShipState.headingCopy);
    GeoPoint object = antenna;
    DirPosComputation(&antenna, &object, deg2rad(OwnShipState.radarCursorBearing), vrm / 100.0, 0);
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, SharedTables.OwnShipPosition, object);
    const double back = deg2rad(bearing + 180.0);

    // The bearing line reaches beyond the ship.
    GeoPoint beyondShip = object;
    // With the object 5 miles off, the line is 5.5 miles long and ends half a mile past the ship.
    DirPosComputation(&object, &beyondShip, back, 1.1 * distance, 0);
    const int k = ShiftLopGroup(0);
    LopTable.bearingRad[k] = static_cast<float>(deg2rad(bearing));
    edText[k]->setText(name);
    pnVal[k]->setText(BearingValue(bearing));
    LopTable.pointA[k] = object;
    LopTable.pointB[k] = beyondShip;
    ReleaseBearingButtons();
    LopTable.plainMark[k] = false;
    StampLopTime(0.0);

    // The range circle through the ship.
    GeoPoint ship = object;
    DirPosComputation(&object, &ship, back, distance, 0);
    // The bearing row must be stamped before this call, since there is one capture state and
    // ShiftLopGroup overwrites it.
    const int m = ShiftLopGroup(3);
    edText[m]->setText(name);
    pnVal[m]->setText(RangeValue(distance));
    LopTable.pointA[m] = object;
    LopTable.pointB[m] = ship;
    ReleaseBearingButtons();
    StampLopTime(0.0);
    HideLopEntryPanels();
    mainWindowState.ChartRedrawRequest = true;
}

bool TMarCalc::IsMoveActive() const
{
    if (btnReAnchor->isChecked() || btnReAnchor2->isChecked())
        return true;
    for (const QPushButton* b : btnMove)
        if (b->isChecked())
            return true;
    return false;
}

// With keepReAnchor the ReAnchor buttons stay down, so marCalcMoveActive can remain true although
// no line is held any more.
void TMarCalc::CancelMove(bool keepReAnchor)
{
    for (QPushButton* b : btnMove)
        b->setChecked(false);
    if (!keepReAnchor)
        for (QPushButton* b : {btnReAnchor, btnReAnchor2})
            b->setChecked(false);
    movingLop = -1;
    cursorModes.ChartTools.marCalcMoveActive = IsMoveActive();
    cursorModes.ChartTools.lineSelectionActive = false;
}

// A row that isn't ticked cannot be moved, so its button comes up again. Otherwise both end points
// are saved, and MoveLop measures the shift from them.
void TMarCalc::btnMoveClick(int tag)
{
    if (btnMove[tag]->isChecked() && !ckLop[tag]->isChecked())
        btnMove[tag]->setChecked(false);
    if (btnMove[tag]->isChecked()) {
        movingLop = tag;
        moveStartA = LopTable.pointA[tag];
        moveStartB = LopTable.pointB[tag];
    } else {
        movingLop = -1;
    }
    cursorModes.ChartTools.marCalcMoveActive = IsMoveActive();
    cursorModes.ChartTools.lineSelectionActive = movingLop >= 0;
}

void TMarCalc::btnReAnchorClick()
{
    CancelMove(true);
    movingLop = -1;
    cursorModes.ChartTools.marCalcMoveActive = IsMoveActive();
}

// Tests against the endless line through both points, not just the stretch between them. The sine
// of the angle between the two directions, times the cursor's distance h from point 2, is the
// offset square to the line. For a line from (0,0) to (100,0) and a cursor at (50,8) that is about
// 8 pixels, which is near.
bool TMarCalc::IsNearLine(int x1, int y1, int x2, int y2, int cx, int cy)
{
    if ((x1 == x2 && y1 == y2) || (cx == x2 && cy == y2))
        return false;
    const double h = std::hypot(double(cx - x2), double(cy - y2));
    if (h == 0.0)
        return false;
    const double alpha = std::atan2(double(x2 - x1), double(y1 - y2));
    const double gamma = std::atan2(double(x2 - cx), double(cy - y2));
    const int r = static_cast<int>(std::sin(gamma - alpha) * h);
    return std::abs(r) <= 10;
}

// With no line held, the call picks one up at the cursor and returns; the next call puts it down.
// A Move button has already chosen the line, so there the first call puts it down.
void TMarCalc::MoveLop()
{
    if (movingLop < 0) {
        for (int i = 0; i < kLopCount; ++i) {
            const TPoint sa = Screen(LopTable.pointA[i]);
            const TPoint sb = Screen(LopTable.pointB[i]);
            const bool nearLine =
                ckExtendLop->isChecked() &&
                IsNearLine(sb.x, sb.y, sa.x, sa.y, chartCursor.CursorPoint.x, chartCursor.CursorPoint.y);
            // Catches what IsNearLine refuses, a cursor exactly on point A or a line with both
            // ends on one pixel, and is the sole test when "Extend LOPs" is off. The first row
            // that matches wins.
            const bool nearA = std::abs(chartCursor.CursorPoint.x - sa.x) <= 10 &&
                               std::abs(chartCursor.CursorPoint.y - sa.y) <= 10;
            if (nearLine || nearA) {
                movingLop = i;
                moveStartA = LopTable.pointA[i];
                moveStartB = LopTable.pointB[i];
                cursorModes.ChartTools.lineSelectionActive = true;
                return;
            }
        }
        return;
    }
    const int i = movingLop;
    // Point A lands on the cursor and B shifts by the same amount, in longitude and latitude
    // units. With A at longitude 1000, B at 1300 and the cursor at 1500, B goes to 1800.
    const std::int32_t dLon = CursorGeo.lon - moveStartA.lon;
    const std::int32_t dLat = CursorGeo.lat - moveStartA.lat;
    LopTable.pointA[i] = {moveStartA.lon + dLon, moveStartA.lat + dLat};
    LopTable.pointB[i] = {moveStartB.lon + dLon, moveStartB.lat + dLat};
    LopTable.plainMark[i] = true;
    int next = -1;
    // A move begun with a Move button passes on to the next ticked row below. The last row has
    // none after it, so the move ends there.
    if (i <= 4 && btnMove[i]->isChecked())
        for (int j = i + 1; j < kLopCount && next < 0; ++j)
            if (ckLop[j]->isChecked())
                next = j;
    if (next >= 0) {
        btnMove[i]->setChecked(false);
        btnMove[next]->setChecked(true);
        // setChecked doesn't emit clicked, so the handler is called directly to save the next
        // line's start points.
        btnMoveClick(next);
    } else {
        movingLop = -1;
        CancelMove(true);
    }
    mainWindowState.ChartRedrawRequest = true;
}
