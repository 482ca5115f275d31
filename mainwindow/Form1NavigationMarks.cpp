// Bearing tools, event marks, quick symbols and position lines the operator puts on the chart.
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/NavGeometry.h"
#include "common/ScaleControls.h"
#include "mainwindow/EventMarkEntry.h"
#include "mainwindow/FilledPanel.h"
#include "mainwindow/NavigationMarks.h"
#include "mainwindow/UserObjectSymbols.h"
#include "overlays/CursorReadouts.h"
#include "overlays/ViewOverlayContext.h"
#include "sensors/BearingSentences.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "state/BearingToolState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/ManualEblVrm.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/ToolWindowLookup.h"
#include "userdb/EventMarkStore.h"

#include "mainwindow/NamedWidgets.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"
#include "state/RouteRecords.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Asks isHidden() rather than isVisible(), so a panel that was shown inside a hidden parent still
// counts as shown. A null widget counts as not shown.
bool Shown(const QWidget* w)
{
    return w && !w->isHidden();
}

void ShowInFront(QWidget* w)
{
    w->show();
    w->raise();
}

// The ETA panel, or the CPA panel when the operator chose CPA, while the ship makes way.
void ShowEtaOrCpa(TForm1& f)
{
    // At a speed of 1.0 or less both panels are left as they are; neither is shown or hidden.
    if (OwnShipState.sog <= 1.0f)
        return;
    QWidget* shown = MainIniValues.ShowBearingCpa ? f.CpaPanel : f.EtaPanel;
    QWidget* other = MainIniValues.ShowBearingCpa ? f.EtaPanel : f.CpaPanel;
    ShowInFront(shown);
    other->hide();
}

// A point near a shown danger highlight (closer than 20 pixels in both axes) snaps to it.
void Snap(TPoint& point, GeoPoint& position)
{
    // The first mark within reach wins, not the nearest. The distance is taken from
    // chartCursor.CursorPoint and not from the point passed in, so callers set that point from the
    // cursor first. Screen point and position are replaced together to stay a pair.
    for (const DangerHighlightMark& d : chartCursor.DangerHighlightMarks)
        if (d.shown && WithinBoth(d.screen, chartCursor.CursorPoint, kHoverTolerance)) {
            point = d.screen;
            position = d.position;
            return;
        }
}

bool BearingListShown()
{
    return Shown(FindToolWindow("BrgList"));
}

// The hook may be unset, which counts as the page not being shown.
bool LopPageShown(const BearingToolServices& hooks)
{
    return hooks.lopPageShown && hooks.lopPageShown();
}

bool RadarCursorNear(const BearingToolServices& hooks)
{
    TPoint at;
    // The order matters: the hook has to exist, then report success and fill the point, before
    // that point is compared with the cursor.
    return hooks.radarCursorPoint && hooks.radarCursorPoint(at) &&
           WithinBoth(at, chartCursor.CursorPoint, kHoverTolerance);
}

// A label of the bearing hint panel.
QLabel* HintLabel(QWidget* panel, const char* name, const QString& text)
{
    // The panel must already have a layout, because the label is added to it without a check.
    auto* label = new QLabel(text, panel);
    label->setObjectName(QString::fromLatin1(name));
    panel->layout()->addWidget(label);
    return label;
}

// Reports a right-button press on the widget it watches; the press goes on as usual.
class RightPressFilter : public QObject {
public:
    // The watched button is passed as owner and becomes the QObject parent, so the filter is
    // deleted together with the button.
    RightPressFilter(QObject* owner, std::function<void()> pressed)
        : QObject(owner), pressed_(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The event type is tested first, since the cast to QMouseEvent is valid only for mouse
        // events.
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            pressed_();
        return false;
    }

private:
    std::function<void()> pressed_;
};

} // namespace

