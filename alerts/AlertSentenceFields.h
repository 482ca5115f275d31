// Reading the fields of a received alert sentence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The comma-separated fields of a sentence, field 0 being its address field; a checksum is cut off.
std::vector<std::string> SplitSentenceFields(std::string_view line);
// A whole-number field: an optional minus and at most nine digits; an empty field reads as 0.
bool ReadWholeNumber(const std::string& field, int& value);
// A one-letter field; an empty field reads as '\0'.
bool ReadLetter(const std::string& field, char& letter);
// The blank-separated form of a sentence: every empty field "0", blanks inside fields "_", no checksum.
std::string BlankSeparatedSentence(std::string_view line);
