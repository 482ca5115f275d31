// Identification of received sentences: talker, formatter and proprietary names.
#pragma once

#include "sensors/SentenceAssembler.h"

// Index 1-20 of a three-character talker ("$GP", "!AI" ...) in the talker table; 99 when unknown.
int TalkerIndexOf(const char* talker);

// Identifies the sentence in the assembler's line as the line reaches 3, 5 and 6 characters (lineLength):
// its talker, its code (the sentence table's formatters, else a proprietary name for the source) and whether
// it is proprietary.
void IdentifySentence(SentenceAssembler& a, int source, int queueIndex);
