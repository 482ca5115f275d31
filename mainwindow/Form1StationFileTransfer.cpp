// File transfer between stations and the sensor input dialog.
#include "app/Form1.h"

void TForm1::CreateStationFileTransfer() {}

void TForm1::LoadStationFileTransferInitials() {}

void TForm1::StationFileTransferSecondTick() {}
