// Bearing tools, event marks, quick symbols and position lines the operator puts on the chart.
#include "alerts/AlarmManager.h"
#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/MainIniValues.h"
#include "app/SetupParameters.h"
#include "app/SharedTables.h"
#include "chartengine/MapView.h"
#include "common/NavGeometry.h"
#include "mainwindow/BearingToolState.h"
#include "mainwindow/ChartCursor.h"
#include "mainwindow/CursorModes.h"
#include "mainwindow/CursorRows.h"
#include "mainwindow/ManualEblVrm.h"
#include "mainwindow/NavigationMarks.h"
#include "mainwindow/RadarSource.h"
#include "mainwindow/ScaleControls.h"
#include "mainwindow/ToolBarButtons.h"
#include "mainwindow/ToolWindowLookup.h"
#include "overlays/CursorReadouts.h"
#include "overlays/ViewOverlayContext.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "userdb/EventMarkStore.h"

#include "mainwindow/NamedWidgets.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "routes/RouteRecords.h"
#include "settings/TranslatedMessage.h"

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
    if (OwnShipState.sog <= 1.0f)
        return;
    QWidget* shown = ShowBearingCpa ? f.CpaPanel : f.EtaPanel;
    QWidget* other = ShowBearingCpa ? f.EtaPanel : f.CpaPanel;
    ShowInFront(shown);
    other->hide();
}

// A point near a shown danger highlight (closer than 20 pixels in both axes) snaps to it.
void Snap(TPoint& point, GeoPoint& position)
{
    for (const DangerHighlightMark& d : DangerHighlightMarks)
        if (d.shown && WithinBoth(d.screen, CursorPoint, kHoverTolerance)) {
            point = d.screen;
            position = d.position;
            return;
        }
}

bool BearingListShown()
{
    return Shown(FindToolWindow("BrgList"));
}

bool LopPageShown()
{
    return BearingToolHooks.lopPageShown && BearingToolHooks.lopPageShown();
}

bool RadarCursorNear()
{
    TPoint at;
    return RadarCursorRange > 0 && BearingToolHooks.radarCursorPoint &&
           BearingToolHooks.radarCursorPoint(at) && WithinBoth(at, CursorPoint, kHoverTolerance);
}

void AddBearing(int kind)
{
    CallHook(BearingToolHooks.addBearing, kind);
}

// A label of the bearing hint panel.
QLabel* HintLabel(QWidget* panel, const char* name, const QString& text)
{
    auto* label = new QLabel(text, panel);
    label->setObjectName(QString::fromLatin1(name));
    panel->layout()->addWidget(label);
    return label;
}

// Reports a right-button press on the widget it watches; the press goes on as usual.
class RightPressFilter : public QObject {
public:
    RightPressFilter(QObject* owner, std::function<void()> pressed)
        : QObject(owner), pressed_(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            pressed_();
        return false;
    }

private:
    std::function<void()> pressed_;
};

} // namespace

BearingToolInput CurrentBearingTool(TForm1& f)
{
    const OwnShipLayerInput ship = CurrentOwnShip();
    BearingToolInput in;
    in.originFixed = ChartTools.bearingFixedOrigin || BearingFromPoint;
    in.originPosition = StartGeo;
    in.farFixed = ChartTools.bearingEndFrozen;
    in.farPosition = SecondGeo;
    in.entered = Shown(f.BrgPanelY);
    in.enteredBearing = ManualEblBearing;
    in.enteredRange = ManualVrmRange;
    in.enteredRelative = EblRelative;
    in.heading = ship.heading;
    in.ownShip = ship.position;
    in.cursorPosition = CursorPosition;
    if (Shown(f.CrossPanel)) {
        const CrossBearingValue cross = ReadCrossBearing(f.edCross->text().toStdString());
        if (cross.clearEntry)
            f.edCross->clear();
        in.crossShown = true;
        in.crossBearing = cross.bearing;
        in.crossValue = cross.value;
        // Range lines of position (steps 10 to 12) take a typed range, the others a typed bearing.
        in.crossIsRange = Shown(FindToolWindow("MarCalc")) && ChartTools.positionLineStep >= 10;
    }
    return in;
}

