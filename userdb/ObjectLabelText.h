// The text beside a mariner's object on the chart: its name, or for an unnamed track or symbol its date,
// marked " (!)" when the object has notes.
#pragma once

#include "userdb/UserObjectRecords.h"

#include <string>

struct ObjectLabelChoice {
    bool hasNotes = false;    // a note of part 0 is stored for the object
    bool trackLabels = false; // tracks are labelled (the past-track window's name/date box)
    bool symbolDates = false; // unnamed symbols show their date (the display filter's "Show time")
};

// Empty when nothing is to be drawn.
std::string ObjectLabelText(const UserObjectRecord& r, const ObjectLabelChoice& choice);
