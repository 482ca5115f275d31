// The text of the time-zone edit.
#include "mainwindow/TimeZoneEdit.h"

#include <cstdio>
#include <cstdlib>

// Formats tens of minutes as signed hours and minutes; from -1 to -5 the hours truncate to an
// unsigned 0, so the minus is written literally.
std::string TimeZoneEditText(int p)
{
    const int hours = p / 6;
    const int tens = std::abs(p % 6);
    char text[24];
    if (p < -5)
        std::snprintf(text, sizeof text, " %03d:%d0", hours, tens);
    else if (p < 0)
        std::snprintf(text, sizeof text, " -%02d:%d0", 0, tens);
    else
        std::snprintf(text, sizeof text, "+%02d:%d0", hours, tens);
    return text;
}
