// The own-ship panels' controller: what each own-ship update writes, the sensor status and the depth of
// every main-cycle tick, the one-second steps of the wind read-out and the lost sensors, the panels'
// buttons and the depth history. The window's read-out steps and buttons forward here.
#include "mainwindow/OwnShipPanelsController.h"

#include "mainwindow/DriftCompass.h"
#include "mainwindow/Form1.h"
#include "mainwindow/OwnShipUpdate.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OwnShipReadouts.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "settings/ReadoutHints.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Turns each byte into one character, so a degree sign has to arrive as the single byte 0xB0;
// UTF-8 text would show as two characters. Reading through c_str() ends the text at the first zero
// byte.
QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.c_str());
}

// Writes only a changed text, so that an unchanged read-out is not repainted.
void SetText(QLabel* label, const std::string& text)
{
    if (!label)
        return;
    const QString t = Latin1(text);
    if (label->text() != t)
        label->setText(t);
}

// Each label is compared on its own, so a compact label that already holds the text stays
// untouched while its expanded twin is written.
void SetTexts(std::initializer_list<QLabel*> labels, const std::string& text)
{
    for (QLabel* label : labels)
        SetText(label, text);
}

// The warning colours of the colour scheme in force.
void ShowWarning(QLabel* label, bool bad)
{
    if (!label)
        return;
    if (!bad) {
        // Back to normal needs both steps: the fill goes off, and the empty palette drops the
        // label's own colours so that it inherits its parent's again.
        label->setAutoFillBackground(false);
        label->setPalette(QPalette());
        return;
    }
    QPalette p = label->palette();
    // The colours are copied into the label's palette, so a highlighted label keeps them until
    // this runs for it again.
    p.setColor(QPalette::Window, ToQColor(UiColours.WarningPair.background));
    p.setColor(QPalette::WindowText, ToQColor(UiColours.WarningPair.text));
    label->setPalette(p);
    // A plain label does not paint its palette's Window colour by itself; without the fill only
    // the text colour would change.
    label->setAutoFillBackground(true);
}

void ShowHint(std::initializer_list<QLabel*> labels, const PanelHint& hint)
{
    for (QLabel* label : labels) {
        if (!label)
            continue;
        label->setToolTip(Latin1(hint.text));
        ShowWarning(label, hint.bad);
    }
}

// The slot's configured input is the one the integrity report came on.
bool Covered(int integritySource, int slot)
{
    // A negative source covers no slot, and the test comes first so that SlotSourceIs is not asked
    // about one.
    return integritySource >= 0 && SlotSourceIs(slot, integritySource);
}

} // namespace

void TForm1::ShowOwnShipReadouts()
{
    ownShipPanels.ShowReadouts(*this);
}

void TForm1::UpdateSensorPanel()
{
    ownShipPanels.UpdateSensorPanel(*this);
}

void TForm1::OwnShipSecondTick(unsigned expired)
{
    ownShipPanels.SecondTick(*this, expired);
}

void TForm1::btnTRClick(QObject*)
{
    ownShipPanels.ToggleWindReference(*this);
}

void TForm1::btnWindKnotClick(QObject*)
{
    ownShipPanels.ToggleWindUnit(*this);
}

void TForm1::btnWindDnClick(QObject*)
{
    ownShipPanels.ExpandPanel(*this, OwnShipPanelsController::kWindExpanded);
}

void TForm1::btnDepthDnClick(QObject*)
{
    ownShipPanels.ExpandPanel(*this, OwnShipPanelsController::kDepthExpanded);
}

void TForm1::btnDriftDnClick(QObject*)
{
    ownShipPanels.ExpandPanel(*this, OwnShipPanelsController::kDriftExpanded);
}

// Collapses whichever of the three panels is expanded, not only the depth one, because ExpandPanel
// hides them all first.
void TForm1::btnDepthUpClick(QObject*)
{
    ownShipPanels.ExpandPanel(*this, OwnShipPanelsController::kNoPanelExpanded);
}

