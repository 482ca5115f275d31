// A replayed record put back where live input would have put it: the own ship into its position record
// and state, targets into the target table.
#pragma once

#include "voyage/ReplayRecorder.h"

#include <cstdint>

// What applying a record asks of the main window.
struct ReplayApplied {
    bool ownShip = false;
    bool target = false;
    bool centre = false; // centre the chart on `centreLon`, `centreLat` (engine units)
    std::int32_t centreLon = 0;
    std::int32_t centreLat = 0;
};

// vesselToCentre: the vessel the chart centres on when its first replayed record arrives (-1 none); that
// record asks for the centring and sets it to -1.
ReplayApplied ApplyReplayRecord(const ReplayRecord& record, std::int64_t& vesselToCentre);

// The heading that orients the replayed own ship: the recorded one, or without one the COG above 0.5.
float ReplayedHeading(std::uint16_t cogTenths, std::uint16_t headingTenths);
