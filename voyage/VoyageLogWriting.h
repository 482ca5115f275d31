// The "Log" page's log buttons: each writes its log from the recordings before the text window shows it.
#pragma once

#include "voyage/VoyageLogChoices.h"

// Writes the log into the file its view names; `hour` is the detail log's hour.
void WriteChosenVoyageLog(VoyageLog log, const QDate& date, int hour);