// Takes one view of the sensor state, the data ages and the replay flag, then spreads it over the
// compact and the expanded labels. UpdateSensorPanel later relies on the ContinuousSourceShown
// kept here.
void OwnShipPanelsController::ShowReadouts(TForm1& form)
{
    const OwnShipSensorState& s = OwnShipState;
    const OwnShipReadoutView v = OwnShipReadouts(s, SensorData.SensorDataAge, mainWindowState.ReplayActive);
    for (QLabel* l : {form.txLat, form.txLon})
        l->setEnabled(v.positionEnabled);
    for (QLabel* l : {form.txCOG, form.txCOGX, form.txSOG, form.txSOGX})
        l->setEnabled(v.courseEnabled);
    for (QLabel* l : {form.txHDT, form.txHDTX})
        l->setEnabled(v.headingEnabled);
    SetTexts({form.txCOG, form.txCOGX}, v.cog);
    SetTexts({form.txSOG, form.txSOGX}, v.sog);
    SetText(form.txCOGref, v.references.cog);
    SetText(form.txCOGrefX, v.references.cogX);
    SetText(form.txSOGref, v.references.sog);
    SetText(form.txSOGrefX, v.references.sogX);
    SetText(form.txGPS, v.source);
    // Here the satellite text is only ever emptied; its content comes from UpdateSensorPanel.
    if (v.clearSatellites)
        SetText(form.txSats, "");
    form.txHDG2->setVisible(v.heading2Visible);
    form.txHDG2X->setVisible(v.heading2Visible);
    SetTexts({form.txHDT, form.txHDTX}, v.heading);
    SetTexts({form.txSTW, form.txSTWX}, v.stw);
    SetText(form.txLat, v.latitude);
    SetText(form.txLon, v.longitude);
    // A western longitude moves 7 pixels right, once per change of side.
    if (v.longitudeNegative != LongitudeShifted) {
        form.txLon->setContentsMargins(v.longitudeNegative ? 7 : 0, 0, 0, 0);
        LongitudeShifted = v.longitudeNegative;
    }
    ContinuousSourceShown = v.continuous;

    form.sDrift->SetValues(s.driftSpeed, s.heading, s.setDirection);
    SetText(form.txDriftSpd, DriftSpeedText(s.driftSpeed));
    SetText(form.txDriftDir, SetDirectionText(s.setDirection));
}

// Runs every tick, so it first gathers a small snapshot and lets NeedsRebuild compare it. The
// input lookups, hints and label colours follow only when that asks for them; the depth at the end
// has its own test.
void OwnShipPanelsController::UpdateSensorPanel(TForm1& form)
{
    const OwnShipSensorState& s = OwnShipState;
    SensorPanelState now;
    now.satellites = s.satellites;
    now.hdop = s.hdop;
    now.fixQuality = s.fixQuality;
    now.positionReceived = mainWindowState.LivePositionReceived;
    // Lost means a negative age. An age of 0 is not lost yet, although the depth test below
    // already treats 0 as no longer valid.
    now.sensor1Lost = SensorData.SensorDataAge[kAgePosition1] < 0;
    now.sensor2Lost = SensorData.SensorDataAge[kAgePosition2] < 0;
    now.navigationStatus = s.status;
    now.continuous = ContinuousSourceShown;
    if (sensorStatus.NeedsRebuild(now, DispatcherHandlers.NavigationStatus.letters)) {
        SensorCoverage c;
        c.selectedSensor = PositionSensors.SelectedPositionSource.SelectedPositionSensor;
        c.position1 = Covered(DispatcherHandlers.NavigationStatus.IntegritySource, kSlotPosition1);
        c.position2 = Covered(DispatcherHandlers.NavigationStatus.IntegritySource, kSlotPosition2);
        c.cogSog1 = Covered(DispatcherHandlers.NavigationStatus.IntegritySource, kSlotCogSog1);
        c.cogSog2 = Covered(DispatcherHandlers.NavigationStatus.IntegritySource, kSlotCogSog2);
        c.heading1 = Covered(DispatcherHandlers.NavigationStatus.IntegritySource, kSlotHeading1);
        c.heading2 = Covered(DispatcherHandlers.NavigationStatus.IntegritySource, kSlotHeading2);
        c.speedLog = Covered(DispatcherHandlers.NavigationStatus.IntegritySource, kSlotSpeedLog);
        c.depth = Covered(DispatcherHandlers.NavigationStatus.IntegritySource, kSlotDepth);
        c.ageCogSog1 = SensorData.SensorDataAge[kAgeCogSog1];
        c.ageCogSog2 = SensorData.SensorDataAge[kAgeCogSog2];
        c.ageHeading1 = SensorData.SensorDataAge[kAgeHeading1];
        c.ageHeading2 = SensorData.SensorDataAge[kAgeHeading2];
        c.ageDepth = SensorData.SensorDataAge[kAgeDepth];
        // The presence flag passed in is the one from the previous rebuild; it must not be
        // overwritten before this call. The new value is stored a few lines below.
        const SensorPanelView v =
            BuildSensorPanel(now, DispatcherHandlers.NavigationStatus.letters, c, sensorStatus.PositionSensor1Present);
        SetText(form.txSats, v.satellites);
        form.txSats->setToolTip(Latin1(v.satellitesHint));
        // Bits are cleared before others are set, so a bit named in both masks ends up set. With
        // state 0110, clear 0010 and set 1000 the result is 1100.
        sensorStatus.SensorStateBits = (sensorStatus.SensorStateBits & ~v.bitsToClear) | v.bitsToSet;
        sensorStatus.PositionSensor1Present = v.position1Present;
        ShowHint({form.txGPS}, v.position);
        ShowHint({form.txCOGlbl, form.txSOGlbl, form.txCOGlblX, form.txSOGlblX}, v.course);
        ShowHint({form.txHDG, form.txHDGX}, v.heading);
        ShowHint({form.txSTWlbl, form.txSTWlblX}, v.stw);
        ShowHint({form.txDPTlbl}, v.depth);
        // The clock labels are looked up by object name; one that is not found comes back null and
        // ShowHint skips it.
        ShowHint({form.findChild<QLabel*>(QStringLiteral("TimeHrLabel")),
                  form.findChild<QLabel*>(QStringLiteral("TimeMinLabel")),
                  form.findChild<QLabel*>(QStringLiteral("TimeSepLabel"))},
                 v.time);
    }

    // Depth.
    const bool valid = SensorData.SensorDataAge[kAgeDepth] > 0;
    // DepthReadoutDue remembers the value as shown when it returns true, so the label has to be
    // written right after it.
    if (DepthReadoutDue(valid, s.depth))
        SetText(form.txDpt, DepthText(valid, s.depth));
}

