// The message panel's rules that need no window: its layout, colours, captions and the countdown.
#pragma once

#include "common/Colours.h"
#include "state/MainWindowLink.h"

#include <string>

constexpr int kMessagePanelWidth = 500;

struct MessagePanelGeometry {
    int height;
    int line1Top;
    int line2Top;
    int button1Top;
    int button2Top;
    int buttonWidth;
    int buttonLeft;
};

// Heights and tops by whether a second line or a second button shows; button places by kind.
MessagePanelGeometry MessagePanelLayout(bool twoRows, int kind);

// Half of (the side panel's left edge less the vertical tool bar's width, 0 when hidden) less half the
// panel's width, each half truncated towards zero.
int MessagePanelLeft(int mainPanelLeft, int toolBar2Width, int panelWidth);

// Background and text of a colour level (limited to 0..2); level 0 keeps the window's own colours.
struct MessagePanelColours {
    bool plain;
    TColor background;
    TColor text;
};
MessagePanelColours MessagePanelColoursFor(int level);

// "text (seconds)" with the seconds left.
std::string CountdownCaption(const std::string& text, int seconds);

// What the one-second tick does with the countdown.
enum class CountdownStep { None, Counted, Expired };
// Lowers a running countdown by one; Expired in the tick in which it reaches 0.
CountdownStep StepMessageCountdown(int& seconds);
