// Received user-object sentences ($PVRKS object header, $PVRKP points) as the route store takes them.
#pragma once

#include <cstddef>

constexpr std::size_t kObjectSentenceSize = 164;

struct ObjectSentenceInput {
    // The sentence being handled, copied in by the sentence input, NUL-terminated.
    char ObjectSentenceBuffer[kObjectSentenceSize] = {};
    // Object sentences taken so far.
    int ObjectSentencesReceived = 0;
};
extern ObjectSentenceInput ObjectSentences;

// Handles the sentence in ObjectSentenceBuffer: received symbols, lines and areas become user objects.
void ReceiveObjectSentence();
