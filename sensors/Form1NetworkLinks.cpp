// Network sentence inputs, the sentence server and broadcast, and the remote station.
#include "app/Form1.h"

void TForm1::CreateNetworkLinks() {}

void TForm1::LoadNetworkLinksInitials() {}

void TForm1::NetworkLinksSecondTick() {}
