// The scale controls of the tool bars: the scale status panels, the zoom buttons and the usage-band buttons,
// each on ToolBar1 with its twin on ToolBar2. A command first makes the pair equal, then reads the top-bar
// control only.
#include "chartengine/MapView.h"
#include "common/PrintfText.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ScaleStatus.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ScaleSteps.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"

#include <QButtonGroup>
#include <QFrame>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// One row per usage band. The position in kBands is the band number used by the button groups, the
// BandBtn arrays and scaleState.
struct BandButtonText {
    const char* name;
    const char* caption;
    const char* hint;
};
// The order fixes the band numbers, from 0 for "Global" to 7 for "Berthing", so a row cannot be
// moved without changing what BandClickStep and BandScale refer to. The name is the object name on
// ToolBar1; the twin on ToolBar2 gets a "2" appended, such as "Wbtn2".
constexpr BandButtonText kBands[kBandCount] = {
    {"Wbtn", "Global", "Global"},    {"Abtn", "World", "Zone"},      {"Bbtn", "Overview", "Overview"},
    {"Cbtn", "Crossing", "General"}, {"Dbtn", "Coastal", "Coastal"}, {"Ebtn", "Approach", "Approach"},
    {"Fbtn", "Harbour", "Harbour"},  {"Gbtn", "Plan", "Berthing"},
};
// Bands from "Crossing" on bring the own ship back to the centre in auto mode.
constexpr int kFirstRecentringBand = 3;
// The world view of the last step is centred on this latitude.
constexpr double kWorldViewLatitude = 6.0;

// Design sizes on the two bars.
constexpr int kBar1Item = 36;
constexpr int kBar1Gap = 4;
constexpr int kZoomPanelWidth = 84;
// The distance from one band button to the next. The button itself is set 2 pixels narrower, so 60
// wide, which leaves a thin gap.
constexpr int kBandWidth1 = 62;
// The row height on the side bar: band buttons are 2 pixels lower than this (24), zoom buttons 4
// pixels higher (30).
constexpr int kBar2Item = 26;
constexpr int kBar2Width = 60;
constexpr int kBar2FontPixels = 10;

// The text is a placeholder until UpdateScaleStatus writes the real scale. The bar is the Qt
// parent and deletes the panel with itself.
ScalePanel* NewScalePanel(QWidget* bar, const char* name)
{
    auto* panel = new ScalePanel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setToolTip(QStringLiteral("Displayed scale"));
    panel->setText(QStringLiteral("1:30000"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    return panel;
}

PressButton* NewZoomButton(QWidget* bar, const char* name, const char* text, const char* hint)
{
    auto* button = new PressButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(text));
    button->setToolTip(QString::fromLatin1(hint));
    return button;
}

// The palette is copied, changed in two roles and set back, so the panel's other colours stay as
// they are. UpdateScaleStatus uses the raised frame when the panel offers the reference scale like
// a button, and the sunken one for plain status.
void SetPanelLook(QLabel* panel, bool raised, const QColor& back, const QColor& text)
{
    panel->setFrameShadow(raised ? QFrame::Raised : QFrame::Sunken);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    panel->setPalette(p);
}

// Whether a chart covers the reference point: the cell the legend would mark as in use.
bool ChartAt(const GeoPoint& at)
{
    // The two lists only satisfy the call; the answer is its return value. The position is copied
    // because the call takes a pointer to a point it may change.
    std::vector<std::string> databases, cells;
    GeoPoint copy = at;
    return g_map->GetDatabasesAtPosition(&copy, &databases, &cells, false, false, false);
}

// Scale and rotation are fetched only to fill the call's arguments. The view must not be null,
// which UpdateScaleStatus has checked before it calls.
GeoPoint ViewCentreOf(MapView* view)
{
    double scale = 0.0, rotation = 0.0;
    GeoPoint c;
    view->GetState(&scale, &c.lon, &c.lat, &rotation, nullptr);
    return c;
}

// The twin of the sender's pair: the side-bar control's state goes to the top bar when it is the sender,
// else the other way round.
void MirrorChecked(QObject* sender, QToolButton* top, QToolButton* side)
{
    if (!top || !side)
        return;
    // The clicked button has already changed its own state, so only its twin needs setting.
    // setChecked does not send the clicked signal, so UsageBandExecute does not run a second time
    // for the twin.
    if (sender == side)
        top->setChecked(side->isChecked());
    else
        side->setChecked(top->isChecked());
}

} // namespace

