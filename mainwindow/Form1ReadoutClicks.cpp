// Clicks of the read-out panels: units, true or relative bearings, the panel styles, and the manual EBL/VRM
// entry of BrgPanelY (knob, up-downs and edits).
#include "mainwindow/Form1.h"
#include "overlays/CursorReadouts.h"
#include "overlays/NavigationTools.h"
#include "platform/win/Cp1252.h"
#include "sensors/OwnShipSensorState.h"
#include "settings/ReadoutHints.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/ManualEblVrm.h"

#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>
#include <initializer_list>

namespace {

// The control the EBL is taken from: 1 the knob, 2 the up-down, 3 the edit.
int EblInputSource = 2;

// The degree sign the bearing texts carry, in UTF-8.
const std::string kDegree = "\xC2\xB0";

// Null labels are skipped, so a caller can list a label that has not been made.
void SetReadoutTexts(std::initializer_list<QLabel*> labels, const QString& text)
{
    for (QLabel* l : labels)
        if (l)
            l->setText(text);
}

// A null hint changes the caption and leaves the tool tip as it was.
void SetButtons(std::initializer_list<QPushButton*> buttons, const QString& caption, const QString* hint)
{
    for (QPushButton* b : buttons) {
        if (!b)
            continue;
        b->setText(caption);
        if (hint)
            b->setToolTip(*hint);
    }
}

QString UnitCaption(bool metric)
{
    return metric ? QStringLiteral("m") : QStringLiteral("NM");
}

const QString kDashes = QStringLiteral("---");

// The VRM panel's range in its unit; the unit button changes only when it differs.
void ShowVrmPanel(QLabel* text, QPushButton* unit, double range, bool metric)
{
    // The caption comes with the distance text, so number and unit belong together whatever unit
    // MakeDistanceTexts picks for the range.
    const DistanceTexts d = MakeDistanceTexts(range, metric);
    const QString caption = QString::fromStdString(d.unit);
    if (unit->text() != caption)
        unit->setText(caption);
    text->setText(FromCp1252(d.distance));
    unit->setToolTip(UnitHint(metric));
}

// The next visible panel of a cycle after the one shown; nothing when none is shown.
void CyclePanels(std::initializer_list<QWidget*> cycle, QWidget** entered)
{
    // Looks for the first panel not hidden and replaces it with its neighbour in the list; the
    // remainder takes the last one back to the first. isHidden tells whether the panel itself was
    // hidden, so the cycle also works while its parent is not on screen. With no panel shown,
    // entered keeps the caller's value.
    const std::vector<QWidget*> panels(cycle);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (panels[i]->isHidden())
            continue;
        QWidget* next = panels[(i + 1) % panels.size()];
        panels[i]->hide();
        next->show();
        next->raise();
        if (entered)
            *entered = next;
        return;
    }
}

// The unit buttons give the keys back to the chart: the focus goes to the scale panel of the bar in use.
void ReturnFocusToChartKeys(TForm1* form)
{
    // The first tool bar wins when both are shown; with neither shown the focus stays where it is.
    const char* name = nullptr;
    if (form->ToolBar1 && !form->ToolBar1->isHidden())
        name = "ZoomPanel";
    else if (form->ToolBar2 && !form->ToolBar2->isHidden())
        name = "ZoomPanel2";
    if (!name)
        return;
    if (QWidget* zoom = form->findChild<QWidget*>(QString::fromLatin1(name)))
        zoom->setFocus();
}

} // namespace

// One handler serves the distance unit buttons of all cursor panels and btnBearNm2, so they change
// together whichever is clicked. The old numbers are in the old unit, so dashes replace them until
// the read-outs are written again.
void TForm1::btnBrgNmXClick(QObject*)
{
    readoutUnits.CursorDistanceMetric = !readoutUnits.CursorDistanceMetric;
    const QString hint = UnitHint(readoutUnits.CursorDistanceMetric);
    SetButtons({btnBrgNm, btnBrgNmB, btnBrgNmX, btnBrgNmY}, UnitCaption(readoutUnits.CursorDistanceMetric),
               &hint);
    // This button takes the caption but keeps its own tool tip, hence the null hint.
    SetButtons({btnBearNm2}, UnitCaption(readoutUnits.CursorDistanceMetric), nullptr);
    SetReadoutTexts({txCursDst, txCursDstB, txCursDstX, txCursDstY}, kDashes);
    ReturnFocusToChartKeys(this);
}

