// The overview map's picture: the overview view's chart, the own ship with its vector and the main view's
// extent over it. The paint box only copies the finished picture.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "common/NavGeometry.h"
#include "overlays/ChartComposition.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ManagerEvents.h"
#include "overlays/MiniMapOverlay.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "overlays/ScaleSteps.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/geodesy/cmgbase.h"
#include "safety/DangerStep.h"
#include "state/ChartViews.h"
#include "state/SharedTables.h"
#include "state/UiColours.h"
#include "targets/TargetTable.h"

#include <QImage>
#include <QPainter>

#include <numbers>

namespace {

// Stays null until DrawMiniMapOverlay first allocates it, because HoldMiniMapPicture gives up on a
// null image. MiniMapPicture hands out the address of this very object, so replacing its content
// is enough to change what the paint box copies.
QImage MiniWorkBitmap;
// The picture of the panel's former size is shown until the view has drawn at the new size.
bool miniPictureHeld = false;

constexpr int kMinPanelHeight = 11;
constexpr int kOuterRing = 8;
constexpr int kInnerRing = 6;
// Five points make four segments, so the array behind LookAheadOutline must hold at least five
// entries whenever its first one is set.
constexpr int kLookAheadCorners = 5;
constexpr int kSolid = 0;
constexpr int kDot = 2;

// Uses g_mini without a check; DrawMiniMapOverlay tests it before any of the drawing helpers run.
// The local copy lets GeoToPoint take a pointer without exposing the caller's const position.
TPoint MiniPointOf(const GeoPoint& g)
{
    TPoint p;
    GeoPoint copy = g;
    g_mini->GeoToPoint(&copy, &p);
    return p;
}

// `vectorEnd`: where the chart's own-ship vector ends (0/0 before the chart has drawn it).
void DrawOwnShip(QPainter& canvas, const OwnShipLayerInput& own, const GeoPoint& vectorEnd, int panelHeight,
                 TPoint* shipPoint)
{
    const TPoint s = MiniPointOf(own.position);
    *shipPoint = s;
    // A position of 0/0 stands for "not set". The end is then worked out here from course and
    // speed: a sog of 12 with 6 vector minutes gives a distance of 12 * 6 / 60 = 1.2 along cog.
    GeoPoint end = vectorEnd;
    if (end == GeoPoint{})
        RL_DirPosComputation(&own.position, &end, own.cog * kDegToRad,
                             own.sog * TargetTable.TargetSettings.CourseVectorMinutes / 60.0);
    DrawStyledLine(canvas, DrawingColours.ARPAT, kSolid, 2, s, MiniPointOf(end));
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(ToQColor(UiColours.UserColours[1]), 3));
    canvas.drawEllipse(QPoint(s.x, s.y), kOuterRing, kOuterRing);
    canvas.setPen(QPen(ToQColor(UiColours.UserColours[1]), 1));
    // This line does not depend on the ship: it runs down the panel's left edge in the outer
    // ring's colour, and it is the only use of panelHeight.
    canvas.drawLine(0, 0, 0, panelHeight);
    canvas.setPen(QPen(ToQColor(UiColours.UserColours[6]), 1));
    canvas.drawEllipse(QPoint(s.x, s.y), kInnerRing, kInnerRing);
}

void DrawLookAheadOutline(QPainter& canvas)
{
    // Both a null pointer and a first corner of 0/0 mean that there is no outline to draw.
    const GeoPoint* corners = ManagerEvents.LookAheadDangers.LookAheadOutline();
    if (!corners || corners[0] == GeoPoint{})
        return;
    // Joins 0-1, 1-2, 2-3 and 3-4. The loop adds no closing segment, so the outline is closed only
    // if the fifth point repeats the first.
    for (int i = 0; i + 1 < kLookAheadCorners; ++i)
        DrawStyledLine(canvas, UiColours.UserColours[6], kDot, 1, MiniPointOf(corners[i]),
                       MiniPointOf(corners[i + 1]));
}

// Needs a main view in g_map; DrawMiniMapOverlay gets here only after MainViewReady() has returned
// true.
GeoPoint MainGeoOf(int x, int y)
{
    const TPoint p{x, y};
    GeoPoint g;
    g_map->PointToGeo(&p, &g);
    return g;
}

