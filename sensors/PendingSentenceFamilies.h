// Entry points of the sentence families that other parts of the sensor input fill in: radar cursor and
// bearings. Until they are built each one takes the sentence and changes nothing.
#pragma once

#include "sensors/SentenceContext.h"
#include "sensors/NavtexSentences.h"
#include "sensors/StatusSentences.h"

int HandleRadarCursorSentence(const SentenceContext& c);    // RSD (sensors/BearingSentences.cpp)
int HandleBearingSentence(const SentenceContext& c);        // BRG, $PRHO, $POLOP, $POBLN (likewise)
