// Display modes of the main window: the colour mode with the bridge monitor's back light and the brilliance
// slider, the chart orientation and motion mode with the radar whose picture it follows, and the bits of
// the chart page's preset choice. Plain rules; the main window's commands apply them.
#pragma once

#include "sensors/MonitorCommands.h"

#include <cstdint>

// The main window's colour, brilliance and radar orientation modes; the main window keeps them.
struct DisplayModeState {
    // 0 day, 1 dusk, 2 night: the item index of the colour-mode boxes.
    std::uint8_t DayNightMode = 0;
    // Seconds until the brilliance panel hides itself again.
    int BrillPanelCountdown = 0;
    // Orientation of the selected radar's picture: 'N' north up, 'C' course up, 'H' head up.
    char RadarOrientation = 'H';
    // The heading the selected radar reported when it turned to course up, degrees.
    float CourseUpReference = 0.0f;
};

// Back-light values of the brilliance slider: position p (0..10) covers entry p to entry p + 1.
constexpr int kBrillianceSteps = 12;
inline constexpr std::uint8_t BrillianceTable[kBrillianceSteps] = {7,  10,  15,  25,  40,  59,
                                                                   82, 115, 149, 196, 255, 255};
constexpr int kBrillianceSliderMax = 10;

// The calibrated back light of a colour-mode index: 2 night, 1 dusk, anything else day.
int CalibratedBacklight(int mode, int backDay, int backDusk, int backNight);
// The slider position that shows a back light: the first position 0..9 whose upper entry is not below it,
// else 10.
int BrilliancePositionOf(int backlight);
// What a slider position sends: the calibrated value while it lies within the position's range (the
// pointer is drawn normally), otherwise the position's lower entry (the pointer warns).
struct BrillianceChoice {
    std::uint8_t value = 0;
    bool calibratedInRange = false;
};
BrillianceChoice BrillianceOfPosition(int position, int calibrated);

// The chart rotation a display mode (0..4) sets when chosen; any other index keeps `current`. The radar
// modes follow the radar's orientation: 'N' 0, 'C' the course-up reference, anything else the heading.
double DisplayModeRotation(int mode, char radarOrientation, double heading, double courseUpReference,
                           double current);
// The two radar modes move the ship over a fixed chart (relative motion) and fit the scale to the range.
inline bool IsRelativeMotionMode(int mode)
{
    return mode > 2;
}

// The chart page's preset choice (`user_chart`): bits 0-1 the user preset 1..3, bit 2 the INT 1
// presentation, bit 3 kept as it is, bit 4 the Standard preset.
constexpr int kUserChartUserMask = 0x03;
constexpr int kUserChartInt1 = 0x04;
constexpr int kUserChartKept = 0x08;
constexpr int kUserChartStandard = 0x10;
// Radio buttons of the chart page by preset: 0 Base, 1 Standard, 2..4 User 1..3.
int PresetOfUserChart(int userChart);
// The choice after a click on a preset button (preset as above); the presentation bits stay.
int UserChartAfterPresetClick(int userChart, int preset);
// The choice after the operator chose a presentation: S-52 clears bits 2 and 3, INT 1 keeps bits 0, 1 and 4
// and sets bit 2.
int UserChartAfterPresentationClick(int userChart, bool int1);

// Symbol size handed to the main view for the size factor w (5..15 tenths) and the monitor's map
// resolution factor in percent.
int SymbolSizeOfFactor(int w, int resFactMap);
