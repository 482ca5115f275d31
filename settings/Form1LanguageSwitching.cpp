// Language files and the switch of every open window's texts.
#include "app/Form1.h"
#include "settings/LanguageFiles.h"

#include <QComboBox>

// The operator's choice in the list switches at once; the list itself is filled by the start-up.
void TForm1::CreateLanguageSwitching()
{
    connect(cmbLanguage, &QComboBox::activated, this, [this] { cmbLanguageChange(cmbLanguage); });
}

void TForm1::LoadLanguageInitials() {}
