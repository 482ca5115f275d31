// The NmeaPort section of the main ini file as the display program and the set-up program both read it.
#pragma once

#include "common/IniSections.h"
#include "state/SetupParameters.h"

// Every slot's sentence id and text and its network port and SFI (kept only for a slot whose port, read
// before, is networkPort), the serial ports' flags, baud rates and transmit settings, the TCP addresses, and
// the conning and alarm ports.
void ReadNmeaPortSlotsAndPorts(const inisection::Section& sec, TSetupParameters& s, int networkPort);
