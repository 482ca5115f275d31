// Reports: the report window's options and colours at start and its once-a-second poll of the workers.
#include "common/Colours.h"
#include "mainwindow/Form1.h"
#include "state/MainIniValues.h"
#include "voyage/FormReport.h"

namespace {

constexpr TColor kButtonFace = 0x8000000F;

} // namespace

// The standard colours the report pages are laid out in: window text on window, button face.
void PassReportColours()
{
    if (FormReport)
        FormReport->ColorsChanged(static_cast<std::int32_t>(clWindowText),
                                  static_cast<std::int32_t>(clWindow),
                                  static_cast<std::int32_t>(kButtonFace));
}

void TForm1::CreateReports()
{
    // The charts report options read from Corvana.ini default to the window's own.
    MainIniValues.MainWindowIni.chartsReportLastDbName = "ENC";
    MainIniValues.MainWindowIni.chartsReportOfficialOnly = true;
    MainIniValues.MainWindowIni.chartsReportAllScales = true;
}

void TForm1::LoadReportsInitials()
{
    if (!FormReport)
        return;
    FormReport->ReadOptions();
    PassReportColours();
}

void TForm1::ReportsSecondTick()
{
    if (FormReport)
        FormReport->OnTimer();
}
