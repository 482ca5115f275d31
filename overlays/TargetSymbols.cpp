// Target symbols on the live layer.
#include "overlays/TargetSymbols.h"

#include "common/NavGeometry.h"
#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "overlays/SpecialTargetSymbols.h"
#include "overlays/SpeedVector.h"
#include "platform/geodesy/cmgbase.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

using namespace overlaydraw;

namespace {

// Draws one table slot as a complete symbol: trail, speed vector, body, heading line, outline,
// status marks, CPA marks and label, in that order, so later parts lie over earlier ones.
// DrawTarget derives a few local decisions first (selected, emphasised, forced, course,
// orientation), and the helpers draw from those. Geographic parts are projected through the view
// and then shifted by the pan offset, while the symbol itself is built in pixels around the
// shifted screen position. Pieces report the rectangles they touch through Invalidate, so a change
// in size or offset usually needs its rectangle changed too. The pen, brush and font are shared
// canvas state that the steps set as they go.
constexpr std::uint16_t kNeverReceived = 0xFFF;

bool Available(float v)
{
    return v < kNotAvailable;
}

TColor UserColour(int index)
{
    // An index outside the palette falls back to the ARPAT colour instead of reading past the
    // array.
    return index >= 0 && index < kUserColourCount ? UiColours.UserColours[index] : DrawingColours.ARPAT;
}

TColor KindColour(int kind)
{
    switch (kind) {
    case 1:
        return UiColours.UserColours[2];
    case 2:
        return UiColours.UserColours[7];
    case 3:
        return UiColours.UserColours[6];
    case kKindProprietary:
        return UiColours.UserColours[5];
    default:
        return DrawingColours.ARPAT;
    }
}

void Pen(QPainter& p, TColor colour, int width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(ToQColor(colour));
    // Blinking can bring the width down to 0 (b + 1 with b = -1), which Qt draws as a one pixel
    // cosmetic line.
    pen.setWidth(std::max(0, width));
    pen.setStyle(style);
    p.setPen(pen);
}

void Invalidate(int left, int top, int right, int bottom)
{
    AddToInvalidRect(TRect{left, top, right, bottom});
}

TPoint Shifted(TPoint p, int dx, int dy)
{
    return {p.x + dx, p.y + dy};
}

// Past positions of a selected target: dots, and with the INT-1 track line a line through them.
void DrawPastPositions(QPainter& canvas, const Arpa_typ& t, bool selected, int x, int y, int dx, int dy)
{
    if (mainWindowState.ReplayActive)
        return;
    // The count bounds every index into trackScreen below, so it is clamped before use.
    const int count = std::clamp<int>(t.trackCount, 0, kTrackPoints);
    const bool trackLine = SetupParameters.ais_track_line && SetupParameters.pres_mode == 1;
    const TColor colour = trackLine ? UserColour(t.colour) : DrawingColours.ARPAT;
    if (selected && t.kind < kKindTextSender) {
        Pen(canvas, colour, 1);
        SetSolidBrush(canvas, colour);
        // Entry 0 gets no dot: a count of 4 draws entries 3, 2 and 1, and a count of 1 draws none.
        for (int i = count - 1; i >= 1; --i) {
            const TPoint p = Shifted(t.trackScreen[i], dx, dy);
            GdiEllipse(canvas, p.x - 3, p.y - 3, p.x + 2, p.y + 2);
            Invalidate(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
        }
        if (trackLine) {
            // Stops at 2 so that the last segment ends at entry 1, the last one with a dot.
            for (int i = count - 1; i >= 2; --i)
                DrawStyledLine(canvas, colour, 0, 2, Shifted(t.trackScreen[i], dx, dy),
                               Shifted(t.trackScreen[i - 1], dx, dy));
            // The highest entry is the one joined to the symbol, which closes the gap between
            // trail and target.
            if (count > 0)
                DrawStyledLine(canvas, colour, 0, 2, {x, y}, Shifted(t.trackScreen[count - 1], dx, dy));
        }
        // The dots needed a filled brush; shapes drawn afterwards expect an empty one.
        SetClearBrush(canvas);
    } else if (!selected && t.active && count > 0 && trackLine && t.kind != kKindAisStation) {
        // An active target that is not selected gets only the last stretch, from its symbol to the
        // highest entry.
        DrawStyledLine(canvas, colour, 0, 2, {x, y}, Shifted(t.trackScreen[count - 1], dx, dy));
    }
}

// The motion relative to own ship: east and north components of the target minus those of the own ship.
void RelativeMotion(float ownCog, float ownSog, double& course, double& speed)
{
    // Courses run clockwise from north, so sine gives east and cosine north. A target on 090 at 10
    // knots seen from own ship on 000 at 10 knots has east 10 and north -10: course 135, speed
    // about 14.1.
    const double east = std::sin(course * kDegToRad) * speed - std::sin(ownCog * kDegToRad) * ownSog;
    const double north = std::cos(course * kDegToRad) * speed - std::cos(ownCog * kDegToRad) * ownSog;
    // Identical motion has no direction, so both values become 0 and still count as available.
    if (east == 0 && north == 0) {
        course = speed = 0;
        return;
    }
    // The result lies between -180 and 180, so westerly courses are negative. The callers only
    // feed it to trigonometry and to the upper limit check.
    course = std::atan2(east, north) / kDegToRad;
    speed = std::hypot(east, north);
}

// Position at a distance (NM) along a bearing (degrees); a negative distance goes the other way.
GeoPoint Ahead(const GeoPoint& from, double bearing, double distance)
{
    // Negative distances come from a negative TCPA, when the closest approach already lies in the
    // past.
    if (distance < 0) {
        distance = -distance;
        bearing += 180;
    }
    GeoPoint to = from;
    DirPosComputation(&from, &to, bearing * kDegToRad, distance, 0);
    return to;
}

// Builds the hull from the four distances between the position reference and the ship's sides, in
// metres. The bow tip lies on the centre line and the shoulders one beam behind it. With bow 100,
// stern 20, port 10 and starboard 20, the tip is 100 ahead and 5 to starboard, the shoulders are
// 70 ahead, and the stern corners 20 behind.
void DrawOutline(QPainter& canvas, const OverlayContext& view, const Arpa_typ& t, double h, TColor colour,
                 int dx, int dy)
{
    const AisStaticData& s = t.staticData;
    const double a = s.dimBow, b = s.dimStern, c = s.dimPort, d = s.dimStarboard;
    const double mid = (d - c) / 2;
    const double corners[5][2] = {{a, mid}, {a - c - d, d}, {-b, d}, {-b, -c}, {a - c - d, -c}};
    QPoint pts[6];
    for (int i = 0; i < 5; ++i) {
        const double ahead = corners[i][0], starboard = corners[i][1];
        // A corner on the reference point itself has no direction; its distance is 0, so the
        // heading alone will do.
        const bool atReference = ahead == 0 && starboard == 0;
        const double bearing = h + (atReference ? 0.0 : std::atan2(starboard, ahead) / kDegToRad);
        // 1852 metres make one nautical mile, the unit Ahead takes.
        const TPoint p =
            Shifted(view.Screen(Ahead(t.pos, bearing, std::hypot(ahead, starboard) / 1852)), dx, dy);
        pts[i] = {p.x, p.y};
        Invalidate(p.x - 4, p.y - 4, p.x + 4, p.y + 4);
    }
    pts[5] = pts[0];
    Pen(canvas, colour, 2);
    canvas.drawPolyline(pts, 6);
    Pen(canvas, colour, 1);
}

// Marks where both ships will be at the closest approach: a circle for own ship, a square for the
// target, each joined to its present position by a dotted line. Speed is in knots and TCPA in
// minutes, so 12 knots with a TCPA of 15 gives 12 * 15 / 60 = 3 NM along the course. The caller
// must have checked that the target's course, speed and TCPA are available.
void DrawCpaMarks(QPainter& canvas, const OverlayContext& view, const TargetDrawInputs& in, const Arpa_typ& t,
                  int x, int y, int dx, int dy)
{
    const TColor arpat = DrawingColours.ARPAT;
    const TPoint own = Shifted(in.ownShipScreen, dx, dy);
    const TPoint ownCpa =
        Shifted(view.Screen(Ahead(in.ownPosition, in.ownCog, in.ownSog * t.tcpa / 60.0)), dx, dy);
    Pen(canvas, arpat, 1, Qt::DotLine);
    canvas.drawLine(own.x, own.y, ownCpa.x, ownCpa.y);
    Pen(canvas, arpat, 2);
    SetClearBrush(canvas);
    GdiEllipse(canvas, ownCpa.x - 5, ownCpa.y - 5, ownCpa.x + 5, ownCpa.y + 5);
    Invalidate(ownCpa.x - 7, ownCpa.y - 7, ownCpa.x + 7, ownCpa.y + 7);

    const TPoint cpa = Shifted(view.Screen(Ahead(t.pos, t.course, t.speed * t.tcpa / 60.0)), dx, dy);
    GdiRectangle(canvas, cpa.x - 4, cpa.y - 4, cpa.x + 4, cpa.y + 4);
    Pen(canvas, arpat, 1, Qt::DotLine);
    canvas.drawLine(x, y, cpa.x, cpa.y);
    Pen(canvas, arpat, 1);
    Invalidate(cpa.x - 6, cpa.y - 6, cpa.x + 6, cpa.y + 6);
}

// Acts only for the slot the camera record names, and not while it is on hold. The position
// follows the target even without tracking; the caption is rewritten only while tracking.
void UpdateCamera(CameraTargetRecord& camera, const TargetDrawInputs& in, const Arpa_typ& t, int slot)
{
    if (camera.slot != slot || camera.hold)
        return;
    camera.position = t.pos;
    camera.screen = t.screen;
    if (!camera.tracking)
        return;
    char text[64];
    if (t.label[0]) {
        // The label may fill its whole array without a terminating zero, so its length is bounded
        // by the array size.
        camera.caption = std::string(t.label, strnlen(t.label, sizeof t.label));
    } else if (t.kind == kKindRadar) {
        const std::string* name = nullptr;
        int base = 0;
        // Tested from the highest base down, so the first match is the right one. Id 3007 takes
        // the second radar's name and base 3000, which gives number 07; an id below 1000 gets an
        // empty name and keeps its full number.
        if (t.id >= 4000)
            name = &in.radarName2, base = 4000;
        else if (t.id >= 3000)
            name = &in.radarName2, base = 3000;
        else if (t.id >= 2000)
            name = &in.radarName1, base = 2000;
        else if (t.id >= 1000)
            name = &in.radarName1, base = 1000;
        std::snprintf(text, sizeof text, "%.8s ARPA %02d", name ? name->c_str() : "", t.id - base);
        camera.caption = text;
    } else if (t.kind <= kKindSimulated) {
        std::snprintf(text, sizeof text, "TARGET ID %d", t.id);
        camera.caption = text;
    } else {
        // Padding to nine digits keeps leading zeros: id 2320001 reads 002320001.
        std::snprintf(text, sizeof text, "MMSI %09d", t.id);
        camera.caption = text;
    }
    // Clears whatever second line an earlier target left.
    camera.secondCaption.clear();
}

} // namespace

// Both conditions are needed: ordinary vessels can also report status 15, and the number range is
// what tells the distress devices from them.
bool IsSartTarget(int slot)
{
    const Arpa_typ& t = TargetTable[slot];
    return t.kind == kKindAisVessel && (t.navStatus == 14 || t.navStatus == 15) && t.mmsi >= 970000000u &&
           t.mmsi <= 974999999u;
}

bool IsSarAircraftTarget(int slot)
{
    const Arpa_typ& t = TargetTable[slot];
    return t.kind == kKindAisVessel && t.navStatus == kNavSarAircraft;
}

// The target's own label wins. Without one the id is shown, padded to nine digits for kinds above
// the simulated one and plain for the others.
std::string TargetLabelText(int slot)
{
    const Arpa_typ& t = TargetTable[slot];
    if (t.label[0])
        return std::string(t.label, strnlen(t.label, sizeof t.label));
    char text[16];
    std::snprintf(text, sizeof text, t.kind > kKindSimulated ? "%09d" : "%d", t.id);
    return text;
}

// With force set, the visibility check is skipped and the target gets the danger colour, larger
// size and blinking. Both callers' emphasis and the user's selection meet here, but force outranks
// the normal kind colour.
void DrawTarget(QPainter& canvas, const OverlayContext& view, const TargetDrawInputs& in, int slot,
                bool force, int dx, int dy)
{
    if (slot < 0 || slot > kOwnAisSlot)
        return;
    if (!force && !IsTargetShown(slot, false))
        return;
    const Arpa_typ& t = TargetTable[slot];
    const int x = t.screen.x + dx;
    const int y = t.screen.y + dy;

    // The cursor is compared with the position before the pan offset is added. Up to 11 pixels
    // away in both directions counts as hovering.
    const bool hovered = std::abs(t.screen.x - in.cursor.x) < 12 && std::abs(t.screen.y - in.cursor.y) < 12;
    // Read as a signed byte, so the association counts only when some bit is set and the top bit
    // is clear: 0x01 passes, 0x80 is -128 and does not.
    const bool associated = static_cast<std::int8_t>(t.assocFlags) > 0;
    const bool inDialog =
        in.dialogVisible && (in.dialogSlot == slot || (in.dialogSecondSlot == slot && associated));
    const bool selected = inDialog || hovered;
    const bool sart = IsSartTarget(slot);
    const bool sarAircraft = IsSarAircraftTarget(slot);

    DrawPastPositions(canvas, t, selected, x, y, dx, dy);

    bool emphasised = selected || t.active;
    // This kind is shown emphasised at all times, but never in the danger style.
    if (t.kind == kKindProprietary) {
        emphasised = true;
        force = false;
    }
    TColor colour = KindColour(t.kind);

    // Local copies, so that switching to relative motion changes only what is drawn and leaves the
    // table's true values alone.
    double course = t.course, speed = t.speed;
    if (view.showRelativeCourse && Available(t.course) && Available(t.speed))
        RelativeMotion(in.ownCog, in.ownSog, course, speed);
    // Tested after the relative conversion, but the raw course over ground is checked too, since
    // 3600 and above is no valid angle in tenths of a degree.
    const bool vectorShown =
        course < kNotAvailable && speed < kNotAvailable && !sart && !sarAircraft && t.cog < 3600;

    // Added to pen widths to make the symbol blink. A forced body line alternates between 2 and 4
    // pixels; from alert state 4 on it stays at 3.
    int b = 0;
    if (force) {
        emphasised = true;
        colour = DrawingColours.DNGHL;
        if (t.alertState < 4)
            b = in.blinkPhase ? -1 : 1;
        if (vectorShown)
            DrawVector(canvas, view, 21 + b, dy, dx, speed, course, t.pos);
    } else if (emphasised && t.status == 'T' && vectorShown) {
        // Without force, a vector needs an emphasised target with status T.
        DrawVector(canvas, view, t.kind, dy, dx, speed, course, t.pos);
    }

    // Orientation: true heading, else course, else north; without heading and a course ever received
    // the symbol points up on the screen.
    double h = 0;
    // Heading is stored in tenths of a degree, so 905 means 90.5. Values from 3600 up carry no
    // heading.
    if (t.heading < 3600 && t.kind != kKindProprietary)
        h = t.heading * 0.1;
    else if (course < kNotAvailable)
        h = course;
    const double rotation = t.heading >= 3600 && t.cog == kNeverReceived ? 0.0 : view.chartRotation;

    SetClearBrush(canvas);
    // Used only for the round radar symbol and for placing its marks.
    const int radarRadius = t.status == 'Q' ? 12 : (force ? 12 : 7);
    const bool vessel = t.kind == kKindAisVessel || t.kind == kKindProprietary ||
                        (t.kind == kKindRadar && t.heading < kNeverReceived);
    if (vessel) {
        // The three sizes keep the same proportions: forced, emphasised, normal. r1 reaches the
        // tip, r2 the two rear corners.
        const double r1 = force ? 16.67 : emphasised ? 15.0 : 11.25;
        const double r2 = force ? 11.78 : emphasised ? 10.6 : 7.95;
        // Polar points relative to the heading: tip, two rear corners, the tip again to close the
        // triangle, the end of the heading line, and the end of the turn mark. With -90 the tip
        // points up for heading 0, since screen angles start at the right. The last point sits 7
        // degrees to the right of the heading line for a positive rate of turn, otherwise to the
        // left.
        const double template_[6][2] = {{r1, -90}, {r2, 45},   {r2, 135},
                                        {r1, -90}, {135, -90}, {136, t.rot > 0 ? -83.0 : -97.0}};
        QPoint pts[6];
        for (int i = 0; i < 6; ++i) {
            // Subtracting the chart rotation turns the symbol with the chart: heading 90 on a
            // chart rotated by 90 points straight up.
            const double theta = (h + template_[i][1] - rotation) * kDegToRad;
            pts[i] = {x + static_cast<int>(template_[i][0] * std::cos(theta) + 0.5),
                      y + static_cast<int>(template_[i][0] * std::sin(theta) + 0.5)};
            // Covers all six points even if the heading line is not drawn this time; the margin
            // takes in the pen width.
            Invalidate(pts[i].x() - 4, pts[i].y() - 4, pts[i].x() + 4, pts[i].y() + 4);
        }
        Pen(canvas, colour, 1);
        if (sarAircraft) {
            // This symbol follows the course and not the heading, and points up when there is no
            // course.
            DrawSarAircraftSymbol({x, y}, in.viewScaleValue,
                                  course < kNotAvailable ? (course - view.chartRotation) * kDegToRad : 0.0,
                                  &canvas);
        } else if (sart) {
            // Fixed widths: a circle with a cross that does not change with the blink phase.
            Pen(canvas, colour, 3);
            GdiEllipse(canvas, x - 10, y - 10, x + 10, y + 10);
            Pen(canvas, colour, 2);
            canvas.drawLine(x - 6, y - 6, x + 6, y + 6);
            canvas.drawLine(x - 6, y + 6, x + 6, y - 6);
        } else if (t.kind == kKindAisVessel && t.staticData.shipType == 51) {
            // Sized in millimetres, so it keeps its physical size on screens of different pixel
            // density.
            const double size = (force ? 7.3 : 5.8) * view.screenPixelsPerMm;
            DrawSarVesselSymbol({x, y}, size, (h - rotation) * kDegToRad, &canvas);
        } else {
            Pen(canvas, colour, b + 3);
            canvas.drawPolyline(pts, 4);
        }
        // Needs a real heading. The triangle may have been turned by the course instead, and a
        // heading line would then claim something the target did not send.
        if (emphasised && t.status == 'T' && t.kind != kKindProprietary && t.heading < 3600) {
            Pen(canvas, colour, b + 1);
            canvas.drawLine(pts[3], pts[4]);
            // Small rates of turn get no mark, and the not-available value must be excluded
            // because it would pass as a large rate.
            if (std::abs(t.rot) > 8 && t.rot != kRotNotAvailable) {
                Pen(canvas, colour, 1);
                canvas.drawLine(pts[4], pts[5]);
            }
        }
    } else if (t.kind == kKindAisStation) {
        // Unlike the general selection, the dialog's second slot does not count here.
        const bool topmark = hovered || (in.dialogVisible && in.dialogSlot == slot);
        DrawAtoNSymbol(canvas, view.screenPixelsPerMm, in.colourScheme, x, y, topmark, t.aisFlags,
                       t.staticData.shipType);
    } else if (t.status == 'Q') {
        Pen(canvas, colour, b + 1, Qt::DotLine);
        GdiEllipse(canvas, x - radarRadius, y - radarRadius, x + radarRadius, y + radarRadius);
    } else {
        Pen(canvas, colour, b + 2);
        GdiEllipse(canvas, x - radarRadius, y - radarRadius, x + radarRadius, y + radarRadius);
    }
    Pen(canvas, colour, 1);

    const AisStaticData& dims = t.staticData;
    // Drawn only when the beam measures at least 3 mm on the screen. A beam of 30 m at 1000 pixels
    // per NM is 16 pixels, enough at 4 pixels per mm, where 12 are needed. The heading goes in
    // without the chart rotation because the corners are geographic points.
    if (emphasised && SetupParameters.shipoutline && view.scaleStepIndex < 17 &&
        static_cast<int>((dims.dimPort + dims.dimStarboard) / 1852.0 * view.pixelsPerNm) >=
            static_cast<int>(3 * view.screenPixelsPerMm))
        DrawOutline(canvas, view, t, h, colour, dx, dy);

    if (t.kind == kKindRadar && (t.flags & (kFlagReference | kFlagTest))) {
        const bool r = t.flags & kFlagReference, xMark = t.flags & kFlagTest;
        QFont font = canvas.font();
        font.setPointSize(10);
        font.setBold(true);
        canvas.setFont(font);
        SetClearBrush(canvas);
        // Placed to the lower left, clear of the circle.
        GdiTextOut(canvas, x - (radarRadius + 11), y + radarRadius + 1,
                   QString::fromLatin1(r && xMark ? "XR"
                                       : xMark    ? "X"
                                                  : "R"),
                   colour);
    }
    // The cross goes over the finished symbol, whatever its kind.
    if (t.status == 'L' || t.status == 'X') {
        Pen(canvas, UiColours.UserColours[6], 3);
        canvas.drawLine(x + 12, y + 12, x - 12, y - 12);
        canvas.drawLine(x + 12, y - 12, x - 12, y + 12);
        Pen(canvas, colour, 1);
    }
    if (inDialog) {
        Pen(canvas, UiColours.UserColours[6], 1);
        // One bracket for each combination of signs. For -1 and -1 the points are (-20, -10),
        // (-20, -20) and (-10, -20) from the centre, the upper left corner.
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                const QPoint arm[3] = {
                    {x + 20 * sx, y + 10 * sy}, {x + 20 * sx, y + 20 * sy}, {x + 10 * sx, y + 20 * sy}};
                canvas.drawPolyline(arm, 3);
            }
        Invalidate(x - 22, y - 22, x + 22, y + 22);
    }

