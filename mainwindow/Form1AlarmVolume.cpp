// The alert volume bar of the "Setup" page.
#include "alerts/VolumeManager.h"
#include "mainwindow/Form1.h"
#include "state/SetupParameters.h"

#include <QApplication>
#include <QSlider>

#include <cmath>

void TForm1::tbAlarmVolumeChange(QObject*)
{
    TSetupParameters& s = SetupParameters;
    const int position = tbAlarmVolume->value();
    s.alarm_volume =
        s.MinValue + static_cast<std::int32_t>(std::lround(position * (s.MaxValue - s.MinValue) * 0.25));
    // This system has no operator keyboard, so only the computer's loudspeaker takes the volume.
    if (s.alarm_sound_pc) {
        if (alertPanel.volume && s.alarm_volume >= 0)
            alertPanel.volume->SetVolume(static_cast<unsigned>(s.alarm_volume));
        QApplication::beep();
    }
}
