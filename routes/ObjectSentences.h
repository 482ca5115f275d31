// Received user-object sentences ($PVRKS object header, $PVRKP points) as the route store takes them.
#pragma once

#include <cstddef>

constexpr std::size_t kObjectSentenceSize = 164;

// The sentence being handled, copied in by the sentence input, NUL-terminated.
extern char ObjectSentenceBuffer[kObjectSentenceSize];

// Handles the sentence in ObjectSentenceBuffer: received symbols, lines and areas become user objects.
void ReceiveObjectSentence();

// Object sentences taken so far.
extern int ObjectSentencesReceived;
