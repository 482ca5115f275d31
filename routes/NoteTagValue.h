// Tags in a route's or waypoint's note ("tag" followed by its value, one to a line).
#pragma once

#include <string>

// The value of a tag in a note: the text after it up to the next line end; empty when the tag is absent.
std::string NoteTagValue(const std::string& notes, const char* tag);
