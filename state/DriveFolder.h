// The drive letters of the settings: each stands for a folder of this machine.
#pragma once

#include <QString>

// The folder that stands for drive `letter` ("C" to "G"): key of section [Drives] in "Corvana.ini"; empty
// (no such drive) when not set.
QString DriveFolder(char letter);

// The service drive: the folder of the first drive C: to G: whose root holds "dravn.xxx"; empty when none.
QString ServiceDriveRoot();
