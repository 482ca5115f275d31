// The sentences that feed the routes (a route another device sends, received user objects) go to handlers
// the routes set at start-up; while a handler is empty its sentences change nothing. The object sentence
// being handled waits for the routes in the sentence input's own record.
#pragma once

#include "sensors/SentenceContext.h"

#include <cstddef>

struct RouteSentenceHandlers {
    SentenceHandler receivedRoute = nullptr;  // WPL, RTE of the route slot
    SentenceHandler objectSentence = nullptr; // $PVRKP, $PVRKS
};

constexpr std::size_t kObjectSentenceSize = 164;

// Received user-object sentences ($PVRKS object header, $PVRKP points) as the route store takes them.
struct ObjectSentenceInput {
    // The sentence being handled, copied in by the sentence input, NUL-terminated.
    char ObjectSentenceBuffer[kObjectSentenceSize] = {};
    // Object sentences taken so far.
    int ObjectSentencesReceived = 0;
};