// Builds the pairs, wires the two members of each pair to the same handler with themselves as
// sender, and places them once everything exists. The cursor hooks, the mini box and the alert
// button follow at the end.
void TForm1::CreateScaleControls()
{
    ZoomPanel = NewScalePanel(ToolBar1, "ZoomPanel");
    ZoomPanel2 = NewScalePanel(ToolBar2, "ZoomPanel2");
    for (QLabel* panel : {ZoomPanel, ZoomPanel2}) {
        // The members hold plain labels. The cast back is valid because NewScalePanel made both
        // objects as ScalePanel.
        auto* p = static_cast<ScalePanel*>(panel);
        p->mouseMove = [this, panel](QMouseEvent* e) {
            const QPoint at = e->position().toPoint();
            ZoomPanelMouseMove(panel, e->modifiers(), at.x(), at.y());
        };
        p->click = [this, panel] { ZoomPanelClick(panel); };
    }
    // The order matters for the loop below, which pairs entry i with entry 2 + i: 0 with 2 on the
    // top bar, 1 with 3 on the side bar.
    PressButton* zoom[4] = {NewZoomButton(ToolBar1, "ZoomInBtn", "+", "Zoom in"),
                            NewZoomButton(ToolBar2, "ZoomInBtn2", "+", "Zoom in"),
                            NewZoomButton(ToolBar1, "ZoomOutBtn", "-", "Zoom out"),
                            NewZoomButton(ToolBar2, "ZoomOutBtn2", "-", "Zoom out")};
    ZoomInBtn = zoom[0];
    ZoomInBtn2 = zoom[1];
    ZoomOutBtn = zoom[2];
    ZoomOutBtn2 = zoom[3];
    for (int i = 0; i < 2; ++i) {
        PressButton* in = zoom[i];
        PressButton* out = zoom[2 + i];
        // The zoom buttons act on the press, not on a completed click, and pass on which mouse
        // button it was, since the handlers treat button 1 differently from 0 and 2.
        in->mouseDown = [this, in](int button) { ZoomInBtnMouseDown(in, button); };
        out->mouseDown = [this, out](int button) { ZoomOutBtnMouseDown(out, button); };
    }

    // A button group is exclusive by default, so each bar needs its own. A common group would
    // uncheck a button as soon as its twin on the other bar is checked.
    auto* group1 = new QButtonGroup(ToolBar1);
    auto* group2 = new QButtonGroup(ToolBar2);
    for (int b = 0; b < kBandCount; ++b) {
        for (int bar = 0; bar < 2; ++bar) {
            auto* button = new QToolButton(bar == 0 ? ToolBar1 : ToolBar2);
            button->setObjectName(QString::fromLatin1(kBands[b].name) + (bar == 0 ? "" : "2"));
            button->setText(QString::fromLatin1(kBands[b].caption));
            button->setToolTip(QString::fromLatin1(kBands[b].hint));
            button->setCheckable(true);
            // Disabled until UpdateChartBandButtons finds the band available at the place shown.
            button->setEnabled(false);
            button->setProperty("imageIndex", BandImageIndex(b, false));
            if (bar == 1) {
                // The side bar is narrow: its captions are set smaller.
                QFont font = button->font();
                font.setPixelSize(kBar2FontPixels);
                button->setFont(font);
            }
            (bar == 0 ? group1 : group2)->addButton(button, b);
            connect(button, &QToolButton::clicked, this, [this, button, b] { UsageBandExecute(button, b); });
            (bar == 0 ? BandBtn : BandBtn2)[b] = button;
        }
    }
    // Band 0 starts checked on both bars, so each exclusive group has a selection before the first
    // band evaluation.
    BandBtn[0]->setChecked(true);
    BandBtn2[0]->setChecked(true);

    // The watchers go in only now, because PlaceScaleControls tests ZoomPanel alone and then uses
    // the zoom and band buttons unchecked. A resize handled between the creation of the panel and
    // that of the last button would reach null pointers.
    for (QWidget* bar : {ToolBar1, ToolBar2})
        bar->installEventFilter(new ResizeWatcher(bar, [this] { PlaceScaleControls(); }));
    PlaceScaleControls();
    // A pointer move over the chart returns the panels to the status presentation.
    cursorRows.CursorServiceHooks.scaleStatusWithoutHints = [] {
        // The hook captures nothing and goes through the global pointer, so it does nothing while
        // that is null.
        if (Form1)
            Form1->UpdateScaleStatus(false);
    };
    // A right click on the chart while auto mode keeps its scale zooms out as the zoom-out button does.
    cursorRows.CursorServiceHooks.zoomOutButton = [this](const CursorClick& click) {
        // Button 0 requests the plain step, without the band scale that button 1 can ask for.
        ZoomOutBtnMouseDown(click.sender, 0);
    };
    ConnectMiniBox();
    CreateAlertButton();
}

