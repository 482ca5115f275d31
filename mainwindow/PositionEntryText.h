// Texts of the position entry fields: the edit masks of the two formats, the field text of a position and
// the position a typed field text gives.
#pragma once

#include <QString>

#include <cstdint>

// The edit mask of a field: degrees with decimal minutes, or degrees, minutes and seconds.
const char* PositionEditMask(bool longitude, bool secondsMode);
// The line edit's input mask for an edit mask: "0" a digit, "L" a letter, "\x" the literal x, ">" upper
// case; the leading "!" and the ";1;_" tail (literals kept, "_" for blanks) are the field's fixed habits.
QString InputMaskOf(const char* editMask);
// The format switch's caption in a mode.
QString FormatButtonCaption(bool secondsMode);

// The field text of an angle in 1/10,000 minute in the mask's layout. In seconds mode the thousandths of
// a minute become whole seconds, rounded, so 992 thousandths and more show 60 seconds.
QString PositionFieldText(std::int32_t tenThousandthMinutes, bool longitude, bool secondsMode);

// Degrees (south and west negative) of a field text in the mask's layout: each part that is unfilled or
// not a number counts 0.
double PositionFieldDegrees(const QString& text, bool longitude, bool secondsMode);
// A latitude within ±90° or a longitude within ±180°.
bool PositionFieldInRange(double degrees, bool longitude);
// Character index (0-based) of the hemisphere letter in a field text.
int HemispherePosition(bool longitude, bool secondsMode);
