// The "Safe" page's controller: the up-downs of draught, safety contour and depth, the look-ahead lists, the
// page's one-second step. Standby itself is in mainwindow/Form1HarbourMode.cpp. The window's handlers
// forward here.
#include "mainwindow/SafetyPageController.h"

#include "common/Countdown.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SafetySettings.h"
#include "overlays/ScaleSteps.h"
#include "safety/LookAheadChoices.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/ManualEblVrm.h"
#include "state/NumericEntry.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

QString MetresText(int metres)
{
    return QString::asprintf(" %d m", metres);
}

// Draught is held in decimetres: 85 shows as 8.5 m.
QString DraughtText(int draughtDm)
{
    return QString::asprintf(" %.1f m", draughtDm * 0.1);
}

// The route slots that hold a route are checked against the charts again.
void MarkRoutesForRecheck()
{
    // A slot with id 0 holds no route and is left alone.
    for (R_typ* route : {&PrimaryRoute, &SecondaryRoute})
        if (route->id != 0)
            route->recheck = true;
}

} // namespace

void TForm1::udDraughtChangingEx(QObject*, int position)
{
    safetyPage.DraughtChanging(position);
}

void TForm1::udSafetyContourChangingEx(QObject*, int position)
{
    safetyPage.SafetyContourChanging(position);
}

void TForm1::udSafetyDepthChangingEx(QObject*, int position)
{
    safetyPage.SafetyDepthChanging(position);
}

void TForm1::cbFwdChange(QObject*)
{
    safetyPage.LookAheadChange();
}

void TForm1::cbSectorChange(QObject*)
{
    safetyPage.SectorChange();
}

void TForm1::SafetyPageSecondTick()
{
    safetyPage.SecondTick();
}

void SafetyPageController::DraughtChanging(int position)
{
    TForm1& f = form_;
    TSetupParameters& s = SetupParameters;
    s.draught = LimitDraught(position, s.draught_min, s.draught_max);
    // Worked out from the draught as just limited, not from the raw position, so the contour's
    // minimum matches the value stored.
    const int least = LeastSafetyContour(s.draught, s.safe_depth);
    {
        // A new minimum moves the up-down without it being a change of the contour.
        const QSignalBlocker quiet(f.udSafetyContour);
        f.udSafetyContour->setMinimum(least);
    }
    ShowEntryValue(f.edDraught, DraughtText(s.draught));
    // The contour is in metres and the draught in decimetres: a contour of 8 is 80, too little for
    // a draught of 85, so contour and depth both move to the least value. A contour that still
    // covers the draught stays as set, and in standby the stored values are not touched.
    if (!RouteCommand.StandbyModeTicked && s.safety * 10 < s.draught) {
        s.safety = static_cast<std::int16_t>(least);
        s.safety_depth = static_cast<std::int16_t>(least);
        f.edSafetyContour->setText(MetresText(least));
        f.edSafetyDepth->setText(MetresText(least));
        PlaceUpDown(f.udSafetyContour, least);
        PlaceUpDown(f.udSafetyDepth, least);
        f.RefreshChartSoon();
    }
}

void SafetyPageController::SafetyContourChanging(int position)
{
    // Position changes that arrive while the start values are still being loaded must not
    // overwrite the settings.
    if (!mainWindowState.InitialsLoaded)
        return;
    TForm1& f = form_;
    TSetupParameters& s = SetupParameters;
    // In standby, the up-down standing at the harbour contour changes nothing stored, so the
    // normal contour survives. Any other position is taken as a new contour, and the depth follows
    // it.
    if (!RouteCommand.StandbyModeTicked || position != MainIniValues.HarbourModeSafetyContour) {
        s.safety = static_cast<std::int16_t>(
            SafetyContourOfEntry(position, s.draught, s.safe_depth, f.udSafetyContour->maximum()));
        // Cleared before the texts are written, so the rest of this method already shows and
        // handles the new contour as a normal one.
        RouteCommand.StandbyModeTicked = false;
        s.safety_depth = s.safety;
        PlaceUpDown(f.udSafetyDepth, s.safety);
    }
    // Text is not replaced under the user's hands during typing; ResyncEntries brings the fields
    // in line afterwards.
    if (!EntryBeingTyped()) {
        f.edSafetyContour->setText(
            MetresText(RouteCommand.StandbyModeTicked ? MainIniValues.HarbourModeSafetyContour : s.safety));
        if (!RouteCommand.StandbyModeTicked)
            f.edSafetyDepth->setText(MetresText(s.safety));
    }
    // Each change starts the delay afresh, so a run of quick steps leads to one recheck after the
    // last of them, made by SecondTick.
    if (!RouteCommand.StandbyModeTicked)
        RouteRecheckCountdown = kRouteRecheckDelaySeconds;
    f.RefreshChartSoon();
    // Tests the check box because StandbyModeTicked may have been cleared above and no longer
    // tells whether standby was on.
    if (position != MainIniValues.HarbourModeSafetyContour && f.ckNoAlarm->isChecked())
        LeaveStandby();
}

