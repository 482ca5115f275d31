// Entry points of the sentence families that other parts of the sensor input fill in: radar cursor and
// bearings. Until they are built each one takes the sentence and changes nothing.
#pragma once

#include "sensors/SentenceContext.h"
#include "sensors/NavtexSentences.h"
#include "sensors/StatusSentences.h"

// What the pending entry points were handed: calls per entry point and the last radar and base.
struct PendingFamilyCalls {
    int osd = 0, ttm = 0, ttd = 0, tlb = 0;
    int route = 0, radarCursor = 0, bearing = 0, externalObject = 0;
    int lastRadar = -1;
    int lastBase = 0;
};
extern PendingFamilyCalls PendingCalls;

int HandleRadarCursorSentence(const SentenceContext& c);    // RSD (sensors/BearingSentences.cpp)
int HandleBearingSentence(const SentenceContext& c);        // BRG, $PRHO, $POLOP, $POBLN (likewise)
