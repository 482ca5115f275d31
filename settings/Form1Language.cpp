// The main window's choice of language.
#include "app/Form1.h"
#include "overlays/ChartSettingsPanel.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "settings/TranslatedMessage.h"

#include <QComboBox>

// The first language is the built-in English; the others are named by their files.
void TForm1::cmbLanguageChange(QObject*)
{
    const int index = cmbLanguage->currentIndex();
    CurrentLanguageName = index <= 0 ? std::string("english") : ToCp1252(cmbLanguage->currentText());
    ApplyChartSettingsLanguage(ProgramPath(CurrentLanguageName + ".lng"));
}
