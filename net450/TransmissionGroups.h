// The sixteen IEC 61162-450 transmission groups, known everywhere by their UDP port.
#pragma once

#include <string>

constexpr int kFirstGroupPort = 60001;
constexpr int kLastGroupPort = 60016;

// "MISC" .. "USR8" for 60001..60016; empty for any other port.
std::string TransmissionGroupName(int port);