// Lays both bars out from their far end, so the controls stay against the right edge or the foot
// whatever the bar's size. Runs at creation and again at each resize of either bar.
void TForm1::PlaceScaleControls()
{
    if (!ZoomPanel)
        return;
    // ToolBar1: zoom in, zoom out, the scale panel, then the band buttons, ending at the right edge.
    const int top = (ToolBar1->height() - kBar1Item) / 2;
    // With eight bands and a bar 1000 wide, the bands start at 1000 - 4 - 496 = 500. From there x
    // steps left: the scale panel at 412, zoom out at 372 and zoom in at 336.
    int x = ToolBar1->width() - kBar1Gap - kBandCount * kBandWidth1;
    for (int b = 0; b < kBandCount; ++b)
        BandBtn[b]->setGeometry(x + b * kBandWidth1, top, kBandWidth1 - 2, kBar1Item);
    x -= kBar1Gap + kZoomPanelWidth;
    ZoomPanel->setGeometry(x, top, kZoomPanelWidth, kBar1Item);
    x -= kBar1Gap + kBar1Item;
    ZoomOutBtn->setGeometry(x, top, kBar1Item, kBar1Item);
    x -= kBar1Item;
    ZoomInBtn->setGeometry(x, top, kBar1Item, kBar1Item);

    // ToolBar2: the same from the foot of the bar upwards, above the logo when it shows there.
    const int left = (ToolBar2->width() - kBar2Width) / 2;
    // isHidden is true only for a widget hidden on purpose. isVisible would also be false while
    // the window itself is not yet on screen, and the logo's room would be lost in the first
    // layout.
    const int logo = pnLogo && !pnLogo->isHidden() ? pnLogo->height() + 2 : 0;
    // With eight bands, no logo and a bar 700 high, the bands start at 700 - 4 - 208 = 488, the
    // scale panel at 458 and the zoom buttons at 424.
    int y = ToolBar2->height() - logo - kBar1Gap - kBandCount * kBar2Item;
    for (int b = 0; b < kBandCount; ++b)
        BandBtn2[b]->setGeometry(left, y + b * kBar2Item, kBar2Width, kBar2Item - 2);
    y -= kBar1Gap + kBar2Item;
    ZoomPanel2->setGeometry(left, y, kBar2Width, kBar2Item);
    // The extra 4 matches the greater height of the zoom buttons: 424 + 30 = 454 leaves the usual
    // gap of 4 above the panel at 458.
    y -= kBar1Gap + kBar2Item + 4;
    ZoomInBtn2->setGeometry(left, y, kBar2Width / 2, kBar2Item + 4);
    ZoomOutBtn2->setGeometry(left + kBar2Width / 2, y, kBar2Width / 2, kBar2Item + 4);
    PlaceToolBarButtons();
}

