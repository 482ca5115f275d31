// The dead-reckoning panel's course and speed steps and the navigation position offset edits.
#pragma once

#include <string>

// A step of an up-down control: whether the new position is taken, and the position it then shows.
struct UpDownStep {
    bool accepted = true;
    int position = 0;
};

// Course step to position p. Source 'X': p is the course (wraps 359 <-> 0); 'D': p is a correction of
// -30..30 to the heading. course is the dead-reckoning course, changed as the step says.
UpDownStep DeadReckoningCourseStep(char source, int p, double heading, float& course);
// Speed step to position p in tenths of a knot. Source 'X': p is the speed (0..999); 'D': a correction of
// -100..100 to the speed through the water.
UpDownStep DeadReckoningSpeedStep(char source, int p, double stw, float& speed);
// The edit texts of the steps: "+%d" / "+%.1f" for a correction of 0 or more, else "%d" / "%.1f".
std::string DeadReckoningCourseText(char source, int p);
std::string DeadReckoningSpeedText(char source, int p);

// A number keyed into a dead-reckoning edit, "+" signs left out; false when the text holds no number.
bool ReadKeyedNumber(const std::string& text, double& value);

// The navigation position offset in degrees (north and east positive), added to the selected position
// while the offset panel is shown (kept by the own-ship update).
struct PositionOffsetState {
    bool shown = false;
    float latitude = 0.0f;
    float longitude = 0.0f;
};

// Reads an offset edit "M.MMM' H" (minutes, hemisphere N, S, E or W) into the matching offset; other
// letters change nothing. False when the minutes are not a number.
bool ReadPositionOffsetEdit(const std::string& text, PositionOffsetState& offset);
// One step (+1 or -1) of 0.001 minute of the latitude or longitude offset; returns the edit's new text.
std::string StepPositionOffset(PositionOffsetState& offset, bool latitude, int direction);
// The edit text of an offset in degrees: "%5.3f' N" / "S" (or "E" / "W").
std::string PositionOffsetText(float degrees, bool latitude);
