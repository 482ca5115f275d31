// The alert volume bar of the "Setup" page.
#include "alerts/VolumeManager.h"
#include "mainwindow/Form1.h"
#include "sensors/OperatorKeypad.h"
#include "state/SetupParameters.h"

#include <QApplication>
#include <QSlider>

#include <cmath>
#include <cstdio>

void TForm1::tbAlarmVolumeChange(QObject*)
{
    TSetupParameters& s = SetupParameters;
    const int position = tbAlarmVolume->value();
    s.alarm_volume = s.MinValue + static_cast<std::int32_t>(std::lround(position * (s.MaxValue - s.MinValue) / 4.0));
    const int keyboardLevel = position + 3;
    if (s.alarm_sound_pc) {
        if (alertPanel.volume && s.alarm_volume >= 0)
            alertPanel.volume->SetVolume(static_cast<unsigned>(s.alarm_volume));
        QApplication::beep();
    }
    if (s.alarm_sound_keyboard && (OperatorKeypad.Keyboard1Present || OperatorKeypad.Keyboard2Present)) {
        // While an unsilenced alarm holds the alarm output line on, the keyboard takes the level for it.
        const AlertRefresh& refresh = alertPanel.alertRefresh;
        const bool sounding = refresh.AlarmRelayOn && refresh.UnacknowledgedAlarmShown;
        char command[16];
        std::snprintf(command, sizeof command, sounding ? "A02,5,%d" : "A02,6,%d", keyboardLevel);
        SendPanelCommand(command);
    }
}
