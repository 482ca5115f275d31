// Why the information overlay cannot be switched on over a chart database, in the operator's words.
#pragma once

#include <QString>

#include <string>

// Empty when `database` does not carry the overlay or the main chart view has it available; otherwise the
// reason the overlay is missing (no chart-service SDK, its database switched off, or none installed).
QString OverlayAbsenceText(const std::string& database);
