// The routes' part of the sentence input: received routes and received user objects.
#include "routes/RouteSentenceInput.h"

#include "routes/ObjectSentences.h"
#include "routes/ReceivedRoute.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/RouteSentenceHandlers.h"
#include "state/MainWindowState.h"

#include <cstdio>

namespace {

int HandleObjectSentence(const SentenceContext& c)
{
    ObjectSentenceInput& in = DispatcherHandlers.ObjectSentences;
    // ReceiveObjectSentence takes no argument, so the sentence goes into the shared buffer first.
    // A sentence longer than the buffer is cut and still null-terminated.
    std::snprintf(in.ObjectSentenceBuffer, sizeof in.ObjectSentenceBuffer, "%s", c.raw);
    ReceiveObjectSentence();
    mainWindowState.ObjectRedrawCountdown = 2;
    return 0;
}

} // namespace

void ConnectRouteSentences()
{
    // HandleSentence belongs to the ReceivedRoutes object, so a lambda wraps it; the object
    // handler is a free function and is assigned directly.
    DispatcherHandlers.RouteSentences.receivedRoute = [](const SentenceContext& c) {
        return ReceivedRoutes.HandleSentence(c);
    };
    DispatcherHandlers.RouteSentences.objectSentence = HandleObjectSentence;
}
