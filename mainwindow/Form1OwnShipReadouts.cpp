// The own-ship read-outs of the main window: what each own-ship update writes, the sensor status and the
// depth of every main-cycle tick, and the one-second steps of the wind read-out and the lost sensors.
#include "mainwindow/DriftCompass.h"
#include "mainwindow/Form1.h"
#include "mainwindow/OwnShipUpdate.h"
#include "mainwindow/WindIndicator.h"
#include "sensors/OwnShipReadouts.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SensorStatusPanel.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <initializer_list>

namespace {

// Puts the own-ship state and the sensor ages into label texts, colours and tool tips.
// ShowOwnShipReadouts copies a finished view into the labels and notes whether the source is
// continuous; UpdateSensorPanel reads that note when it decides whether the sensor status must be
// rebuilt. OwnShipSecondTick blanks what has fallen silent and also changes the shared state
// itself. The writers compare with the label's own text, so dashes set by one method are replaced
// as soon as another has a value.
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
        label->setAutoFillBackground(false);
        // A default palette has no colours of its own, so the label inherits those of its parent
        // again.
        label->setPalette(QPalette());
        return;
    }
    QPalette p = label->palette();
    p.setColor(QPalette::Window, ToQColor(UiColours.WarningPair.background));
    p.setColor(QPalette::WindowText, ToQColor(UiColours.WarningPair.text));
    label->setPalette(p);
    // Without the automatic fill the label would take the warning text colour but not the warning
    // background.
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

// A negative integrity source covers nothing, even if a slot's setting held the same negative
// number. With source 3, the slots set to 3 are covered.
bool Covered(int integritySource, int slot)
{
    return integritySource >= 0 && SlotSourceSetting(slot) == integritySource;
}

} // namespace

void TForm1::ShowOwnShipReadouts()
{
    const OwnShipSensorState& s = OwnShipState;
    const OwnShipReadoutView v = OwnShipReadouts(s, SensorData.SensorDataAge, mainWindowState.ReplayActive);
    for (QLabel* l : {txLat, txLon})
        l->setEnabled(v.positionEnabled);
    for (QLabel* l : {txCOG, txCOGX, txSOG, txSOGX})
        l->setEnabled(v.courseEnabled);
    for (QLabel* l : {txHDT, txHDTX})
        l->setEnabled(v.headingEnabled);
    SetTexts({txCOG, txCOGX}, v.cog);
    SetTexts({txSOG, txSOGX}, v.sog);
    SetText(txCOGref, v.references.cog);
    SetText(txCOGrefX, v.references.cogX);
    SetText(txSOGref, v.references.sog);
    SetText(txSOGrefX, v.references.sogX);
    SetText(txGPS, v.source);
    // The text is only cleared here; UpdateSensorPanel writes the satellites into the same label.
    if (v.clearSatellites)
        SetText(txSats, "");
    txHDG2->setVisible(v.heading2Visible);
    txHDG2X->setVisible(v.heading2Visible);
    SetTexts({txHDT, txHDTX}, v.heading);
    SetTexts({txSTW, txSTWX}, v.stw);
    SetText(txLat, v.latitude);
    SetText(txLon, v.longitude);
    // A western longitude moves 7 pixels right, once per change of side.
    if (v.longitudeNegative != LongitudeShifted) {
        txLon->setContentsMargins(v.longitudeNegative ? 7 : 0, 0, 0, 0);
        LongitudeShifted = v.longitudeNegative;
    }
    // Kept for UpdateSensorPanel, which therefore sees a change of source only after this method
    // has run.
    ContinuousSourceShown = v.continuous;

    sDrift->SetValues(s.driftSpeed, s.heading, s.setDirection);
    SetText(txDriftSpd, DriftSpeedText(s.driftSpeed));
    SetText(txDriftDir, SetDirectionText(s.setDirection));
}

