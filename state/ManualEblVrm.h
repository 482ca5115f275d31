// The manual EBL/VRM entry of the bearing panel: which control sets the bearing, and the conversions of the
// knob, the up-downs and the typed texts into the entered bearing and range.
#pragma once

#include <chrono>
#include <optional>
#include <string>

// Numeric entry in an edit paired with an up-down: the time of the last key release, and the seconds
// during which the edit is not rewritten from the stored value (counted down by the one-second tick).
// One for the main window and its dialogs (mainWindowState.entryTyping).
struct EntryTypingState {
    std::chrono::steady_clock::time_point LastEntryKeyTime;
    int EntryResyncCountdown = 0;
};
void NoteEntryKeyRelease();
void CountDownEntryResync();

// The number of a numeric entry text with `unit` removed everywhere; nothing while the number is not
// complete (empty, beginning with "." or ",", ending with ",") or not a number. "." and "," are both
// decimal marks.
std::optional<double> ParseNumericEntry(std::string text, const std::string& unit);

// The EBL of an up-down position in tenths of a degree: 0 .. 359.9.
float EblOfUpDown(int position);
// The up-down position of a knob position in degrees.
int UpDownOfKnob(double knob);
// The EBL of a typed value: rounded half up to 0.1, 0 .. 359.9.
float EblOfEntry(double value);
// The up-down position of an EBL, rounded half up.
int UpDownOfEbl(float ebl);

// One up-down step of the VRM range r (NM) in direction d (+1 or -1): metres 1, 10 or 100 below 0.1 NM,
// below 1 NM and beyond; NM 0.01, 0.1 or 1 below 24, below 240 and beyond. No lower limit.
double VrmStep(double range, bool metric, int direction);
// The VRM (NM) of a typed value: NM as typed; metric as kilometres while the unit shows "km", else metres.
// A negative value gives 0.
double VrmOfEntry(double value, bool metric, bool kilometres);