// Must run once a second, since it counts headingAge and speedLogAge down itself. The wind is
// written before the expired sensors are handled, so that the dashes of a wind sensor lost in this
// second are not overwritten. Bit n of `expired` stands for data age index n.
void OwnShipPanelsController::SecondTick(TForm1& form, unsigned expired)
{
    OwnShipSensorState& s = OwnShipState;

    // Wind read-out, when wind or own motion changed.
    const float windSum = s.windSpeed + s.windAngle + s.headingCopy;
    const float speedSum = s.sog + s.speedThroughWater;
    if (WindReadoutDue(windSum, speedSum, s.windRelative)) {
        SetText(form.txWndSpd, WindSpeedText(s.windSpeed, WindSpeedInKnots));
        SetText(form.txWndDir, WindDirectionText(s.windAngle));
        // The rose is drawn only while its panel shows; ExpandPanel resets LastWindSum so that a
        // newly opened one catches up.
        if (form.WindPanelX->isVisible())
            form.DrawWindIndicator(form.btnTR->text() == QLatin1String("R"));
    }

    // Sensors that fell silent in this second.
    auto reached = [expired](int index) { return (expired & (1u << index)) != 0; };
    if (reached(kAgeDepth))
        SetText(form.txDpt, "---");
    if (reached(kAgeWind)) {
        SetText(form.txWndSpd, "---");
        // A negative speed cannot be a measured one, so the last relative wind does not linger as
        // if it were current.
        s.relativeWindSpeed = -1.0f;
    }
    // Either sensor's expiry blanks the position. If the other one still delivers, ShowReadouts
    // writes it again, because the dashes differ from its text.
    if (reached(kAgePosition1) || reached(kAgePosition2)) {
        SetTexts({form.txLat, form.txLon}, kNoReadout);
        if (mainWindowState.LivePositionReceived && !mainWindowState.ReplayActive && !mainWindowState.DeadReckoningPanelShown)
            form.ShowDeadReckoningPanel();
    }
    if (reached(kAgeCogSog1) || reached(kAgeCogSog2)) {
        SetTexts({form.txCOG, form.txCOGX}, kNoReadout);
        SetTexts({form.txSOG, form.txSOGX}, "---");
        SetTexts({form.txCOGref, form.txCOGrefX, form.txSOGref, form.txSOGrefX}, "");
    }

    // Comes after the expiry handling, so a panel that has just been opened and is visible gets
    // its first tick in the same second.
    if (form.pnDR->isVisible())
        DeadReckoningPanelTick(form);

    // Validity of heading and speed through the water.
    if (s.headingAge > 0 && --s.headingAge == 0) {
        s.heading = 0.0f;
        SetTexts({form.txHDT, form.txHDTX}, kNoReadout);
        // Relative bearings need the heading: bearings and EBLs go back to true.
        form.btnBearTRClick(nullptr);
        form.btnEblTrueXClick(nullptr);
    }
    if (s.speedLogAge > 0 && --s.speedLogAge == 0) {
        s.speedThroughWater = 0.0f;
        SetTexts({form.txSTW, form.txSTWX}, "---");
    }

    // Until the own ship is shown its update writes no read-outs: what the sensors deliver shows here.
    if (!mainWindowState.PositioningRunning) {
        // Follows the countdowns above, so a heading or log speed that ran out in this second is
        // not written back over its dashes. One live course sensor of the two is enough.
        if (SensorData.SensorDataAge[kAgeCogSog1] > 0 || SensorData.SensorDataAge[kAgeCogSog2] > 0) {
            SetTexts({form.txCOG, form.txCOGX}, CourseText(s.cog));
            SetTexts({form.txSOG, form.txSOGX}, SpeedText(s.sog));
        }
        if (s.headingAge > 0)
            SetText(form.txHDT, CourseText(s.heading));
        if (s.speedLogAge > 0)
            SetTexts({form.txSTW, form.txSTWX}, SpeedText(s.speedThroughWater));
    }
}

