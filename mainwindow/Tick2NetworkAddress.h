// The ten-second check that the station's own address, as the set-up program configured it, is one of this
// computer's addresses (alert 547 otherwise).
#pragma once

#include <string>
#include <vector>

// The configured address's subnet up to and including its third dot ("192.168.1." of "192.168.1.20");
// empty when the text does not hold three dots.
std::string OwnSubnetPrefix(const std::string& configured);

// One point for each address that contains the prefix, one off for each that is the loopback address.
int OwnAddressScore(const std::string& prefix, const std::vector<std::string>& addresses);

// Compares the sixth configured LAN address with the computer's address list: sets `present` and clears
// alert 547, or clears it and raises the alert. Skipped, `present` as it was, without an alert manager or
// when the configured address has no three dots.
void CheckOwnNetworkAddress(bool& present);
