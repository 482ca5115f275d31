// Texts of the result codes of SENC jobs (the chart-service SDK's codes and our own components').
#pragma once

#include <cstdint>
#include <string>

// The fixed text of a code; an unlisted code says so.
std::string SencResultText(std::int32_t code);
// The two data-protection codes that are warnings: authentication by another scheme, a cell not up to date.
bool IsSseWarning(std::int32_t code);