// Gathers the tool's state into one value. It is not a pure read: an entry that ReadCrossBearing
// rejects is cleared on the way, and the cross fields keep their defaults while CrossPanel is
// hidden.
BearingToolInput TForm1::CurrentBearingTool()
{
    const OwnShipLayerInput ship = CurrentOwnShip();
    BearingToolInput in;
    // The origin is fixed in two ways, by an event mark (bearingFixedOrigin) or by a left click on
    // the chart (BearingFromPoint). Both keep it in StartGeo.
    in.originFixed = cursorModes.ChartTools.bearingFixedOrigin || bearingTool.BearingFromPoint;
    in.originPosition = cursorModes.StartGeo;
    in.farFixed = cursorModes.ChartTools.bearingEndFrozen;
    in.farPosition = cursorModes.SecondGeo;
    in.entered = Shown(BrgPanelY);
    in.enteredBearing = navTools.ManualEblBearing;
    in.enteredRange = navTools.ManualVrmRange;
    in.enteredRelative = readoutUnits.EblRelative;
    in.heading = ship.heading;
    in.ownShip = ship.position;
    in.cursorPosition = RouteCommand.CursorPosition;
    if (Shown(MarkControls.CrossPanel)) {
        const CrossBearingValue cross = ReadCrossBearing(MarkControls.edCross->text().toStdString());
        // Clearing text that is not empty fires textChanged, which is connected to
        // RefreshChartScreen, so a refresh can be requested from inside this read.
        if (cross.clearEntry)
            MarkControls.edCross->clear();
        in.crossShown = true;
        in.crossBearing = cross.bearing;
        in.crossValue = cross.value;
        // Range lines of position (steps 10 to 12) take a typed range, the others a typed bearing.
        in.crossIsRange = Shown(FindToolWindow("MarCalc")) && cursorModes.ChartTools.positionLineStep >= 10;
    }
    return in;
}

void TForm1::CreateNavigationMarks()
{
    NavigationMarkControls& c = MarkControls;
    // The entry beside a clicked bearing origin: a bearing (or a range) typed there sets the line's end.
    c.CrossPanel = FilledPanel(MapPanel, "CrossPanel");
    auto* crossLayout = new QHBoxLayout(c.CrossPanel);
    crossLayout->setContentsMargins(1, 1, 1, 1);
    c.edCross = new QLineEdit(c.CrossPanel);
    c.edCross->setObjectName(QStringLiteral("edCross"));
    c.edCross->setMaxLength(3);
    crossLayout->addWidget(c.edCross);
    c.CrossPanel->resize(44, 26);
    c.CrossPanel->hide();
    // Each change of the text, including a clear() from code, refreshes the chart, so the line
    // follows the typing without a confirming key.
    connect(c.edCross, &QLineEdit::textChanged, this, [this] { RefreshChartScreen(false); });

    // What the mouse buttons do while the bearing tool runs.
    c.pnBrgHint = FilledPanel(this, "pnBrgHint");
    auto* hintLayout = new QHBoxLayout(c.pnBrgHint);
    hintLayout->setContentsMargins(4, 1, 4, 1);
    HintLabel(c.pnBrgHint, "lbBrgHintL", QStringLiteral("Left:"));
    HintLabel(c.pnBrgHint, "lbBrgHintC", QStringLiteral("Center:"));
    c.txBrgHintC = HintLabel(c.pnBrgHint, "txBrgHintC", QStringLiteral("Save"));
    HintLabel(c.pnBrgHint, "lbBrgHintR", QStringLiteral("Right:"));
    c.txBrgHintR = HintLabel(c.pnBrgHint, "txBrgHintR", QStringLiteral("Target"));
    c.pnBrgHint->resize(c.pnBrgHint->sizeHint());
    c.pnBrgHint->hide();

    // The event mark pair of the tool bars: the left button marks and fixes the bearing origin, the right
    // one marks without the bearing tool.
    for (bool side : {false, true}) {
        // The first pass builds the button for ToolBar1 and the second its twin on ToolBar2. The
        // handlers keep the two in step through MirrorTwin and SetPair, so neither should be
        // checked on its own.
        auto* b = new PressButton(side ? ToolBar2 : ToolBar1);
        b->setObjectName(QString::fromLatin1(side ? "EventMarkBtn2" : "EventMarkBtn"));
        b->setText(QStringLiteral("EventMark"));
        b->setToolTip(QStringLiteral("Event mark or MOB"));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        // A click and a raw press take separate paths: clicked leads to the full event mark with
        // the bearing tool, while mouseDown acts only on button 1, the right one.
        connect(b, &QAbstractButton::clicked, this, [this, b] { EventMarkExecute(*this, b); });
        b->mouseDown = [this](int button) { EventMarkBtnMouseDown(*this, button); };
        (side ? c.EventMarkBtn2 : c.EventMarkBtn) = b;
    }
    // A right press on the bearing buttons shows or hides the bearing list.
    for (QPushButton* b : {BearingBtn, BearingBtn2})
        b->installEventFilter(new RightPressFilter(b, [b] { BearingBtnMouseDown(b, 1); }));

    // The left and right handlers report true even when the function they call returns early. The
    // middle one passes on its own result, because BearingMiddleClick can leave a click unused.
    SetCursorRowHandler(CursorRow::BearingClick, [this](const CursorClick&) {
        BearingLeftClick(*this);
        return true;
    });
    SetCursorRowHandler(CursorRow::BearingRightClick, [this](const CursorClick&) {
        BearingRightClick(*this);
        return true;
    });
    SetCursorRowHandler(CursorRow::MiddleBearing,
                        [this](const CursorClick&) { return BearingMiddleClick(*this); });
}