// The button's text is itself the setting: SecondTick reads "R" from it when it draws the rose.
// Resetting the sum makes the next second redraw even in a steady wind.
void OwnShipPanelsController::ToggleWindReference(TForm1& form)
{
    form.btnTR->setText(form.btnTR->text() == QLatin1String("T") ? QStringLiteral("R") : QStringLiteral("T"));
    LastWindSum = -1.0f;
}

void OwnShipPanelsController::ToggleWindUnit(TForm1& form)
{
    WindSpeedInKnots = !WindSpeedInKnots;
    form.btnWindKnot->setText(WindSpeedInKnots ? QStringLiteral("kn") : QStringLiteral("m/s"));
    form.btnWindKnot->setToolTip(WindUnitHint(WindSpeedInKnots));
    // Until that next second the old number would stand beside the new unit, so it is blanked at
    // once.
    form.txWndSpd->setText(QStringLiteral("---"));
    // The read-out and the rose are written again in the unit now in force at the next second.
    LastWindSum = -1.0f;
}

void OwnShipPanelsController::ExpandPanel(TForm1& form, ExpandedPanel panel)
{
    // While the wind panel is hidden SecondTick remembers new sums without drawing the rose.
    // Forgetting the sum forces a drawing even if the wind has not changed since.
    if (panel == kWindExpanded)
        LastWindSum = -1.0f;
    for (QWidget* expanded : {form.DepthPanelX, form.WindPanelX, form.DriftPanelX})
        expanded->hide();
    form.ArrangeInfoPanels(panel);
}

void OwnShipPanelsController::DepthHistoryStep(TForm1& form)
{
    // The averaging stands first in the condition so that the history moves on while the panel is
    // hidden; only the repaint depends on visibility.
    if (AverageDepthSamples() && form.DepthPanelX && form.DepthPanelX->isVisible())
        form.DepthPanelX->update(); // the depth graph
}

// Every depth given counts with equal weight until AverageDepthSamples empties the sum, so the
// caller decides which depths belong in the average.
void OwnShipPanelsController::AddDepthSample(double depth)
{
    DepthSampleSum += depth;
    ++DepthSampleCount;
}

bool OwnShipPanelsController::AverageDepthSamples()
{
    // Leaving here avoids a division by zero and keeps the history from shifting, so a spell
    // without samples adds no entry.
    if (DepthSampleCount < 1)
        return false;
    // Shifts all entries one place towards the oldest. The ranges overlap, which std::copy allows
    // because the destination starts before the source. Samples of 10, 12 and 14 then put 12 into
    // the last place, index 72.
    std::copy(DepthHistory + 1, DepthHistory + kDepthHistorySize, DepthHistory);
    DepthHistory[kDepthHistorySize - 1] = DepthSampleSum / DepthSampleCount;
    DepthSampleSum = 0.0;
    DepthSampleCount = 0;
    return true;
}

// Compares with the sums last shown, not those of the last second, so slow changes add up: after
// 10.00 is shown, 10.06 is not due but 10.12 is. Own speeds count only for a relative wind, yet
// both sums are stored whichever one triggered.
bool OwnShipPanelsController::WindReadoutDue(float windSum, float speedSum, bool relativeWind)
{
    if (std::fabs(windSum - LastWindSum) >= 0.1f ||
        (relativeWind && std::fabs(speedSum - LastSpeedSum) >= 0.1f)) {
        LastWindSum = windSum;
        LastSpeedSum = speedSum;
        return true;
    }
    return false;
}

// A changing depth is ignored while invalid. After a valid 12.5, the first invalid call returns
// true and later ones false; the next valid call returns true even if the depth is 12.5 again.
bool OwnShipPanelsController::DepthReadoutDue(bool valid, float depth)
{
    if (valid != LastDepthValid || (valid && depth != LastDepthShown)) {
        LastDepthValid = valid;
        LastDepthShown = depth;
        return true;
    }
    return false;
}
