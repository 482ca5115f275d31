// The target table's handlers of the sentence dispatcher.
#pragma once

// Hands the radar target, AIS and external object sentences to the target table (start-up).
void ConnectTargetSentences();
// Gives the main output's AIS query reply the target table's targets to choose from (start-up).
void ConnectAisQueryTargets();