void TForm1::LoadNavigationMarksInitials()
{
    // Any value that is not above zero means that no countdown is running.
    bearingTool.EventMarkCountdown = -1;
    bearingTool.LastEventMarkId = 0;
    bearingTool.BearingFromPoint = false;
    // The picture of the quick button chosen last (its images are kept by the buttons' tags).
    const int tag = std::min<int>(SetupParameters.symb_btn + kFirstQuickSymbolTag, kLastQuickSymbolTag);
    // The table index is one below the tag. The upper limit on the tag keeps a saved button number
    // that is too high from reading beyond the last quick button's entry.
    const std::uint8_t image = SetupParameters.symb_imsge[tag - 1];
    // A negative result from SymbolCodeOfImage becomes code 0.
    bearingTool.QuickSymbolCode = std::max(0, SymbolCodeOfImage(image));
}

// Every press counts as operator activity, but only button 1, the right one, toggles the list.
void BearingBtnMouseDown(QObject*, int button)
{
    NoteOperatorActivity(0);
    if (button != 1)
        return;
    if (QWidget* list = FindToolWindow("BrgList")) {
        list->setVisible(list->isHidden());
        // Raised only if it is really on screen; isVisible() is still false after showing it
        // inside a hidden parent.
        if (list->isVisible())
            list->raise();
    }
}