void TForm1::CreateNavigationMarks()
{
    // The entry beside a clicked bearing origin: a bearing (or a range) typed there sets the line's end.
    CrossPanel = new QWidget(MapPanel);
    CrossPanel->setObjectName(QStringLiteral("CrossPanel"));
    CrossPanel->setAutoFillBackground(true);
    auto* crossLayout = new QHBoxLayout(CrossPanel);
    crossLayout->setContentsMargins(1, 1, 1, 1);
    edCross = new QLineEdit(CrossPanel);
    edCross->setObjectName(QStringLiteral("edCross"));
    edCross->setMaxLength(3);
    crossLayout->addWidget(edCross);
    CrossPanel->resize(44, 26);
    CrossPanel->hide();
    connect(edCross, &QLineEdit::textChanged, this, [this] { RefreshChartScreen(false); });

    // What the mouse buttons do while the bearing tool runs.
    pnBrgHint = new QWidget(this);
    pnBrgHint->setObjectName(QStringLiteral("pnBrgHint"));
    pnBrgHint->setAutoFillBackground(true);
    auto* hintLayout = new QHBoxLayout(pnBrgHint);
    hintLayout->setContentsMargins(4, 1, 4, 1);
    HintLabel(pnBrgHint, "lbBrgHintL", QStringLiteral("Left:"));
    HintLabel(pnBrgHint, "lbBrgHintC", QStringLiteral("Center:"));
    txBrgHintC = HintLabel(pnBrgHint, "txBrgHintC", QStringLiteral("Save"));
    HintLabel(pnBrgHint, "lbBrgHintR", QStringLiteral("Right:"));
    txBrgHintR = HintLabel(pnBrgHint, "txBrgHintR", QStringLiteral("Target"));
    pnBrgHint->resize(pnBrgHint->sizeHint());
    pnBrgHint->hide();

    // The event mark pair of the tool bars: the left button marks and fixes the bearing origin, the right
    // one marks without the bearing tool.
    for (PressButton* b : {EventMarkBtn, EventMarkBtn2}) {
        connect(b, &QAbstractButton::clicked, this, [this, b] { EventMarkExecute(b); });
        b->mouseDown = [this, b](int button) { EventMarkBtnMouseDown(b, button); };
    }
    // A right press on the bearing buttons shows or hides the bearing list.
    for (QPushButton* b : {BearingBtn, BearingBtn2})
        b->installEventFilter(new RightPressFilter(b, [this, b] { BearingBtnMouseDown(b, 1); }));

    SetCursorRowHandler(CursorRow::BearingClick, [this](const CursorClick&) {
        BearingLeftClick();
        return true;
    });
    SetCursorRowHandler(CursorRow::BearingRightClick, [this](const CursorClick&) {
        BearingRightClick();
        return true;
    });
    SetCursorRowHandler(CursorRow::MiddleBearing,
                        [this](const CursorClick&) { return BearingMiddleClick(); });
}

void TForm1::LoadNavigationMarksInitials()
{
    EventMarkCountdown = -1;
    LastEventMarkId = 0;
    BearingFromPoint = false;
    const std::uint8_t image = SetupParameters.symb_imsge[0];
    QuickSymbolCode = std::max(0, SymbolCodeOfImage(image));
}

void TForm1::BearingBtnMouseDown(QObject*, int button)
{
    NoteOperatorActivity(0);
    if (button != 1)
        return;
    if (QWidget* list = FindToolWindow("BrgList"))
        list->setVisible(list->isHidden());
}

void TForm1::PlaceCrossPanel()
{
    const TPoint at = CrossPanelPlace(StartPoint, UseToolBar2);
    CrossPanel->move(at.x, at.y);
}