// Shows one of two things on both panels. With hints, and with a reference scale that differs from
// the displayed one, the panels look raised and offer the reference scale. Otherwise they show the
// displayed scale, coloured by how it compares with the chart there.
void TForm1::UpdateScaleStatus(bool withHints)
{
    if (!g_map || !ZoomPanel || !ZoomPanel2)
        return;
    // In auto mode the own ship is the place of comparison, else the centre of the view. The
    // reference scale, the chart test, the comparison and the hint text all follow this one
    // choice.
    const bool autoOn = ChartFollow.autoOn;
    GeoPoint ship = SharedTables.OwnShipPosition;
    int reference = static_cast<int>(g_map->GetChartScaleAt(autoOn ? &ship : nullptr));
    const bool chartKnown = ChartAt(autoOn ? ship : ViewCentreOf(g_map));
    // With no chart scale at the place, the scale last noted for the selected band stands in. The
    // range test guards the array index.
    if (reference == 0 && scaleState.SelectedBand >= 0 && scaleState.SelectedBand < kBandCount)
        reference = scaleState.BandScale[scaleState.SelectedBand];
    const std::string where = autoOn ? "at own ship" : "at centre";
    const int displayed = ChartRedraw.CurrentScale;
    const ScaleStatusColours colours = CurrentScaleStatusColours();
    const QPalette system;
    int shown = displayed;

    // Displayed 30000 with reference 50000 puts 50000 on the panels when hints are on, and 30000
    // when they are off.
    if (withHints && reference != displayed) {
        for (QLabel* panel : {ZoomPanel, ZoomPanel2})
            SetPanelLook(panel, true, system.color(QPalette::Button), ToQColor(colours.buttonText));
        ZoomPanel->setToolTip(QString::fromStdString(ScaleButtonHint(displayed, reference, where)));
        shown = reference;
    } else {
        const int state = autoOn ? g_map->CompareScaleAt(&ship, nullptr) : g_map->GetOverscaleState();
        const ScaleStatusLook look = ScaleStatusOf(chartKnown, state);
        for (QLabel* panel : {ZoomPanel, ZoomPanel2}) {
            // The frame is sunk here too because the Unchanged look skips SetPanelLook: a panel
            // left raised by an earlier hint still loses its button look, while its colours stay.
            panel->setFrameShadow(QFrame::Sunken);
            switch (look.look) {
            case ScaleLook::Plain:
                SetPanelLook(panel, false, system.color(QPalette::Button),
                             system.color(QPalette::WindowText));
                break;
            case ScaleLook::Overscale:
                SetPanelLook(panel, false, ToQColor(colours.overscaleBack), ToQColor(colours.overscaleText));
                break;
            case ScaleLook::Compilation:
                SetPanelLook(panel, false, ToQColor(colours.compilationBack),
                             ToQColor(colours.compilationText));
                break;
            case ScaleLook::Unchanged:
                break;
            }
        }
        // The hint text is a printf pattern that takes the place wording. Without hints, or for an
        // unchanged look, the former tool tip remains.
        if (withHints && look.look != ScaleLook::Unchanged)
            ZoomPanel->setToolTip(QString::fromStdString(PrintfText(look.hintFormat.c_str(), where.c_str())));
    }
    // Only the top panel's tool tip is written above, so it is copied to the twin on every path,
    // changed or not.
    ZoomPanel2->setToolTip(ZoomPanel->toolTip());
    const QString caption = QString::fromStdString(ScaleCaption(shown));
    ZoomPanel->setText(caption);
    ZoomPanel2->setText(caption);
    // repaint draws at once instead of waiting for the event loop.
    ZoomPanel->repaint();
}

// The first move over a panel turns the hints on; the flag keeps further moves from repeating the
// chart queries in UpdateScaleStatus. That method does not clear the flag itself, so whoever
// returns the panels to plain status has to reset it.
void TForm1::ZoomPanelMouseMove(QObject*, Qt::KeyboardModifiers, int, int)
{
    NoteOperatorActivity(0);
    if (chartCursor.ScaleHintsShown)
        return;
    chartCursor.ScaleHintsShown = true;
    UpdateScaleStatus(true);
}

