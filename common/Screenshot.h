// Screenshots of the whole screen into the Screens folder of the program folder.
#pragma once

#include <QImage>

// The whole screen at the program's screen size; a null image when there is no screen to copy.
QImage GrabWholeScreen();

// Saves the screen as JPEG to <SystemValues.ProgramFolder>/Screens/YYMMDDhhmmss.jpg (local time now; the
// folder text is Windows-1252), creating the folder. Throws std::runtime_error, after releasing what it made,
// when there is no screen to copy or the file cannot be written.
void SaveScreenshot();
