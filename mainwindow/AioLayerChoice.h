// Which databases' information-overlay layer (supplementary layer 80) the stored layer choices switch when
// the overlay comes back after the chart loader replaced it.
#pragma once

#include <QString>

#include <string>
#include <vector>

struct AioLayerSwitch {
    std::string database;
    bool on = false;
};

// The choice stored for "CAES" decides; without one stored as on, that of "(S63-GB)". A value that is not a
// number counts as none stored.
std::vector<AioLayerSwitch> AioLayerSwitches(const QString& supplementaryIni);

// Whether one of the switches turns the overlay on.
bool AioLayerSwitchedOn(const std::vector<AioLayerSwitch>& switches);
