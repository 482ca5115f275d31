// Plain rules of the loading of initials.
#pragma once

// True when serial port index 0..11 must be opened at start: an input source, an output selection, the
// BNWAS alarm port, or the VDR, INS or monitor-forward port names it.
bool PortNeededAtStart(int index);