// The main view's extent on the overview, its corners clockwise from the top left. While the overview is
// dragged on a north-up chart the box is rebuilt from distances so that it keeps its shape in latitude
// and longitude.
void ExtentCorners(const QPoint& offset, TPoint corners[4])
{
    const TRect& r = ChartRedraw.ChartRect;
    // With no drag, or on a rotated chart, the four window corners are carried over one by one and
    // the drag is simply added in pixels. This keeps a rotated box rotated, which the
    // north-aligned rebuild further down could not do.
    if ((offset.x() == 0 && offset.y() == 0) || ChartRedraw.ChartRotation != 0.0) {
        const TPoint screen[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        // While the chart is dragged the window shows the picture shifted by the drag.
        const TPoint pan = MainChartComposition().panOffset;
        for (int i = 0; i < 4; ++i) {
            // The pan is subtracted because the picture has moved and the view has not: with a pan
            // of 30 to the right, the window's left edge shows what the view holds at x = -30.
            corners[i] = MiniPointOf(MainGeoOf(screen[i].x - pan.x, screen[i].y - pan.y));
            corners[i].x += offset.x();
            corners[i].y += offset.y();
        }
        return;
    }
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    double width = 0.0, height = 0.0;
    const GeoPoint left = MainGeoOf(r.left, midY), right = MainGeoOf(r.right, midY);
    const GeoPoint top = MainGeoOf(midX, r.top), bottom = MainGeoOf(midX, r.bottom);
    // The extents are measured between the middles of opposite sides, so width and height both run
    // through the centre of the view.
    RL_InvPosComputation(&left, &right, &width, nullptr);
    RL_InvPosComputation(&top, &bottom, &height, nullptr);
    TPoint centre = MiniPointOf(MainGeoOf(midX, midY));
    centre.x += offset.x();
    centre.y += offset.y();
    GeoPoint c;
    // The centre is moved in overview pixels and turned back into a position, and half the extents
    // are laid off from there. The same distance spans more degrees of longitude at a higher
    // latitude, so the box changes its size as it is dragged north or south.
    g_mini->PointToGeo(&centre, &c);
    GeoPoint north = c, south = c, east = c, west = c;
    RL_DirPosComputation(&c, &north, 0.0, height / 2);
    RL_DirPosComputation(&c, &south, std::numbers::pi, height / 2);
    RL_DirPosComputation(&c, &east, std::numbers::pi / 2, width / 2);
    RL_DirPosComputation(&c, &west, 3 * std::numbers::pi / 2, width / 2);
    // Each corner takes its longitude from the west or east point and its latitude from the north
    // or south point, which keeps the sides along meridians and parallels.
    corners[0] = MiniPointOf({west.lon, north.lat});
    corners[1] = MiniPointOf({east.lon, north.lat});
    corners[2] = MiniPointOf({east.lon, south.lat});
    corners[3] = MiniPointOf({west.lon, south.lat});
}

} // namespace

const QImage* MiniMapPicture()
{
    return MiniWorkBitmap.isNull() ? nullptr : &MiniWorkBitmap;
}

// Puts the old picture on a background of the new size, at the left edge and centred in height. A
// picture 150 high in a panel of 200 starts at y = 25; in a panel of 100 it starts at -25 and
// loses as much at the top as at the bottom.
void HoldMiniMapPicture(const QSize& size, const QColor& face)
{
    if (MiniWorkBitmap.isNull() || size.isEmpty())
        return;
    QImage held(size, QImage::Format_RGB32);
    held.fill(face);
    QPainter canvas(&held);
    canvas.drawImage(0, (size.height() - MiniWorkBitmap.height()) / 2, MiniWorkBitmap);
    canvas.end();
    MiniWorkBitmap = held;
    miniPictureHeld = true;
}

void TForm1::DrawMiniMapOverlay()
{
    if (!MiniPanel || !g_mini || !g_mini->IsInitialized() || MiniPanel->height() < kMinPanelHeight)
        return;
    // A held picture is kept only while it still has the panel's size and the view's own picture
    // does not fit yet. If the panel has changed size again without a new hold, drawing goes
    // ahead.
    if (miniPictureHeld && MiniWorkBitmap.size() == MiniPanel->size() && !g_mini->PictureFitsWindow())
        return;
    miniPictureHeld = false;
    if (MiniWorkBitmap.size() != MiniPanel->size())
        MiniWorkBitmap = QImage(MiniPanel->size(), QImage::Format_RGB32);
    MiniWorkBitmap.fill(Qt::black);
    QPainter canvas(&MiniWorkBitmap);
    // The chart goes in first, since everything drawn after it has to lie on top.
    g_mini->Paint(&canvas);

    const OwnShipLayerInput own = CurrentOwnShip();
    if (own.positionValid && !(own.position == GeoPoint{})) {
        TPoint ship;
        DrawOwnShip(canvas, own, overlayMarks.OwnShipDrawn.vectorEndPosition, MiniPanel->height(), &ship);
        // Written only when the ship is drawn; without a valid position the former point stays in
        // place.
        overviewMap.MiniOwnShipPoint = {ship.x, ship.y};
        // The look-ahead outline belongs to the unlinked overview and the main view's extent to
        // the linked one, so the two are not drawn together.
        if (!scaleState.MiniMapLinked)
            DrawLookAheadOutline(canvas);
    }
    if (MainViewReady() && scaleState.MiniMapLinked) {
        TPoint c[4];
        ExtentCorners(overviewMap.MiniDragOffset, c);
        for (int i = 0; i < 4; ++i)
            DrawStyledLine(canvas, DrawingColours.ARPAT, kSolid, 2, c[i], c[(i + 1) % 4]);
    }
    // The painter must let go of the image before the panel is asked to repaint from it.
    canvas.end();
    MiniPanel->update();
}
