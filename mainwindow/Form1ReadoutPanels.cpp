// The cursor, bearing, route and VRM read-out panels of the information column.
#include "app/Form1.h"

void TForm1::CreateReadoutPanels() {}
