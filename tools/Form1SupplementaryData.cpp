// Supplementary layers, piracy incidents and the chart-database status export.
#include "app/Form1.h"

void TForm1::CreateSupplementaryData() {}

void TForm1::LoadSupplementaryDataInitials() {}
