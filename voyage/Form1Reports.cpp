// Reports.
#include "app/Form1.h"

// The body is empty, so a call changes no state.
void TForm1::CreateReports()
{
}

void TForm1::LoadReportsInitials()
{
}

void TForm1::ReportsSecondTick()
{
}
