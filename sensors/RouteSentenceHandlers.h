// The sentences that feed the routes (a route another device sends, received user objects) go to handlers
// the routes set at start-up; while a handler is empty its sentences change nothing.
#pragma once

#include "sensors/SentenceContext.h"

struct RouteSentenceHandlers {
    SentenceHandler receivedRoute = nullptr;  // WPL, RTE of the route slot
    SentenceHandler objectSentence = nullptr; // $PVRKP, $PVRKS
};
