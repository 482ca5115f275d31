// SWRouting.ini: the routing window's request fields, the client's switches and the manager's limits.
#include "routing/RoutingNumbers.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"

#include "platform/vcl/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

void ShowNumber(QLineEdit* edit, double value)
{
    edit->setText(FieldNumberText(value));
}

// Cuts towards zero, so -5.91 gives -5. The value is first held within plus or minus 2.0e9, which
// fits a 32-bit int, because converting a double outside the range of int is undefined; infinity
// and NaN give 0.
int Truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, -2.0e9, 2.0e9)));
}

} // namespace

// Fills the page, the switches and the manager from the file, with a default for each missing key.
// The steps run in order, so an exception keeps what was set before it.
void TSWRoutingDlg::LoadSettings()
{
    const IniFile ini(SWRoutingIniPath());
    try {
        enabled = ini.ReadBool("Settings", "Enabled", false);
        // The poll and the request join file names directly to this text, so the entry must end
        // with a separator. SaveSettings does not write it back.
        exchangeFolder = QString::fromLocal8Bit(ini.ReadString("Settings", "BrenvikDir", "").c_str());
        ShowNumber(edtReqDraught, ini.ReadFloat("LoadingConditions", "MeanDraught", 9.29));
        ShowNumber(edtReqTrim, ini.ReadFloat("LoadingConditions", "Trim", 0.0));
        ShowNumber(edtReqDispl, ini.ReadFloat("LoadingConditions", "Displacement", 40594.0));
        ShowNumber(edtReqLCG, ini.ReadFloat("LoadingConditions", "LCG", -5.91));
        ShowNumber(edtReqTPI, ini.ReadFloat("LoadingConditions", "TPI", 58.4));
        useContainers = ini.ReadBool("LoadingConditions", "UseContainers", false);
        // Without containers the field is emptied and disabled, and an empty field makes
        // WriteRequest leave the number out.
        if (useContainers)
            ShowNumber(edtReqContainers, ini.ReadFloat("LoadingConditions", "NumContainers", 0.0));
        else
            edtReqContainers->clear();
        edtReqContainers->setEnabled(useContainers);
        lblReqContainers->setEnabled(useContainers);
        const int optimizeFor = ini.ReadInteger("OptSettings", "OptimizeFor", 0);
        chbReqMaxWaves->setChecked(ini.ReadBool("OptSettings", "UseMaxWaves", false));
        // The file holds the spinners' own steps, not metres or knots: 16 is 8.0 m, and 160 and
        // 190 are 16.0 and 19.0 kn.
        udReqMaxWaves->setValue(ini.ReadInteger("OptSettings", "MaxWaves", 16));
        udReqSpeedMin->setValue(ini.ReadInteger("OptSettings", "SpeedMin", 160));
        udReqSpeedMax->setValue(ini.ReadInteger("OptSettings", "SpeedMax", 190));
        const int accuracy = ini.ReadInteger("OptSettings", "Accuracy", 2);
        const int spread = ini.ReadInteger("OptSettings", "GeoSpread", 1);
        // These calls carry the values just set into the text fields beside the spinners.
        udReqMaxWavesClick();
        udReqSpeedMinClick();
        udReqSpeedMaxClick();
        // An index outside the list becomes -1, no selection, instead of a wrong entry.
        // WriteRequest takes that as an evaluation, and for the two lists below it sends the
        // middle keyword.
        cmbReqPriority->setCurrentIndex(
            optimizeFor >= 0 && optimizeFor < cmbReqPriority->count() ? optimizeFor : -1);
        cmbReqAccuracy->setCurrentIndex(accuracy >= 0 && accuracy < cmbReqAccuracy->count() ? accuracy : -1);
        cmbReqGeoSpread->setCurrentIndex(spread >= 0 && spread < cmbReqGeoSpread->count() ? spread : -1);
        ShowNumber(edtReqFuelCosts, ini.ReadFloat("Costs", "FuelCosts", 0.0));
        ShowNumber(edtReqDayCosts, ini.ReadFloat("Costs", "DayCosts", 0.0));
        ShowNumber(edtReqEarlyCosts, ini.ReadFloat("Costs", "EarlyCosts", 0.0));
        ShowNumber(edtReqLateCosts, ini.ReadFloat("Costs", "LateCosts", 0.0));
        // The limits live in the manager, not in the window, so they are handed over before
        // ShowLimits reads them back.
        if (RoutingManager()) {
            RoutingManager()->SetRelativeDirectionMode(
                ini.ReadInteger("Settings", "RelativeDirectionMode", 0));
            RoutingManager()->SetWindLimit(ini.ReadFloat("Limits", "WindLimitKn", 40.0));
            RoutingManager()->SetWaveLimit(ini.ReadFloat("Limits", "WaveLimitM", 8.0));
        }
        ShowLimits();
    } catch (...) {
        // A broken file leaves what was read so far.
    }
}