// The status part runs only when NeedsRebuild asks for it, but the depth at the end is checked on
// every call.
void TForm1::UpdateSensorPanel()
{
    const OwnShipSensorState& s = OwnShipState;
    SensorPanelState now;
    now.satellites = s.satellites;
    now.hdop = s.hdop;
    now.fixQuality = s.fixQuality;
    now.positionReceived = mainWindowState.LivePositionReceived;
    // An age of 0 does not yet count as lost here, whereas the depth below needs an age above 0 to
    // be valid.
    now.sensor1Lost = SensorData.SensorDataAge[kAgePosition1] < 0;
    now.sensor2Lost = SensorData.SensorDataAge[kAgePosition2] < 0;
    now.navigationStatus = s.status;
    now.continuous = ContinuousSourceShown;
    if (sensorStatus.NeedsRebuild(now, NavigationStatus.letters)) {
        // Coverage and ages are gathered only once a rebuild is due. They are not handed to
        // NeedsRebuild, so a new age in them is no argument for a rebuild.
        SensorCoverage c;
        c.selectedSensor = SelectedPositionSource.SelectedPositionSensor;
        c.position1 = Covered(sensorStatus.IntegritySource, kSlotPosition1);
        c.position2 = Covered(sensorStatus.IntegritySource, kSlotPosition2);
        c.cogSog1 = Covered(sensorStatus.IntegritySource, kSlotCogSog1);
        c.cogSog2 = Covered(sensorStatus.IntegritySource, kSlotCogSog2);
        c.heading1 = Covered(sensorStatus.IntegritySource, kSlotHeading1);
        c.heading2 = Covered(sensorStatus.IntegritySource, kSlotHeading2);
        c.speedLog = Covered(sensorStatus.IntegritySource, kSlotSpeedLog);
        c.depth = Covered(sensorStatus.IntegritySource, kSlotDepth);
        c.ageCogSog1 = SensorData.SensorDataAge[kAgeCogSog1];
        c.ageCogSog2 = SensorData.SensorDataAge[kAgeCogSog2];
        c.ageHeading1 = SensorData.SensorDataAge[kAgeHeading1];
        c.ageHeading2 = SensorData.SensorDataAge[kAgeHeading2];
        c.ageDepth = SensorData.SensorDataAge[kAgeDepth];
        const SensorPanelView v =
            BuildSensorPanel(now, NavigationStatus.letters, c, sensorStatus.PositionSensor1Present);
        SetText(txSats, v.satellites);
        txSats->setToolTip(Latin1(v.satellitesHint));
        // Bits are cleared first and set second, so a bit named in both masks ends up set, and
        // bits in neither keep their value. State 0110 with clear 0010 and set 0001 gives 0101.
        sensorStatus.SensorStateBits = (sensorStatus.SensorStateBits & ~v.bitsToClear) | v.bitsToSet;
        // This result is an input of the next BuildSensorPanel call, so it has to be stored after
        // each rebuild.
        sensorStatus.PositionSensor1Present = v.position1Present;
        ShowHint({txGPS}, v.position);
        ShowHint({txCOGlbl, txSOGlbl, txCOGlblX, txSOGlblX}, v.course);
        ShowHint({txHDG, txHDGX}, v.heading);
        ShowHint({txSTWlbl, txSTWlblX}, v.stw);
        ShowHint({txDPTlbl}, v.depth);
        // These labels are looked up by object name; ShowHint skips one that is not found.
        ShowHint({findChild<QLabel*>(QStringLiteral("TimeHrLabel")),
                  findChild<QLabel*>(QStringLiteral("TimeMinLabel")),
                  findChild<QLabel*>(QStringLiteral("TimeSepLabel"))},
                 v.time);
    }

    // Depth.
    const bool valid = SensorData.SensorDataAge[kAgeDepth] > 0;
    // While the depth is invalid, changes of its value are ignored. When it becomes valid again
    // the flag differs, so the text is written even if the value equals the last one.
    if (valid != LastDepthValid || (valid && s.depth != LastDepthShown)) {
        LastDepthValid = valid;
        LastDepthShown = s.depth;
        SetText(txDpt, DepthText(valid, s.depth));
    }
}

