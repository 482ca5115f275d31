// What the AIS unit tells the operator through the sentence input.
#pragma once

// Its alarm comes with a short beep of the computer; a message it could not deliver is told in a warning box.
void ConnectAisUnitMessages();
