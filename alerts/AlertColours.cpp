// The colours of alert rows and of the alert panel.
#include "alerts/AlertColours.h"

#include "alerts/AlarmDefinitions.h"

namespace {

constexpr TColor kBlack = RgbColour(0, 0, 0);
constexpr TColor kWhite = RgbColour(255, 255, 255);
constexpr TColor kRed = RgbColour(255, 0, 0);
constexpr TColor kOrange = RgbColour(255, 160, 0);
constexpr TColor kYellow = RgbColour(255, 255, 0);
constexpr TColor kGrey = RgbColour(64, 64, 64);

// The index is the blink phase: an unacknowledged alarm changes between white on red at 0 and red
// on black at 1.
constexpr AlertColourPair kAlarmUnacked[2] = {{kWhite, kRed}, {kRed, kBlack}};
constexpr AlertColourPair kWarningUnacked[2] = {{kBlack, kOrange}, {kOrange, kBlack}};
constexpr AlertColourPair kAlarmAcked = {kRed, kGrey};
constexpr AlertColourPair kWarningAcked = {kOrange, kGrey};
constexpr AlertColourPair kCaution = {kYellow, kGrey};

} // namespace

AlertColourPair AlertRowColours(const TAlarm& alert, int blinkPhase)
{
    // Any value other than 1 reads as phase 0, which keeps the index inside the two-entry tables.
    const int phase = blinkPhase == 1 ? 1 : 0;
    if (alert.Priority >= kPriorityAlarm)
        return alert.Acknowledged ? kAlarmAcked : kAlarmUnacked[phase];
    if (alert.Priority == kPriorityWarning)
        return alert.Acknowledged ? kWarningAcked : kWarningUnacked[phase];
    // Priorities below warning share one pair, whether acknowledged or not, and do not blink.
    return kCaution;
}

AlertColourPair CautionColours()
{
    return kCaution;
}