// Resets what the last use left behind, whether the tool goes on or off. Because any switch clears
// bearingFixedOrigin, a caller that wants a fixed origin has to set it afterwards, as
// PlaceOwnShipMark does after BearingExecute.
void BearingToolSwitched(TForm1& f, bool on)
{
    NavigationMarkControls& c = f.MarkControls;
    if (cursorModes.ChartTools.bearingFixedOrigin) {
        cursorModes.ChartTools.bearingFixedOrigin = false;
        // The cursor panel's bearing and distance read from own ship again, in the panel's text colour.
        if (f.CursPanelX)
            for (QLabel* label : {f.txCursBrgX, f.txCursDstX})
                if (label) {
                    QPalette p = label->palette();
                    p.setColor(QPalette::WindowText, f.CursPanelX->palette().color(QPalette::WindowText));
                    label->setPalette(p);
                }
        // Both buttons of the pair are released and the countdown is stopped, so that the next
        // press of EventMark sets a new mark instead of taking the last one back.
        if (c.EventMarkBtn)
            SetPair(c.EventMarkBtn, c.EventMarkBtn2, false);
        f.bearingTool.EventMarkCountdown = -1;
    }
    // The origin goes back to the own ship.
    f.bearingTool.BearingFromPoint = false;
    // The state above is reset even before CreateNavigationMarks has built the controls; only the
    // panel work is skipped.
    if (!c.pnBrgHint)
        return;
    if (on) {
        // The hints return to the texts for an own-ship origin, since BearingLeftClick may have
        // changed the right one to "WP 2".
        c.txBrgHintC->setText(QStringLiteral("Save"));
        c.txBrgHintR->setText(QStringLiteral("Target"));
        if (f.ckHints && f.ckHints->isChecked())
            ShowInFront(c.pnBrgHint);
    } else {
        c.edCross->clear();
        c.CrossPanel->hide();
        c.pnBrgHint->hide();
    }
}

// Sets the line's origin. A click near own ship gives the origin back to the ship and frees the
// far end; a click elsewhere fixes the origin there. HandleAlertKey is asked first, and a click it
// takes changes nothing here.
void BearingLeftClick(TForm1& f)
{
    if (HandleAlertKey(true, false, 0))
        return;
    if (cursorModes.NearOwnShip) {
        f.bearingTool.BearingFromPoint = false;
        cursorModes.ChartTools.bearingEndFrozen = false;
        f.MarkControls.edCross->clear();
        ShowEtaOrCpa(f);
        f.MarkControls.CrossPanel->hide();
        f.MarkControls.txBrgHintC->setText(QStringLiteral("Save"));
        f.MarkControls.txBrgHintR->setText(QStringLiteral("Target"));
    } else {
        f.bearingTool.BearingFromPoint = true;
        // With the origin on a chart point the ETA panel takes the CPA panel's place; the
        // near-ship branch brings the chosen one back through ShowEtaOrCpa.
        if (MainIniValues.ShowBearingCpa) {
            f.CpaPanel->hide();
            ShowInFront(f.EtaPanel);
        }
        if (f.readoutUnits.CursorBearingRelative)
            f.btnBearTRClick(nullptr);
        cursorModes.StartGeo = CursorGeo;
        cursorModes.StartPoint = chartCursor.CursorPoint;
        // Runs after both start values are set, because it overwrites them, and before
        // CrossPanelPlace, so that the entry appears beside the snapped point and not beside the
        // raw click.
        Snap(cursorModes.StartPoint, cursorModes.StartGeo);
        const TPoint place = CrossPanelPlace(cursorModes.StartPoint, MainIniValues.UseToolBar2);
        f.MarkControls.CrossPanel->move(place.x, place.y);
        // CrossPanel is moved in any case but opened only while the bearing list is up. The focus
        // then goes to the entry so that the operator can type at once.
        if (BearingListShown()) {
            f.MarkControls.edCross->clear();
            ShowInFront(f.MarkControls.CrossPanel);
            f.MarkControls.edCross->setFocus();
        }
        f.MarkControls.txBrgHintC->setText(QStringLiteral("Save"));
        // The hint has to match BearingRightClick: with BrgPanelY open a right click sets the
        // manual EBL and VRM, otherwise it offers a route from this origin, hence "WP 2".
        if (!Shown(f.BrgPanelY))
            f.MarkControls.txBrgHintR->setText(QStringLiteral("WP 2"));
        f.RefreshChartScreen(false);
    }
    f.ArrangeToolWindows();
}