// Bit n of `expired` stands for age index n, so a value of 8 reports index 3 alone. The blanking
// steps come before the block for a ship not yet shown, which may fill the same labels again.
void TForm1::OwnShipSecondTick(unsigned expired)
{
    OwnShipSensorState& s = OwnShipState;

    // Wind read-out, when wind or own motion changed.
    const float windSum = s.windSpeed + s.windAngle + s.headingCopy;
    const float speedSum = s.sog + s.speedThroughWater;
    if (std::fabs(windSum - LastWindSum) >= 0.1f ||
        (s.windRelative && std::fabs(speedSum - LastSpeedSum) >= 0.1f)) {
        // The sums are stored only on a redraw, so slow changes add up: three steps of 0.04 make
        // 0.12 and pass the 0.1 limit, though no single step does.
        LastWindSum = windSum;
        LastSpeedSum = speedSum;
        SetText(txWndSpd, WindSpeedText(s.windSpeed, WindSpeedInKnots));
        SetText(txWndDir, WindDirectionText(s.windAngle));
        if (WindPanelX->isVisible())
            DrawWindIndicator(btnTR->text() == QLatin1String("R"));
    }

    // Sensors that fell silent in this second.
    auto reached = [expired](int index) { return (expired & (1u << index)) != 0; };
    if (reached(kAgeDepth))
        SetText(txDpt, "---");
    if (reached(kAgeWind)) {
        SetText(txWndSpd, "---");
        // No real speed is negative; DrawWindIndicator hands this value on to the picture.
        s.relativeWindSpeed = -1.0f;
    }
    // One silent sensor is enough to blank both labels; the next ShowOwnShipReadouts call writes
    // them again. The dead reckoning panel opens only if a live position had been received,
    // outside replay, and not a second time.
    if (reached(kAgePosition1) || reached(kAgePosition2)) {
        SetTexts({txLat, txLon}, kNoReadout);
        if (mainWindowState.LivePositionReceived && !mainWindowState.ReplayActive &&
            !mainWindowState.DeadReckoningPanelShown)
            ShowDeadReckoningPanel();
    }
    if (reached(kAgeCogSog1) || reached(kAgeCogSog2)) {
        SetTexts({txCOG, txCOGX}, kNoReadout);
        SetTexts({txSOG, txSOGX}, "---");
        SetTexts({txCOGref, txCOGrefX, txSOGref, txSOGrefX}, "");
    }

    // Placed after the position check, so a panel that has just become visible is already served
    // in this second.
    if (pnDR->isVisible())
        DeadReckoningPanelTick();

    // Validity of heading and speed through the water.
    if (s.headingAge > 0 && --s.headingAge == 0) {
        s.heading = 0.0f;
        SetTexts({txHDT, txHDTX}, kNoReadout);
        // Relative bearings need the heading: bearings and EBLs go back to true.
        btnBearTRClick(nullptr);
        btnEblTrueXClick(nullptr);
    }
    if (s.speedLogAge > 0 && --s.speedLogAge == 0) {
        // The zero also enters the next second's speed sum and can cause a redraw of a relative
        // wind.
        s.speedThroughWater = 0.0f;
        SetTexts({txSTW, txSTWX}, "---");
    }

    // Until the own ship is shown its update writes no read-outs: what the sensors deliver shows here.
    if (!mainWindowState.PositioningRunning) {
        // One live sensor is enough, so dashes written above for the other one are overwritten in
        // the same second.
        if (SensorData.SensorDataAge[kAgeCogSog1] > 0 || SensorData.SensorDataAge[kAgeCogSog2] > 0) {
            SetTexts({txCOG, txCOGX}, CourseText(s.cog));
            SetTexts({txSOG, txSOGX}, SpeedText(s.sog));
        }
        // Tested after the countdown, so a heading that ran out in this second keeps its dashes.
        if (s.headingAge > 0)
            SetText(txHDT, CourseText(s.heading));
        if (s.speedLogAge > 0)
            SetTexts({txSTW, txSTWX}, SpeedText(s.speedThroughWater));
    }
}

// Relative and true wind are both passed in; the flag tells the picture which is wanted. The face
// and text colours come from the label's palette, so they follow it at each drawing.
void TForm1::DrawWindIndicator(bool relative)
{
    const OwnShipSensorState& s = OwnShipState;
    WindPictureInput in;
    in.relative = relative;
    in.knots = WindSpeedInKnots;
    in.relativeSpeed = s.relativeWindSpeed;
    in.relativeAngle = s.relativeWindAngle;
    in.trueSpeed = s.trueWindSpeed;
    in.trueDirection = s.trueWindDirection;
    in.heading = s.heading;
    in.colourScheme = SetupParameters.colour_scheme;
    in.buttonFace = pbWind->palette().color(QPalette::Button);
    in.windowText = pbWind->palette().color(QPalette::WindowText);
    in.arrow = ToQColor(UiColours.WindArrowColour);
    pbWind->setPixmap(QPixmap::fromImage(WindPicture(in)));
}

void TForm1::DrawShipOutline(QPoint centre, int length, QPainter* canvas, double angle, int beam)
{
    DrawShipOutlinePolygon(canvas, centre.x(), centre.y(), length, angle, beam);
}
