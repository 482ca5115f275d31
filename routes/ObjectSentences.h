// Received user-object sentences ($PVRKS object header, $PVRKP points) as the route store takes them.
#pragma once

// Handles the sentence in DispatcherHandlers.ObjectSentences: received symbols, lines and areas become user
// objects.
void ReceiveObjectSentence();
