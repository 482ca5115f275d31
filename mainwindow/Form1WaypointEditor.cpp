// The waypoint editor and the position list: their creation and their settings at start.
#include "app/Form1.h"

void TForm1::CreateWaypointEditor() {}
void TForm1::LoadWaypointEditorInitials() {}
void TForm1::RtCalcExecute(QObject*) {}
