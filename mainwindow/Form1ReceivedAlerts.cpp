// Alerts received from other equipment, the heartbeat and status sentences.
#include "mainwindow/Form1.h"

void TForm1::CreateReceivedAlerts() {}

void TForm1::LoadReceivedAlertsInitials() {}