// Zooms the view to the scale of the chart itself. The step index is not touched here, so the view
// can end between two steps, a case ZoomOutBtnMouseDown allows for.
void TForm1::ZoomPanelClick(QObject*)
{
    if (!g_map)
        return;
    g_map->BeginUpdate();
    if (g_map->ZoomToChartScale(nullptr) != 0)
        ChartRedrawAge = 0;
    g_map->EndUpdate(false);
}

// A lower index is a larger-scale view, so zooming in counts down and stops at 0. The index must
// change before ApplyScaleStep, which reads its target from it. Operator activity is noted even
// when no step is left.
void TForm1::ZoomInBtnMouseDown(QObject*, int button)
{
    NoteOperatorActivity(0);
    if (!g_map || StartupSteps.ScaleStepIndex <= 0)
        return;
    g_map->BeginUpdate();
    --StartupSteps.ScaleStepIndex;
    if (button == 0 || button == 2)
        ApplyScaleStep(false);
    else if (button == 1 && scaleState.ChartScaleHint)
        ApplyScaleStep(true);
    g_map->EndUpdate(false);
}

// The index goes up only if the view stands exactly on its step. At index 5, a view at
// ScaleSteps[5] goes to step 6, while a view at some scale in between keeps index 5 and is brought
// to that step first. The max guards the table against a negative index.
void TForm1::ZoomOutBtnMouseDown(QObject*, int button)
{
    NoteOperatorActivity(0);
    if (!g_map || StartupSteps.ScaleStepIndex >= kLastScaleStep)
        return;
    g_map->BeginUpdate();
    // A view between steps first returns to its own step.
    if (g_map->GetScale() == ScaleSteps[std::max(StartupSteps.ScaleStepIndex, 0)])
        ++StartupSteps.ScaleStepIndex;
    if (button == 0 || button == 2) {
        ApplyScaleStep(false);
    } else if (button == 1 && scaleState.ChartScaleHint) {
        // The outermost step becomes a world view: the centre is moved first, then the step is
        // applied without the band scale.
        if (StartupSteps.ScaleStepIndex == kLastScaleStep) {
            const double lon = std::trunc(std::fabs(nrm2deg(SharedTables.OwnShipPosition.lon)));
            const GeoPoint world{deg2nrm(lon), deg2nrm(kWorldViewLatitude)};
            g_map->SetCentre(&world);
            ApplyScaleStep(false);
        } else {
            ApplyScaleStep(true);
        }
    }
    g_map->EndUpdate(false);
}

// Handles a click on either bar: the twin is made equal, the band's step becomes the current one
// and ApplyScaleStep carries it out. BeginUpdate and EndUpdate bracket the scale and centre
// changes, so no return may come between them.
void TForm1::UsageBandExecute(QObject* sender, int band)
{
    if (band < 0 || band >= kBandCount)
        return;
    // Done before the map test, so the two bars agree even while there is no chart view.
    MirrorChecked(sender, BandBtn[band], BandBtn2[band]);
    if (!g_map)
        return;
    g_map->BeginUpdate();
    // Both indexes take the click step, as ApplyScaleStep hands both to SecondScaleValue.
    StartupSteps.ScaleStepIndex = scaleState.BandStep = BandClickStep(band);
    scaleState.SelectedBand = band;
    ApplyScaleStep(false);
    // Band 2 leaves the centre alone; band 3 moves it to the ship, provided auto mode is on and
    // the position is valid. The redraw age is reset only when the call reports success.
    if (band >= kFirstRecentringBand && ChartFollow.autoOn && CurrentOwnShip().positionValid) {
        GeoPoint ship = SharedTables.OwnShipPosition;
        if (g_map->SetCentre(&ship))
            ChartRedrawAge = 0;
    }
    g_map->EndUpdate(false);
}
