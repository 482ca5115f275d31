// Bridge monitor video input selection.
#include "app/Form1.h"

void TForm1::CreateBridgeMonitor() {}

void TForm1::LoadBridgeMonitorInitials() {}
