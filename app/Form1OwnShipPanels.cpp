// The own-ship read-out panels of the information column.
#include "app/Form1.h"

void TForm1::CreateOwnShipPanels() {}
