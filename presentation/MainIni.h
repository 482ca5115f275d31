// The main ini file Corvana.ini: read into the settings record and the option values at start, the
// written keys stored back at every save.
#pragma once

#include <functional>
#include <string>

// Shows a warning box (text, caption) for the ini file; set by the main window. Unset: nothing is shown.
extern std::function<void(const std::string& text, const std::string& caption)> ShowMainIniMessage;

// Reads Corvana.ini in the program folder after the settings record: every key with its default, clamp
// and conversion, then the derived values (tool-bar choice, alarm volume step, clamps, track control).
// A missing file gives every default. A failure while reading ends the reading there, skips the derived
// values, shows ".ini file read Error !" and returns false.
bool ReadMainIni();

// Makes a Corvana.ini cut short (empty, or ending inside a line without the sections both programs always
// write) read as damaged: refused, never written over. Called before the file is first read.
void RequireMainIniSections();

// Writes the keys the display program keeps back into Corvana.ini, all in one rewrite of the file (aside,
// then renamed); every other line stays as it was. A failure leaves the file as it was, shows ".ini file
// write Error !" and returns false.
bool WriteMainIni();

// With no track-control link (autopilot type 3) the autopilot port of sensor slot 29 is cleared; the
// system initialisation calls this after the monitor file.
void ClearAutopilotPortWithoutTrackControl();
