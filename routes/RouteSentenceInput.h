// The routes' part of the sentence input: received routes and received user objects.
#pragma once

// Sets the sentence input's route handlers; called when the main window is made.
void ConnectRouteSentences();
