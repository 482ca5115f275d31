// The sentence dispatcher: assembles the characters of a source into sentences, checks them,
// identifies talker and sentence, and runs the handler when the source is the one configured for
// the data.
#pragma once

#include "sensors/SentenceAssembler.h"

// Takes the current read in the source's receive buffer (receiveCount bytes), assembles, checks and
// dispatches every complete sentence, and returns the OR of the handlers' result flags. Sources outside
// 0-18 return 0.
int ParseSentenceStream(int source, int queueIndex);

// Copies at most 1024 bytes into the source's receive buffer as the current read and calls
// ParseSentenceStream. Sources outside 0-18 and negative counts return 0.
int FeedSentenceSource(int source, int queueIndex, const char* data, int count);

// Index 1-20 of a three-character talker ("$GP", "!AI" ...) in the talker table; 99 when unknown.
int TalkerIndexOf(const char* talker);
// Code 1-39 of a six-character address in the formatter table (talker letters ignored); 0 when unknown.
int FormatterCodeOf(const char* address);

// Forgets every half-built sentence (start-up and tests).
void ResetSentenceAssemblers();
