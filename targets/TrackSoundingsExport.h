// The depths recorded along the own ship's past tracks that the chart draws now (and the selected ones), as
// lines of a semicolon-separated file: time, latitude, longitude, depth with a decimal comma.
#pragma once

#include <string>

class QWidget;

// The lines of the file, CR LF after each; points without a depth of 1 m or more, and points within a few
// metres of the last one written, are left out.
std::string TrackSoundingsText();

// Asks for the file (the program's "Data" folder first) and writes it aside, then in its place. False when
// the operator cancelled or the file could not be written.
bool WriteTrackSoundings(QWidget* owner);