// The unit also decides how the manual range is read and stepped, in edVRMKeyUp and
// udVRMChangingEx.
void TForm1::btnEblNmXClick(QObject*)
{
    readoutUnits.EblVrmMetric = !readoutUnits.EblVrmMetric;
    const QString hint = UnitHint(readoutUnits.EblVrmMetric);
    SetButtons({btnEblNm, btnEblNmX, btnEblNmY}, UnitCaption(readoutUnits.EblVrmMetric), &hint);
    edVRM->setText(kDashes);
    SetReadoutTexts({txVrm, txVrmX}, kDashes);
    ReturnFocusToChartKeys(this);
}

void TForm1::btnRouteNmClick(QObject*)
{
    readoutUnits.RouteDistanceMetric = !readoutUnits.RouteDistanceMetric;
    const QString hint = UnitHint(readoutUnits.RouteDistanceMetric);
    SetButtons({btnRouteNm}, UnitCaption(readoutUnits.RouteDistanceMetric), &hint);
    txRouteDst->setText(kDashes);
    ReturnFocusToChartKeys(this);
}

// With headingAge at 0 or below, a click sets true bearings whatever was chosen before, so a
// relative choice can always be left but not entered without a heading.
void TForm1::btnBearTRClick(QObject*)
{
    // Relative bearings need a heading that is still arriving.
    readoutUnits.CursorBearingRelative =
        OwnShipState.headingAge > 0 ? !readoutUnits.CursorBearingRelative : false;
    const QString hint = BearingHint(readoutUnits.CursorBearingRelative);
    SetButtons({btnBrgTrue, btnBrgTrueX, btnBrgTrueY},
               readoutUnits.CursorBearingRelative ? QStringLiteral("R") : QStringLiteral("T"), &hint);
    SetReadoutTexts({txCursBrg, txCursBrgB, txCursBrgX, txCursBrgY}, kDashes);
    ReturnFocusToChartKeys(this);
}

// Follows the rule of btnBearTRClick for the bearing tool: without a heading the click ends in
// true bearings.
void TForm1::btnEblTrueXClick(QObject*)
{
    readoutUnits.EblRelative = OwnShipState.headingAge > 0 ? !readoutUnits.EblRelative : false;
    const QString hint = BearingHint(readoutUnits.EblRelative);
    SetButtons({btnEblTrue, btnEblTrueX, btnEblTrueY},
               readoutUnits.EblRelative ? QStringLiteral("R") : QStringLiteral("T"), &hint);
    // A bearing being typed stays.
    if (mainWindowState.entryTyping.EntryResyncCountdown <= 0)
        edEBL->setText(kDashes);
    SetReadoutTexts({txEbl, txEblX}, kDashes);
    ReturnFocusToChartKeys(this);
}

// The range is kept in navTools, so the panel can show it in the new unit at once and needs no
// dashes.
void TForm1::btnVRM1Click(QObject*)
{
    readoutUnits.Vrm1Metric = !readoutUnits.Vrm1Metric;
    ShowVrmPanel(txVRM1, btnVRM1, navTools.VrmRange1, readoutUnits.Vrm1Metric);
    ReturnFocusToChartKeys(this);
}

void TForm1::btnVRM2Click(QObject*)
{
    readoutUnits.Vrm2Metric = !readoutUnits.Vrm2Metric;
    ShowVrmPanel(txVRM2, btnVRM2, navTools.VrmRange2, readoutUnits.Vrm2Metric);
    ReturnFocusToChartKeys(this);
}

// Writes the panel without changing its unit. Any value other than 1 means the second line.
void TForm1::ShowVrmRange(int line)
{
    if (line == 1)
        ShowVrmPanel(txVRM1, btnVRM1, navTools.VrmRange1, readoutUnits.Vrm1Metric);
    else
        ShowVrmPanel(txVRM2, btnVRM2, navTools.VrmRange2, readoutUnits.Vrm2Metric);
}

void TForm1::CursPanelXClick(QObject*)
{
    CyclePanels({CursPanel, CursPanelB, CursPanelX, CursPanelY}, nullptr);
    ArrangeInfoPanels();
}