void SafetyPageController::SafetyDepthChanging(int position)
{
    if (!mainWindowState.InitialsLoaded)
        return;
    TForm1& f = form_;
    TSetupParameters& s = SetupParameters;
    // Held to the limits of the up-down before it is narrowed to 16 bits.
    s.safety_depth = static_cast<std::int16_t>(
        std::clamp(position, f.udSafetyDepth->minimum(), f.udSafetyDepth->maximum()));
    ShowEntryValue(f.edSafetyDepth, MetresText(s.safety_depth));
    // In standby the routes are marked at once, without the delay that a contour change uses.
    if (RouteCommand.StandbyModeTicked)
        MarkRoutesForRecheck();
    f.RefreshChartSoon();
}

void SafetyPageController::LookAheadChange()
{
    TForm1& f = form_;
    const int choice = f.cbFwd->currentIndex();
    // A combo box without a selection reports -1, which must not reach the settings.
    if (choice < 0)
        return;
    TSetupParameters& s = SetupParameters;
    s.safe_fwd = static_cast<std::int16_t>(choice);
    // Both the list index and the seconds it stands for are stored, and they have to change
    // together.
    s.safe_fwd_value = static_cast<std::int16_t>(LookAheadSecondsOfChoice(choice));
    // A choice other than the first, made during standby, replaces the saved look-ahead with -1;
    // the first entry leaves the saved one in place.
    if (RouteCommand.StandbyModeTicked && choice != 0)
        StandbySavedLookAhead = -1;
    if (!g_mini)
        return;
    // The main view's search takes the stored look-ahead from the main cycle.
    f.PassLookAheadToMiniMap();
    // A mini map linked to the main scale keeps its step; an unlinked one takes the step that
    // suits the look-ahead.
    if (!form_.scaleState.MiniMapLinked) {
        form_.scaleState.MiniMapStepIndex = MiniMapStepOfLookAhead(choice);
        f.ApplyMiniMapScaleStep();
    }
}

void SafetyPageController::SectorChange()
{
    const int choice = form_.cbSector->currentIndex();
    if (choice < 0)
        return;
    SetupParameters.safe_sector = static_cast<std::int16_t>(choice);
    // Same rule as for the look-ahead: a choice other than the first gives up the sector saved for
    // standby.
    if (RouteCommand.StandbyModeTicked && choice != 0)
        StandbySavedSector = -1;
    form_.PassLookAheadToMiniMap();
}

// Writes the values in force back over whatever was typed. In standby the contour field shows the
// harbour value, as in SafetyContourChanging, although the stored contour differs.
void SafetyPageController::ResyncEntries()
{
    TForm1& f = form_;
    const TSetupParameters& s = SetupParameters;
    ResyncEntryText(f.edDraught, DraughtText(s.draught));
    ResyncEntryText(
        f.edSafetyContour,
        MetresText(RouteCommand.StandbyModeTicked ? MainIniValues.HarbourModeSafetyContour : s.safety));
    ResyncEntryText(f.edSafetyDepth, MetresText(s.safety_depth));
    // At most one field can have the focus, so the loop ends at the first hit; the focus goes to
    // the chart panel if there is one.
    for (QLineEdit* edit : {f.edDraught, f.edSafetyContour, f.edSafetyDepth})
        if (edit->hasFocus() && f.MapPanel) {
            f.MapPanel->setFocus();
            break;
        }
}

void SafetyPageController::SecondTick()
{
    // The countdown runs out at this tick.
    if (mainWindowState.entryTyping.EntryResyncCountdown == 1)
        ResyncEntries();
    // Carries out the recheck that SafetyContourChanging put off.
    if (CountDown(RouteRecheckCountdown))
        MarkRoutesForRecheck();
}
