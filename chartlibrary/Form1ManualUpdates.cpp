// Manual chart updates: the manual update window and the chart update dialog, made with the main window.
#include "app/Form1.h"
#include "chartlibrary/Cm93Update.h"
#include "chartlibrary/FormMU.h"
#include "chartlibrary/FormMUModifiedBy.h"

void TForm1::CreateManualUpdates()
{
    // Tool windows owned by the main window; the set-up menu finds them by their names.
    new TFormMU(this);
    new TCm93Update(this);
    new TFormMUModifiedBy(this);
}

void TForm1::LoadManualUpdatesInitials()
{
}

void TForm1::ManualUpdatesSecondTick()
{
}