    // Tests the table's true motion and not the local course and speed, which may be relative; the
    // marks are placed at real positions.
    const bool cpaKnown = Available(t.course) && Available(t.speed) && Available(t.tcpa) && Available(t.cpa);
    // Three ways to ask for the marks: a forced target with the CPA option on, the dialog's
    // target, or active targets with the option for all. In the last two a TCPA that is not
    // positive hides them unless the dialog is visible.
    const bool cpaWanted = (SetupParameters.ais_show_cpa && force) ||
                           (in.dialogShowsCpa && in.dialogSlot == slot && (in.dialogVisible || t.tcpa > 0)) ||
                           (MainIniValues.TargetsCpaPosAll && t.active &&
                            (!in.dialogVisible || in.dialogSlot == slot) && (in.dialogVisible || t.tcpa > 0));
    if (cpaKnown && cpaWanted)
        DrawCpaMarks(canvas, view, in, t, x, y, dx, dy);

    if (t.kind == kKindAisStation) {
        if (hovered) {
            const std::string name(t.label, strnlen(t.label, sizeof t.label));
            const int w = DrawSmallLabel(canvas, x + 6, y + 14, colour, name, clWindow);
            Invalidate(x - 16, y - 16, x + w + 13, y + 38);
        }
    } else if (hovered || (t.active && MainIniValues.TargetsShowName)) {
        const std::string text = TargetLabelText(slot);
        if (hovered) {
            const int w = DrawTextLabel(canvas, view, x + 6, y + 6, colour, text, clWindow);
            // The range check must come first, since the slot may be negative when it indexes the
            // table.
            const bool windowTargetRadarSim = in.dialogSlot >= 0 && in.dialogSlot <= kOwnAisSlot &&
                                              TargetTable[in.dialogSlot].kind == kKindSimulated;
            if (SetupParameters.ais_show_cpa && !windowTargetRadarSim && Available(t.cpa) &&
                Available(t.tcpa)) {
                char line[80];
                std::snprintf(line, sizeof line, "CPA: %.2f NM  TCPA: %.1f min.", static_cast<double>(t.cpa),
                              static_cast<double>(t.tcpa));
                const int w2 = DrawSmallLabel(canvas, x + 6, y + 23, colour, line, clWindow);
                // Either line can be the wider one, so the larger width counts; the bottom edge is
                // lower to take in the second line.
                Invalidate(x - 16, y - 16, x + std::max(w, w2) + 13, y + 47);
            } else {
                Invalidate(x - 16, y - 16, x + w + 13, y + 30);
            }
        } else if (t.kind != kKindProprietary) {
            // An active target that is not hovered over shows its name only.
            const int w = DrawSmallLabel(canvas, x + 6, y + 6, colour, text,
                                         SetupParameters.pres_mode == 1 ? clWindow : clNone);
            Invalidate(x - 16, y - 16, x + w + 13, y + 30);
        }
    }

    // The marks at the lower left reach further out: with radius 12 they start 12 + 11 = 23 pixels
    // left of the centre.
    if (t.kind == kKindRadar && t.status == 'Q')
        Invalidate(x - 23, y - 16, x + 16, y + 23);
    else
        Invalidate(x - 16, y - 16, x + 16, y + 16);

    // Reached only by targets that were drawn, so a hidden target leaves the camera record as it
    // was.
    if (in.camera)
        UpdateCamera(*in.camera, in, t, slot);
}
