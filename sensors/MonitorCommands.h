// The numbered commands of the bridge monitor: back light for the colour modes and the brilliance slider,
// picture settings, model query and back-light floor, built as monitor frames and queued for its port.
#pragma once

#include "sensors/MonitorReply.h"

#include <cstdint>
#include <vector>

// The bridge monitor's back light and video source as the program last set them; one per process.
struct MonitorCommandState {
    // Back light chosen with the main window's brilliance slider; command 5 sends it.
    std::uint8_t UserBrilliance = 255;
    // The monitor's current back light: the calibrated value of the colour mode in use (255 for any other
    // mode), or the value a second monitor controller set.
    std::uint8_t MonitorBacklight = 255;

    // The monitor's minimum backlight step (0 when unknown), read from the monitor calibration file.
    int BackMin = 0;

    // The external video source (0..3) the operator last selected for the bridge monitor.
    int SelectedVideoSource = 0;

    // What the monitor's answers told.
    MonitorReplyState reply;
};
extern MonitorCommandState MonitorCommands;

// What the frames carry besides their command.
struct MonitorCommandValues {
    int screenType = 0; // 2: the monitor takes colour-scheme commands instead of back-light values
    std::uint8_t backDay = 255, backDusk = 240, backNight = 85;
    std::uint8_t brightness = 50, contrast = 50, colourTemperature = 2;
    std::uint8_t redLevel = 50, greenLevel = 50, blueLevel = 50;
    std::uint8_t userBrilliance = 255;
    int backMin = 0;
    int videoInput = 4;          // the monitor input that shows this system
    int externalVideoInput = -1; // the selected external source's input; -1 none
    bool statusPollSwi = false;  // the monitor's model polls its status with SWI
};

// The frame of command `number` (start byte, address, code, length, header check, data, data check), empty
// for numbers that send nothing (also a video input that has no number or name). A back-light command on a
// monitor of screen type 2 is its colour-scheme command; command 5 sends only on screen type 1.
std::vector<std::uint8_t> MonitorCommandFrame(int number, const MonitorCommandValues& values);

// The values of the monitor calibration and the brilliance slider as they stand.
MonitorCommandValues CurrentMonitorCommandValues();

// The monitor port is an open port 1..12.
bool MonitorPortOpen();

// Queues command `number` on the monitor output thread, or writes it to the monitor port when that thread
// does not run; nothing unless the monitor port is an open port 1..12. A back-light command for a colour
// mode is followed by the back-light floor (37). True when a frame went out.
bool QueueMonitorCommand(int number);
