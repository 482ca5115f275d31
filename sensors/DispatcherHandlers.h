// The dispatch table of the sentence dispatcher and the handlers it owns itself: AIS addressed-message
// results, alert sentences, INS status, NAVTEX masks and received object sentences. The AIS messages
// are joined here for the target table's handler.
#pragma once

#include "sensors/AisSentenceAssembly.h"
#include "sensors/SentenceContext.h"

// Runs the handler of the sentence's code when the source is one it accepts; returns result flags.
int DispatchSentence(const SentenceContext& c);

// The first source that delivered VDO on the AIS slot (the AIS transponder's), -1 none.
extern int AisTransponderSource;
// Seconds to the next NAVTEX mask query of the output side.
extern int NavtexMaskQueryCountdown;
// The joining of multi-sentence VDM and VDO messages before they go to the decoder.
extern AisSentenceAssembly AisSentences;

// Forgets a half-assembled AIS message and the learnt sources (start-up and tests).
void ResetDispatcherState();