// With BrgPanelY open the click only takes over bearing and range, and this is decided before
// HandleAlertKey is asked. Otherwise the click fixes or frees the far end, or makes a route.
void BearingRightClick(TForm1& f)
{
    if (Shown(f.BrgPanelY)) {
        // The line from the cursor to the origin becomes the manual EBL and VRM.
        const GeoPoint origin =
            f.bearingTool.BearingFromPoint ? cursorModes.StartGeo : SharedTables.OwnShipPosition;
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, CursorGeo, origin);
        f.navTools.ManualEblBearing = static_cast<float>(bearing);
        f.navTools.ManualVrmRange = static_cast<float>(distance);
        // The spin box counts tenths of a degree and the rest is cut off, not rounded: 123.47
        // becomes 1234.
        f.udEBL->setValue(static_cast<int>(std::trunc(bearing * 10.0)));
        f.RefreshChartScreen(false);
        return;
    }
    if (HandleAlertKey(true, false, 0))
        return;
    // Near own ship the end freezes only if the origin is a chart point; with the origin at the
    // ship it is freed. Away from the ship, an own-ship origin freezes the end at the cursor, and
    // a chart-point origin leads to the route question. A refused route returns before the far end
    // is touched.
    if (cursorModes.NearOwnShip)
        cursorModes.ChartTools.bearingEndFrozen = f.bearingTool.BearingFromPoint;
    else if (!f.bearingTool.BearingFromPoint)
        cursorModes.ChartTools.bearingEndFrozen = true;
    else if (!RouteFromBearing(f))
        return;
    if (!Shown(f.BrgPanelY)) {
        // The far end is stored even when bearingEndFrozen is false; CurrentBearingTool passes the
        // flag beside the position, so a reader has to look at both.
        cursorModes.SecondGeo = CursorGeo;
        cursorModes.SecondPoint = chartCursor.CursorPoint;
        if (!chartCursor.DangerHighlightMarks.empty())
            Snap(cursorModes.SecondPoint, cursorModes.SecondGeo);
    }
    f.RefreshChartScreen(false);
}

// Returns true when the click was used. The value given to addBearing tells the cases apart: 1 for
// a line from own ship, 2 for one from a chart point, 4 for the radar cursor.
bool BearingMiddleClick(TForm1& f)
{
    const BearingToolServices& hooks = f.bearingTool.BearingToolHooks;
    if (cursorModes.ChartTools.bearingToolOn && !cursorModes.ChartTools.bearingFixedOrigin) {
        if (f.bearingTool.BearingFromPoint) {
            // An open LOP page suppresses the stored bearing, but the entry is still cleared and
            // hidden and the click still counts as used.
            if (!LopPageShown(hooks))
                CallHook(hooks.addBearing, 2);
            f.MarkControls.edCross->clear();
            f.MarkControls.CrossPanel->hide();
        } else if (RadarCursorNear(hooks)) {
            CallHook(hooks.addBearing, 4);
            ChartRedrawPending = true;
            return true;
        } else if (!LopPageShown(hooks)) {
            CallHook(hooks.addBearing, 1);
        }
        ChartRedrawPending = true;
        return true;
    }
    // Reached with the tool off or its origin fixed by an event mark. The radar cursor is then
    // taken for the line of position, provided that the LOP page is open.
    if (LopPageShown(hooks) && RadarCursorNear(hooks)) {
        CallHook(hooks.setLopFromChart);
        ChartRedrawPending = true;
        return true;
    }
    return false;
}

