// Route drawing and editing commands: the entry states on the chart and the one command that ends them.
#include "app/Form1.h"

void TForm1::CreateRouteDrawing() {}
void TForm1::LoadRouteDrawingInitials() {}
void TForm1::RtDrawExecute(QObject*) {}
void TForm1::RtDrawPlusExecute(QObject*) {}
void TForm1::RtEditExecute(QObject*) {}
void TForm1::btnRtIndexExecute(QObject*) {}
void TForm1::RtOkExecute(QObject*) {}
void TForm1::RtSarExecute(QObject*) {}
void TForm1::btnCRoutesClick(QObject*) {}
void TForm1::btnSWRoutingClick(QObject*) {}