// The manager's limits on both pages: the spinners at the whole knots and half metres below the limit.
void TSWRoutingDlg::ShowLimits()
{
    if (!RoutingManager())
        return;
    const double wind = RoutingManager()->GetWindLimit();
    const double wave = RoutingManager()->GetWaveLimit();
    for (QSpinBox* ud : {udWindAlarm, udGWindAlarm}) {
        // Signals are held while the value is set, so that showing a limit does not pass for the
        // operator changing it.
        const QSignalBlocker block(ud);
        // The spinner rounds down while the text rounds to the nearest: a limit of 39.99 sets 39
        // here and reads "40 kn" below.
        ud->setValue(Truncated(std::floor(wind)));
    }
    for (QSpinBox* ud : {udWaveAlarm, udGWaveAlarm}) {
        const QSignalBlocker block(ud);
        // Doubling before rounding down gives half metres: 7.99 becomes 15.98 and then 15, while
        // 8.0 gives 16.
        ud->setValue(Truncated(std::floor(wave * 2.0)));
    }
    const QString windText = QString::asprintf("%.0f kn", wind);
    const QString waveText = QString::asprintf("%.01f m", wave);
    edWindAlarm->setText(windText);
    edGWindAlarm->setText(windText);
    edWaveAlarm->setText(waveText);
    edGWaveAlarm->setText(waveText);
}

// Writes back the fields and limits under the keys LoadSettings reads, with the numbers taken from
// the texts on the page.
void TSWRoutingDlg::SaveSettings()
{
    // The file is the installation's to create; without it nothing is written.
    if (!QFileInfo(SWRoutingIniPath()).isFile())
        return;
    IniFile ini(SWRoutingIniPath());
    try {
        ini.WriteBool("Settings", "Enabled", enabled);
        ini.WriteFloat("LoadingConditions", "MeanDraught", FieldNumber(edtReqDraught->text()));
        ini.WriteFloat("LoadingConditions", "Trim", FieldNumber(edtReqTrim->text()));
        ini.WriteFloat("LoadingConditions", "Displacement", FieldNumber(edtReqDispl->text()));
        ini.WriteFloat("LoadingConditions", "LCG", FieldNumber(edtReqLCG->text()));
        ini.WriteFloat("LoadingConditions", "TPI", FieldNumber(edtReqTPI->text()));
        ini.WriteBool("LoadingConditions", "UseContainers", useContainers);
        // The number of containers is stored whole: 5.7 in the field is written as 5.
        ini.WriteInteger("LoadingConditions", "NumContainers",
                         Truncated(FieldNumber(edtReqContainers->text())));
        // With nothing selected -1 is written, which the range check in LoadSettings turns into no
        // selection again.
        ini.WriteInteger("OptSettings", "OptimizeFor", cmbReqPriority->currentIndex());
        ini.WriteBool("OptSettings", "UseMaxWaves", chbReqMaxWaves->isChecked());
        // Stored in spinner steps, as LoadSettings expects, not in the metres and knots of the
        // text fields.
        ini.WriteInteger("OptSettings", "MaxWaves", udReqMaxWaves->value());
        ini.WriteInteger("OptSettings", "SpeedMin", udReqSpeedMin->value());
        ini.WriteInteger("OptSettings", "SpeedMax", udReqSpeedMax->value());
        ini.WriteInteger("OptSettings", "Accuracy", cmbReqAccuracy->currentIndex());
        ini.WriteInteger("OptSettings", "GeoSpread", cmbReqGeoSpread->currentIndex());
        ini.WriteFloat("Costs", "FuelCosts", FieldNumber(edtReqFuelCosts->text()));
        ini.WriteFloat("Costs", "DayCosts", FieldNumber(edtReqDayCosts->text()));
        ini.WriteFloat("Costs", "EarlyCosts", FieldNumber(edtReqEarlyCosts->text()));
        ini.WriteFloat("Costs", "LateCosts", FieldNumber(edtReqLateCosts->text()));
        // The limits come from the manager and not from the spinners, which are rounded down:
        // 39.99 would otherwise be saved as 39. Without a manager the stored limits are left
        // alone.
        if (RoutingManager()) {
            ini.WriteInteger("Settings", "RelativeDirectionMode",
                             RoutingManager()->GetRelativeDirectionMode());
            ini.WriteFloat("Limits", "WindLimitKn", RoutingManager()->GetWindLimit());
            ini.WriteFloat("Limits", "WaveLimitM", RoutingManager()->GetWaveLimit());
        }
    } catch (...) {
        // A file that cannot be written keeps what it had.
    }
}
