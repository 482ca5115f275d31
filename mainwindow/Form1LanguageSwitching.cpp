// Language files and the switch of every open window's texts.
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"

#include <QComboBox>

// The operator's choice in the list switches at once; the list itself is filled by the start-up.
void TForm1::CreateLanguageSwitching()
{
    OnSignal(this, cmbLanguage, &QComboBox::activated, &TForm1::cmbLanguageChange);
}

// The list is filled and the first switch made by the start-up's language step (FillLanguages), after the
// settings are applied; a loaded user settings file switches through cmbLanguageChange.
void TForm1::LoadLanguageInitials() {}
