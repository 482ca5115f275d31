// The main window's keyboard, the operator panel and keyboards, the function keys.
#include "app/Form1.h"

void TForm1::CreateKeyboardHandling() {}

void TForm1::LoadKeyboardInitials() {}
