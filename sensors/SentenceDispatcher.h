// The sentence dispatcher: assembles the characters of a source into sentences, checks them,
// identifies talker and sentence, and runs the handler when the source is the one configured for
// the data.
#pragma once

#include "sensors/SentenceAssembler.h"
#include "sensors/SentenceIdentify.h"

// Takes the current read in the source's receive buffer (receiveCount bytes), assembles, checks and
// dispatches every complete sentence, and returns the OR of the handlers' result flags. Sources outside
// 0-18 return 0.
int ParseSentenceStream(int source, int queueIndex);

// Copies at most 1024 bytes into the source's receive buffer as the current read and calls
// ParseSentenceStream. Sources outside 0-18 and negative counts return 0.
int FeedSentenceSource(int source, int queueIndex, const char* data, int count);

// Forgets every half-built sentence (start-up and tests).
void ResetSentenceAssemblers();
