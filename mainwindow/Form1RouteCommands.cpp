// Route commands of the route bar: the two slots, swap, print, check, delete, copy, undo, reverse, add,
// pick, the waypoint window and activation.
#include "app/Form1.h"

void TForm1::CreateRouteCommands() {}
void TForm1::LoadRouteCommandInitials() {}
void TForm1::RouteExecute(QObject*) {}
void TForm1::Rt1Execute(QObject*) {}
void TForm1::Rt2Execute(QObject*) {}
void TForm1::RtSwapExecute(QObject*) {}
void TForm1::RtPrintExecute(QObject*) {}
void TForm1::btnRtDngClick(QObject*) {}
void TForm1::RtDelExecute(QObject*) {}
void TForm1::RtCopyExecute(QObject*) {}
void TForm1::btnRtUndoClick(QObject*) {}
void TForm1::btnRtBackExecute(QObject*) {}
void TForm1::RtAddExecute(QObject*) {}
void TForm1::RtSelectExecute(QObject*) {}
void TForm1::btnActivateClick(QObject*) {}
