// The system initialisation of the first start-up tick, and the values it fixes.
#pragma once

#include "common/SystemValues.h"
#include "mainwindow/KeyHook.h"

#include <string>

// From here on a settings file that is cut short or damaged when read, or that cannot be saved, is told to
// the operator. The program entry calls it before the first file is read; the initialisation again.
void InstallSettingsFileNotices();

// Prepares the program folder and its data folders, checks the screen and marks the system initialised.
// Stops early, without marking, after a stopping message. The console's key hook is loaded into `keyHook`.
void InitialiseSystem(KeyHookState& keyHook);

// Releases what the initialisation bound: the serial ports and the user-object database.
void CloseDevicesAndDatabase();

// The text of the low-resolution box's caption, or empty when the screen is large enough.
std::string LowResolutionCaption(int width, int height);
// Below 1280 x 1024: the splash goes and a box says the resolution is not supported, the pointer beside it.
void WarnLowResolution(int width, int height);
