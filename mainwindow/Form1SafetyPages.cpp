// The "Safe" and "TGT" tool pages and the small panel commands: their creation and their values at start.
#include "mainwindow/Form1.h"
#include "mainwindow/SafetySettings.h"
#include "sensors/OutputSettings.h"
#include "state/MainIniValues.h"
#include "state/NumericEntry.h"
#include "state/SetupParameters.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetPage.h"
#include "targets/TargetTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

// Each part builds controls that LoadSafetyPageInitials later fills without null checks, so
// creation has to come before loading.
void TForm1::CreateSafetyPages()
{
    CreateSafetyPage();
    CreateTargetPage();
    CreateHarbourModeBanner();
}

// Copies the stored settings from SetupParameters and MainIniValues into the controls and into
// TargetTable.TargetSettings. Combo handlers are called directly after the index is set, because
// Qt sends no index signal when the index is already the wanted one.
void TForm1::LoadSafetyPageInitials()
{
    TSetupParameters& s = SetupParameters;

    // Target display: the ranges as stored; the activation range was derived when the settings were read.
    cmbAisRange->setCurrentIndex(s.ais_range);
    cmbAisRangeChange(nullptr);
    cmbAisActive->setCurrentIndex(s.ais_active);
    // This range comes from MainIniValues and not from a combo handler, so the table gets it by
    // direct assignment.
    TargetTable.TargetSettings.ActivationRange = MainIniValues.AisActivationRange;
    cmbAisLost->setCurrentIndex(s.ais_lost);
    cmbAisLostChange(nullptr);
    cmbAisTrack->setCurrentIndex(s.ais_track);
    cmbAisTrackChange(nullptr);

    // One value drives the tick box, the extra text and the target table, so the three agree from
    // the start.
    const bool hideClassB = s.ais_hideB;
    ckAisClassB->setChecked(hideClassB);
    txAisClassBMore->setVisible(hideClassB);
    TargetTable.TargetSettings.HideClassB = hideClassB;
    ckShowAtoN->setChecked(MainIniValues.TargetsShowAton);
    ckShowSART->setChecked(MainIniValues.TargetsShowSart);
    ckShowAisSarAir->setChecked(MainIniValues.TargetsShowSarAir);
    TargetTable.TargetSettings.ShowAtoN = MainIniValues.TargetsShowAton;
    TargetTable.TargetSettings.ShowSart = MainIniValues.TargetsShowSart;
    TargetTable.TargetSettings.ShowAisSarAir = MainIniValues.TargetsShowSarAir;
    ckTargetNames->setChecked(MainIniValues.TargetsShowName);
    ckAisRelCrs->setChecked(MainIniValues.TargetsShowRelCourse);
    UpdateSleepingTargetAlert();
    UpdateSleepingClassBAlert();
    // Two stored settings, the CPA display choice and the "all" flag, fold into the single index
    // of this combo.
    cmbCpaPos->setCurrentIndex(CpaMarksChoice(s.ais_show_cpa, MainIniValues.TargetsCpaPosAll));

    ckLostAlarm->setChecked(false);
    ckLostAlarm->setEnabled(false);
    ckNoAlarm->setEnabled(s.alarm_lane);
    ckAssRadarShow->setChecked(MainIniValues.ShowAssociatedTargetAsAis);

    // The draught begins at its maximum (repaired with the other settings); the contour cannot go above it.
    {
        const QSignalBlocker quiet(udDraught);
        // A spin box clamps a value to its current range, so the range goes in before the value.
        // The blocker keeps the change handlers from running on these start values.
        udDraught->setRange(s.draught_min, s.draught_max);
        udDraught->setValue(s.draught_max);
    }
    ckAlarmWp->setChecked(s.alarm_wp);
    // Autopilot type 2 greys the box, yet the stored tick stays visible.
    ckAlarmWp->setEnabled(s.tc_ap_type != 2);
    ckWorldCheck->setChecked(s.ag_world);
    {
        const QSignalBlocker quiet(udSafetyContour);
        // The minimum depends on both the draught and the safe depth, and goes in before the value
        // for the same clamping reason as above.
        udSafetyContour->setMinimum(LeastSafetyContour(s.draught, s.safe_depth));
        udSafetyContour->setValue(s.safety);
    }
    PlaceUpDown(udSafetyDepth, s.safety_depth);
    // The draught is held in tenths of a metre: a stored 85 shows as " 8.5 m". The two depths
    // below are whole metres.
    edDraught->setText(QString::asprintf(" %.1f m", s.draught * 0.1));
    edSafetyContour->setText(QString::asprintf(" %d m", s.safety));
    edSafetyDepth->setText(QString::asprintf(" %d m", s.safety_depth));

    cbFwd->setCurrentIndex(s.safe_fwd);
    cbFwdChange(nullptr);
    cbSector->setCurrentIndex(s.safe_sector);
    cbSectorChange(nullptr);
    // Only the stored value 1 ticks the box.
    ckSafeHazards->setChecked(s.auto_safe_haz == 1);

    ckSpesAreWarn->setChecked(MainIniValues.WarningSpecialAreas);
    ckNavHazWarn->setChecked(MainIniValues.WarningNavHazards);
    ckShortWarnInterval->setChecked(OutputSettings.WarningRepeat60s);
    AlarmOffTxt->setText(QString::asprintf("Safety contour %d m", MainIniValues.HarbourModeSafetyContour));
}