// Asks first and returns false with the route untouched if the operator declines or
// ResetRouteMonitoring fails. On success it fills CurrentRoute, switches the bearing tool off and
// presses the route buttons.
bool RouteFromBearing(TForm1& f)
{
    // The pointer is moved near the middle of the main window before the question appears: a
    // centre of 960/540 puts it at 935/600.
    QCursor::setPos(f.mapToGlobal(QPoint(f.MainWindowCentreX - 25, f.MainWindowCentreY + 60)));
    const QString question =
        FromCp1252(LanguageText("BearingHint", 11, "Make a route from the bearing line?"));
    // The || stops at the first true part, so ResetRouteMonitoring runs only after a Yes;
    // declining leaves the monitored route alone.
    if (ShowMessageBox(&f, question, QStringLiteral("???"),
                       MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL | MB_TOPMOST) != IDYES ||
        !f.ResetRouteMonitoring())
        return false;
    // A temporary route: own ship, the bearing's origin, the cursor.
    R_typ& route = *CurrentRoute;
    const GeoPoint points[3] = {SharedTables.OwnShipPosition, cursorModes.StartGeo, CursorGeo};
    const TPoint screens[3] = {SharedTables.OwnShipScreenPoint, cursorModes.StartPoint, chartCursor.CursorPoint};
    for (int i = 0; i < 3; ++i) {
        WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        // Clears whatever an earlier route left in this slot, so fields not set below start at
        // their defaults.
        w = WP_typ{};
        w.lon = points[i].lon;
        w.lat = points[i].lat;
        w.screenPos[0] = screens[i].x;
        w.screenPos[1] = screens[i].y;
    }
    for (int i = 0; i < 2; ++i) {
        WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        // Each leg is stored with the waypoint it starts from. The third waypoint therefore has no
        // leg data.
        RhumbBearingDistance(w.legDist, w.course, points[i], points[i + 1]);
    }
    route.id = 0xffff;
    // If the cursor lies exactly on the origin, the third point would repeat the second, so the
    // count stops at 2. The third slot is filled all the same but not counted.
    route.count = cursorModes.StartGeo == CursorGeo ? 2 : 3;
    route.mode = kRouteReady;
    route.changed = 1;
    cursorModes.RouteForward = true;
    // The pair is released before BearingExecute runs with no sender, the same order that
    // PlaceOwnShipMark uses to switch the tool off.
    SetPair(f.BearingBtn, f.BearingBtn2, false);
    f.BearingExecute(nullptr);
    if (auto* top = FindNamed<QAbstractButton>(&f, "RouteBtn"))
        if (auto* side = FindNamed<QAbstractButton>(&f, "RouteBtn2"))
            SetPair(top, side, true);
    cursorModes.ChartTools.bearingEndFrozen = false;
    ChartRedrawPending = true;
    return true;
}

void EventMarkExecute(TForm1& f, QObject* sender)
{
    MirrorTwin(sender, f.MarkControls.EventMarkBtn, f.MarkControls.EventMarkBtn2);
    PlaceOwnShipMark(f, 'y');
    // Set last, because PlaceOwnShipMark reads the old countdown to recognise a second press. A
    // first press leaves the button down and starts 20; a second press releases it and gives -1.
    f.bearingTool.EventMarkCountdown = f.MarkControls.EventMarkBtn->isChecked() ? 20 : -1;
}

// Only button 1, the right one, places a mark here; kind '{' leaves the bearing tool and the
// countdown alone.
void EventMarkBtnMouseDown(TForm1& f, int button)
{
    NoteOperatorActivity(0);
    if (button == 1)
        PlaceOwnShipMark(f, '{');
}