void TForm1::BearingLeftClick()
{
    if (HandleAlertKey(true, false, 0))
        return;
    if (NearOwnShip) {
        BearingFromPoint = false;
        ChartTools.bearingEndFrozen = false;
        edCross->clear();
        ShowEtaOrCpa(*this);
        CrossPanel->hide();
        txBrgHintC->setText(QStringLiteral("Save"));
        txBrgHintR->setText(QStringLiteral("Target"));
    } else {
        BearingFromPoint = true;
        if (ShowBearingCpa) {
            CpaPanel->hide();
            ShowInFront(EtaPanel);
        }
        if (CursorBearingRelative)
            btnBearTRClick(nullptr);
        StartGeo = CursorGeo;
        StartPoint = CursorPoint;
        Snap(StartPoint, StartGeo);
        PlaceCrossPanel();
        if (BearingListShown()) {
            edCross->clear();
            ShowInFront(CrossPanel);
            edCross->setFocus();
        }
        txBrgHintC->setText(QStringLiteral("Save"));
        if (!Shown(BrgPanelY))
            txBrgHintR->setText(QStringLiteral("WP 2"));
        RefreshChartScreen(false);
    }
    ArrangeToolWindows();
}

void TForm1::BearingRightClick()
{
    if (Shown(BrgPanelY)) {
        // The line from the cursor to the origin becomes the manual EBL and VRM.
        const GeoPoint origin = BearingFromPoint ? StartGeo : OwnShipPosition;
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, CursorGeo, origin);
        ManualEblBearing = static_cast<float>(bearing);
        ManualVrmRange = static_cast<float>(distance);
        udEBL->setValue(static_cast<int>(std::trunc(bearing * 10.0)));
        RefreshChartScreen(false);
        return;
    }
    if (HandleAlertKey(true, false, 0))
        return;
    if (NearOwnShip)
        ChartTools.bearingEndFrozen = BearingFromPoint;
    else if (!BearingFromPoint)
        ChartTools.bearingEndFrozen = true;
    else if (!RouteFromBearing())
        return;
    if (!Shown(BrgPanelY)) {
        SecondGeo = CursorGeo;
        SecondPoint = CursorPoint;
        if (!DangerHighlightMarks.empty())
            Snap(SecondPoint, SecondGeo);
    }
    RefreshChartScreen(false);
}

bool TForm1::BearingMiddleClick()
{
    if (ChartTools.bearingToolOn && !ChartTools.bearingFixedOrigin) {
        if (BearingFromPoint) {
            if (!LopPageShown())
                AddBearing(2);
            edCross->clear();
            CrossPanel->hide();
        } else if (RadarCursorNear()) {
            AddBearing(4);
            ChartRedrawPending = true;
            return true;
        } else if (!LopPageShown()) {
            AddBearing(1);
        }
        ChartRedrawPending = true;
        return true;
    }
    if (LopPageShown() && RadarCursorNear()) {
        CallHook(BearingToolHooks.setLopFromChart);
        ChartRedrawPending = true;
        return true;
    }
    return false;
}