// Steps through the three bearing panels. Coming to BrgPanelY resets the manual entry; with none
// of the three shown, entered stays null and just the column is arranged again.
void TForm1::BrgPanelXClick(QObject*)
{
    QWidget* entered = nullptr;
    CyclePanels({BrgPanel, BrgPanelX, BrgPanelY}, &entered);
    if (entered == BrgPanelY) {
        // The manual entry starts at bearing 0 and 1 NM from own ship, set by the up-down.
        navTools.ManualEblBearing = 0.0f;
        navTools.ManualVrmRange = 1.0f;
        EblInputSource = 2;
        // When the up-down already stands at 0 this sends no signal and udEBLChangingEx does not
        // run, so the bearing has to be set directly above.
        udEBL->setValue(0);
        cursorModes.ChartTools.bearingFixedOrigin = false;
        edEBL->setFixedHeight(25);
        edVRM->setFixedHeight(25);
    }
    if (entered)
        mainWindowState.ChartScreenRefreshPending = true; // the tool is drawn from other values now
    ArrangeInfoPanels();
}

// The press is noted before the knob moves; iKnobEBLPositionChange ignores moves while another
// control is the source.
void TForm1::iKnobEBLMouseDown(QObject*)
{
    EblInputSource = 1;
}

void TForm1::udEBLMouseDown(QObject*)
{
    EblInputSource = 2;
}

void TForm1::edEBLMouseDown(QObject*)
{
    EblInputSource = 3;
}

// The knob counts tenths of a degree: 1234 is 123.4. The bearing is not set here: the up-down
// takes the value, and its signal runs udEBLChangingEx, which does the rest.
void TForm1::iKnobEBLPositionChange(QObject*)
{
    if (EblInputSource != 1)
        return;
    udEBL->setValue(UpDownOfKnob(iKnobEBL->value() / 10.0));
}

// Every change of the up-down ends here, whether from its arrows, the knob, the edit or the reset
// in BrgPanelXClick.
void TForm1::udEBLChangingEx(QObject*, int position)
{
    navTools.ManualEblBearing = EblOfUpDown(position);
    {
        // The knob follows the bearing silently, or its signal would come back through
        // iKnobEBLPositionChange. Rounding keeps the tenth: 45.3 becomes 453 even when the float
        // product falls slightly short.
        const QSignalBlocker quiet(iKnobEBL);
        iKnobEBL->setValue(static_cast<int>(std::lround(navTools.ManualEblBearing * 10.0f)));
    }
    mainWindowState.ChartScreenRefreshPending = true;
}

// The direction is 1 or -1 from the connection in CreateReadoutPanels; VrmStep works out the new
// range from the present range and its unit.
void TForm1::udVRMChangingEx(QObject*, int direction)
{
    navTools.ManualVrmRange =
        static_cast<float>(VrmStep(navTools.ManualVrmRange, readoutUnits.EblVrmMetric, direction));
    RefreshChartScreen(false);
}

// Runs after each key released in the edit. The release is noted even when the text is not a
// number yet; in that case the last bearing stays.
void TForm1::edEBLKeyUp(QObject*)
{
    NoteEntryKeyRelease();
    const std::optional<double> value = ParseNumericEntry(edEBL->text().toStdString(), kDegree);
    if (!value)
        return;
    navTools.ManualEblBearing = EblOfEntry(*value);
    {
        const QSignalBlocker quiet(iKnobEBL);
        iKnobEBL->setValue(static_cast<int>(navTools.ManualEblBearing) * 10);
    }
    // If this changes the up-down, udEBLChangingEx runs at once and sets bearing and knob again
    // from its value. If not, the bearing set above stands, which is why the refresh is asked for
    // here too.
    udEBL->setValue(UpDownOfEbl(navTools.ManualEblBearing));
    mainWindowState.ChartScreenRefreshPending = true;
}

void TForm1::edVRMKeyUp(QObject*)
{
    NoteEntryKeyRelease();
    const std::optional<double> value = ParseNumericEntry(edVRM->text().toStdString(), kDegree);
    if (!value)
        return;
    // A metric entry needs to be told whether the button says km, so the caption of btnEblNmY
    // takes part in the calculation and must not be changed for looks alone.
    navTools.ManualVrmRange = static_cast<float>(
        VrmOfEntry(*value, readoutUnits.EblVrmMetric, btnEblNmY->text() == QStringLiteral("km")));
    mainWindowState.ChartScreenRefreshPending = true;
}
