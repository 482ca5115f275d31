// Language files and the switch of every open window's texts.
#include "app/Form1.h"

void TForm1::CreateLanguageSwitching() {}
void TForm1::LoadLanguageInitials() {}
