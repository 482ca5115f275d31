// The sentences that feed the target table (radar targets, AIS, other equipment's objects) go to handlers
// the target table sets at start-up; while a handler is empty its sentences change nothing.
#pragma once

#include "sensors/SentenceContext.h"

struct TargetSentenceHandlers {
    SentenceHandler ttm = nullptr;            // TTM
    SentenceHandler radarOsd = nullptr;       // OSD, the radars' part (the own ship's stays here)
    SentenceHandler ttdTlb = nullptr;         // TTD, TLB
    SentenceHandler aisAlarm = nullptr;       // ALR
    SentenceHandler aisMessage = nullptr;     // VDM, VDO
    SentenceHandler externalObject = nullptr; // $PRTNS, $DNCN, $DNPS, $DNPE
};