bool TForm1::RouteFromBearing()
{
    QCursor::setPos(mapToGlobal(QPoint(MainWindowCentreX - 25, MainWindowCentreY + 60)));
    const QString question =
        FromCp1252(LanguageText("BearingTool", 1, "Make a route from the bearing line?"));
    if (ShowMessageBox(this, question, QStringLiteral("???"),
                       MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL | MB_TOPMOST) != IDYES ||
        !ResetRouteMonitoring())
        return false;
    // A temporary route: own ship, the bearing's origin, the cursor.
    R_typ& route = *CurrentRoute;
    const GeoPoint points[3] = {OwnShipPosition, StartGeo, CursorGeo};
    const TPoint screens[3] = {OwnShipScreenPoint, StartPoint, CursorPoint};
    for (int i = 0; i < 3; ++i) {
        WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        w = WP_typ{};
        w.lon = points[i].lon;
        w.lat = points[i].lat;
        w.screenPos[0] = screens[i].x;
        w.screenPos[1] = screens[i].y;
    }
    for (int i = 0; i < 2; ++i) {
        WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        RhumbBearingDistance(w.legDist, w.course, points[i], points[i + 1]);
    }
    route.id = 0xffff;
    route.count = StartGeo == CursorGeo ? 2 : 3;
    route.mode = kRouteReady;
    route.changed = 1;
    RouteForward = true;
    SetPair(BearingBtn, BearingBtn2, false);
    BearingExecute(nullptr);
    if (auto* top = FindNamed<QAbstractButton>(this, "RouteBtn"))
        if (auto* side = FindNamed<QAbstractButton>(this, "RouteBtn2"))
            SetPair(top, side, true);
    ChartTools.bearingEndFrozen = false;
    ChartRedrawPending = true;
    return true;
}

void TForm1::EventMarkExecute(QObject* sender)
{
    MirrorTwin(sender, EventMarkBtn, EventMarkBtn2);
    PlaceOwnShipMark('y');
    EventMarkCountdown = EventMarkBtn->isChecked() ? 20 : -1;
}

void TForm1::EventMarkBtnMouseDown(QObject*, int button)
{
    NoteOperatorActivity(0);
    if (button == 1)
        PlaceOwnShipMark('{');
}

void TForm1::PlaceOwnShipMark(char kind)
{
    const OwnShipLayerInput ship = CurrentOwnShip();
    if (!ship.positionValid)
        return;
    if (kind == 'y') {
        if (ChartTools.bearingFixedOrigin && EventMarkCountdown > 0) {
            // A second press soon after the mark takes the mark and the tool back.
            SetPair(EventMarkBtn, EventMarkBtn2, false);
            if (BearingBtn->isChecked()) {
                SetPair(BearingBtn, BearingBtn2, false);
                BearingExecute(nullptr);
            }
            if (LastEventMarkId != 0) {
                RemoveEventMark(LastEventMarkId);
                LastEventMarkId = 0;
                ChartRedrawPending = true;
            }
            return;
        }
        LastEventMarkId = StoreEventMark(ship.position, kEventMarkCode, 1);
        if (AutoBtn->isChecked()) {
            SetPair(AutoBtn, AutoBtn2, false);
            AutoExecute(nullptr);
        }
        BearingBtn->setChecked(true);
        BearingExecute(BearingBtn);
        if (Shown(BrgPanelY))
            BrgPanelXClick(nullptr);
        // The tool measures from the mark to the ship as it moves on.
        ChartTools.bearingFixedOrigin = true;
        ChartTools.bearingEndFrozen = true;
        StartGeo = SecondGeo = ship.position;
        if (g_map) {
            GeoPoint at = ship.position;
            g_map->GeoToPoint(&at, &StartPoint);
            SecondPoint = StartPoint;
            g_map->SetCentre(&at);
        }
    } else if (kind == 'z') {
        StoreEventMark(ship.position, kPositionMarkCode, 4);
    } else if (kind == '{') {
        StoreEventMark(ship.position, kEventMarkCode, 4);
    } else {
        StoreEventMark(ship.position, QuickSymbolCode, 4);
    }
    SetPair(SymbolBtn, SymbolBtn2, true);
    if (QWidget* symbols = FindToolWindow("SymbDlg"))
        if (auto* all = symbols->findChild<QCheckBox*>(QStringLiteral("ckAll")))
            all->setChecked(true);
    UpdateDataPage();
    ChartRedrawPending = true;
}

void TForm1::NavigationMarksSecondTick()
{
    if (EventMarkCountdown > 0 && --EventMarkCountdown == 0 && EventMarkBtn->isChecked())
        SetPair(EventMarkBtn, EventMarkBtn2, false);
}
