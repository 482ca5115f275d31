// The mariner's own objects: the symbol and line tools, entry, selection, information, import and export.
#include "app/Form1.h"

void TForm1::CreateUserObjectTools() {}

void TForm1::LoadUserObjectToolsInitials() {}

void TForm1::UserObjectToolsSecondTick() {}
