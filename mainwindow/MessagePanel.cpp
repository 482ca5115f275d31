// The message panel's rules that need no window.
#include "mainwindow/MessagePanel.h"

#include "state/UiColours.h"

#include <cstdio>

MessagePanelGeometry MessagePanelLayout(bool twoRows, int kind)
{
    MessagePanelGeometry g = twoRows ? MessagePanelGeometry{73, 12, 38, 8, 40, 0, 0}
                                     : MessagePanelGeometry{41, 9, 46, 8, 56, 0, 0};
    g.buttonWidth = kind == kMessageSyncRequest ? 123 : 91;
    g.buttonLeft = kind == kMessageSyncRequest ? 368 : 400;
    return g;
}

int MessagePanelLeft(int mainPanelLeft, int toolBar2Width, int panelWidth)
{
    // With 901, 0 and 500 this is 450 - 250 = 200.
    return (mainPanelLeft - toolBar2Width) / 2 - panelWidth / 2;
}

MessagePanelColours MessagePanelColoursFor(int level)
{
    if (level <= 0)
        return {true, 0, 0};
    // Every level from 2 up takes the warning pair.
    const ColourPair& pair = level == 1 ? UiColours.CautionPair : UiColours.WarningPair;
    return {false, pair.background, pair.text};
}

std::string CountdownCaption(const std::string& text, int seconds)
{
    // The longest 32-bit number has 11 characters; with the space, brackets and terminator that is
    // 15, so it fits.
    char count[16];
    std::snprintf(count, sizeof count, " (%d)", seconds);
    return text + count;
}

CountdownStep StepMessageCountdown(int& seconds)
{
    // Both -1 (no countdown) and 0 stop here, so Expired is reported once, on the step from 1 to
    // 0.
    if (seconds <= 0)
        return CountdownStep::None;
    --seconds;
    return seconds == 0 ? CountdownStep::Expired : CountdownStep::Counted;
}
