// Field checks of IEC 61162-1 sentences. Each looks at the characters [from, to) of a text and returns
// true when the field is faulty; a null text is always faulty, an empty range passes the character
// checks and reads as 0 in the range checks.
#pragma once

// A character outside '0'-'9'; a '-' only at `from` and only with allowMinus.
bool FieldNotInt(const char* text, int from, int to, bool allowMinus);
// FieldNotInt (sign allowed) fails, or the value lies outside [min, max].
bool FieldIntOutOfRange(const char* text, int from, int to, int min, int max);
// A character outside '0'-'9' and '.', a second '.', or a '-' anywhere but at `from` (there only with
// allowMinus).
bool FieldNotDecimal(const char* text, int from, int to, bool allowMinus);
// FieldNotDecimal (sign allowed) fails, or the value v has v < lo or v >= hi.
bool FieldDecimalOutOfRange(const char* text, int from, int to, double lo, double hi);
// A character outside '0'-'9' and 'A'-'F' (lower-case hex digits fail).
bool FieldNotHex(const char* text, int from, int to);
// A character outside 'A'-'Z'.
bool FieldNotUpper(const char* text, int from, int to);
// A character outside '0'-'9' and 'A'-'Z'.
bool FieldNotUpperAlnum(const char* text, int from, int to);
// A character outside '0'-'9', 'A'-'Z' and 'a'-'z'.
bool FieldNotAlnum(const char* text, int from, int to);
// A control character, a character above '}', one of "!$*\", or a '^' not followed by two hex digits
// inside the range. The comma is allowed, so a whole sentence body can be checked.
bool FieldHasReservedChars(const char* text, int from, int to);
// count is 0, or one of the first count characters lies outside the armour runs '0'-'W' and '`'-'w'.
bool FieldNotSixBit(const char* text, int count);
