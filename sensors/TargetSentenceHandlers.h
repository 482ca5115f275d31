// The sentences that feed the target table (radar targets, AIS, other equipment's objects) go to handlers
// the target table sets at start-up; while a handler is empty its sentences change nothing.
#pragma once

#include "sensors/SentenceContext.h"

// Returns result flags, like every handler of the dispatcher.
using TargetSentenceHandler = int (*)(const SentenceContext& c);

struct TargetSentenceHandlers {
    TargetSentenceHandler ttm = nullptr;            // TTM
    TargetSentenceHandler radarOsd = nullptr;       // OSD, the radars' part (the own ship's stays here)
    TargetSentenceHandler ttdTlb = nullptr;         // TTD, TLB
    TargetSentenceHandler aisAlarm = nullptr;       // ALR
    TargetSentenceHandler aisMessage = nullptr;     // VDM, VDO
    TargetSentenceHandler externalObject = nullptr; // $PRTNS, $DNCN, $DNPS, $DNPE
};

extern TargetSentenceHandlers TargetSentences;
