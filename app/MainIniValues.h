// Process-wide values read from the main ini file that have no field in the settings record.
#pragma once

// Anchor position on the hull in whole metres: aft of the bow, and to starboard of the centre line.
extern int AnchorBowOffset;
extern int AnchorStbdOffset;
