// The colours of alert rows and of the alert panel.
#pragma once

#include "alerts/Alarm.h"
#include "common/Colours.h"

struct AlertColourPair {
    TColor text;
    TColor background;
};

// The pair of a row of the alert list: unacknowledged alarms and warnings change with the blink phase.
AlertColourPair AlertRowColours(const TAlarm& alert, int blinkPhase);
// The cautions' pair; its background is also the list's own.
AlertColourPair CautionColours();
