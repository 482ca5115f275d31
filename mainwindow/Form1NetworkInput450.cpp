// IEC 61162-450 network input.
#include "mainwindow/Form1.h"

// Empty create, load and per-second steps: calling them changes nothing.
void TForm1::CreateNetworkInput450() {}

void TForm1::LoadNetworkInput450Initials() {}

void TForm1::NetworkInput450SecondTick() {}
