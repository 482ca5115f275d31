// Received user-object sentences.
#include "routes/ObjectSentences.h"

char ObjectSentenceBuffer[kObjectSentenceSize] = {};
int ObjectSentencesReceived = 0;

void ReceiveObjectSentence()
{
    ++ObjectSentencesReceived;
}
