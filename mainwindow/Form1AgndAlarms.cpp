// The anti-grounding alerts window.
#include "app/Form1.h"

void TForm1::CreateAgndAlarmWindow() {}

void TForm1::LoadAgndAlarmInitials() {}