// Kind 'y' is the event mark with the bearing tool, 'z' a position mark, '{' a plain event mark,
// and any other value uses the quick symbol chosen last. Without a valid position nothing is
// changed.
void PlaceOwnShipMark(TForm1& f, char kind)
{
    const OwnShipLayerInput ship = CurrentOwnShip();
    if (!ship.positionValid)
        return;
    if (kind == 'y') {
        // Both conditions are needed: once the countdown has run out or the tool has been
        // switched, another press sets a new mark.
        if (cursorModes.ChartTools.bearingFixedOrigin && f.bearingTool.EventMarkCountdown > 0) {
            // A second press soon after the mark takes the mark and the tool back.
            SetPair(f.MarkControls.EventMarkBtn, f.MarkControls.EventMarkBtn2, false);
            if (f.BearingBtn->isChecked()) {
                SetPair(f.BearingBtn, f.BearingBtn2, false);
                f.BearingExecute(nullptr);
            }
            // An id of 0 means that there is no mark to remove. It is reset after the removal so
            // that the same mark is not removed twice.
            if (f.bearingTool.LastEventMarkId != 0) {
                RemoveEventMark(f.bearingTool.LastEventMarkId);
                f.bearingTool.LastEventMarkId = 0;
                ChartRedrawPending = true;
            }
            return;
        }
        f.bearingTool.LastEventMarkId = AddEventMark(ship.position, kEventMarkCode, 1);
        if (f.AutoBtn->isChecked()) {
            SetPair(f.AutoBtn, f.AutoBtn2, false);
            f.AutoExecute(nullptr);
        }
        // The tool is started through its own button handler. The origin flags have to follow this
        // call, since BearingToolSwitched clears them.
        f.BearingBtn->setChecked(true);
        f.BearingExecute(f.BearingBtn);
        if (Shown(f.BrgPanelY))
            f.BrgPanelXClick(nullptr);
        // The tool measures from the mark to the ship as it moves on.
        cursorModes.ChartTools.bearingFixedOrigin = true;
        cursorModes.ChartTools.bearingEndFrozen = true;
        // Both ends start at the ship's present position, so the line has no length at first.
        cursorModes.StartGeo = cursorModes.SecondGeo = ship.position;
        // Without a main view the positions are still set; only the screen points keep their
        // former values.
        if (g_map) {
            GeoPoint at = ship.position;
            g_map->GeoToPoint(&at, &cursorModes.StartPoint);
            cursorModes.SecondPoint = cursorModes.StartPoint;
            g_map->SetCentre(&at);
        }
    } else if (kind == 'z') {
        AddEventMark(ship.position, kPositionMarkCode, 4);
    } else if (kind == '{') {
        AddEventMark(ship.position, kEventMarkCode, 4);
    } else {
        AddEventMark(ship.position, f.bearingTool.QuickSymbolCode, 4);
    }
    // Every kind ends here after a new mark: the symbol buttons are pressed and, if SymbDlg
    // exists, its ckAll box is checked. Taking a mark back returns earlier and skips this.
    SetPair(f.SymbolBtn, f.SymbolBtn2, true);
    if (QWidget* symbols = FindToolWindow("SymbDlg"))
        if (auto* all = symbols->findChild<QCheckBox*>(QStringLiteral("ckAll")))
            all->setChecked(true);
    f.UpdateDataPage();
    ChartRedrawPending = true;
}

bool OwnShipMarksAllowed()
{
    // The limit itself is allowed: a speed of 0.2 enables the buttons, anything below disables
    // them.
    constexpr float kMinimumMarkSog = 0.2f;
    return OwnShipState.sog >= kMinimumMarkSog;
}

void EnableEventMarkButtons(TForm1& f)
{
    const bool allowed = OwnShipMarksAllowed();
    // Either pointer may be null, for instance before CreateNavigationMarks has run, hence the
    // test inside the loop.
    for (PressButton* b : {f.MarkControls.EventMarkBtn.data(), f.MarkControls.EventMarkBtn2.data()})
        if (b)
            b->setEnabled(allowed);
}

void NavigationMarksSecondTick(TForm1& f)
{
    CountDownFinderBearing();
    // Counts down only from a positive value, so 0 and -1 stay as they are. Starting from 20, the
    // twentieth call reaches 0 and releases the buttons; the mark and the bearing line stay, but
    // the next press no longer takes them back.
    if (f.bearingTool.EventMarkCountdown > 0 && --f.bearingTool.EventMarkCountdown == 0 &&
        f.MarkControls.EventMarkBtn && f.MarkControls.EventMarkBtn->isChecked())
        SetPair(f.MarkControls.EventMarkBtn, f.MarkControls.EventMarkBtn2, false);
}

// Forwards to the free function of the same name. The leading :: is needed because a plain name
// would find this member, which takes one argument, and the call would not compile.
void TForm1::PlaceOwnShipMark(char kind)
{
    ::PlaceOwnShipMark(*this, kind);
}
